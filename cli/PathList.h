// Reading the paths of --files-from: one a line, or separated by NUL bytes
// (-0, for `find -print0` and `git ls-files -z`). Each path keeps its exact
// bytes; empty entries are skipped. Lines are not trimmed: a carriage return
// before the line feed belongs to the name.
//
//   std::vector<std::string> paths;
//   std::string error = ReadPathList("-", stdin, true, paths);  // "a.html\0b/c.htm\0"
//   paths == {"a.html", "b/c.htm"}, error empty
#pragma once

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace cli {

// Splits `text` into paths and appends them to `paths`.
void SplitPathList(std::string_view text, bool null_separated, std::vector<std::string>& paths);

// Reads the list at `source` ("-": from `in`) and appends its paths to
// `paths`. Returns an empty text, or the German error: CannotOpenMessage for
// a list that cannot be opened, "Stream-Read-Fehler" for a failed read.
std::string ReadPathList(const std::string& source, std::FILE* in, bool null_separated,
                         std::vector<std::string>& paths);

}  // namespace cli
