// The German texts Karvelo shows, each defined once: the run's messages and
// progress texts, the file errors, the message dialog's captions and buttons,
// the windows' captions set in code, the About window's failure messages,
// the preview's and the restore's texts, and karvelo-cli's own lines, usage
// errors and help. The core, the window logic, karvelo-cli and both window
// views take their texts from here (Qt through QString::fromUtf8, Win32
// through UTF-16); captions of Qt Designer forms stay in their forms. No
// other program source holds a German text (tests/texts checks it). The
// texts are UTF-8.
//
// The spelling is part of the product. Where a text departs from standard
// German on purpose, a comment says so: do not correct it.
//
//   texts::LoadingText("a.html")          -> "a.html: wird geladen..."
//   texts::CannotOpenMessage("/d/a.html") -> "Datei /d/a.html kann nicht geöffnet werden"
//   texts::BackupFailedMessage("/d/b_a")  -> "Fehler beim Erstellen der Sicherheiskopie '/d/b_a'."
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace texts {

// --- The run: messages ---

inline constexpr std::string_view kNoActionSelected = "Keine Aktion ausgewählt.";
// " ?" with a blank before the question mark: the program's own spelling.
inline constexpr std::string_view kBackupErrorsContinue =
    "Beim Erstellen der Sicherheitskopien sind Fehler aufgetreten. Trotzdem fortfahren ?";
inline constexpr std::string_view kAllDone = "Alles erledigt.";
// "Fataler Fehler: " directly followed by the error's message.
inline constexpr std::string_view kFatalErrorPrefix = "Fataler Fehler: ";
std::string FatalErrorMessage(std::string_view error);
// "Fehler beim Erstellen der Sicherheiskopie '<backup_path>'.": "Sicherheiskopie"
// (without the t of "Sicherheitskopie") is the program's own spelling.
inline constexpr std::string_view kBackupFailedPrefix =
    "Fehler beim Erstellen der Sicherheiskopie '";
std::string BackupFailedMessage(std::string_view backup_path);
// The messages of errors that are not file errors.
inline constexpr std::string_view kOutOfMemory = "Zu wenig Arbeitsspeicher";
inline constexpr std::string_view kUnknownError = "Unbekannter Fehler";

// --- The run: progress texts ---

inline constexpr std::string_view kMakingBackups = "Sicherheitskopien werden erstellt...";
inline constexpr std::string_view kPreparing = "Vorbereiten...";
inline constexpr std::string_view kFinished = "Fertig.";
// The status line of a window at rest.
inline constexpr std::string_view kReady = "Bereit.";
// The texts of one file's steps: its name followed by one of these.
inline constexpr std::string_view kLoadingSuffix = ": wird geladen...";
inline constexpr std::string_view kRemovingFontSuffix = ": FONT-Tags werden entfernt...";
// "ALGIN" (for ALIGN) is the program's own spelling.
inline constexpr std::string_view kRemovingAlignSuffix = ": ALGIN-Attribute werden entfernt...";
inline constexpr std::string_view kRemovingStylesheetSuffix =
    ": Stylesheet-Verknüpfung wird entfernt...";
inline constexpr std::string_view kInsertingStylesheetSuffix =
    ": Stylesheet-Verknüpfung wird eingefügt...";
inline constexpr std::string_view kWritingSuffix = ": wird geschrieben...";
std::string LoadingText(std::string_view name);
std::string RemovingFontText(std::string_view name);
std::string RemovingAlignText(std::string_view name);
std::string RemovingStylesheetText(std::string_view name);
std::string InsertingStylesheetText(std::string_view name);
std::string WritingText(std::string_view name);

// --- File errors (the what() of files::FileError) ---

std::string CannotOpenMessage(std::string_view path);    // "Datei %s kann nicht geöffnet werden"
std::string CannotCreateMessage(std::string_view path);  // "Datei %s kann nicht erstellt werden"
std::string CannotDeleteMessage(std::string_view path);  // "Datei %s kann nicht gelöscht werden"
// "Datei %s wurde seit dem Laden von einem anderen Programm geändert und wird
// nicht überschrieben"
std::string ChangedSinceLoadMessage(std::string_view path);
// "Datei %s wird gerade von einem anderen Karvelo-Lauf bearbeitet und wird
// nicht überschrieben": another run (a window or a command) holds the file
// from its load to its replacement.
std::string InUseByAnotherRunMessage(std::string_view path);
// "Datei %s ist eine Verknüpfung eines anderen Benutzers in einem geteilten
// Ordner und wird nicht verfolgt"
std::string ForeignLinkMessage(std::string_view path);
// "Datei %s hat mehrere Namen (harte Links) und wird nicht ersetzt"
std::string HardLinkedMessage(std::string_view path);
// "Datei %s war beim Auflisten eine Datei und ist jetzt eine Verknüpfung; sie
// wird nicht verfolgt"
std::string LinkSinceListedMessage(std::string_view path);
// "Datei %s wird nicht ersetzt: Besitzer, Gruppe, Rechte oder erweiterte
// Attribute lassen sich nicht übernehmen"
std::string MetadataNotKeptMessage(std::string_view path);
// "Temporäre Datei %s kann nicht gelöscht werden": a temporary file that a
// failed step could not remove; added to that step's message.
std::string LeftoverTemporaryMessage(std::string_view path);
inline constexpr std::string_view kStreamReadError = "Stream-Read-Fehler";
inline constexpr std::string_view kStreamWriteError = "Stream-Write-Fehler";

// The run's note on listed files that are backup copies Karvelo made
// (marked as such), which it neither edits nor backs up:
//   "Datei /d/backup_a.html ist eine Sicherheitskopie von Karvelo und bleibt, wie sie ist."
//   "2 Dateien sind Sicherheitskopien von Karvelo und bleiben, wie sie sind:\n/d/a\n/d/b"
std::string MarkedBackupsMessage(const std::vector<std::string>& paths);

// --- Restoring files from their backups ---

// The file list's context-menu entries: the selected entry (all when none
// is selected), and all entries.
inline constexpr std::string_view kRestoreMenu = "Aus Sicherheitskopien &wiederherstellen...";
inline constexpr std::string_view kRestoreAllMenu =
    "&Alle Einträge aus Sicherheitskopien wiederherstellen...";
inline constexpr std::string_view kRestoringBackups =
    "Dateien werden aus ihren Sicherheitskopien wiederhergestellt...";
inline constexpr std::string_view kRestoringSuffix = ": wird wiederhergestellt...";
std::string RestoringText(std::string_view name);  // "a.html: wird wiederhergestellt..."
// The one question before restoring, with a count of files of each kind:
// "2 Dateien aus ihren Sicherheitskopien (backup_...) wiederherstellen? 1 Datei
// hat keine Sicherheitskopie und bleibt, wie sie ist. 1 Datei wurde seit ihrer
// Sicherheitskopie anders geändert und bleibt, wie sie ist." (each of the two
// sentences after the question only for a count above 0).
std::string RestoreQuestion(int with_backup, int without_backup, std::string_view prefix,
                            int changed_otherwise = 0);
// "Datei %s wurde seit ihrer Sicherheitskopie %s anders geändert und bleibt,
// wie sie ist": the file is not what Karvelo's edits made of its backup.
std::string ChangedOtherwiseMessage(std::string_view path, std::string_view backup_path);
// The second question, whose default answer is "&Nein": "1 Datei wurde seit
// ihrer Sicherheitskopie anders geändert. Trotzdem aus der Sicherheitskopie
// wiederherstellen? Was seitdem an ihr geändert wurde, geht verloren."
std::string ForceRestoreQuestion(int count);
// Why a backup is not used: "Sicherheitskopie %s ist ein Ordner", "... ist
// eine Verknüpfung und wird nicht verfolgt", "... ist keine gewöhnliche
// Datei", "... ist zu groß für den Arbeitsspeicher".
std::string BackupIsFolderMessage(std::string_view backup_path);
std::string BackupIsLinkMessage(std::string_view backup_path);
std::string BackupNotRegularMessage(std::string_view backup_path);
std::string BackupTooLargeMessage(std::string_view backup_path);
// "Datei %s fehlt, und %s ist nicht als Sicherheitskopie markiert; die Datei
// wird nicht neu angelegt": only a marked backup brings a deleted page back.
std::string PageMissingUnmarkedMessage(std::string_view path, std::string_view backup_path);
// "Keine der Dateien hat eine Sicherheitskopie (backup_...)."
std::string NoBackupsMessage(std::string_view prefix);
// "Datei %s hat keine Sicherheitskopie %s" (the backup path that is missing)
std::string NoBackupMessage(std::string_view path, std::string_view backup_path);
// Followed by the files, one a line, each with its reason.
inline constexpr std::string_view kNotRestored =
    "Diese Dateien konnten nicht wiederhergestellt werden:";

// --- Deleting backups ---

// The file list's context-menu entries, as for the restore.
inline constexpr std::string_view kDeleteBackupsMenu = "&Sicherheitskopien löschen...";
inline constexpr std::string_view kDeleteAllBackupsMenu =
    "Sicherheitskopien aller &Einträge löschen...";
inline constexpr std::string_view kDeletingBackups = "Sicherheitskopien werden gelöscht...";
inline constexpr std::string_view kDeletingSuffix = ": wird gelöscht...";
std::string DeletingText(std::string_view name);  // "backup_a.html: wird gelöscht..."
// The one question before deleting: "2 Sicherheitskopien (backup_...)
// löschen? 1 Sicherheitskopie bleibt, weil sie sich nicht sicher löschen
// lässt." (the second sentence only for a count above 0).
std::string DeleteBackupsQuestion(int to_delete, int kept, std::string_view prefix);
// Why a backup stays: "Sicherheitskopie %s bleibt: %s wurde seit ihr anders
// geändert", "Sicherheitskopie %s bleibt: %s fehlt daneben".
std::string BackupKeptChangedMessage(std::string_view backup_path, std::string_view path);
std::string BackupKeptPageMissingMessage(std::string_view backup_path, std::string_view path);
// Followed by the backups, one a line, each with its reason.
inline constexpr std::string_view kNotDeleted = "Diese Sicherheitskopien wurden nicht gelöscht:";

// --- The preview of one file (the file list's "Vorschau...") ---

inline constexpr std::string_view kPreviewMenu = "&Vorschau...";
inline constexpr std::string_view kPreviewCloseButton = "Schließen";
// The preview window's caption: "Vorschau: a.html".
std::string PreviewTitle(std::string_view name);
// How the count of one edit's changes is named: for 1, and for any other
// number. One per edit (batch/EditTable.h gives each edit its noun).
struct CountNoun {
  std::string_view one, many;
};
inline constexpr CountNoun kFontTagsNoun{"FONT-Tag", "FONT-Tags"};
inline constexpr CountNoun kAlignAttributesNoun{"ALIGN-Attribut", "ALIGN-Attribute"};
inline constexpr CountNoun kStylesheetRemovedNoun{"Stylesheet-Verknüpfung entfernt",
                                                  "Stylesheet-Verknüpfungen entfernt"};
inline constexpr CountNoun kStylesheetInsertedNoun{"Stylesheet-Verknüpfung eingefügt",
                                                   "Stylesheet-Verknüpfungen eingefügt"};
// One edit's changes with its noun.
struct CountedChanges {
  std::size_t count = 0;
  CountNoun noun;
};
// The changes of each ticked edit, in the run's order, each with its noun:
// "12 FONT-Tags, 3 ALIGN-Attribute, 1 Stylesheet-Verknüpfung entfernt,
// 1 Stylesheet-Verknüpfung eingefügt" (singular for 1: "1 FONT-Tag"); an edit
// not ticked is not listed.
std::string PreviewCounts(const std::vector<CountedChanges>& counts);
// "Die gewählten Aktionen ändern die Datei %s nicht."
std::string PreviewUnchangedMessage(std::string_view path);
// The note below a preview cut short: "Die Vorschau endet nach 5000 Zeilen
// (bis Zeile 812 der Datei); die weiteren Änderungen sind nicht gezeigt."
std::string PreviewLimitNote(std::size_t shown_lines, std::size_t old_line);
// Below a line that ends the file without a line end.
inline constexpr std::string_view kPreviewNoNewline = "\\ Kein Zeilenende am Dateiende";
// --- The report of the last run (the file list's menu) ---

inline constexpr std::string_view kReportMenu = "&Bericht des letzten Laufs...";
inline constexpr std::string_view kReportTitle = "Bericht des letzten Laufs";
inline constexpr std::string_view kReportCopyButton = "&Kopieren";
inline constexpr std::string_view kReportAccessibleName = "Bericht: jede Datei des letzten Laufs";
// One entry of the report, by its outcome (0 changed, 1 unchanged, 2 failed,
// 3 not reached, 4 a marked backup), `counts` as PreviewCounts gives them:
//   "/s/a.html: 3 FONT-Tags, 1 ALIGN-Attribut; 2 Warnungen"
//   "/s/b.html: unverändert"
//   "/s/c.html: fehlgeschlagen: Datei /s/c.html kann nicht geöffnet werden"
//   "/s/d.html: nicht bearbeitet (der Lauf endete vorher)"
//   "/s/backup_e.html: eine Sicherheitskopie von Karvelo, nicht bearbeitet"
std::string ReportLine(std::string_view path, int outcome, std::string_view counts,
                       std::size_t warnings, std::string_view message);
// The report's first line: "4 Dateien: 2 geändert, 1 unverändert, 1
// fehlgeschlagen, 0 nicht bearbeitet; zusammen 340 FONT-Tags, 25
// ALIGN-Attribute; 3 Warnungen"
std::string ReportSummary(int files, int changed, int unchanged, int failed, int not_done,
                          std::string_view counts, std::size_t warnings);
// The command's closing summary of the edits' changes:
//   "Änderungen: 340 FONT-Tags, 25 ALIGN-Attribute"
std::string EditTotalsLine(std::string_view counts);

// --- Warnings where an edit touches code or text ---

// One warning: the edit by the catalogue's own number (0 FONT tags, 1 ALIGN
// attributes, 2 the removed stylesheet link, 3 the inserted one; each row of
// batch/EditTable.h names its edit's number, as texts/ cannot know
// markup::Edit) and the kind of
// place (in the order of markup::WarningPlace: 0 script, 1 style element,
// 2 server code, 3 comment, 4 running text, 5 quoted attribute value,
// 6 end of a longer attribute name, 7 quoted value cut at a space):
//   EditWarningText(1, 0) -> "ALIGN-Attribut in einem Skript wird entfernt"
//   EditWarningText(1, 6) -> "ALIGN= am Ende eines längeren Attributnamens wird entfernt (aus
//   VALIGN= wird V)"
std::string EditWarningText(int edit, int place);
// The warnings counted by kind of place, the kinds without any left out:
//   WarningCounts({2, 0, 0, 0, 1, 0, 0, 0}) -> "3 Warnungen: 2 in Skripten, 1 im Fließtext"
std::string WarningCounts(const std::array<std::size_t, 8>& per_place);
// One warning of the command, in the form compilers use so that editors
// and CI annotate it: "site/a.php:3:12: Warnung: ALIGN-Attribut in
// Servercode (<? ?> oder <% %>) wird entfernt"
std::string CompilerWarningLine(std::string_view path, std::size_t line, std::size_t column,
                                std::string_view text);
// A page in UTF-16, where the edits' patterns never match (a warning of
// the command at line 1, column 1).
inline constexpr std::string_view kUtf16PageWarning =
    "Datei ist UTF-16-kodiert: die Muster der Bearbeitungen greifen darin nicht, sie bleibt "
    "unbearbeitet";
// The preview of such a page: "Die Datei %s ist UTF-16-kodiert: ..."
std::string PreviewUtf16Message(std::string_view path);
// The command's count of them after a run: "3 Warnungen: Stellen, an denen
// die Bearbeitungen Code oder Text treffen (--markup-only lässt ...)"
std::string WarningsTotal(std::size_t count);
// One warning in the preview's list: "Zeile 3, Spalte 12: ..."
std::string PreviewWarningLine(std::size_t line, std::size_t column, std::string_view text);
// The preview's search field (Ctrl+F).
inline constexpr std::string_view kPreviewFindPlaceholder =
    "Suchen (Eingabetaste: nächster Treffer)";
inline constexpr std::string_view kPreviewWarningsAccessibleName =
    "Warnungen: wo die Aktionen Code oder Text treffen";

// Names read out by screen readers.
inline constexpr std::string_view kPreviewDiffAccessibleName = "Änderungen an der Datei";
inline constexpr std::string_view kPreviewCountsAccessibleName = "Anzahl der Änderungen je Aktion";

// --- Message dialog: captions by kind, buttons ---

inline constexpr std::string_view kWarningCaption = "Warnung";
inline constexpr std::string_view kErrorCaption = "Fehler";
inline constexpr std::string_view kInformationCaption = "Information";
inline constexpr std::string_view kOkButton = "OK";
inline constexpr std::string_view kYesButton = "&Ja";
inline constexpr std::string_view kNoButton = "&Nein";
inline constexpr std::string_view kCancelButton = "Abbrechen";
// A message on a console: the caption of its dialog, ": ", the text.
//   ErrorLine("Stream-Read-Fehler.") -> "Fehler: Stream-Read-Fehler."
std::string WarningLine(std::string_view text);
std::string ErrorLine(std::string_view text);

// --- The system's reason for a failure (karvelo-cli's messages) ---

// The German text for a system error number (errno), as a German system
// says it; "Systemfehler <n>" for numbers without a text here. The window
// does not show these: its messages stay as they are.
//   SystemReason(ENOENT) -> "Datei oder Verzeichnis nicht gefunden"
std::string SystemReason(int error_number);
// `message`, then ": " and the reason; `message` alone for error number 0.
//   WithReason("Datei a.html kann nicht geöffnet werden", ENOENT)
//     -> "Datei a.html kann nicht geöffnet werden: Datei oder Verzeichnis nicht gefunden"
std::string WithReason(std::string_view message, int error_number);
// The reason given for a path that is a folder, FIFO or device rather than a
// regular file, which the system reports as no error of its own.
inline constexpr int kNotRegularFile = -1;
// The reason given for a file whose size changed while it was read.
inline constexpr int kChangedWhileReading = -2;

// --- Counts ---

// A count as German writes it: groups of three digits separated by full
// stops from four digits on.
//   Number(7) -> "7", Number(10728) -> "10.728", Number(1234567) -> "1.234.567"
std::string Number(long long count);

// --- karvelo-cli: the command's own lines ---

// A file's error whose message does not name the file ("Stream-Write-Fehler",
// kOutOfMemory): "Datei %s: " before the message.
//   FileStepError("a.html", "Stream-Write-Fehler") -> "Datei a.html: Stream-Write-Fehler"
std::string FileStepError(std::string_view path, std::string_view message);
// "Liste %s (--files-from) kann nicht gelesen werden"
std::string PathListUnreadableMessage(std::string_view path);

// "Ordner %s kann nicht gelesen werden": a folder named or met in a folder
// walk that is missing or cannot be read.
std::string FolderUnreadableMessage(std::string_view path);
// A console note: "Hinweis: " and the text.
std::string NoteLine(std::string_view text);
// "Verknüpfung %s führt ins Leere und wird übergangen."
std::string DanglingLinkNote(std::string_view path);
// "Verknüpfung %s führt zu einer Datei, die keinem Muster entspricht, und
// wird übergangen."
std::string LinkToOtherFileNote(std::string_view path);
// "Sicherheitskopie übergangen: %s"
std::string BackupLeftOutNote(std::string_view path);
// "<count> Sicherheitskopien (<prefix>...) in Ordnern ausgelassen."
// ("1 Sicherheitskopie" for one).
std::string BackupsLeftOutCount(int count, std::string_view prefix);
// "Verknüpfung %s führt nach %s, außerhalb der genannten Ordner, und wird
// übergangen." (the link, then the file it resolves to)
std::string LinkOutsideNote(std::string_view link, std::string_view target);
// The last line of a run: "Ergebnis: 3 geändert, 1 unverändert (nicht neu
// geschrieben), 0 fehlgeschlagen.", with --rewrite-all "Ergebnis: 4 neu
// geschrieben, 0 fehlgeschlagen.", of a dry run "Probelauf: 3 würden
// geändert, 1 unverändert, 0 fehlgeschlagen; nichts wurde geschrieben.", of
// --check the same after "Prüfung: "; "1 würde geändert" for one, counts
// written with Number.
std::string RunSummary(int changed, int unchanged, int failed);
std::string RewrittenSummary(int rewritten, int failed);
std::string DryRunSummary(int changed, int unchanged, int failed);
std::string CheckSummary(int changed, int unchanged, int failed);
// The same for --restore: "Ergebnis: 3 wiederhergestellt, 1 unverändert,
// 0 fehlgeschlagen." and "Probelauf: 3 würden wiederhergestellt, ..."; files
// without a backup ("2 ohne Sicherheitskopie") and files left alone because
// they were changed otherwise ("1 anders geändert (belassen)") are named
// after "unverändert" when there are any.
std::string RestoreSummary(int restored, int unchanged, int failed, int without_backup = 0,
                           int left_alone = 0);
std::string RestoreDryRunSummary(int restored, int unchanged, int failed, int without_backup = 0,
                                 int left_alone = 0);
// --delete-backups: "Ergebnis: 3 Sicherheitskopien gelöscht, 1 behalten,
// 2 ohne Sicherheitskopie, 0 fehlgeschlagen." and "Probelauf: 3
// Sicherheitskopien würden gelöscht, ...; nichts wurde gelöscht.".
std::string DeleteBackupsSummary(int deleted, int kept, int without_backup, int failed);
std::string DeleteBackupsDryRunSummary(int deleted, int kept, int without_backup, int failed);
// A dry run's line for a backup: "würde gelöscht: backup_a.html".
std::string WouldDeleteLine(std::string_view path);
// "Fehlgeschlagen (2):", followed by the failures, one a line.
std::string FailedHeader(std::size_t count);
inline constexpr std::string_view kInterrupted = "Abgebrochen: der Lauf wurde unterbrochen.";
inline constexpr std::string_view kNothingRestored =
    "Nichts wurde wiederhergestellt (--keep-going stellt die übrigen wieder her).";
// A dry run's line for a file: "würde geändert: a.html (10.240 -> 9.876 Bytes)".
std::string WouldChangeLine(std::string_view path, std::size_t old_size, std::size_t new_size);
// The answers to the backup question, after the question itself.
inline constexpr std::string_view kAnswerContinue = " Ja (--on-backup-error=continue).";
inline constexpr std::string_view kAnswerStop = " Nein (--on-backup-error=stop).";
inline constexpr std::string_view kAnswerNoTerminal =
    " Nein (kein Terminal zum Fragen; --on-backup-error=continue fährt fort).";
// "Diff nicht ausgegeben: " and the reason.
std::string DiffNotWrittenMessage(std::string_view reason);
// Usage errors. Each is printed after "karvelo-cli: " and followed by
// kUsageHelpHint on a line of its own.
inline constexpr std::string_view kUsageHelpHint = "Hilfe: karvelo-cli --help";
inline constexpr std::string_view kUsageWrong = "falscher Aufruf";
inline constexpr std::string_view kUsageUnknown = "unbekannte Option oder überzähliges Argument";
inline constexpr std::string_view kUsageBadValue = "ungültiger Wert";
inline constexpr std::string_view kUsageExcludes = "Optionen schließen einander aus";
// "unbekannte Option --remove-fonts. Meinten Sie --remove-font?"; without a
// suggestion "unbekannte Option -x".
std::string UnknownOptionMessage(std::string_view option, std::string_view suggestion);
// "Option --add-stylesheet braucht einen Wert (HREF)"; without a value name
// "Option --x braucht einen Wert".
std::string OptionNeedsValueMessage(std::string_view option, std::string_view value_name);
// "Option --backup nimmt keinen Wert an (--backup=no)"
std::string OptionTakesNoValueMessage(std::string_view option, std::string_view given);
// "Option --add-stylesheet braucht einen Wert, der nicht leer ist"
std::string OptionEmptyValueMessage(std::string_view option);
// "Option --on-backup-error hat einen ungültigen Wert"; with the allowed
// values "Option --on-backup-error hat einen ungültigen Wert (erlaubt: stop, continue)".
std::string OptionBadValueMessage(std::string_view option, std::string_view allowed);
// "Option --null gilt nur zusammen mit --files-from"
std::string OptionRequiresMessage(std::string_view option, std::string_view needed);
// "Optionen --quiet und --verbose schließen einander aus"
std::string OptionsExcludeMessage(std::string_view option, std::string_view other);
// "Option --x ist mehrfach angegeben"
std::string OptionRepeatedMessage(std::string_view option);
inline constexpr std::string_view kUsageCheckAndRestore = "--check, --restore";
inline constexpr std::string_view kUsageCheckWrites =
    "--check schreibt nichts: kein --backup, kein --rewrite-all";
inline constexpr std::string_view kUsageRestoreWithEdit =
    "--restore stellt nur wieder her; keine Bearbeitung dazu angeben";
inline constexpr std::string_view kUsageRestoreWrites = "--restore, --backup und --rewrite-all";
inline constexpr std::string_view kUsageRestoreNoPrefix =
    "--restore braucht ein --backup-prefix, das nicht leer ist";
inline constexpr std::string_view kUsageBackupNoPrefix =
    "--backup braucht ein --backup-prefix, das nicht leer ist";
inline constexpr std::string_view kUsageDeleteBackupsAlone =
    "--delete-backups löscht nur; keine Bearbeitung, kein --restore, --check, --backup oder "
    "--rewrite-all dazu angeben";
inline constexpr std::string_view kUsageDeleteNoPrefix =
    "--delete-backups braucht ein --backup-prefix, das nicht leer ist";
inline constexpr std::string_view kUsageNoPath = "kein PFAD angegeben";
inline constexpr std::string_view kUsageEmptyPath =
    "ein PFAD ist leer (\"\"); leere Namen bezeichnen keine Datei";
inline constexpr std::string_view kUsageNoPattern = "--include ohne ein Muster";
// The names of the options' values, as --help and the usage errors show them.
inline constexpr std::string_view kValueHref = "HREF";
inline constexpr std::string_view kValuePatterns = "MUSTER";
inline constexpr std::string_view kValuePrefix = "PRÄFIX";
inline constexpr std::string_view kValueList = "LISTE";
// After "Keine Aktion ausgewählt." from the command: the edit options.
inline constexpr std::string_view kChooseAnEdit =
    "mindestens eine Bearbeitung angeben: --remove-font, --remove-align, --remove-stylesheet "
    "oder --add-stylesheet HREF";
// A backup prefix that would put the backup outside the file's folder:
// "Das Dateiprefix \"../x\" führt aus dem Ordner der Datei hinaus: es darf
// einen Unterordner nennen (\"alt/\"), aber weder mit einem Laufwerk oder
// Trennzeichen beginnen noch \"..\" enthalten."
std::string UnsafeBackupPrefixMessage(std::string_view prefix);
// karvelo-cli --help.
extern const std::string_view kCliHelp;

// --- karvelo (the window program): its command line ---

// karvelo --help.
inline constexpr std::string_view kWindowHelp =
    "Aufruf: karvelo [DATEI|ORDNER]...\n"
    "Bereinigt HTML-Dateien. Die genannten Dateien stehen beim Start in der Liste;\n"
    "ein Ordner bringt alle Seiten darunter mit, die zu *.htm, *.html oder *.php3\n"
    "passen, ohne Sicherheitskopien (backup_NAME neben NAME); Verknüpfungen auf\n"
    "Ordner und aus den genannten Ordnern hinaus werden nicht verfolgt.\n"
    "\n"
    "  --help     diese Hilfe zeigen\n"
    "  --version  die Version zeigen\n"
    "  --         alle weiteren Angaben sind Dateien oder Ordner\n";
// "karvelo: unbekannte Option -x\n(karvelo --help zeigt die Aufrufform)\n"
std::string WindowUnknownOptionMessage(std::string_view option);

inline constexpr std::string_view kDryRunWithBackup =
    "--dry-run und --backup schließen einander aus: ein Probelauf legt keine "
    "Sicherheitskopien an";

// --- Main window: captions set in code ---

inline constexpr std::string_view kProgramName = "Karvelo";
// "Karvelo v<version> -<Freeware von <host>>-": the dash and angle brackets
// around the maker's part are the program's own.
std::string MainWindowTitle(std::string_view version, std::string_view host);
// "Karvelo v<version>", the About window's product line.
std::string ProductLine(std::string_view version);
// Two blanks between the words: the program's own spelling.
inline constexpr std::string_view kOpenDialogTitle = "Datei(en)  auswählen";
inline constexpr std::string_view kFolderDialogTitle = "Ordner hinzufügen";
// The file list's context menu.
inline constexpr std::string_view kAddFolderMenu = "Ordner &hinzufügen...";
inline constexpr std::string_view kClearListMenu = "&Liste leeren";
// Followed by the folders, one a line.
inline constexpr std::string_view kUnreadableFolders =
    "Diese Ordner konnten nicht gelesen werden; ihre Dateien fehlen in der Liste:";
// What the folder rule left out of one adding, in one message:
// "2 Sicherheitskopien (backup_...) wurden nicht in die Liste aufgenommen."
std::string BackupsNotListedNote(int count, std::string_view prefix);
// "1 Verknüpfung führt ins Leere oder zu einer Datei, die keinem Muster
// entspricht, und wurde übergangen." (plural: "3 Verknüpfungen führen ...
// wurden übergangen.")
std::string LinksNotListedNote(int count);
// Followed by the links, one a line: "<link> -> <target>".
inline constexpr std::string_view kLinksOutsideNotListed =
    "Diese Verknüpfungen führen aus den genannten Ordnern hinaus und wurden übergangen:";
// Names read out by screen readers for controls whose caption says too little.
inline constexpr std::string_view kFilesAccessibleName = "Dateien";
inline constexpr std::string_view kDeleteStylesheetAccessibleName =
    "Stylesheet-Verknüpfung entfernen";
inline constexpr std::string_view kAddStylesheetAccessibleName =
    "Stylesheet-Verknüpfung hinzufügen";
// The pie gauge's name when the window gives it none.
inline constexpr std::string_view kProgressAccessibleName = "Fortschritt";

// --- About window: failure messages ---

// "Konnte URL <host> nicht öffnen." (ending in a full stop).
std::string CannotOpenUrlMessage(std::string_view host);
// No full stop, unlike the URL message: the program's own.
inline constexpr std::string_view kCannotOpenReadme = "Konnte readme.txt nicht öffnen";

}  // namespace texts
