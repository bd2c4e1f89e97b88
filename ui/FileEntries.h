// The entries of the main window's file list as the run sees them: each
// entry is the exact bytes of a path, whatever bytes a file name holds (a
// Latin-1 "caf\xe9.html" copied from an old system included). The list shows
// them as text, with replacement characters where the bytes are not valid in
// the system's file-name encoding; only the shown text is changed, never the
// path the run uses.
//
//   PathBytes(u"/d/ä.html")                    -> "/d/\xc3\xa4.html"
//   DisplayPath("/d/caf\xe9.html")             -> u"/d/caf\ufffd.html"
//   LocalPathsFromUriList("file:///d/caf%E9.html\r\n") -> {"/d/caf\xe9.html"}
//   ArgumentPaths({"site", "-x"}, "/home/u")   -> {"/home/u/site", "/home/u/-x"}
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

class QMimeData;

namespace ui {

// The path bytes of a name that Qt hands over as text (the open dialog, the
// folder chooser): the system's file-name encoding.
QByteArray PathBytes(const QString& path);

// The text shown for path bytes.
QString DisplayPath(const QByteArray& bytes);

// The local file paths of a text/uri-list (window::LocalPathsFromUriList):
// "file:" URIs with no host or "localhost" give their percent-decoded path
// bytes, all other lines are skipped.
QList<QByteArray> LocalPathsFromUriList(const QByteArray& uri_list);

// The local paths that a drop carries, in the drop's order.
QList<QByteArray> DroppedPaths(const QMimeData& mime);

// Program arguments (no program name, options already taken out) as paths
// for the list: relative ones are made absolute against `current_folder`
// (window::ArgumentPaths).
QList<QByteArray> ArgumentPaths(const QList<QByteArray>& arguments,
                                const QByteArray& current_folder);

}  // namespace ui
