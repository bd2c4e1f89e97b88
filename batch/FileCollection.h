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
#pragma once

#include <functional>
#include <string>
#include <string_view>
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
// Links to folders are never followed; links to files as `links` says.
CollectedFiles CollectFiles(const std::string& path, const std::vector<std::string>& patterns,
                            const FolderFilter& enter = {}, LinkTargets links = LinkTargets::List);

// True when `path` names a folder (a link to one included).
bool IsFolder(const std::string& path);

}  // namespace batch
