#include "batch/FileService.h"

namespace batch {

std::string CannotOpenMessage(std::string_view path) {
  return "Datei " + std::string(path) + " kann nicht geöffnet werden";
}

std::string CannotCreateMessage(std::string_view path) {
  return "Datei " + std::string(path) + " kann nicht erstellt werden";
}

}  // namespace batch
