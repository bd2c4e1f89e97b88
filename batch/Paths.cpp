/*
 * Splits byte-string paths into folder and name, checks backup prefixes and converts to and from
 * std::filesystem::path. Both extractors cut at the index SplitPoint finds, so folder plus name
 * gives the path back byte for byte. Nothing here touches the disk.
 */
#include "batch/Paths.h"

namespace batch {

bool IsFolderSeparator(char c) {
#ifdef _WIN32
  return c == '\\' || c == ':';
#else
  return c == '/';
#endif
}

namespace {
// Returns the index just past the last separator, or 0 without one: on POSIX "/d/a.html" gives 3,
// hence "/d/" and "a.html".
std::string_view::size_type SplitPoint(std::string_view path) {
  for (auto i = path.size(); i > 0; --i) {
    if (IsFolderSeparator(path[i - 1])) return i;
  }
  return 0;
}
}  // namespace

std::string ExtractFileDir(std::string_view path) {
  return std::string(path.substr(0, SplitPoint(path)));
}

std::string ExtractFileName(std::string_view path) {
  return std::string(path.substr(SplitPoint(path)));
}

std::string EnsureTrailingSeparator(std::string_view folder) {
  std::string result(folder);
  // An empty folder stays empty: a separator alone would turn the current folder into the root.
  if (!result.empty() && result.back() != kPathSeparator) result += kPathSeparator;
  return result;
}

bool BackupPrefixStaysInFolder(std::string_view prefix) {
#ifdef _WIN32
  const auto separates = [](char c) { return c == '\\' || c == '/'; };
  if (prefix.find(':') != std::string_view::npos) return false;
#else
  const auto separates = [](char c) { return c == '/'; };
#endif
  if (!prefix.empty() && separates(prefix.front())) return false;
  // Every component between separators, the last one (the name's start)
  // included: ".." climbs out, whatever follows it.
  std::size_t start = 0;
  // The step at i == size() closes the last component: "alt/.." is refused at i = 6.
  for (std::size_t i = 0; i <= prefix.size(); ++i) {
    if (i < prefix.size() && !separates(prefix[i])) continue;
    if (prefix.substr(start, i - start) == "..") return false;
    start = i + 1;
  }
  return true;
}

std::filesystem::path ToFilesystemPath(const std::string& path) {
#ifdef _WIN32
  // The u8string makes the path read the bytes as UTF-8, not in the active code page.
  return std::filesystem::path(std::u8string(path.begin(), path.end()));
#else
  return std::filesystem::path(path);
#endif
}

std::string FromFilesystemPath(const std::filesystem::path& path) {
#ifdef _WIN32
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
#else
  return path.native();
#endif
}

}  // namespace batch
