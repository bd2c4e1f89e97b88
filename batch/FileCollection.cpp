#include "batch/FileCollection.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <system_error>

#include "batch/Paths.h"
#include "batch/WindowsPaths.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace batch {

namespace fs = std::filesystem;

namespace {

char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

const std::vector<std::string>& DefaultFilePatterns() {
  static const std::vector<std::string> patterns = {"*.htm", "*.html", "*.php3", "*.css"};
  return patterns;
}

const std::vector<std::string>& PagePatterns() {
  static const std::vector<std::string> patterns = {"*.htm", "*.html", "*.php3"};
  return patterns;
}

bool MatchesPattern(std::string_view name, std::string_view pattern) {
  // Iterative glob match with one back-tracking point for the last '*'.
  std::size_t n = 0, p = 0, star = std::string_view::npos, resume = 0;
  while (n < name.size()) {
    if (p < pattern.size() && pattern[p] == '*') {
      star = p++;
      resume = n;
    } else if (p < pattern.size() &&
               (pattern[p] == '?' || LowerAscii(pattern[p]) == LowerAscii(name[n]))) {
      ++p;
      ++n;
    } else if (star != std::string_view::npos) {
      p = star + 1;
      n = ++resume;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

bool MatchesAnyPattern(std::string_view name, const std::vector<std::string>& patterns) {
  return std::any_of(patterns.begin(), patterns.end(),
                     [&](const std::string& pattern) { return MatchesPattern(name, pattern); });
}

std::vector<std::string> SplitPatterns(std::string_view list) {
  std::vector<std::string> patterns;
  while (!list.empty()) {
    const std::size_t comma = list.find(',');
    const std::string_view piece = list.substr(0, comma);
    if (!piece.empty()) patterns.emplace_back(piece);
    if (comma == std::string_view::npos) break;
    list.remove_prefix(comma + 1);
  }
  return patterns;
}

bool IsFolder(const std::string& path) {
#ifdef _WIN32
  // Also past the classic length limit; a name that is not UTF-8 is none.
  const DWORD attributes = GetFileAttributesW(SystemPath(path).c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
#else
  std::error_code error;
  return fs::is_directory(ToFilesystemPath(path), error);
#endif
}

namespace {

#ifdef _WIN32
// A folder whose path is too long for std::filesystem under MinGW (which
// stops at the classic limit), read through the wide API in the \\?\ form,
// by the same rules as the walk below.
void CollectLongFolder(const std::string& folder, const std::vector<std::string>& patterns,
                       LinkTargets links, CollectedFiles& result, std::vector<fs::path>& folders) {
  int error_number = 0;
  for (const FolderEntry& entry : ListFolder(folder, error_number)) {
    const std::string path = EnsureTrailingSeparator(folder) + entry.name;
    if (entry.link) {
      const std::optional<LinkTarget> target = FollowLink(path);
      if ((target ? target->folder : entry.folder) || !MatchesAnyPattern(entry.name, patterns))
        continue;
      if (links == LinkTargets::Check) {
        if (!target) {
          result.dangling_links.push_back(path);
          continue;
        }
        if (!MatchesAnyPattern(target->name, patterns)) {
          result.links_to_other_files.push_back(path);
          continue;
        }
      }
      result.files.push_back(path);
      result.links.push_back(path);
    } else if (entry.folder) {
      folders.push_back(ToFilesystemPath(path));
    } else if (MatchesAnyPattern(entry.name, patterns)) {
      result.files.push_back(path);
    }
  }
  if (error_number != 0) {
    result.unreadable.push_back(folder);
    result.unreadable_errors.push_back(error_number);
  }
}
#endif

}  // namespace

CollectedFiles CollectFiles(const std::string& path, const std::vector<std::string>& patterns,
                            const FolderFilter& enter, LinkTargets links) {
  CollectedFiles result;
  if (!IsFolder(path)) {
    result.files.push_back(path);
    return result;
  }
  // Depth first over an explicit stack of folders still to read.
  std::vector<fs::path> folders{ToFilesystemPath(path)};
  while (!folders.empty()) {
    const fs::path folder = std::move(folders.back());
    folders.pop_back();
    if (enter && !enter(FromFilesystemPath(folder))) continue;
#ifdef _WIN32
    if (folder.native().size() >= kClassicPathLimit) {
      CollectLongFolder(FromFilesystemPath(folder), patterns, links, result, folders);
      continue;
    }
#endif
    std::error_code error;
    fs::directory_iterator it(folder, error);
    if (error) {
      result.unreadable.push_back(FromFilesystemPath(folder));
      result.unreadable_errors.push_back(error.value());
      continue;
    }
    for (const fs::directory_iterator end; it != end; it.increment(error)) {
      if (error) break;
      const fs::directory_entry& entry = *it;
      std::error_code type_error;
      // Links are not followed into folders: a link to a folder is neither
      // entered nor listed; a link to a file is listed like the file.
      if (entry.is_symlink(type_error)) {
        if (fs::is_directory(entry.path(), type_error) ||
            !MatchesAnyPattern(FromFilesystemPath(entry.path().filename()), patterns))
          continue;
        if (links == LinkTargets::Check) {
          std::error_code target_error;
          const fs::path target = fs::canonical(entry.path(), target_error);
          if (target_error) {
            result.dangling_links.push_back(FromFilesystemPath(entry.path()));
            continue;
          }
          if (!MatchesAnyPattern(FromFilesystemPath(target.filename()), patterns)) {
            result.links_to_other_files.push_back(FromFilesystemPath(entry.path()));
            continue;
          }
        }
        result.files.push_back(FromFilesystemPath(entry.path()));
        result.links.push_back(result.files.back());
      } else if (entry.is_directory(type_error)) {
        folders.push_back(entry.path());
      } else if (MatchesAnyPattern(FromFilesystemPath(entry.path().filename()), patterns)) {
        result.files.push_back(FromFilesystemPath(entry.path()));
      }
    }
    if (error) {
      result.unreadable.push_back(FromFilesystemPath(folder));
      result.unreadable_errors.push_back(error.value());
    }
  }
  std::sort(result.files.begin(), result.files.end());
  std::sort(result.links.begin(), result.links.end());
  std::sort(result.dangling_links.begin(), result.dangling_links.end());
  std::sort(result.links_to_other_files.begin(), result.links_to_other_files.end());
  return result;
}

}  // namespace batch
