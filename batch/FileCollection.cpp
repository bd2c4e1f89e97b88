#include "batch/FileCollection.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <optional>
#include <system_error>
#include <unordered_set>

#include "files/Paths.h"
#include "files/windows/FolderListing.h"
#include "files/windows/Utf16.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace batch {

namespace fs = std::filesystem;

namespace {

char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Whether the canonical path `target` is `folder` or lies below it, compared
// component by component ("/site2/a" is not inside "/site").
bool IsInside(const fs::path& target, const fs::path& folder) {
  auto t = target.begin();
  for (auto f = folder.begin(); f != folder.end() && !f->empty(); ++f, ++t) {
    if (t == target.end() || *t != *f) return false;
  }
  return true;
}

bool IsInsideAny(const fs::path& target, const std::vector<std::string>& folders) {
  return std::any_of(folders.begin(), folders.end(), [&](const std::string& folder) {
    return IsInside(target, files::ToFilesystemPath(folder));
  });
}

// The path with every link resolved; empty when it cannot be resolved.
std::string CanonicalOf(const std::string& path) {
  std::error_code error;
  const fs::path canonical = fs::canonical(files::ToFilesystemPath(path), error);
  return error ? std::string() : files::FromFilesystemPath(canonical);
}

}  // namespace

const std::vector<std::string>& DefaultFilePatterns() {
  static const std::vector<std::string> patterns = {"*.htm", "*.html", "*.php3", "*.css"};
  return patterns;
}

const std::vector<std::string>& PagePatterns() {
  static const std::vector<std::string> patterns = {"*.htm", "*.html", "*.php3"};
  return patterns;
}

// On a mismatch the last '*' takes one byte more and matching restarts behind it. "a.b.htm"
// against "*.htm": the first '.' fits but 'b' is not 'h', so the name is retried from 'b', then
// from the second '.', which matches to the end.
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
  // Pattern left over here means the name ended too early, as when "*.html" meets "a.htm".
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
    // Without this break npos + 1 would wrap to 0, remove nothing and loop forever.
    if (comma == std::string_view::npos) break;
    list.remove_prefix(comma + 1);
  }
  return patterns;
}

