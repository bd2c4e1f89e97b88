#include "texts/Texts.h"

#include <cerrno>

namespace texts {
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

std::string SystemReason(int error_number) {
  // The texts of glibc's German messages, so that the reason reads the same
  // whatever locales the system has installed.
  switch (error_number) {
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
    case EILSEQ:
      return "Ungültiges oder unvollständiges Multibyte- oder Wide-Zeichen";
    case EBADF:
      return "Ungültiger Dateideskriptor";
    case EXDEV:
      return "Ungültiger Link über Gerätegrenzen hinweg";
    case EINTR:
      return "Unterbrochener Systemaufruf";
    case ENOSYS:
      return "Die Funktion ist nicht implementiert";
#ifdef EOPNOTSUPP
    case EOPNOTSUPP:
      return "Die Operation wird nicht unterstützt";
#endif
#ifdef ELOOP
    case ELOOP:
      return "Zu viele Ebenen aus symbolischen Links";
#endif
#ifdef EDQUOT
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
    default:
      return "Systemfehler " + std::to_string(error_number);
  }
}

std::string WithReason(std::string_view message, int error_number) {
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

std::string PreviewTitle(std::string_view name) { return "Vorschau: " + std::string(name); }

std::string PreviewCounts(std::optional<std::size_t> font_tags,
                          std::optional<std::size_t> align_attributes,
                          std::optional<std::size_t> stylesheet_removed,
                          std::optional<std::size_t> stylesheet_inserted) {
  std::string text;
  const auto add = [&text](std::size_t count, std::string_view one, std::string_view many) {
    if (!text.empty()) text += ", ";
    text += std::to_string(count);
    text += ' ';
    text += count == 1 ? one : many;
  };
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

std::string PreviewLimitNote(std::size_t shown_lines, std::size_t old_line) {
  return "Die Vorschau endet nach " + std::to_string(shown_lines) + " Zeilen (bis Zeile " +
         std::to_string(old_line) + " der Datei); die weiteren Änderungen sind nicht gezeigt.";
}

std::string RunSummary(int changed, int unchanged, int failed) {
  return "Ergebnis: " + std::to_string(changed) + " geändert, " + std::to_string(unchanged) +
         " unverändert (nicht neu geschrieben), " + std::to_string(failed) + " fehlgeschlagen.";
}

std::string RewrittenSummary(int rewritten, int failed) {
  return "Ergebnis: " + std::to_string(rewritten) + " neu geschrieben, " + std::to_string(failed) +
         " fehlgeschlagen.";
}

std::string DryRunSummary(int changed, int unchanged, int failed) {
  return "Probelauf: " + std::to_string(changed) + " würden geändert, " +
         std::to_string(unchanged) + " unverändert, " + std::to_string(failed) +
         " fehlgeschlagen; nichts wurde geschrieben.";
}

std::string CheckSummary(int changed, int unchanged, int failed) {
  return "Prüfung: " + std::to_string(changed) + " würden geändert, " + std::to_string(unchanged) +
         " unverändert, " + std::to_string(failed) + " fehlgeschlagen; nichts wurde geschrieben.";
}

std::string RestoreSummary(int restored, int unchanged, int failed) {
  return "Ergebnis: " + std::to_string(restored) + " wiederhergestellt, " +
         std::to_string(unchanged) + " unverändert, " + std::to_string(failed) + " fehlgeschlagen.";
}

std::string RestoreDryRunSummary(int restored, int unchanged, int failed) {
  return "Probelauf: " + std::to_string(restored) + " würden wiederhergestellt, " +
         std::to_string(unchanged) + " unverändert, " + std::to_string(failed) +
         " fehlgeschlagen; nichts wurde geschrieben.";
}

std::string FailedHeader(std::size_t count) {
  return "Fehlgeschlagen (" + std::to_string(count) + "):";
}

std::string WouldChangeLine(std::string_view path, std::size_t old_size, std::size_t new_size) {
  return "würde geändert: " + std::string(path) + " (" + std::to_string(old_size) + " -> " +
         std::to_string(new_size) + " Bytes)";
}

std::string DiffNotWrittenMessage(std::string_view reason) {
  return Joined("Diff nicht ausgegeben: ", reason);
}

std::string WindowUnknownOptionMessage(std::string_view option) {
  return "karvelo: unbekannte Option " + std::string(option) +
         "\n(karvelo --help zeigt die Aufrufform)\n";
}

const std::string_view kCliHelp =
    R"(Aufruf: karvelo-cli [OPTIONEN] PFAD...
       karvelo-cli --restore [OPTIONEN] PFAD...

Bereinigt HTML-Dateien an Ort und Stelle: mit denselben Bearbeitungen,
Sicherheitskopien und Meldungen wie das Fenster von Karvelo. Jede Datei wird
ganz gelesen, bearbeitet, neben sich neu geschrieben und erst dann über das
Original umbenannt; eine Datei geht so nie verloren.

Ein PFAD, der ein Ordner ist, liefert alle passenden Dateien darunter, in jeder
Tiefe, nach Namen sortiert (Vorgabe: Seiten, *.htm,*.html,*.php3; Stylesheets
*.css nur mit --include). Jeder andere PFAD ist eine Datei. Eine Datei, die
mehrfach genannt wird, wird nur einmal bearbeitet.

Verknüpfungen in Ordnern: zu Ordnern werden nie verfolgt. Eine Verknüpfung zu
einer Datei zählt nur, wenn auch die Datei, zu der sie führt, zu den Mustern
passt; bearbeitet wird diese Datei, auch über mehrere Verknüpfungen nur
einmal. Eine Verknüpfung, die ins Leere führt, wird mit einem Hinweis, der
sie nennt, übergangen; der Lauf geht weiter.

Sicherheitskopien in Ordnern: eine Datei PRÄFIX+NAME gilt nur dann als Kopie
eines früheren Laufs, wenn NAME daneben liegt; dann wird sie ausgelassen und
mit einem Hinweis je Zeile genannt (mit --quiet nur ihre Zahl). Ohne NAME
daneben ist sie eine Seite wie jede andere (etwa backup_finish.html).

Bearbeitungen (mindestens eine; sie laufen immer in dieser Reihenfolge):
      --remove-font            FONT-Tags entfernen
      --remove-align           ALIGN-Attribute entfernen
      --remove-stylesheet      die erste LINK-Verknüpfung entfernen, wenn sie
                               ein Stylesheet einbindet
      --add-stylesheet HREF    eine Stylesheet-Verknüpfung auf HREF nach dem
                               ersten <HEAD> einfügen

Auswahl in Ordnern:
      --include MUSTER         Dateimuster, durch Kommas getrennt, statt
                               *.htm,*.html,*.php3 (Stylesheets etwa mit
                               --include '*.htm,*.html,*.php3,*.css'; Vorsicht:
                               --remove-align macht aus td[align=right] {
                               td[ {); * steht für beliebig viele Zeichen, ?
                               für eines; Groß- und Kleinschreibung zählt nicht
      --files-from LISTE       weitere PFADe aus der Datei LISTE lesen, einen
                               je Zeile (- liest die Standardeingabe); die
                               Bytes jedes Namens gelten genau so
  -0, --null                   die PFADe in LISTE sind durch NUL-Bytes
                               getrennt (find -print0, git ls-files -z)

Sicherheitskopien:
      --backup                 vor dem Bearbeiten jede Datei in ihren Ordner
                               kopieren, unter PRÄFIX und ihrem Namen; eine
                               vorhandene Kopie wird nie überschrieben
      --backup-prefix PRÄFIX   Namensanfang der Kopien (Vorgabe: backup_).
                               Eine Datei PRÄFIX+NAME in einem Ordner, neben
                               der NAME liegt, gilt als Kopie eines früheren
                               Laufs und wird ausgelassen (auch ohne
                               --backup); einzeln genannte nicht.
      --on-backup-error=stop|continue
                               Antwort, wenn Kopien fehlschlagen: stop beendet
                               den Lauf, bevor eine Datei geändert ist (Exit-
                               Code 3); continue bearbeitet alle Dateien, auch
                               die ohne Kopie. Ohne diese Option wird auf einem
                               Terminal gefragt, sonst gilt stop.

Ablauf:
      --dry-run                nur lesen und bearbeiten, nichts schreiben:
                               keine Datei, keine Kopie, nichts Temporäres.
                               Zeigt jede Datei, die sich ändern würde, mit
                               ihrer Größe vorher und nachher, und endet mit
                               der Zeile "Probelauf: ...". Nicht zusammen mit
                               --backup (Exit-Code 2).
      --diff                   für jede geänderte Datei die Änderung als
                               Unified-Diff ausgeben, wie diff -u; eine
                               Verknüpfung erscheint unter dem Pfad ihres
                               Ziels. Anwenden mit patch -p0 im Ordner, in
                               dem karvelo-cli lief, oder bei einem relativen
                               PFAD wie site/ mit patch -p1 in site/
      --rewrite-all            auch Dateien neu schreiben, an denen die
                               Bearbeitungen nichts ändern (wie das Fenster);
                               sonst bleiben sie samt Zeitstempel unberührt
      --keep-going             nach einem Fehler mit der nächsten Datei
                               weitermachen und am Ende alle Fehler aufzählen;
                               sonst beendet der erste Fehler den Lauf
      --check                  prüfen, ohne etwas zu schreiben (wie --dry-run):
                               die Dateien, die sich ändern würden, je Zeile
                               auf der Standardausgabe, die Summe auf der
                               Standardfehlerausgabe; Exit-Code 1, wenn sich
                               eine ändern würde, sonst 0. Für CI und
                               Pre-commit-Hooks.
Wiederherstellen:
      --restore                jede Datei aus ihrer Sicherheitskopie (PRÄFIX
                               und Name im selben Ordner, --backup-prefix)
                               zurückschreiben, auf dieselbe sichere Art wie
                               ein Lauf; die Kopie bleibt. Keine Bearbeitung
                               dazu angeben. Mit --dry-run und --diff: zeigen,
                               was sich ändern würde. Ohne --keep-going stellt
                               eine fehlende Kopie nichts wieder her; mit
                               --keep-going werden die übrigen
                               wiederhergestellt und die fehlenden aufgezählt.

  -q, --quiet                  keine Fortschrittszeile, keine Abschlussmeldung
                               und keine Summe; ausgelassene Sicherheitskopien
                               nur gezählt
  -v, --verbose                auch jede Verknüpfung nennen, die übergangen
                               wird, weil ihr Ziel zu keinem Muster passt
  -h, --help                   diese Hilfe anzeigen
      --version                die Version anzeigen

Ausgabe: Ergebnisse, Diffs und die Summe auf der Standardausgabe; Fehler (mit
dem Grund, den das System nennt), Warnungen, Hinweise und, wenn sie ein
Terminal ist, eine Fortschrittszeile auf der Standardfehlerausgabe.

Exit-Codes:
  0  alles erledigt
  1  eine Datei oder ein Ordner ist fehlgeschlagen, oder der Lauf wurde
     unterbrochen (Strg+C, SIGTERM: die Datei in Arbeit wird noch fertig);
     mit --check auch: eine Datei würde geändert; mit --restore auch: eine
     Datei hat keine Sicherheitskopie
  2  falscher Aufruf, auch ohne Bearbeitung ("Keine Aktion ausgewählt.")
  3  nach fehlgeschlagenen Sicherheitskopien angehalten; keine Datei geändert

Beispiele:
  karvelo-cli --dry-run --diff --remove-font --remove-align site/
  karvelo-cli --backup --remove-font --add-stylesheet /css/neu.css site/
  karvelo-cli --keep-going --include '*.htm,*.shtml' --remove-align site/ alt/
  karvelo-cli --check --remove-font site/
  git ls-files -z '*.html' | karvelo-cli --check --files-from - -0 --remove-font
  karvelo-cli --restore --dry-run --diff site/
  karvelo-cli --restore --backup-prefix alt- site/
)";

}  // namespace texts
