// The unified diff karvelo-cli prints for a changed file (--diff), made in
// this process by markup::DiffLines: no child process, nothing written to
// disk. Both the "---" and the "+++" line name the file by the path the run
// was given, or for a symbolic link by the path of the file it points to, so
// that GNU `patch` edits that file rather than refuse the link. Names are
// quoted as GNU diff quotes them; `patch -p0` applies the output in the
// folder the command ran in, `patch -p1` in the folder a relative PFAD's
// first part names.
//
//   WriteUnifiedDiff(stdout, "site/a.html", old_text, new_text);
//   --- site/a.html
//   +++ site/a.html
//   @@ -1,2 +1,2 @@ ...
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace cli {

// `path`, or when it is a symbolic link, the path of the file at the end of
// its chain of links: a relative target is taken from the link's folder, and
// "." and ".." are resolved by the names alone.
//   DiffName("site/l.html")  (site/l.html -> ../alt/a.html)  -> "alt/a.html"
std::string DiffName(const std::string& path);

// Writes the diff of `old_text` to `new_text` for the file at `path` to
// `out`; nothing when they are equal. Returns an empty text on success,
// otherwise a German description of what failed.
std::string WriteUnifiedDiff(std::FILE* out, const std::string& path, std::string_view old_text,
                             std::string_view new_text);

}  // namespace cli
