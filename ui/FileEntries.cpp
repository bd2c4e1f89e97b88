#include "ui/FileEntries.h"

#include <string>
#include <string_view>
#include <vector>

#include <QFile>
#include <QMimeData>

#include "window/FileList.h"

namespace ui {

QByteArray PathBytes(const QString& path) { return QFile::encodeName(path); }

QString DisplayPath(const QByteArray& bytes) { return QFile::decodeName(bytes); }

QList<QByteArray> LocalPathsFromUriList(const QByteArray& uri_list) {
  QList<QByteArray> paths;
  for (const std::string& path :
       window::LocalPathsFromUriList(std::string_view(uri_list.constData(), uri_list.size())))
    paths << QByteArray::fromStdString(path);
  return paths;
}

QList<QByteArray> DroppedPaths(const QMimeData& mime) {
  // The raw list keeps the bytes of names that are not UTF-8, which a QUrl
  // turned into text would replace.
  return LocalPathsFromUriList(mime.data(QStringLiteral("text/uri-list")));
}

QList<QByteArray> ArgumentPaths(const QList<QByteArray>& arguments,
                                const QByteArray& current_folder) {
  std::vector<std::string> given;
  given.reserve(static_cast<std::size_t>(arguments.size()));
  for (const QByteArray& argument : arguments) given.push_back(argument.toStdString());
  QList<QByteArray> paths;
  for (const std::string& path : window::ArgumentPaths(given, current_folder.toStdString()))
    paths << QByteArray::fromStdString(path);
  return paths;
}

}  // namespace ui
