// Splitting a full path into its folder part and file name, by the platform's
// separators: on Windows the last backslash, slash or colon (both slashes
// separate folders there, as `git ls-files` writes '/'), elsewhere the last
// '/'.
//   ExtractFileDir("/home/u/a.html")  -> "/home/u/"
//   ExtractFileName("/home/u/a.html") -> "a.html"
//   ExtractFileDir("a.html")          -> ""
//   ExtractFileDir("site/a.html")     -> "site/"  (Windows too)
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace files {

#ifdef _WIN32
inline constexpr char kPathSeparator = '\\';
#else
inline constexpr char kPathSeparator = '/';
#endif

// True for the characters that end a folder part ('\\', '/' and ':' on
// Windows, '/' elsewhere).
bool IsFolderSeparator(char c);

// Everything up to and including the last separator; empty when there is none.
std::string ExtractFileDir(std::string_view path);

// Everything after the last separator; the whole path when there is none.
std::string ExtractFileName(std::string_view path);

// The folder text unchanged when it ends with a folder separator, otherwise
// the text followed by one kPathSeparator. An empty text gives the empty
// text: it names no folder, and a lone separator would name the filesystem
// root.
//   "/home/u/" -> "/home/u/",  "/home/u" -> "/home/u/",  "/" -> "/"
//   on Windows: "site/" -> "site/",  "C:" -> "C:" (the drive's current folder)
std::string EnsureTrailingSeparator(std::string_view folder);

// `path` as it stands when it is valid UTF-8, otherwise with each byte that
// is not part of a valid UTF-8 sequence written as \xNN, so that a message
// about a name the system cannot have still shows it readably.
//   EscapeInvalidUtf8("a\xFF.html") -> "a\\xFF.html"
std::string EscapeInvalidUtf8(std::string_view path);

// A core path (bytes: native bytes on POSIX, UTF-8 on Windows) as a
// std::filesystem path, and back; FromFilesystemPath(ToFilesystemPath(p))
// == p for every core path.
std::filesystem::path ToFilesystemPath(const std::string& path);
std::string FromFilesystemPath(const std::filesystem::path& path);

}  // namespace files
