/*
 * Puts names, paths, counts and reasons into the German texts, and turns a system error number
 * into a German reason. The fixed parts come from the header's constants or from literals here.
 * The functions share no state: they take views and return a string of their own, so a text
 * outlives its arguments. The restore question and the preview counts choose singular or plural
 * wording as they are built. The umlauts stand in plain literals, so the source must be compiled
 * as UTF-8 for the results to be UTF-8.
 */
#include "batch/Texts.h"

#include <cerrno>

namespace batch::texts {
namespace {

// Two string views cannot be added with +, so both are appended to a string reserved at their
// joint length, which then does not grow again.
std::string Joined(std::string_view a, std::string_view b) {
  std::string text;
  text.reserve(a.size() + b.size());
  text.append(a).append(b);
  return text;
}

}  // namespace

std::string FatalErrorMessage(std::string_view error) { return Joined(kFatalErrorPrefix, error); }

std::string BackupFailedMessage(std::string_view backup_path) {
  // The prefix already ends in the opening quote; the closing quote and the full stop are added
  // here.
  return Joined(kBackupFailedPrefix, backup_path) + "'.";
}

// The suffixes of this group begin with ": " themselves, so a separator added here would appear
// twice.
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

// Without a full stop at the end, so that WithReason can add ": " and a reason.
std::string CannotOpenMessage(std::string_view path) {
  return "Datei " + std::string(path) + " kann nicht geöffnet werden";
}

std::string CannotCreateMessage(std::string_view path) {
  return "Datei " + std::string(path) + " kann nicht erstellt werden";
}

// Takes the number as an argument instead of reading errno, so a caller must save errno before a
// further call can change it.
std::string SystemReason(int error_number) {
  // The texts of glibc's German messages, so that the reason reads the same
  // whatever locales the system has installed.
  switch (error_number) {
    // This is -1, while errno values are positive on POSIX systems, so it cannot clash with the
    // labels below.
    case kNotRegularFile:
      return "Keine reguläre Datei";
    case ENOENT:
      return "Datei oder Verzeichnis nicht gefunden";
    case EACCES:
      return "Keine Berechtigung";
    case EPERM:
      return "Die Operation ist nicht erlaubt";
    case ENOSPC:
      return "Auf dem Gerät ist kein Speicherplatz mehr verfügbar";
    case EROFS:
      return "Dateisystem ist nur lesbar";
    case EISDIR:
      return "Ist ein Verzeichnis";
    case ENOTDIR:
      return "Ist kein Verzeichnis";
    case ENAMETOOLONG:
      return "Der Dateiname ist zu lang";
    case EIO:
      return "Eingabe-/Ausgabefehler";
    case EMFILE:
      return "Zu viele offene Dateien";
    case ENFILE:
      return "Zu viele offene Dateien im System";
    case ENOMEM:
      return "Nicht genügend Hauptspeicher verfügbar";
    case EEXIST:
      return "Die Datei existiert bereits";
    case EBUSY:
      return "Das Gerät oder die Ressource ist belegt";
    case EFBIG:
      return "Die Datei ist zu groß";
    case EINVAL:
      return "Das Argument ist ungültig";
#ifdef ELOOP
    case ELOOP:
      return "Zu viele Ebenen aus symbolischen Links";
#endif
#ifdef EDQUOT
    // Standard C++ does not require this macro of cerrno; the guard keeps the switch compiling
    // where it is absent, and the number then gets the default text.
    case EDQUOT:
      return "Der zugewiesene Plattenplatz (Quota) ist überschritten";
#endif
#ifdef ETXTBSY
    case ETXTBSY:
      return "Das Programm kann nicht ausgeführt oder verändert werden (busy)";
#endif
#ifdef ESTALE
    case ESTALE:
      return "Veraltete Dateizugriffsnummer (file handle)";
#endif
    // The number stays visible when no text fits: 9999 gives "Systemfehler 9999".
    default:
      return "Systemfehler " + std::to_string(error_number);
  }
}

std::string WithReason(std::string_view message, int error_number) {
  // Without this test a failure that has no number would end in ": Systemfehler 0". The negative
  // kNotRegularFile passes on and gets its reason.
  if (error_number == 0) return std::string(message);
  return std::string(message) + ": " + SystemReason(error_number);
}

std::string FolderUnreadableMessage(std::string_view path) {
  return "Ordner " + std::string(path) + " kann nicht gelesen werden";
}

std::string NoteLine(std::string_view text) { return "Hinweis: " + std::string(text); }

std::string DanglingLinkNote(std::string_view path) {
  return "Verknüpfung " + std::string(path) + " führt ins Leere und wird übergangen.";
}

std::string LinkToOtherFileNote(std::string_view path) {
  return "Verknüpfung " + std::string(path) +
         " führt zu einer Datei, die keinem Muster entspricht, und wird übergangen.";
}

std::string BackupLeftOutNote(std::string_view path) {
  return "Sicherheitskopie übergangen: " + std::string(path);
}

std::string BackupsLeftOutCount(int count, std::string_view prefix) {
  return std::to_string(count) + " Sicherheitskopien (" + std::string(prefix) +
         "...) in Ordnern ausgelassen.";
}

std::string WarningLine(std::string_view text) {
  // The caption is the constant meant for the dialog, so changing it changes the console lines
  // too.
  return Joined(kWarningCaption, ": ") + std::string(text);
}

std::string ErrorLine(std::string_view text) {
  return Joined(kErrorCaption, ": ") + std::string(text);
}

std::string MainWindowTitle(std::string_view version, std::string_view host) {
  // Builds on ProductLine, so the window and the product line show the same name and version:
  // "1.0" and "h" give "Karvelo v1.0 -<Freeware von h>-".
  return Joined(ProductLine(version), " -<Freeware von ") + std::string(host) + ">-";
}

std::string ProductLine(std::string_view version) { return Joined("Karvelo v", version); }

std::string CannotOpenUrlMessage(std::string_view host) {
  return "Konnte URL " + std::string(host) + " nicht öffnen.";
}

std::string ChangedSinceLoadMessage(std::string_view path) {
  // Adjacent literals join as they stand: without the blank after "nicht" the last two words would
  // run together.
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
  // The singular is for exactly 1; 0 gives "0 Dateien".
  return std::to_string(count) + (count == 1 ? " Datei" : " Dateien");
}
}  // namespace

