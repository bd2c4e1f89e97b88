// The main window's file list rules that do not need a window: which paths
// program arguments and drops name, which entries a folder or a drop adds
// beside those already listed, which entry is selected after a removal, the
// note about what the folder rule left out, and the warning about folders
// that could not be read. Paths are byte strings,
// the exact bytes of a name (UTF-8 on Windows), kept as they are.
//
//   ArgumentPaths({"site", "./a.html"}, "/home/u")     -> {"/home/u/site", "/home/u/a.html"}
//   LocalPathsFromUriList("file:///d/caf%E9.html\r\n") -> {"/d/caf\xe9.html"}
//   SelectionAfterRemoving(2, 2)                       -> 1 (the new last entry)
#pragma once

#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "batch/FileCollection.h"

namespace window {

// The local file paths of a text/uri-list (RFC 2483): one URI per line, lines
// starting with '#' are comments; "file:" URIs with no host or "localhost"
// give their percent-decoded path bytes, all other lines are skipped, and so
// is a path holding a NUL byte.
std::vector<std::string> LocalPathsFromUriList(std::string_view uri_list);

// Program arguments (no program name, options already taken out) as paths
// for the list: relative ones are made absolute against `current_folder`
// (leading "./" dropped); with no current folder they stay as given. Empty
// arguments are skipped. On Windows a path is absolute when it starts with a
// separator or a drive letter and a colon.
std::vector<std::string> ArgumentPaths(const std::vector<std::string>& arguments,
                                       const std::string& current_folder);

// The paths the list already holds, so that a folder or a drop skips them.
// Filled from the list's entries when an addition starts; each path added
// goes in as well, so one addition never lists a path twice.
class ListedPaths {
 public:
  // Adds `path`; false when it was there already.
  bool Insert(const std::string& path) { return paths_.insert(path).second; }

 private:
  std::unordered_set<std::string> paths_;
};

// The entry to select after entry `removed` was deleted and `new_count`
// entries are left: the entry that followed the deleted one, else the new
// last entry; -1 (none) for an empty list.
int SelectionAfterRemoving(int removed, int new_count);

// The note about what the folder rule left out of one adding, one part a
// line: the number of backups by `prefix`, the links that lead out of the
// named folders with their targets ("link -> target", the first ten, then
// "..."), and the number of links that lead nowhere or to files of another
// kind. Empty when nothing was left out.
//   LeftOutNote({.backups_left_out = {"/d/backup_a.html"}}, "backup_")
//     -> "1 Sicherheitskopie (backup_...) wurde nicht in die Liste aufgenommen."
std::string LeftOutNote(const batch::NamedPathFiles& found, std::string_view prefix);

// The warning about folders that could not be read: its first line, then the
// first ten folders one a line, then "..." when there are more. The folders'
// bytes are passed on as they are; the view shows what is not UTF-8 as
// replacement characters. Empty for no folders.
std::string UnreadableFoldersText(const std::vector<std::string>& folders);

}  // namespace window
