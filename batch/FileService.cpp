/*
 * Builds the German sentences for file errors by setting the path, unquoted and unchanged, into
 * fixed text.
 */
#include "batch/FileService.h"

namespace batch {

std::string CannotOpenMessage(std::string_view path) {
  // The view is copied into a std::string first because operator+ does not join a literal and a
  // string_view.
  return "Datei " + std::string(path) + " kann nicht geöffnet werden";
}

std::string CannotCreateMessage(std::string_view path) {
  return "Datei " + std::string(path) + " kann nicht erstellt werden";
}

std::string ChangedSinceLoadMessage(std::string_view path) {
  // Adjacent literals are joined without a gap, so each broken piece carries its own trailing
  // space.
  return "Datei " + std::string(path) +
         " wurde seit dem Laden von einem anderen Programm geändert und wird nicht "
         "überschrieben";
}

std::string ForeignLinkMessage(std::string_view path) {
  return "Datei " + std::string(path) +
         " ist eine Verknüpfung eines anderen Benutzers in einem geteilten Ordner und wird nicht "
         "verfolgt";
}

std::string HardLinkedMessage(std::string_view path) {
  return "Datei " + std::string(path) + " hat mehrere Namen (harte Links) und wird nicht ersetzt";
}

std::string MetadataNotKeptMessage(std::string_view path) {
  return "Datei " + std::string(path) +
         " wird nicht ersetzt: Besitzer, Gruppe, Rechte oder erweiterte Attribute lassen sich "
         "nicht übernehmen";
}

// `path` is here the temporary file's own, not that of the file being replaced.
std::string LeftoverTemporaryMessage(std::string_view path) {
  return "Temporäre Datei " + std::string(path) + " kann nicht gelöscht werden";
}

}  // namespace batch