// Noun, possessive and ending all follow with_backup: 1, 0 and "b_" give "1 Datei aus ihrer
// Sicherheitskopie (b_...) wiederherstellen?". For 0 files with a backup the question makes no
// sense; NoBackupsMessage words that case.
std::string RestoreQuestion(int with_backup, int without_backup, std::string_view prefix) {
  std::string text = Files(with_backup) + " aus " + (with_backup == 1 ? "ihrer" : "ihren") +
                     " Sicherheitskopie" + (with_backup == 1 ? "" : "n") + " (" +
                     std::string(prefix) + "...) wiederherstellen?";
  // A count of 0 adds no second sentence. Otherwise both verbs and the pronoun's verb must agree
  // with the count, so the whole ending is chosen at once.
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

std::string PreviewTitle(std::string_view name) { return "Vorschau: " + std::string(name); }

// An edit that ran and found nothing still counts: 1, no value, 0 and 2 give "1 FONT-Tag, 0
// Stylesheet-Verknüpfungen entfernt, 2 Stylesheet-Verknüpfungen eingefügt". With no values at all
// the result is empty.
std::string PreviewCounts(std::optional<std::size_t> font_tags,
                          std::optional<std::size_t> align_attributes,
                          std::optional<std::size_t> stylesheet_removed,
                          std::optional<std::size_t> stylesheet_inserted) {
  std::string text;
  const auto add = [&text](std::size_t count, std::string_view one, std::string_view many) {
    // The comma depends on what has been written so far, not on the position, so left-out edits
    // leave no stray separator.
    if (!text.empty()) text += ", ";
    text += std::to_string(count);
    text += ' ';
    text += count == 1 ? one : many;
  };
  // Tests whether a value is present, not whether it is zero.
  if (font_tags) add(*font_tags, "FONT-Tag", "FONT-Tags");
  if (align_attributes) add(*align_attributes, "ALIGN-Attribut", "ALIGN-Attribute");
  if (stylesheet_removed)
    add(*stylesheet_removed, "Stylesheet-Verknüpfung entfernt",
        "Stylesheet-Verknüpfungen entfernt");
  if (stylesheet_inserted)
    add(*stylesheet_inserted, "Stylesheet-Verknüpfung eingefügt",
        "Stylesheet-Verknüpfungen eingefügt");
  return text;
}

std::string PreviewUnchangedMessage(std::string_view path) {
  return "Die gewählten Aktionen ändern die Datei " + std::string(path) + " nicht.";
}

// Both parameters have the same type, so swapped arguments would compile: the first counts lines
// of the preview, the second is a line number in the file.
std::string PreviewLimitNote(std::size_t shown_lines, std::size_t old_line) {
  return "Die Vorschau endet nach " + std::to_string(shown_lines) + " Zeilen (bis Zeile " +
         std::to_string(old_line) + " der Datei); die weiteren Änderungen sind nicht gezeigt.";
}

}  // namespace batch::texts
