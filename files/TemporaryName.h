// The names the file services give the temporary files they write beside a
// final name, the same on every system: "." + file name + ".karvelo-tmp-" +
// 6 random characters from [A-Za-z0-9], e.g. ".a.html.karvelo-tmp-Q3xk9Z".
// Hidden, never matched by the open dialog's filters (*.htm, *.html, *.php3,
// *.css), and never longer than 255 bytes: a long file name is cut (never
// inside a UTF-8 sequence) to make room for the marker and the random part.
#pragma once

#include <string>
#include <string_view>

namespace files {

inline constexpr std::string_view kTemporaryFileMarker = ".karvelo-tmp-";
inline constexpr std::size_t kTemporaryRandomLength = 6;

// The temporary name's path without its random part.
//   TemporaryNameStem("/d/a.html") -> "/d/.a.html.karvelo-tmp-"
std::string TemporaryNameStem(std::string_view final_path);

// A fresh candidate: the stem followed by kTemporaryRandomLength random
// characters. Callers create it exclusively and draw again on a clash.
//   TemporaryNameCandidate("/d/a.html") -> "/d/.a.html.karvelo-tmp-Q3xk9Z"
std::string TemporaryNameCandidate(std::string_view final_path);

// True for the file names (no folder part) that TemporaryNameCandidate gives.
//   IsTemporaryFileName(".a.html.karvelo-tmp-Q3xk9Z") -> true
//   IsTemporaryFileName("a.html")                     -> false
bool IsTemporaryFileName(std::string_view file_name);

}  // namespace files