bool IsFolder(const std::string& path) {
#ifdef _WIN32
  // Also past the classic length limit; a name that is not UTF-8 is none.
  const DWORD attributes = GetFileAttributesW(files::SystemPath(path).c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
#else
  std::error_code error;
  return fs::is_directory(files::ToFilesystemPath(path), error);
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
  for (const files::FolderEntry& entry : files::ListFolder(folder, error_number)) {
    const std::string path = files::EnsureTrailingSeparator(folder) + entry.name;
    if (entry.link) {
      const std::optional<files::LinkTarget> target = files::FollowLink(path);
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
      folders.push_back(files::ToFilesystemPath(path));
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
                            const FolderFilter& enter, LinkTargets links,
                            const std::vector<std::string>& inside) {
  CollectedFiles result;
  if (!IsFolder(path)) {
    result.files.push_back(path);
    return result;
  }
  // Depth first over an explicit stack of folders still to read.
  std::vector<fs::path> folders{files::ToFilesystemPath(path)};
  while (!folders.empty()) {
    const fs::path folder = std::move(folders.back());
    folders.pop_back();
    if (enter && !enter(files::FromFilesystemPath(folder))) continue;
#ifdef _WIN32
    if (folder.native().size() >= files::kClassicPathLimit) {
      CollectLongFolder(files::FromFilesystemPath(folder), patterns, links, result, folders);
      continue;
    }
#endif
    std::error_code error;
    fs::directory_iterator it(folder, error);
    if (error) {
      result.unreadable.push_back(files::FromFilesystemPath(folder));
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
            !MatchesAnyPattern(files::FromFilesystemPath(entry.path().filename()), patterns))
          continue;
        if (links == LinkTargets::Check || !inside.empty()) {
          std::error_code target_error;
          const fs::path target = fs::canonical(entry.path(), target_error);
          if (links == LinkTargets::Check && target_error) {
            result.dangling_links.push_back(files::FromFilesystemPath(entry.path()));
            continue;
          }
          if (links == LinkTargets::Check &&
              !MatchesAnyPattern(files::FromFilesystemPath(target.filename()), patterns)) {
            result.links_to_other_files.push_back(files::FromFilesystemPath(entry.path()));
            continue;
          }
          // A link that leads nowhere is taken unchecked only with
          // LinkTargets::List; one that leads out of the named folders never.
          if (!inside.empty() && !target_error && !IsInsideAny(target, inside)) {
            result.links_outside.emplace_back(files::FromFilesystemPath(entry.path()),
                                              files::FromFilesystemPath(target));
            continue;
          }
        }
        result.files.push_back(files::FromFilesystemPath(entry.path()));
        result.links.push_back(result.files.back());
      } else if (entry.is_directory(type_error)) {
        folders.push_back(entry.path());
      } else if (MatchesAnyPattern(files::FromFilesystemPath(entry.path().filename()), patterns)) {
        result.files.push_back(files::FromFilesystemPath(entry.path()));
      }
    }
    if (error) {
      result.unreadable.push_back(files::FromFilesystemPath(folder));
      result.unreadable_errors.push_back(error.value());
    }
  }
  std::sort(result.files.begin(), result.files.end());
  std::sort(result.links.begin(), result.links.end());
  std::sort(result.dangling_links.begin(), result.dangling_links.end());
  std::sort(result.links_to_other_files.begin(), result.links_to_other_files.end());
  std::sort(result.links_outside.begin(), result.links_outside.end());
  return result;
}

bool IsBackupByFolderRule(const std::string& file, std::string_view prefix) {
  if (prefix.empty()) return false;
  const std::string prefix_folder = files::ExtractFileDir(prefix);
  const std::string prefix_name = files::ExtractFileName(prefix);
  const std::string folder = files::ExtractFileDir(file);
  const std::string name = files::ExtractFileName(file);
  // The name after the prefix is the original's: it must not be empty.
  if (name.size() <= prefix_name.size() || !name.starts_with(prefix_name)) return false;
  if (!folder.ends_with(prefix_folder)) return false;
  const std::string original_folder = folder.substr(0, folder.size() - prefix_folder.size());
  // "alt/" names the subfolder alt of the original's folder, not "xalt/".
  if (!prefix_folder.empty() && !original_folder.empty() &&
      !files::IsFolderSeparator(original_folder.back()))
    return false;
  const std::string original = original_folder + name.substr(prefix_name.size());
  std::error_code error;
  return fs::exists(fs::symlink_status(files::ToFilesystemPath(original), error));
}

NamedPathFiles CollectNamedPaths(const std::vector<std::string>& paths, const FolderRule& rule,
                                 const FileKey& same_file) {
  NamedPathFiles result;
  // The folders named, every link resolved: links must lead into one.
  std::vector<std::string> named_folders;
  for (const std::string& path : paths) {
    if (!IsFolder(path)) continue;
    std::string canonical = CanonicalOf(path);
    if (!canonical.empty()) named_folders.push_back(std::move(canonical));
  }
  std::unordered_set<std::string> seen_folders;
  const FolderFilter enter = [&](const std::string& folder) {
    const std::string key = same_file ? same_file(folder) : CanonicalOf(folder);
    return key.empty() || seen_folders.insert(key).second;
  };
  std::vector<NamedPathEntry> candidates;
  bool by_key = false;  // a path named on its own, or a link
  for (const std::string& path : paths) {
    if (!IsFolder(path)) {
      std::error_code error;
      if (!path.empty() && files::IsFolderSeparator(path.back()) &&
          (static_cast<void>(fs::status(files::ToFilesystemPath(path), error)),
           error == std::errc::no_such_file_or_directory)) {
        result.unreadable.emplace_back(path, ENOENT);
        continue;
      }
      candidates.push_back({path, false});
      by_key = true;
      continue;
    }
    CollectedFiles found =
        CollectFiles(path, rule.patterns, enter, LinkTargets::Check, named_folders);
    for (std::string& file : found.files) {
      if (IsBackupByFolderRule(file, rule.backup_prefix)) {
        result.backups_left_out.push_back(std::move(file));
        continue;
      }
      const bool link = std::binary_search(found.links.begin(), found.links.end(), file);
      by_key = by_key || link;
      candidates.push_back({std::move(file), !link});
    }
    for (std::size_t i = 0; i < found.unreadable.size(); ++i)
      result.unreadable.emplace_back(std::move(found.unreadable[i]), found.unreadable_errors[i]);
    for (std::string& link : found.dangling_links) result.dangling_links.push_back(std::move(link));
    for (std::string& link : found.links_to_other_files)
      result.links_to_other_files.push_back(std::move(link));
    for (auto& link : found.links_outside) result.links_outside.push_back(std::move(link));
  }
  // A walk lists each entry once, so without named paths and links the
  // paths alone tell files apart; otherwise their keys do (a file without
  // one by its path as named).
  std::unordered_set<std::string> seen;
  result.entries.reserve(candidates.size());
  for (NamedPathEntry& candidate : candidates) {
    if (by_key) {
      std::string key = same_file ? same_file(candidate.path) : CanonicalOf(candidate.path);
      if (!seen.insert(key.empty() ? "\n" + candidate.path : "\t" + key).second) continue;
    }
    result.entries.push_back(std::move(candidate));
  }
  return result;
}

}  // namespace batch
