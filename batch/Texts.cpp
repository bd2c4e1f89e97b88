#include "batch/Texts.h"

namespace batch::texts {
namespace {

std::string Joined(std::string_view a, std::string_view b) {
  std::string text;
  text.reserve(a.size() + b.size());
  text.append(a).append(b);
  return text;
}

}  // namespace

std::string FatalErrorMessage(std::string_view error) { return Joined(kFatalErrorPrefix, error); }

std::string BackupFailedMessage(std::string_view backup_path) {
  return Joined(kBackupFailedPrefix, backup_path) + "'.";
}

std::string LoadingText(std::string_view name) { return Joined(name, kLoadingSuffix); }
std::string RemovingFontText(std::string_view name) { return Joined(name, kRemovingFontSuffix); }
std::string RemovingAlignText(std::string_view name) { return Joined(name, kRemovingAlignSuffix); }
std::string RemovingStylesheetText(std::string_view name) {
  return Joined(name, kRemovingStylesheetSuffix);
}
std::string InsertingStylesheetText(std::string_view name) {
  return Joined(name, kInsertingStylesheetSuffix);
}
std::string WritingText(std::string_view name) { return Joined(name, kWritingSuffix); }

std::string CannotOpenMessage(std::string_view path) {
  return "Datei " + std::string(path) + " kann nicht geöffnet werden";
}

std::string CannotCreateMessage(std::string_view path) {
  return "Datei " + std::string(path) + " kann nicht erstellt werden";
}

std::string WarningLine(std::string_view text) {
  return Joined(kWarningCaption, ": ") + std::string(text);
}

std::string ErrorLine(std::string_view text) {
  return Joined(kErrorCaption, ": ") + std::string(text);
}

std::string MainWindowTitle(std::string_view version, std::string_view host) {
  return Joined(ProductLine(version), " -<Freeware von ") + std::string(host) + ">-";
}

std::string ProductLine(std::string_view version) { return Joined("Karvelo v", version); }

std::string CannotOpenUrlMessage(std::string_view host) {
  return "Konnte URL " + std::string(host) + " nicht öffnen.";
}

std::string ChangedSinceLoadMessage(std::string_view path) {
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

std::string LeftoverTemporaryMessage(std::string_view path) {
  return "Temporäre Datei " + std::string(path) + " kann nicht gelöscht werden";
}

std::string RestoringText(std::string_view name) { return Joined(name, kRestoringSuffix); }

namespace {
// "1 Datei", "2 Dateien"
std::string Files(int count) {
  return std::to_string(count) + (count == 1 ? " Datei" : " Dateien");
}
}  // namespace

std::string RestoreQuestion(int with_backup, int without_backup, std::string_view prefix) {
  std::string text = Files(with_backup) + " aus " + (with_backup == 1 ? "ihrer" : "ihren") +
                     " Sicherheitskopie" + (with_backup == 1 ? "" : "n") + " (" +
                     std::string(prefix) + "...) wiederherstellen?";
  if (without_backup > 0) {
    text += " " + Files(without_backup) +
            (without_backup == 1 ? " hat keine Sicherheitskopie und bleibt, wie sie ist."
                                 : " haben keine Sicherheitskopie und bleiben, wie sie sind.");
  }
  return text;
}

std::string NoBackupsMessage(std::string_view prefix) {
  return "Keine der Dateien hat eine Sicherheitskopie (" + std::string(prefix) + "...).";
}

std::string NoBackupMessage(std::string_view path, std::string_view backup_path) {
  return "Datei " + std::string(path) + " hat keine Sicherheitskopie " + std::string(backup_path);
}

}  // namespace batch::texts
