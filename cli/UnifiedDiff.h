// A unified diff of a file's old and new text, made by the system's
// `diff -u` (GNU diffutils), which reads both texts from memory files
// (memfd): nothing is written to disk. NUL bytes and odd line ends are
// compared as text (`-a`). Both sides are labelled with the file's path.
//
//   WriteUnifiedDiff(stdout, "/site/a.html", old_text, new_text);
//   --- /site/a.html
//   +++ /site/a.html
//   @@ -1,2 +1,2 @@ ...
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace cli {

// Writes the diff to `out` (flushed first). Returns an empty text on success,
// otherwise a German description of what failed.
std::string WriteUnifiedDiff(std::FILE* out, std::string_view label, std::string_view old_text,
                             std::string_view new_text);

}  // namespace cli
