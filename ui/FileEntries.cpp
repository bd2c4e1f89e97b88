#include "ui/FileEntries.h"

#include <QDir>
#include <QFile>
#include <QMimeData>
#include <QUrl>

namespace ui {

QByteArray PathBytes(const QString& path) {
#ifdef _WIN32
  return QDir::toNativeSeparators(path).toUtf8();
#else
  return QFile::encodeName(path);
#endif
}

QString DisplayPath(const QByteArray& bytes) {
#ifdef _WIN32
  return QDir::toNativeSeparators(QString::fromUtf8(bytes));
#else
  return QFile::decodeName(bytes);
#endif
}

QList<QByteArray> LocalPathsFromUriList(const QByteArray& uri_list) {
  QList<QByteArray> paths;
  for (const QByteArray& raw_line : uri_list.split('\n')) {
    const QByteArray line = raw_line.trimmed();
    if (line.isEmpty() || line.startsWith('#')) continue;
    if (line.size() < 5 || line.left(5).toLower() != "file:") continue;
    QByteArray rest = line.mid(5);
    if (rest.startsWith("//")) {
      const qsizetype slash = rest.indexOf('/', 2);
      if (slash < 0) continue;
      const QByteArray host = rest.mid(2, slash - 2).toLower();
      if (!host.isEmpty() && host != "localhost") continue;  // another machine's file
      rest = rest.mid(slash);
    }
    if (!rest.startsWith('/')) continue;
    // A query or fragment is no part of the path; a name holding '?' or '#'
    // comes percent-encoded.
    for (const char mark : {'?', '#'}) {
      const qsizetype at = rest.indexOf(mark);
      if (at >= 0) rest.truncate(at);
    }
    const QByteArray path = QByteArray::fromPercentEncoding(rest);
    if (!path.isEmpty() && !path.contains('\0')) paths << path;
  }
  return paths;
}

QList<QByteArray> DroppedPaths(const QMimeData& mime) {
#ifdef _WIN32
  // Windows names are UTF-16, so Qt's own conversion loses nothing.
  QList<QByteArray> paths;
  for (const QUrl& url : mime.urls())
    if (url.isLocalFile()) paths << PathBytes(url.toLocalFile());
  return paths;
#else
  // The raw list keeps the bytes of names that are not UTF-8, which a QUrl
  // turned into text would replace.
  return LocalPathsFromUriList(mime.data(QStringLiteral("text/uri-list")));
#endif
}

QList<QByteArray> ArgumentPaths(const QList<QByteArray>& arguments,
                                const QByteArray& current_folder) {
  QList<QByteArray> paths;
  for (const QByteArray& argument : arguments) {
    if (argument.isEmpty()) continue;
    if (current_folder.isEmpty()) {  // no current folder to go by
      paths << argument;
      continue;
    }
#ifdef _WIN32
    paths << PathBytes(
        QDir(QString::fromUtf8(current_folder)).absoluteFilePath(QString::fromUtf8(argument)));
#else
    if (argument.startsWith('/')) {
      paths << argument;
    } else {
      QByteArray path = current_folder;
      if (!path.endsWith('/')) path += '/';
      QByteArray relative = argument;
      while (relative.startsWith("./")) relative = relative.mid(2);
      if (relative == ".") relative.clear();
      paths << path + relative;
    }
#endif
  }
  return paths;
}

}  // namespace ui
