// The few questions karvelo-cli asks the operating system directly, answered
// by POSIX calls (CliSystemPosix.cpp) or by the Windows API
// (CliSystemWindows.cpp). Paths are the core's: native bytes on POSIX, UTF-8
// on Windows.
//
//   IdentifyFile("a.html") == IdentifyFile("./a.html")  // one file, two names
//   CopyWouldSucceed("a.html", "backup_a.html")         // a dry run's backup
//   TerminalColumns(stderr)                              // 80 when unknown
#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace cli {

// What tells a file or folder apart from every other one on the machine:
// device and inode on POSIX, volume serial number and file index on Windows.
using FileIdentity = std::pair<std::uint64_t, std::uint64_t>;

// The identity of the file or folder at `path` (links followed); none when
// it cannot be read.
std::optional<FileIdentity> IdentifyFile(const std::string& path);

// Whether copying the readable regular file `source` to the new name
// `target` looks possible without writing anything: `target` does not exist
// and its folder exists and is writable.
bool CopyWouldSucceed(const std::string& source, const std::string& target);

// Whether the regular file at `path` (links followed) holds exactly
// `contents` now, read in blocks, so that no second copy of a large file is
// needed to see that an edit left it as it was. False when it differs or
// cannot be read.
bool FileHoldsContents(const std::string& path, std::string_view contents);

// Columns of the terminal or console behind `stream`; 80 when it does not say.
std::size_t TerminalColumns(std::FILE* stream);

}  // namespace cli
