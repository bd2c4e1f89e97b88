#include "batch/FileCollection.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "batch/Paths.h"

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
  std::error_code error;
  try {
    return fs::is_directory(ToFilesystemPath(path), error);
  } catch (const fs::filesystem_error&) {
    return false;  // a name the system cannot have (not UTF-8 on Windows)
  }
}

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
