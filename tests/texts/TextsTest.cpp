// Pins the exact spelling of every text in the catalogue: the texts are part
// of the product, odd spellings included ("ALGIN", "Sicherheiskopie", " ?",
// two blanks in "Datei(en)  auswählen"). Every other test compares against
// the catalogue; this table is the one place that writes the texts out.
#include <cerrno>
#include <string>

#include <gtest/gtest.h>

#include "texts/Texts.h"

namespace {

struct TextCase {
  const char* name;
  std::string actual;
  std::string expected;
};
void PrintTo(const TextCase& c, std::ostream* os) { *os << c.name; }

class CatalogueText : public testing::TestWithParam<TextCase> {};

TEST_P(CatalogueText, IsSpelledExactly) { EXPECT_EQ(GetParam().actual, GetParam().expected); }

std::string S(std::string_view text) { return std::string(text); }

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

INSTANTIATE_TEST_SUITE_P(
    FileErrors, CatalogueText,
    testing::Values(TextCase{"CannotOpen", texts::CannotOpenMessage("/d/ä b.html"),
                             "Datei /d/ä b.html kann nicht geöffnet werden"},
                    TextCase{"CannotCreate", texts::CannotCreateMessage("/d/a.html"),
                             "Datei /d/a.html kann nicht erstellt werden"},
                    TextCase{"StreamRead", S(texts::kStreamReadError), "Stream-Read-Fehler"},
                    TextCase{"StreamWrite", S(texts::kStreamWriteError), "Stream-Write-Fehler"}),
    [](const auto& row) { return std::string(row.param.name); });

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

INSTANTIATE_TEST_SUITE_P(
    Command, CatalogueText,
    testing::Values(
        TextCase{"WithReason", texts::WithReason(texts::CannotOpenMessage("a.html"), ENOENT),
                 "Datei a.html kann nicht geöffnet werden: Datei oder Verzeichnis nicht gefunden"},
        TextCase{"WithoutReason", texts::WithReason("x", 0), "x"},
        TextCase{"NoSpace", texts::SystemReason(ENOSPC),
                 "Auf dem Gerät ist kein Speicherplatz mehr verfügbar"},
        TextCase{"NotRegular", texts::SystemReason(texts::kNotRegularFile), "Keine reguläre Datei"},
        TextCase{"UnknownNumber", texts::SystemReason(4711), "Systemfehler 4711"},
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

INSTANTIATE_TEST_SUITE_P(
    Windows, CatalogueText,
    testing::Values(
        TextCase{"ProgramName", S(texts::kProgramName), "Karvelo"},
        TextCase{"MainWindowTitle", texts::MainWindowTitle("1.1", "example.org"),
                 "Karvelo v1.1 -<Freeware von example.org>-"},
        TextCase{"ProductLine", texts::ProductLine("1.1"), "Karvelo v1.1"},
        TextCase{"OpenDialogTitle", S(texts::kOpenDialogTitle), "Datei(en)  auswählen"},
        TextCase{"FolderDialogTitle", S(texts::kFolderDialogTitle), "Ordner hinzufügen"},
        TextCase{"AddFolderMenu", S(texts::kAddFolderMenu), "Ordner hinzufügen..."},
        TextCase{"ClearListMenu", S(texts::kClearListMenu), "Liste leeren"},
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

INSTANTIATE_TEST_SUITE_P(
    Restore, CatalogueText,
    testing::Values(
        TextCase{"RestoreMenu", S(texts::kRestoreMenu),
                 "Aus Sicherheitskopien wiederherstellen..."},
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
        TextCase{"FailedHeader", texts::FailedHeader(2), "Fehlgeschlagen (2):"},
        TextCase{"WouldChange", texts::WouldChangeLine("a.html", 10240, 9876),
                 "würde geändert: a.html (10240 -> 9876 Bytes)"},
        TextCase{"WindowUnknownOption", texts::WindowUnknownOptionMessage("-x"),
                 "karvelo: unbekannte Option -x\n(karvelo --help zeigt die Aufrufform)\n"}),
    [](const auto& row) { return std::string(row.param.name); });

}  // namespace
