// Pins the exact spelling of every text in the catalogue: the texts are part
// of the product, odd spellings included ("ALGIN", "Sicherheiskopie", " ?",
// two blanks in "Datei(en)  auswählen"). Every other test compares against
// the catalogue; this table is the one place that writes the texts out.
#include <cerrno>
#include <string>

#include <gtest/gtest.h>

#include "texts/Texts.h"

namespace {

// Compares what the texts library returns, byte for byte, with German texts written out here. The
// rows are built before the tests run, so library functions are called while a row is made, and
// the single test body only compares two finished strings. Every group below feeds that same body;
// its prefix and the row's name make up the test's name, as in
// Run/CatalogueText.IsSpelledExactly/AllDone. A new text therefore needs just a row in a fitting
// group, with a name of letters and digits that the group does not use yet.
struct TextCase {
  const char* name;
  std::string actual;
  std::string expected;
};
// GoogleTest finds this function by argument-dependent lookup, so it has to stay in the namespace
// of TextCase and keep its name and parameters. Without it the library would not know how to print
// a row and would fall back to dumping the bytes of the struct, pointers included, which say
// nothing to a reader and can differ from run to run. With it a failing test reports its parameter
// as, for example, AllDone; the two texts themselves are printed by the comparison.
void PrintTo(const TextCase& c, std::ostream* os) { *os << c.name; }

// Holds no state and needs no setup; it exists to give the test body its GetParam() and the groups
// a common name to attach to. Since all groups attach to this one suite, their prefixes (Run,
// Progress, FileErrors and so on) must differ from each other, while a row's name has to be unique
// only within its own group.
class CatalogueText : public testing::TestWithParam<TextCase> {};

// The comparison is one of bytes, so a doubled blank, a missing full stop or another encoding of
// an umlaut is a failure: "ä" as one character does not equal "a" followed by a combining mark,
// though both look alike on screen. For the same reason this source must be saved and compiled
// with the encoding that the library's texts have. Each row is a test of its own, so one wrong
// text does not keep the others from being checked, and a single row can be run by its name.
TEST_P(CatalogueText, IsSpelledExactly) { EXPECT_EQ(GetParam().actual, GetParam().expected); }

// Makes the string that a row stores from a constant of the catalogue. A std::string_view does not
// convert to std::string by itself, so a view placed directly in the braces of a TextCase would
// not compile. The functions that build messages need no such wrapping, which is why their calls
// stand bare in the rows. The copy also makes the row independent of the storage the view points
// to.
std::string S(std::string_view text) { return std::string(text); }

// Messages around a whole run. Neighbouring literals are joined without anything between them, so
// the blank at the end of "aufgetreten. " is part of the expected text and must survive any new
// line wrapping. The opening of the backup failure message is pinned twice: alone, ending in the
// quote mark, and within the full message, where the path and "'." follow it. A change to that
// opening therefore has to be made in both rows. The path with "ä" shows that a name outside ASCII
// comes through unchanged.
INSTANTIATE_TEST_SUITE_P(
    Run, CatalogueText,
    testing::Values(
        TextCase{"NoActionSelected", S(texts::kNoActionSelected), "Keine Aktion ausgewählt."},
        TextCase{"BackupErrorsContinue", S(texts::kBackupErrorsContinue),
                 "Beim Erstellen der Sicherheitskopien sind Fehler aufgetreten. "
                 "Trotzdem fortfahren ?"},
        TextCase{"AllDone", S(texts::kAllDone), "Alles erledigt."},
        TextCase{"FatalError", texts::FatalErrorMessage("kaputt"), "Fataler Fehler: kaputt"},
        TextCase{"BackupFailed", texts::BackupFailedMessage("/d/backup_ä.html"),
                 "Fehler beim Erstellen der Sicherheiskopie '/d/backup_ä.html'."},
        TextCase{"BackupFailedPrefix", S(texts::kBackupFailedPrefix),
                 "Fehler beim Erstellen der Sicherheiskopie '"},
        TextCase{"OutOfMemory", S(texts::kOutOfMemory), "Zu wenig Arbeitsspeicher"},
        TextCase{"UnknownError", S(texts::kUnknownError), "Unbekannter Fehler"}),
    [](const auto& row) { return std::string(row.param.name); });

// Status texts shown while files are worked on. Those about one file put its name first, then a
// colon and a blank: "a.html" gives "a.html: wird geladen...". The name is not tested for being
// empty; EmptyName pins that "" leaves the separator in place and gives ": wird geladen...". The
// texts without a file name end in three dots while work goes on and in one full stop when it is
// over or has not begun. The dots are three separate characters, and the single ellipsis character
// would not match.
INSTANTIATE_TEST_SUITE_P(
    Progress, CatalogueText,
    testing::Values(
        TextCase{"MakingBackups", S(texts::kMakingBackups), "Sicherheitskopien werden erstellt..."},
        TextCase{"Preparing", S(texts::kPreparing), "Vorbereiten..."},
        TextCase{"Finished", S(texts::kFinished), "Fertig."},
        TextCase{"Ready", S(texts::kReady), "Bereit."},
        TextCase{"Loading", texts::LoadingText("a.html"), "a.html: wird geladen..."},
        TextCase{"RemovingFont", texts::RemovingFontText("a.html"),
                 "a.html: FONT-Tags werden entfernt..."},
        TextCase{"RemovingAlign", texts::RemovingAlignText("a.html"),
                 "a.html: ALGIN-Attribute werden entfernt..."},
        TextCase{"RemovingStylesheet", texts::RemovingStylesheetText("a.html"),
                 "a.html: Stylesheet-Verknüpfung wird entfernt..."},
        TextCase{"InsertingStylesheet", texts::InsertingStylesheetText("a.html"),
                 "a.html: Stylesheet-Verknüpfung wird eingefügt..."},
        TextCase{"Writing", texts::WritingText("a.html"), "a.html: wird geschrieben..."},
        TextCase{"EmptyName", texts::LoadingText(""), ": wird geladen..."}),
    [](const auto& row) { return std::string(row.param.name); });

// The messages for opening, creating, reading and writing carry no full stop, which leaves room
// for a reason or a file name to be joined to them, as the rows WithReason and FileStep of the
// Command group do. Paths go in without quotes and unchanged, blanks included.
// MarkedBackupsMessage changes its shape with the length of its list: one path stands inside a
// sentence that ends in a full stop, whereas two give a count, a colon and then each path on its
// own line, with no line break after the last.
INSTANTIATE_TEST_SUITE_P(
    FileErrors, CatalogueText,
    testing::Values(TextCase{"CannotOpen", texts::CannotOpenMessage("/d/ä b.html"),
                             "Datei /d/ä b.html kann nicht geöffnet werden"},
                    TextCase{"CannotCreate", texts::CannotCreateMessage("/d/a.html"),
                             "Datei /d/a.html kann nicht erstellt werden"},
                    TextCase{"StreamRead", S(texts::kStreamReadError), "Stream-Read-Fehler"},
                    TextCase{"StreamWrite", S(texts::kStreamWriteError), "Stream-Write-Fehler"},
                    TextCase{"InUseByAnotherRun", texts::InUseByAnotherRunMessage("/d/a.html"),
                             "Datei /d/a.html wird gerade von einem anderen Karvelo-Lauf "
                             "bearbeitet und wird nicht überschrieben"},
                    TextCase{"OneMarkedBackup", texts::MarkedBackupsMessage({"/d/backup_a.html"}),
                             "Datei /d/backup_a.html ist eine Sicherheitskopie von Karvelo und "
                             "bleibt, wie sie ist."},
                    TextCase{"TwoMarkedBackups",
                             texts::MarkedBackupsMessage({"/d/backup_a.html", "/e/b.html"}),
                             "2 Dateien sind Sicherheitskopien von Karvelo und bleiben, wie sie "
                             "sind:\n/d/backup_a.html\n/e/b.html"}),
    [](const auto& row) { return std::string(row.param.name); });

// In the button texts '&' marks the letter that works as the keyboard shortcut, J for "&Ja" and N
// for "&Nein"; it is part of the pinned text, so moving it to another letter fails here. "OK" and
// "Abbrechen" have no such mark. WarningLine and ErrorLine put the word of the matching caption, a
// colon and a blank before a message: "x." becomes "Warnung: x.". The full stop comes from the
// message passed in, and no second one is added.
INSTANTIATE_TEST_SUITE_P(
    Dialogs, CatalogueText,
    testing::Values(TextCase{"WarningCaption", S(texts::kWarningCaption), "Warnung"},
                    TextCase{"ErrorCaption", S(texts::kErrorCaption), "Fehler"},
                    TextCase{"InformationCaption", S(texts::kInformationCaption), "Information"},
                    TextCase{"OkButton", S(texts::kOkButton), "OK"},
                    TextCase{"YesButton", S(texts::kYesButton), "&Ja"},
                    TextCase{"NoButton", S(texts::kNoButton), "&Nein"},
                    TextCase{"CancelButton", S(texts::kCancelButton), "Abbrechen"},
                    TextCase{"WarningLine", texts::WarningLine("x."), "Warnung: x."},
                    TextCase{"ErrorLine", texts::ErrorLine("x."), "Fehler: x."}),
    [](const auto& row) { return std::string(row.param.name); });

// WithReason joins a message and the text of an error number with ": ", while number 0 leaves the
// message as it was: "x" stays "x". SystemReason also takes the program's own numbers,
// kNotRegularFile and kChangedWhileReading, so these must not coincide with each other or with an
// errno value pinned here. A number without a text falls back to itself, as 4711 shows; giving
// 4711 a text would break that row. The expected reasons are fixed German, so they must not follow
// the machine's language. An empty suggestion drops the whole question after the unknown option.
INSTANTIATE_TEST_SUITE_P(
    Command, CatalogueText,
    testing::Values(
        TextCase{"WithReason", texts::WithReason(texts::CannotOpenMessage("a.html"), ENOENT),
                 "Datei a.html kann nicht geöffnet werden: Datei oder Verzeichnis nicht gefunden"},
        TextCase{"WithoutReason", texts::WithReason("x", 0), "x"},
        TextCase{"NoSpace", texts::SystemReason(ENOSPC),
                 "Auf dem Gerät ist kein Speicherplatz mehr verfügbar"},
        TextCase{"NotRegular", texts::SystemReason(texts::kNotRegularFile), "Keine reguläre Datei"},
        TextCase{"ChangedWhileReading", texts::SystemReason(texts::kChangedWhileReading),
                 "Die Datei wurde beim Lesen verändert"},
        TextCase{"UnknownNumber", texts::SystemReason(4711), "Systemfehler 4711"},
        TextCase{"Socket", texts::SystemReason(ENXIO),
                 "Kein solches Gerät oder keine solche Adresse"},
        TextCase{"FileStep", texts::FileStepError("/d/a.html", texts::kStreamWriteError),
                 "Datei /d/a.html: Stream-Write-Fehler"},
        TextCase{"ListUnreadable", texts::PathListUnreadableMessage("liste"),
                 "Liste liste (--files-from) kann nicht gelesen werden"},
        TextCase{"UnknownOption", texts::UnknownOptionMessage("--remove-fonts", "--remove-font"),
                 "unbekannte Option --remove-fonts. Meinten Sie --remove-font?"},
        TextCase{"UnknownOptionWithoutSuggestion", texts::UnknownOptionMessage("-x", ""),
                 "unbekannte Option -x"},
        TextCase{"NeedsValue", texts::OptionNeedsValueMessage("--add-stylesheet", "HREF"),
                 "Option --add-stylesheet braucht einen Wert (HREF)"},
        TextCase{"TakesNoValue", texts::OptionTakesNoValueMessage("--backup", "--backup=no"),
                 "Option --backup nimmt keinen Wert an (--backup=no)"},
        TextCase{"EmptyValue", texts::OptionEmptyValueMessage("--files-from"),
                 "Option --files-from braucht einen Wert, der nicht leer ist"},
        TextCase{"BadValue", texts::OptionBadValueMessage("--on-backup-error", "stop, continue"),
                 "Option --on-backup-error hat einen ungültigen Wert (erlaubt: stop, continue)"},
        TextCase{"Requires", texts::OptionRequiresMessage("--null", "--files-from"),
                 "Option --null gilt nur zusammen mit --files-from"},
        TextCase{"Excludes", texts::OptionsExcludeMessage("--quiet", "--verbose"),
                 "Optionen --quiet und --verbose schließen einander aus"},
        TextCase{"Repeated", texts::OptionRepeatedMessage("--include"),
                 "Option --include ist mehrfach angegeben"},
        TextCase{"ChooseAnEdit", S(texts::kChooseAnEdit),
                 "mindestens eine Bearbeitung angeben: --remove-font, --remove-align, "
                 "--remove-stylesheet oder --add-stylesheet HREF"},
        TextCase{"NotUtf8", texts::SystemReason(EILSEQ),
                 "Ungültiges oder unvollständiges Multibyte- oder Wide-Zeichen"},
        TextCase{"NameTooLong", texts::SystemReason(ENAMETOOLONG), "Der Dateiname ist zu lang"},
        TextCase{"Busy", texts::SystemReason(EBUSY), "Das Gerät oder die Ressource ist belegt"},
        TextCase{"FolderUnreadable", texts::FolderUnreadableMessage("/d/s"),
                 "Ordner /d/s kann nicht gelesen werden"},
        TextCase{"NoteLine", texts::NoteLine("x."), "Hinweis: x."},
        TextCase{"DanglingLink", texts::DanglingLinkNote("/d/l.html"),
                 "Verknüpfung /d/l.html führt ins Leere und wird übergangen."},
        TextCase{"LinkToOtherFile", texts::LinkToOtherFileNote("/d/l.html"),
                 "Verknüpfung /d/l.html führt zu einer Datei, die keinem Muster entspricht, und "
                 "wird übergangen."},
        TextCase{"BackupLeftOut", texts::BackupLeftOutNote("/d/backup_a.html"),
                 "Sicherheitskopie übergangen: /d/backup_a.html"},
        TextCase{"BackupsLeftOut", texts::BackupsLeftOutCount(3, "alt_"),
                 "3 Sicherheitskopien (alt_...) in Ordnern ausgelassen."},
        TextCase{"DryRunWithBackup", S(texts::kDryRunWithBackup),
                 "--dry-run und --backup schließen einander aus: ein Probelauf legt keine "
                 "Sicherheitskopien an"}),
    [](const auto& row) { return std::string(row.param.name); });

// What the folder rule leaves out, and where backups may go.
INSTANTIATE_TEST_SUITE_P(
    FolderRule, CatalogueText,
    testing::Values(
        TextCase{"LinkOutside", texts::LinkOutsideNote("/d/de/l.html", "/d/en/l.html"),
                 "Verknüpfung /d/de/l.html führt nach /d/en/l.html, außerhalb der genannten "
                 "Ordner, und wird übergangen."},
        TextCase{"LinkSinceListed", texts::LinkSinceListedMessage("/d/a.html"),
                 "Datei /d/a.html war beim Auflisten eine Datei und ist jetzt eine Verknüpfung; "
                 "sie wird nicht verfolgt"},
        TextCase{"UnsafePrefix", texts::UnsafeBackupPrefixMessage("../x"),
                 "Das Dateiprefix \"../x\" führt aus dem Ordner der Datei hinaus: es darf einen "
                 "Unterordner nennen (\"alt/\"), aber weder mit einem Laufwerk oder Trennzeichen "
                 "beginnen noch \"..\" enthalten."},
        TextCase{"OneBackupNotListed", texts::BackupsNotListedNote(1, "backup_"),
                 "1 Sicherheitskopie (backup_...) wurde nicht in die Liste aufgenommen."},
        TextCase{"BackupsNotListed", texts::BackupsNotListedNote(4, "alt_"),
                 "4 Sicherheitskopien (alt_...) wurden nicht in die Liste aufgenommen."},
        TextCase{"OneLinkNotListed", texts::LinksNotListedNote(1),
                 "1 Verknüpfung führt ins Leere oder zu einer Datei, die keinem Muster "
                 "entspricht, und wurde übergangen."},
        TextCase{"LinksNotListed", texts::LinksNotListedNote(2),
                 "2 Verknüpfungen führen ins Leere oder zu Dateien, die keinem Muster "
                 "entsprechen, und wurden übergangen."},
        TextCase{"LinksOutsideNotListed", S(texts::kLinksOutsideNotListed),
                 "Diese Verknüpfungen führen aus den genannten Ordnern hinaus und wurden "
                 "übergangen:"}),
    [](const auto& row) { return std::string(row.param.name); });

// Texts of the main window, its menus and its dialogs. The version is passed bare and the text
// adds the "v": "1.1" gives "Karvelo v1.1", with which the window title begins too. In menu texts
// the '&' can stand in the middle, before the letter that becomes the shortcut, as in "Ordner
// &hinzufügen..."; the dialog title with the same words has neither the mark nor the dots, so the
// two are separate constants and have to be changed together. The accessible names are plain words
// without '&'. The text about unreadable folders ends in a colon because their list follows it.
INSTANTIATE_TEST_SUITE_P(
    Windows, CatalogueText,
    testing::Values(
        TextCase{"ProgramName", S(texts::kProgramName), "Karvelo"},
        TextCase{"MainWindowTitle", texts::MainWindowTitle("1.1", "example.org"),
                 "Karvelo v1.1 -<Freeware von example.org>-"},
        TextCase{"ProductLine", texts::ProductLine("1.1"), "Karvelo v1.1"},
        TextCase{"OpenDialogTitle", S(texts::kOpenDialogTitle), "Datei(en)  auswählen"},
        TextCase{"FolderDialogTitle", S(texts::kFolderDialogTitle), "Ordner hinzufügen"},
        TextCase{"AddFolderMenu", S(texts::kAddFolderMenu), "Ordner &hinzufügen..."},
        TextCase{"ClearListMenu", S(texts::kClearListMenu), "&Liste leeren"},
        TextCase{"UnreadableFolders", S(texts::kUnreadableFolders),
                 "Diese Ordner konnten nicht gelesen werden; ihre Dateien fehlen in der Liste:"},
        TextCase{"FilesAccessibleName", S(texts::kFilesAccessibleName), "Dateien"},
        TextCase{"DeleteStylesheetAccessibleName", S(texts::kDeleteStylesheetAccessibleName),
                 "Stylesheet-Verknüpfung entfernen"},
        TextCase{"AddStylesheetAccessibleName", S(texts::kAddStylesheetAccessibleName),
                 "Stylesheet-Verknüpfung hinzufügen"},
        TextCase{"ProgressAccessibleName", S(texts::kProgressAccessibleName), "Fortschritt"},
        TextCase{"CannotOpenUrl", texts::CannotOpenUrlMessage("example.org"),
                 "Konnte URL example.org nicht öffnen."},
        TextCase{"CannotOpenReadme", S(texts::kCannotOpenReadme),
                 "Konnte readme.txt nicht öffnen"}),
    [](const auto& row) { return std::string(row.param.name); });

// Mind the order of the paths: ChangedOtherwiseMessage, PageMissingUnmarkedMessage and
// NoBackupMessage take the page first, the two BackupKept messages take the backup first, and the
// compiler will not notice a swap. RestoreQuestion takes the files to restore, those without a
// backup, the prefix and, if given, those changed otherwise. A count of zero drops its sentence:
// (2, 0) leaves the bare question, while (3, 2) adds "2 Dateien haben keine Sicherheitskopie". One
// and several differ in noun, verb and pronoun, so both forms have rows.
INSTANTIATE_TEST_SUITE_P(
    Restore, CatalogueText,
    testing::Values(
        TextCase{"RestoreMenu", S(texts::kRestoreMenu),
                 "Aus Sicherheitskopien &wiederherstellen..."},
        TextCase{"PreviewMenu", S(texts::kPreviewMenu), "&Vorschau..."},
        TextCase{"RestoreAllMenu", S(texts::kRestoreAllMenu),
                 "&Alle Einträge aus Sicherheitskopien wiederherstellen..."},
        TextCase{"QuestionChangedOtherwise", texts::RestoreQuestion(1, 0, "backup_", 2),
                 "1 Datei aus ihrer Sicherheitskopie (backup_...) wiederherstellen? 2 Dateien "
                 "wurden seit ihren Sicherheitskopien anders geändert und bleiben, wie sie sind."},
        TextCase{"ChangedOtherwise",
                 texts::ChangedOtherwiseMessage("/d/a.html", "/d/backup_a.html"),
                 "Datei /d/a.html wurde seit ihrer Sicherheitskopie /d/backup_a.html anders "
                 "geändert und bleibt, wie sie ist"},
        TextCase{"ForceQuestionOne", texts::ForceRestoreQuestion(1),
                 "1 Datei wurde seit ihrer Sicherheitskopie anders geändert. Trotzdem aus der "
                 "Sicherheitskopie wiederherstellen? Was seitdem an ihr geändert wurde, geht "
                 "verloren."},
        TextCase{"ForceQuestionSeveral", texts::ForceRestoreQuestion(2),
                 "2 Dateien wurden seit ihren Sicherheitskopien anders geändert. Trotzdem aus den "
                 "Sicherheitskopien wiederherstellen? Was seitdem an ihnen geändert wurde, geht "
                 "verloren."},
        TextCase{"BackupIsFolder", texts::BackupIsFolderMessage("/d/backup_a.html"),
                 "Sicherheitskopie /d/backup_a.html ist ein Ordner"},
        TextCase{"BackupIsLink", texts::BackupIsLinkMessage("/d/backup_a.html"),
                 "Sicherheitskopie /d/backup_a.html ist eine Verknüpfung und wird nicht verfolgt"},
        TextCase{"BackupNotRegular", texts::BackupNotRegularMessage("/d/backup_a.html"),
                 "Sicherheitskopie /d/backup_a.html ist keine gewöhnliche Datei"},
        TextCase{"BackupTooLarge", texts::BackupTooLargeMessage("/d/backup_a.html"),
                 "Sicherheitskopie /d/backup_a.html ist zu groß für den Arbeitsspeicher"},
        TextCase{"PageMissingUnmarked",
                 texts::PageMissingUnmarkedMessage("/d/a.html", "/d/backup_a.html"),
                 "Datei /d/a.html fehlt, und /d/backup_a.html ist nicht als Sicherheitskopie "
                 "markiert; die Datei wird nicht neu angelegt"},
        TextCase{"DeleteBackupsMenu", S(texts::kDeleteBackupsMenu),
                 "&Sicherheitskopien löschen..."},
        TextCase{"DeleteAllBackupsMenu", S(texts::kDeleteAllBackupsMenu),
                 "Sicherheitskopien aller &Einträge löschen..."},
        TextCase{"DeletingBackups", S(texts::kDeletingBackups),
                 "Sicherheitskopien werden gelöscht..."},
        TextCase{"Deleting", texts::DeletingText("backup_a.html"),
                 "backup_a.html: wird gelöscht..."},
        TextCase{"DeleteQuestion", texts::DeleteBackupsQuestion(2, 1, "backup_"),
                 "2 Sicherheitskopien (backup_...) löschen? 1 Sicherheitskopie bleibt, weil sie "
                 "sich nicht sicher löschen lässt."},
        TextCase{"DeleteQuestionOne", texts::DeleteBackupsQuestion(1, 0, "alt-"),
                 "1 Sicherheitskopie (alt-...) löschen?"},
        TextCase{"BackupKeptChanged",
                 texts::BackupKeptChangedMessage("/d/backup_a.html", "/d/a.html"),
                 "Sicherheitskopie /d/backup_a.html bleibt: /d/a.html wurde seit ihr anders "
                 "geändert"},
        TextCase{"BackupKeptPageMissing",
                 texts::BackupKeptPageMissingMessage("/d/backup_a.html", "/d/a.html"),
                 "Sicherheitskopie /d/backup_a.html bleibt: /d/a.html fehlt daneben"},
        TextCase{"NotDeleted", S(texts::kNotDeleted),
                 "Diese Sicherheitskopien wurden nicht gelöscht:"},
        TextCase{"CannotDelete", texts::CannotDeleteMessage("/d/a.html"),
                 "Datei /d/a.html kann nicht gelöscht werden"},
        TextCase{"RestoringBackups", S(texts::kRestoringBackups),
                 "Dateien werden aus ihren Sicherheitskopien wiederhergestellt..."},
        TextCase{"Restoring", texts::RestoringText("a.html"), "a.html: wird wiederhergestellt..."},
        TextCase{"QuestionOneEach", texts::RestoreQuestion(1, 1, "backup_"),
                 "1 Datei aus ihrer Sicherheitskopie (backup_...) wiederherstellen? 1 Datei hat "
                 "keine Sicherheitskopie und bleibt, wie sie ist."},
        TextCase{"QuestionSeveral", texts::RestoreQuestion(3, 2, "alt-"),
                 "3 Dateien aus ihren Sicherheitskopien (alt-...) wiederherstellen? 2 Dateien "
                 "haben keine Sicherheitskopie und bleiben, wie sie sind."},
        TextCase{"QuestionAllHaveOne", texts::RestoreQuestion(2, 0, "backup_"),
                 "2 Dateien aus ihren Sicherheitskopien (backup_...) wiederherstellen?"},
        TextCase{"NoBackups", texts::NoBackupsMessage("backup_"),
                 "Keine der Dateien hat eine Sicherheitskopie (backup_...)."},
        TextCase{"NoBackup", texts::NoBackupMessage("/d/a.html", "/d/backup_a.html"),
                 "Datei /d/a.html hat keine Sicherheitskopie /d/backup_a.html"},
        TextCase{"NotRestored", S(texts::kNotRestored),
                 "Diese Dateien konnten nicht wiederhergestellt werden:"}),
    [](const auto& row) { return std::string(row.param.name); });

// Number sets a dot before every third digit from the right: 999 stays as it is, 1234567 becomes
// "1.234.567", and a minus sign stays in front. The rows with 10000 and 10728 pin that the
// summaries group their counts too. The verb follows the first count ("1 würde", "3 würden"), and
// "Byte" or "Bytes" follows the new size, not the old. RestoreSummary's optional fourth and fifth
// counts are printed before the third: (2, 1, 0, 3, 1) ends in "3 ohne Sicherheitskopie, 1 anders
// geändert (belassen), 0 fehlgeschlagen."
INSTANTIATE_TEST_SUITE_P(
    CommandSummaries, CatalogueText,
    testing::Values(
        TextCase{"RunSummary", texts::RunSummary(3, 1, 0),
                 "Ergebnis: 3 geändert, 1 unverändert (nicht neu geschrieben), 0 fehlgeschlagen."},
        TextCase{"RewrittenSummary", texts::RewrittenSummary(4, 1),
                 "Ergebnis: 4 neu geschrieben, 1 fehlgeschlagen."},
        TextCase{"DryRunSummary", texts::DryRunSummary(3, 1, 0),
                 "Probelauf: 3 würden geändert, 1 unverändert, 0 fehlgeschlagen; nichts wurde "
                 "geschrieben."},
        TextCase{"CheckSummary", texts::CheckSummary(3, 1, 0),
                 "Prüfung: 3 würden geändert, 1 unverändert, 0 fehlgeschlagen; nichts wurde "
                 "geschrieben."},
        TextCase{"RestoreSummary", texts::RestoreSummary(2, 1, 0),
                 "Ergebnis: 2 wiederhergestellt, 1 unverändert, 0 fehlgeschlagen."},
        TextCase{"RestoreDryRunSummary", texts::RestoreDryRunSummary(2, 1, 0),
                 "Probelauf: 2 würden wiederhergestellt, 1 unverändert, 0 fehlgeschlagen; nichts "
                 "wurde geschrieben."},
        TextCase{"RestoreSummaryWithout", texts::RestoreSummary(2, 1, 0, 3, 1),
                 "Ergebnis: 2 wiederhergestellt, 1 unverändert, 3 ohne Sicherheitskopie, 1 anders "
                 "geändert (belassen), 0 fehlgeschlagen."},
        TextCase{"DeleteBackupsSummary", texts::DeleteBackupsSummary(3, 1, 2, 0),
                 "Ergebnis: 3 Sicherheitskopien gelöscht, 1 behalten, 2 ohne Sicherheitskopie, 0 "
                 "fehlgeschlagen."},
        TextCase{"DeleteBackupsDryRunSummary", texts::DeleteBackupsDryRunSummary(3, 1, 2, 0),
                 "Probelauf: 3 Sicherheitskopien würden gelöscht, 1 behalten, 2 ohne "
                 "Sicherheitskopie, 0 fehlgeschlagen; nichts wurde gelöscht."},
        TextCase{"WouldDelete", texts::WouldDeleteLine("backup_a.html"),
                 "würde gelöscht: backup_a.html"},
        TextCase{"FailedHeader", texts::FailedHeader(2), "Fehlgeschlagen (2):"},
        TextCase{"WouldChange", texts::WouldChangeLine("a.html", 10240, 9876),
                 "würde geändert: a.html (10.240 -> 9.876 Bytes)"},
        TextCase{"NumberZero", texts::Number(0), "0"},
        TextCase{"NumberOfThreeDigits", texts::Number(999), "999"},
        TextCase{"NumberOfFourDigits", texts::Number(1000), "1.000"},
        TextCase{"NumberOfFiveDigits", texts::Number(10728), "10.728"},
        TextCase{"NumberOfSevenDigits", texts::Number(1234567), "1.234.567"},
        TextCase{"NegativeNumber", texts::Number(-1234), "-1.234"},
        TextCase{"DryRunSummaryOfOne", texts::DryRunSummary(1, 2, 10000),
                 "Probelauf: 1 würde geändert, 2 unverändert, 10.000 fehlgeschlagen; nichts "
                 "wurde geschrieben."},
        TextCase{"CheckSummaryOfTenThousand", texts::CheckSummary(10000, 1, 0),
                 "Prüfung: 10.000 würden geändert, 1 unverändert, 0 fehlgeschlagen; nichts "
                 "wurde geschrieben."},
        TextCase{"RunSummaryOfTenThousand", texts::RunSummary(10000, 10728, 1),
                 "Ergebnis: 10.000 geändert, 10.728 unverändert (nicht neu geschrieben), 1 "
                 "fehlgeschlagen."},
        TextCase{"RestoreDryRunSummaryOfOne", texts::RestoreDryRunSummary(1, 0, 0),
                 "Probelauf: 1 würde wiederhergestellt, 0 unverändert, 0 fehlgeschlagen; nichts "
                 "wurde geschrieben."},
        TextCase{"OneBackupLeftOut", texts::BackupsLeftOutCount(1, "backup_"),
                 "1 Sicherheitskopie (backup_...) in Ordnern ausgelassen."},
        TextCase{"ManyBackupsLeftOut", texts::BackupsLeftOutCount(10728, "backup_"),
                 "10.728 Sicherheitskopien (backup_...) in Ordnern ausgelassen."},
        TextCase{"FailedHeaderOfTenThousand", texts::FailedHeader(10000),
                 "Fehlgeschlagen (10.000):"},
        TextCase{"WouldChangeToOneByte", texts::WouldChangeLine("a.html", 1000, 1),
                 "würde geändert: a.html (1.000 -> 1 Byte)"},
        TextCase{"WindowUnknownOption", texts::WindowUnknownOptionMessage("-x"),
                 "karvelo: unbekannte Option -x\n(karvelo --help zeigt die Aufrufform)\n"}),
    [](const auto& row) { return std::string(row.param.name); });

}  // namespace
