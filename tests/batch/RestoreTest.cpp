// Restoring files from their backups, on the memory file service: what the
// window's restore asks and shows, and what reaches the files, compared with
// tables; the restore core alone for stopping at the first failure.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "RecordingFakes.h"
#include "batch/Paths.h"
#include "batch/Platform.h"
#include "batch/Restore.h"
#include "texts/Texts.h"

namespace {

using batch::MessageAnswer;
using test_support::Log;

// A path in the folder "d" with the system's separator.
std::string P(const std::string& name) { return std::string("d") + batch::kPathSeparator + name; }

// The expected log entry for a ShowProgress call. Logs are compared as plain strings, so spacing
// and order must match what RecordingWindow writes, character for character.
std::string Progress(int position, int maximum, std::string_view text) {
  return "ShowProgress(" + std::to_string(position) + ", " + std::to_string(maximum) + ", " +
         std::string(text) + ")";
}
// Kind and buttons arrive as one string, such as "Warning, YesNoCancel", because the log entry
// holds them joined in that form.
std::string Shown(std::string_view kind_and_buttons, std::string_view text) {
  return "Message(" + std::string(kind_and_buttons) + ", " + std::string(text) + ")";
}
// Builds the expected text from both paths in folder "d": for "c.html" these are P("c.html") and
// P("backup_c.html"). It goes through ErrorDisplayText because the restore reports its failures in
// that display form.
std::string NoBackup(const std::string& name) {
  return batch::ErrorDisplayText(texts::NoBackupMessage(P(name), P("backup_" + name)));
}

// The fakes share one log, so the order of calls across window, platform and file service can be
// checked as a single sequence. log has to stay the first member, since the fakes bind to it while
// they are constructed. Don't copy or move a Scene: the lambda in exists holds this and would go
// on reading the old object.
struct Scene {
  Log log;
  test_support::RecordingWindow window{log};
  test_support::RecordingPlatform platform{log};
  test_support::MemoryFileService files{log};
  // Looks straight into the map at call time, so a store assigned after construction is seen, and
  // lookups leave no entry in the log.
  batch::FileLookup exists = [this](const std::string& path) {
    return files.files.count(path) > 0;
  };
};

struct RestoreCase {
  // Also becomes the suffix of the GoogleTest test name, so it must be unique in the table and
  // limited to letters and digits.
  const char* name;
  // The order matters: progress positions are indexes into this list.
  std::vector<std::string> entries;
  // Runs after the store is filled and before the restore; may be left unset.
  std::function<void(Scene&)> arrange;  // faults, answers
  Log expected_log;
  // Left empty it means the store must be unchanged, so a row cannot use it to expect an emptied
  // store.
  std::map<std::string, std::string> expected_files;  // the whole store afterwards
};
// GoogleTest finds this by argument-dependent lookup and prints the row's name rather than a dump
// of its bytes.
void PrintTo(const RestoreCase& c, std::ostream* os) { *os << c.name; }

// Two edited pages with backups (one of them empty), one page without.
const std::string kOldA("alt A\r\n\0A\xe9", 10);
// kOldA needs its explicit length of 10: built from the literal alone it would end at the embedded
// NUL after 7 bytes, and the rows could no longer show that binary content survives a restore. The
// empty backup of b.html checks that an existing but empty backup counts as a backup.
const std::map<std::string, std::string> kStore = {
    {P("a.html"), "neu A"},   {P("backup_a.html"), kOldA},   {P("b.html"), "neu B"},
    {P("backup_b.html"), ""}, {P("c.html"), "ohne Kopie C"},
};

class RunRestoreTable : public testing::TestWithParam<RestoreCase> {};

TEST_P(RunRestoreTable, AsksRestoresAndNamesWhatFailed) {
  const RestoreCase& c = GetParam();
  Scene s;
  s.files.files = kStore;
  // Rows that expect no question set no arrange, and calling an empty std::function would throw.
  if (c.arrange) c.arrange(s);
  batch::RunRestore(s.window, s.platform, s.files, c.entries, s.exists);
  // Compares the whole log, so an extra, missing or reordered call fails the row as well.
  EXPECT_EQ(s.log, c.expected_log);
  EXPECT_EQ(s.files.files, c.expected_files.empty() ? kStore : c.expected_files);
}

// Two files with a backup, one without. RunRestore is not given a prefix by these tests, so this
// text also pins "backup_" as the one it uses.
const std::string kQuestion2 = texts::RestoreQuestion(2, 1, "backup_");

// The opening progress maximum is the last index, not the count: three entries give 2, one entry
// gives 0. In the first row c.html at index 1 has no backup and gets neither a progress line nor a
// ProcessMessages, so the position jumps from 0 to 2. For each restored file the backup is read
// first, then the file itself, then Replace follows; SyncFolders comes once, after the last file.
INSTANTIATE_TEST_SUITE_P(
    Cases, RunRestoreTable,
    testing::Values(
        RestoreCase{.name = "RestoresEveryBackupKeepsItAndNamesTheFileWithout",
                    .entries = {P("a.html"), P("c.html"), P("b.html")},
                    .arrange = [](Scene& s) { s.platform.answers = {MessageAnswer::Yes}; },
                    .expected_log = {Shown("Warning, YesNoCancel", kQuestion2),
                                     "EnableInputs(false)",
                                     "BusyCursor(true)",
                                     Progress(0, 2, texts::kRestoringBackups),
                                     "ProcessMessages",
                                     Progress(0, -1, texts::RestoringText("a.html")),
                                     "Read(" + P("backup_a.html") + ")",
                                     "Read(" + P("a.html") + ")",
                                     "Replace(" + P("a.html") + ")",
                                     "ProcessMessages",
                                     Progress(2, -1, texts::RestoringText("b.html")),
                                     "Read(" + P("backup_b.html") + ")",
                                     "Read(" + P("b.html") + ")",
                                     "Replace(" + P("b.html") + ")",
                                     "SyncFolders",
                                     Progress(-1, -1, texts::kFinished),
                                     Shown("Warning, Ok", std::string(texts::kNotRestored) + "\n" +
                                                              NoBackup("c.html")),
                                     "ResetStatus",
                                     "EnableInputs(true)",
                                     "BusyCursor(false)"},
                    .expected_files = {{P("a.html"), kOldA},
                                       {P("backup_a.html"), kOldA},
                                       {P("b.html"), ""},
                                       {P("backup_b.html"), ""},
                                       {P("c.html"), "ohne Kopie C"}}},
        RestoreCase{
            .name = "AllRestoredClosesWithAllDone",
            .entries = {P("b.html")},
            .arrange = [](Scene& s) { s.platform.answers = {MessageAnswer::Yes}; },
            .expected_log = {Shown("Warning, YesNoCancel", texts::RestoreQuestion(1, 0, "backup_")),
                             "EnableInputs(false)", "BusyCursor(true)",
                             Progress(0, 0, texts::kRestoringBackups), "ProcessMessages",
                             Progress(0, -1, texts::RestoringText("b.html")),
                             "Read(" + P("backup_b.html") + ")", "Read(" + P("b.html") + ")",
                             "Replace(" + P("b.html") + ")", "SyncFolders",
                             Progress(-1, -1, texts::kFinished),
                             Shown("Information, Ok", texts::kAllDone), "ResetStatus",
                             "EnableInputs(true)", "BusyCursor(false)"},
            .expected_files = {{P("a.html"), "neu A"},
                               {P("backup_a.html"), kOldA},
                               {P("b.html"), ""},
                               {P("backup_b.html"), ""},
                               {P("c.html"), "ohne Kopie C"}}},
        RestoreCase{.name = "AnswerNoWritesNothing",
                    .entries = {P("a.html"), P("b.html"), P("c.html")},
                    .arrange = [](Scene& s) { s.platform.answers = {MessageAnswer::No}; },
                    .expected_log = {Shown("Warning, YesNoCancel", kQuestion2)}},
        RestoreCase{.name = "NoBackupAtAllIsAWarningWithoutQuestion",
                    .entries = {P("c.html")},
                    .expected_log = {Shown("Warning, Ok", texts::NoBackupsMessage("backup_"))}},
        RestoreCase{.name = "EmptyListDoesNothing", .entries = {}},
        // The window's restore goes on after a file fails and names it.
        RestoreCase{
            .name = "FailingReplaceGoesOnAndIsNamed",
            .entries = {P("a.html"), P("b.html")},
            .arrange =
                [](Scene& s) {
                  s.platform.answers = {MessageAnswer::Yes};
                  // The fault is keyed by the target path, so only a.html fails. Its Replace is
                  // still expected in the log, while its content stays "neu A" and b.html is
                  // restored after it.
                  s.files.replace_throws[P("a.html")] = texts::ChangedSinceLoadMessage(P("a.html"));
                },
            .expected_log = {Shown("Warning, YesNoCancel", texts::RestoreQuestion(2, 0, "backup_")),
                             "EnableInputs(false)",
                             "BusyCursor(true)",
                             Progress(0, 1, texts::kRestoringBackups),
                             "ProcessMessages",
                             Progress(0, -1, texts::RestoringText("a.html")),
                             "Read(" + P("backup_a.html") + ")",
                             "Read(" + P("a.html") + ")",
                             "Replace(" + P("a.html") + ")",
                             "ProcessMessages",
                             Progress(1, -1, texts::RestoringText("b.html")),
                             "Read(" + P("backup_b.html") + ")",
                             "Read(" + P("b.html") + ")",
                             "Replace(" + P("b.html") + ")",
                             "SyncFolders",
                             Progress(-1, -1, texts::kFinished),
                             Shown("Warning, Ok",
                                   std::string(texts::kNotRestored) + "\n" +
                                       batch::ErrorDisplayText(
                                           texts::ChangedSinceLoadMessage(P("a.html")))),
                             "ResetStatus",
                             "EnableInputs(true)",
                             "BusyCursor(false)"},
            .expected_files = {{P("a.html"), "neu A"},
                               {P("backup_a.html"), kOldA},
                               {P("b.html"), ""},
                               {P("backup_b.html"), ""},
                               {P("c.html"), "ohne Kopie C"}}}),
    [](const auto& row) { return std::string(row.param.name); });

// Without keep_going the first failing file ends the restore: the files
// after it keep their content; a file without a backup does not stop it.
// Every failure is told as it happens.
TEST(RestoreFiles, WithoutKeepGoingStopsAtTheFirstFailure) {
  Scene s;
  s.files.files = kStore;
  // The fault sits on reading the backup, so b.html fails before anything is written to it.
  s.files.read_throws[P("backup_b.html")] = std::string(texts::kStreamReadError);
  std::vector<batch::RestoreFailure> told;
  // The order c, b, a matters: c.html has no backup and is passed over, b.html fails and ends the
  // run, and a.html, which could have been restored, is never reached.
  const batch::RestoreResult result = batch::RestoreFiles(
      s.window, s.platform, s.files,
      batch::FindBackups({P("c.html"), P("b.html"), P("a.html")}, "backup_", s.exists),
      {.keep_going = false,
       .on_failure = [&](const batch::RestoreFailure& f) { told.push_back(f); }});
  // Would be 1 if the run had gone on to a.html.
  EXPECT_EQ(result.restored, 0);
  // ASSERT rather than EXPECT, because the checks below index into failures.
  ASSERT_EQ(result.failures.size(), 2u);
  EXPECT_EQ(told.size(), 2u);
  EXPECT_EQ(result.failures[0].message, NoBackup("c.html"));
  // The read error text names no file, so the line is expected to put the path in front of it.
  EXPECT_EQ(batch::RestoreFailureLine(result.failures[1]),
            P("b.html") + ": " + batch::ErrorDisplayText(texts::kStreamReadError));
  EXPECT_EQ(s.files.files, kStore);
  // The folders are synced even when the run stops early, and the core logs nothing after that.
  EXPECT_EQ(s.log.back(), "SyncFolders");
}

// An end request between files ends the restore after the file in hand,
// with no closing message and the status panel left as it is.
TEST(RunRestore, EndRequestStopsAfterTheFileInHand) {
  Scene s;
  s.files.files = kStore;
  s.platform.answers = {MessageAnswer::Yes};
  // Fires when the progress line for a.html is shown, before its backup is read. The file is
  // nevertheless finished, and the request takes effect only before b.html.
  s.window.on_progress = [](test_support::RecordingWindow& w, const std::string& text) {
    if (text == texts::RestoringText("a.html")) w.end_requested = true;
  };
  const batch::RestoreResult result =
      batch::RunRestore(s.window, s.platform, s.files, {P("a.html"), P("b.html")}, s.exists);
  EXPECT_TRUE(result.end_requested);
  EXPECT_EQ(result.restored, 1);
  EXPECT_EQ(s.files.files.at(P("a.html")), kOldA);
  EXPECT_EQ(s.files.files.at(P("b.html")), "neu B");
  // SyncFolders directly followed by EnableInputs(true) shows that the finished progress line, the
  // closing message and ResetStatus are all left out, while inputs and cursor are still put back.
  const Log tail(s.log.end() - 3, s.log.end());
  EXPECT_EQ(tail, (Log{"SyncFolders", "EnableInputs(true)", "BusyCursor(false)"}));
}

// The prefix goes between folder and file name; a path without a folder simply gets it in front.
// In the last check the lookup answers true for every path, so has_backup can be false only
// because the backup path equals the file's own path.
TEST(BackupPathOf, IsFolderPrefixAndName) {
  EXPECT_EQ(batch::BackupPathOf(P("a.html"), "backup_"), P("backup_a.html"));
  EXPECT_EQ(batch::BackupPathOf("a.html", "alt-"), "alt-a.html");
  // An empty prefix names the file itself, which is no backup.
  EXPECT_FALSE(batch::FindBackups({P("a.html")}, "", [](const std::string&) { return true; })
                   .front()
                   .has_backup);
}

}  // namespace
