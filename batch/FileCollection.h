// Turning the paths a user names (program arguments, drops, a chosen folder)
// into entries of a run's file list. A path that is not a folder is one entry
// as it stands. A folder gives every file below it, at any depth, whose name
// matches one of the patterns; links to folders below it are not followed, so
// a link cycle cannot loop, and links to files are taken as LinkTargets
// says. The entries come sorted by their bytes, so the same tree always
// gives the same order. Paths are byte strings (UTF-8 on Windows) and are
// kept exactly, whatever bytes a name holds.
//   CollectFiles("/site", DefaultFilePatterns())
//     -> {"/site/a.htm", "/site/b/c.HTML", "/site/style.css"}
//
// CollectNamedPaths is the folder rule of karvelo-cli and of the window's
// folder adding (the menu, drops, program arguments) alike: the pages
// (PagePatterns), without earlier runs' backups, links only to pages inside
// the folders named, each file once.
//   CollectNamedPaths({"/site"}, {.backup_prefix = "backup_"})
//     -> entries {"/site/a.htm", "/site/b/c.HTML"}, backups_left_out {"/site/backup_a.htm"}
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace batch {

// The open dialog's first filter: "*.htm", "*.html", "*.php3", "*.css"; the
// window also takes a folder's files by it.
const std::vector<std::string>& DefaultFilePatterns();

// The pages alone: "*.htm", "*.html", "*.php3". karvelo-cli walks folders by
// these unless told otherwise: the edits are made for pages, and removing
// ALIGN attributes would break a stylesheet's rule such as "td[align=right]".
const std::vector<std::string>& PagePatterns();

// True when `name` (a file name, no folder part) matches the glob `pattern`:
// '*' any run of bytes, '?' one byte, everything else itself with ASCII case
// ignored.
//   MatchesPattern("INDEX.HTM", "*.htm") -> true
//   MatchesPattern("a.html", "*.htm")    -> false
bool MatchesPattern(std::string_view name, std::string_view pattern);
bool MatchesAnyPattern(std::string_view name, const std::vector<std::string>& patterns);

// Splits "*.htm,*.html" at commas; empty pieces are dropped.
std::vector<std::string> SplitPatterns(std::string_view list);

struct CollectedFiles {
  std::vector<std::string> files;
  // Folders below the named one that could not be read; their files are
  // missing from `files`.
  std::vector<std::string> unreadable;
  // The system's error number for each of `unreadable`, in its order.
  std::vector<int> unreadable_errors;
  // The entries of `files` that are symbolic links (to files), sorted.
  std::vector<std::string> links;
  // With LinkTargets::Check: links with a matching name that were left out,
  // sorted: those that lead nowhere (a missing target or a loop), and those
  // whose target's name matches no pattern.
  std::vector<std::string> dangling_links;
  std::vector<std::string> links_to_other_files;
  // With `inside` given: links left out because the file they resolve to
  // lies outside every folder of `inside`, each with that file's path,
  // sorted by the link.
  std::vector<std::pair<std::string, std::string>> links_outside;
};

// How a folder walk treats a symbolic link to a file whose name matches:
// List takes it like a file; Check takes it only when the file it leads to
// exists and its name matches a pattern too (a link "page.html" to
// "notes.txt" is not taken for "*.html").
enum class LinkTargets { List, Check };

// Asked with a folder's path before that folder is read; false leaves the
// folder out, with everything below it.
using FolderFilter = std::function<bool(const std::string& folder)>;

// The entries that `path` gives, as described above. A missing path is one
// entry as well: the run reports it when it reaches it. With `enter`, each
// folder, the named one included, is read only when enter(folder) is true.
// Links to folders are never followed; links to files as `links` says. With
// `inside` (canonical folder paths, every link resolved), a link to a file
// is taken only when that file, all links on the way resolved, lies in one
// of those folders or below; the others go to links_outside.
CollectedFiles CollectFiles(const std::string& path, const std::vector<std::string>& patterns,
                            const FolderFilter& enter = {}, LinkTargets links = LinkTargets::List,
                            const std::vector<std::string>& inside = {});

// The folder rule of one run or one adding to the window's list.
struct FolderRule {
  // The names a folder walk takes.
  std::vector<std::string> patterns = PagePatterns();
  // Files that are backups by this prefix (IsBackupByFolderRule) are left
  // out of folder walks; an empty prefix leaves none out.
  std::string backup_prefix;
};

// Whether `file`, found in a folder walk, is an earlier run's backup: it is
// folder + prefix + name (the prefix may name a subfolder) and a file (or
// link) `name` stands in `folder`. A page whose name merely begins with the
// prefix ("backup_finish.html" alone) is a page.
//   IsBackupByFolderRule("/d/backup_a.html", "backup_") -> true when /d/a.html exists
//   IsBackupByFolderRule("/d/alt/a.html", "alt/")       -> true when /d/a.html exists
bool IsBackupByFolderRule(const std::string& file, std::string_view prefix);

// One entry of CollectNamedPaths.
struct NamedPathEntry {
  std::string path;
  // A folder walk found it as a regular file, not a link: loading it must
  // not follow a link that has taken its place since
  // (FileService::SetListedRegularFiles).
  bool listed_regular = false;
};

struct NamedPathFiles {
  // In the order of the named paths, each folder's files sorted by bytes.
  std::vector<NamedPathEntry> entries;
  // Folders that are missing or cannot be read, with the system's error
  // number: met in a walk, or named with a trailing separator and missing.
  std::vector<std::pair<std::string, int>> unreadable;
  // Left out of walks, each sorted per named folder.
  std::vector<std::string> backups_left_out;
  std::vector<std::string> dangling_links;
  std::vector<std::string> links_to_other_files;
  std::vector<std::pair<std::string, std::string>> links_outside;  // link, its target
};

// The entries that the named paths give together, by `rule`:
// - a path that is not a folder is taken as it stands, whatever its name,
//   also a link, and a missing path (the run reports it); one that ends in
//   a separator and is missing is an unreadable folder (ENOENT);
// - a folder gives the files below it that match rule.patterns, without the
//   backups by rule.backup_prefix; a link is taken only when the file it
//   leads to exists, matches the patterns too and lies inside one of the
//   folders named here (links on the way resolved);
// - a folder reached again (nested or repeated names, other spellings) is
//   not read again, and each file is taken once: when a path was named
//   directly or a walk took a link, entries are told apart by `same_file`,
//   the first one kept.
// `same_file` gives the key that tells files apart where they must be
// (what the system says identifies a file, such as device and inode); by
// default a file's canonical path, a missing one's path as named.
using FileKey = std::function<std::string(const std::string& path)>;
NamedPathFiles CollectNamedPaths(const std::vector<std::string>& paths, const FolderRule& rule,
                                 const FileKey& same_file = {});

// True when `path` names a folder (a link to one included).
bool IsFolder(const std::string& path);

}  // namespace batch
