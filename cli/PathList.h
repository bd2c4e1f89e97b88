// Reading the paths of --files-from: one a line, or separated by NUL bytes
// (-0, for `find -print0` and `git ls-files -z`). Each path keeps its exact
// bytes; empty entries are skipped. A line may end in LF or CR LF (a list
// written on Windows): carriage returns before the line feed are the line
// end's, so no name on such a list ends in CR; with -0 every byte but NUL is
// the name's.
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
// `paths`. Returns an empty text, or the German error with the system's
// reason: "Liste nope (--files-from) kann nicht gelesen werden: Datei oder
// Verzeichnis nicht gefunden" for a list that cannot be opened, "Datei
// LISTE: Stream-Read-Fehler: ..." for a failed read (a folder named as the
// list, a read error).
std::string ReadPathList(const std::string& source, std::FILE* in, bool null_separated,
                         std::vector<std::string>& paths);

}  // namespace cli
