// Restoring files from their backups and deleting backups, on the memory
// file service: what the window's restore and deletion ask and show, and
// what reaches the files, compared with tables; the cores alone for the
// verdicts on backups that cannot be used, for deleted pages and for
// stopping at the first failure. The contents are a backup and what one real
// run's edits made of it, or clearly foreign text.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "RecordingFakes.h"
#include "batch/DeleteBackups.h"
#include "batch/Platform.h"
#include "batch/Restore.h"
#include "files/Paths.h"
#include "markup/MarkupEdits.h"
#include "texts/Texts.h"

namespace {

using batch::EntryKind;
using batch::MessageAnswer;
using test_support::Log;

// A path in the folder "d" with the system's separator.
std::string P(const std::string& name) { return std::string("d") + files::kPathSeparator + name; }

// Builds the line the recording window is expected to log for one progress call. The text must
// match that entry character for character, since the logs are compared as plain strings.
std::string Progress(int position, int maximum, std::string_view text) {
  return "ShowProgress(" + std::to_string(position) + ", " + std::to_string(maximum) + ", " +
         std::string(text) + ")";
}
// The kind and the buttons are passed as one string, such as "Warning, YesNoCancel", so an
// expectation also pins which buttons a message offers and which one is the default.
std::string Shown(std::string_view kind_and_buttons, std::string_view text) {
  return "Message(" + std::string(kind_and_buttons) + ", " + std::string(text) + ")";
}
std::string Read(const std::string& name) { return "Read(" + P(name) + ")"; }
// The message names both the page and its backup, so it stands without a path in front, both in
// the closing message and in the failure lists of the core.
std::string NoBackup(const std::string& name) {
  return batch::ErrorDisplayText(texts::NoBackupMessage(P(name), P("backup_" + name)));
}
std::string ChangedOtherwise(const std::string& name) {
  return batch::ErrorDisplayText(texts::ChangedOtherwiseMessage(P(name), P("backup_" + name)));
}

// One test's whole surroundings. Window, platform and file service write into the same log, which
// is what lets an expected log pin the order across them, for example that a question comes before
// the inputs are disabled.
struct Scene {
  // Has to stay the first member: members are initialized in the order of their declaration, and
  // the three fakes below are built from it.
  Log log;
  test_support::RecordingWindow window{log};
  test_support::RecordingPlatform platform{log};
  test_support::MemoryFileService files{log};
  // Asks the fake file service at the time of the call, so kinds and files a test arranges later
  // still count. It holds the address of this Scene; a copied Scene would go on asking the old
  // one, so tests pass it by reference. The expected logs contain no entry for these lookups.
  batch::FileLookup lookup = [this](const std::string& path) { return files.Kind(path); };
};

// A page with CRLF, a NUL byte and Latin-1, and what removing its FONT tags
// made of it; a page and what removing its ALIGN attributes made of it.
const std::string kOldA("<FONT size=2>alt A</FONT>\r\n\0A\xe9", 31);
// Works on its own copy, because the edits change their argument in place and the constants must
// keep the old text. The expected pages thus come from the real edits and follow them if they
// change.
std::string Edited(std::string text, void (*edit)(std::string&)) {
  edit(text);
  return text;
}
// Must stand above kStore, as kOldA does: constants of one source file are initialized from top to
// bottom, and the table copies both texts.
const std::string kOldE = "<P ALIGN=center>E</P>\n";

// a.html and e.html are what the edits made of their backups, b.html is its
// (empty) backup, c.html has none, d.html was written by hand after its
// backup.
const std::map<std::string, std::string> kStore = {
    {P("a.html"), Edited(kOldA, markup::RemoveFontTags)},
    {P("backup_a.html"), kOldA},
    {P("b.html"), ""},
    {P("backup_b.html"), ""},
    {P("c.html"), "ohne Kopie C"},
    {P("d.html"), "von Hand geschrieben"},
    {P("backup_d.html"), "<P ALIGN=left>alt D</P>"},
    {P("e.html"), Edited(kOldE, markup::RemoveAlignAttributes)},
    {P("backup_e.html"), kOldE},
};
// Gives the starting store with some files replaced or added; it cannot take a file away.
// StoreWith({{P("e.html"), "neu"}}) has the same nine entries as kStore, with e.html alone
// differing.
std::map<std::string, std::string> StoreWith(
    std::initializer_list<std::pair<const std::string, std::string>> changes) {
  std::map<std::string, std::string> store = kStore;
  // Assignment through the index overwrites a path that is already there; insert would keep the
  // old content and the expectation would silently equal kStore.
  for (const auto& [path, content] : changes) store[path] = content;
  return store;
}

// One row of the table for the window's restore. Members left out have a meaning: no arrange means
// no faults and no answers, an empty expected_log means that nothing may be logged, and empty
// expected_files means the store stays as it was.
struct RestoreCase {
  // Also becomes the last part of the test's name, so it must be unique in its table and consist
  // of letters, digits and underscores.
  const char* name;
  std::vector<std::string> entries;
  std::function<void(Scene&)> arrange;  // faults, answers
  Log expected_log;
  std::map<std::string, std::string> expected_files;  // the whole store afterwards
};
// GoogleTest finds this overload by the argument's type and prints the name instead of a dump of
// the object's bytes.
void PrintTo(const RestoreCase& c, std::ostream* os) { *os << c.name; }

class RunRestoreTable : public testing::TestWithParam<RestoreCase> {};

// Runs a row from the question to the release of the inputs. The log is compared as a whole, so
// one extra read, a message too many or a changed order fails the row just as a wrong file content
// does.
TEST_P(RunRestoreTable, AsksRestoresAndNamesWhatItLeft) {
  const RestoreCase& c = GetParam();
  Scene s;
  // Filled before arrange runs, so that a row can still change the files.
  s.files.files = kStore;
  // Calling an empty std::function throws, and some rows have nothing to arrange.
  if (c.arrange) c.arrange(s);
  batch::RunRestore(s.window, s.platform, s.files, c.entries, s.lookup);
  EXPECT_EQ(s.log, c.expected_log);
  // An empty map stands for "unchanged", so a row that forgets its expected files fails as soon as
  // the restore writes something different.
  EXPECT_EQ(s.files.files, c.expected_files.empty() ? kStore : c.expected_files);
}

// What the log shows when the work begins. In the rows the first question comes before this pair,
// so answering No leaves the inputs untouched.
const Log kLocked = {"EnableInputs(false)", "BusyCursor(true)"};
// What the log shows at the end of a run that was not asked to end. It follows the closing
// messages, so the inputs are still disabled while those are shown.
const Log kUnlocked = {"ResetStatus", "EnableInputs(true)", "BusyCursor(false)"};
// Strings the pieces of an expected log together in the order given, so that rows can put the
// shared kLocked and kUnlocked between their own entries.
Log Join(std::initializer_list<Log> parts) {
  Log all;
  for (const Log& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

// The files are read twice: once to count for the question, and again before the replacement,
// because they may change while the user decides. In the first row a and b can be restored, c has
// no backup and d was changed, hence RestoreQuestion(2, 1, "backup_", 1). There is still just one
// Replace: b.html already equals its backup, so it is read and not written.
INSTANTIATE_TEST_SUITE_P(
    Cases, RunRestoreTable,
    testing::Values(
        RestoreCase{
            .name = "RestoresWhatTheEditsMadeAndLeavesAHandWrittenPage",
            .entries = {P("a.html"), P("c.html"), P("d.html"), P("b.html")},
            .arrange = [](Scene& s) { s.platform.answers = {MessageAnswer::Yes}; },
            .expected_log = Join(
                {{"BusyCursor(true)", Read("backup_a.html"), Read("a.html"), Read("backup_d.html"),
                  Read("d.html"), Read("backup_b.html"), Read("b.html"), "BusyCursor(false)",
                  Shown("Warning, YesNoCancel", texts::RestoreQuestion(2, 1, "backup_", 1))},
                 kLocked,
                 {Progress(0, 2, texts::kRestoringBackups), "ProcessMessages",
                  Progress(0, -1, texts::RestoringText("a.html")), Read("backup_a.html"),
                  Read("a.html"), "Replace(" + P("a.html") + ")", "ProcessMessages",
                  Progress(2, -1, texts::RestoringText("b.html")), Read("backup_b.html"),
                  Read("b.html"), "SyncFolders", Progress(-1, -1, texts::kFinished),
                  Shown("Warning, Ok", std::string(texts::kNotRestored) + "\n" +
                                           NoBackup("c.html") + "\n" + ChangedOtherwise("d.html")),
                  // No answer: Esc, which is not "&Ja".
                  Shown("Warning, YesNoCancelDefaultNo", texts::ForceRestoreQuestion(1))},
                 kUnlocked}),
            .expected_files = StoreWith({{P("a.html"), kOldA}})},
        // Nothing to restore: no first question; the closing message names
        // the page, and the second question restores it on "&Ja".
        RestoreCase{
            .name = "OnlyAChangedPageIsNamedAndRestoredOnlyOnTheSecondQuestion",
            .entries = {P("d.html")},
            .arrange = [](Scene& s) { s.platform.answers = {MessageAnswer::Yes}; },
            .expected_log = Join(
                {{"BusyCursor(true)", Read("backup_d.html"), Read("d.html"), "BusyCursor(false)"},
                 kLocked,
                 {Shown("Warning, Ok",
                        std::string(texts::kNotRestored) + "\n" + ChangedOtherwise("d.html")),
                  Shown("Warning, YesNoCancelDefaultNo", texts::ForceRestoreQuestion(1)),
                  Progress(0, 0, texts::kRestoringBackups), "ProcessMessages",
                  Progress(0, -1, texts::RestoringText("d.html")), Read("backup_d.html"),
                  Read("d.html"), "Replace(" + P("d.html") + ")", "SyncFolders",
                  Progress(-1, -1, texts::kFinished), Shown("Information, Ok", texts::kAllDone)},
                 kUnlocked}),
            .expected_files = StoreWith({{P("d.html"), "<P ALIGN=left>alt D</P>"}})},
        RestoreCase{
            .name = "AllRestoredClosesWithAllDone",
            .entries = {P("e.html")},
            .arrange = [](Scene& s) { s.platform.answers = {MessageAnswer::Yes}; },
            .expected_log = Join(
                {{"BusyCursor(true)", Read("backup_e.html"), Read("e.html"), "BusyCursor(false)",
                  Shown("Warning, YesNoCancel", texts::RestoreQuestion(1, 0, "backup_"))},
                 kLocked,
                 {Progress(0, 0, texts::kRestoringBackups), "ProcessMessages",
                  Progress(0, -1, texts::RestoringText("e.html")), Read("backup_e.html"),
                  Read("e.html"), "Replace(" + P("e.html") + ")", "SyncFolders",
                  Progress(-1, -1, texts::kFinished), Shown("Information, Ok", texts::kAllDone)},
                 kUnlocked}),
            .expected_files = StoreWith({{P("e.html"), kOldE}})},
        RestoreCase{.name = "AnswerNoWritesNothing",
                    .entries = {P("a.html"), P("c.html")},
                    .arrange = [](Scene& s) { s.platform.answers = {MessageAnswer::No}; },
                    .expected_log = {"BusyCursor(true)", Read("backup_a.html"), Read("a.html"),
                                     "BusyCursor(false)",
                                     Shown("Warning, YesNoCancel",
                                           texts::RestoreQuestion(1, 1, "backup_"))}},
        RestoreCase{.name = "NoBackupAtAllIsAWarningWithoutQuestion",
                    .entries = {P("c.html")},
                    .expected_log = {"BusyCursor(true)", "BusyCursor(false)",
                                     Shown("Warning, Ok", texts::NoBackupsMessage("backup_"))}},
        RestoreCase{.name = "EmptyListDoesNothing", .entries = {}},
        // A page that another program changes after the question is decided
        // anew and left alone.
        RestoreCase{
            .name = "PageChangedAfterTheQuestionIsLeftAlone",
            .entries = {P("e.html")},
            .arrange =
                [](Scene& s) {
                  // Yes goes to the restore question and No to the second one about forcing. The
                  // Ok message between them uses up no answer; the row with only a changed page
                  // shows this, where the single Yes reaches the question after such a message.
                  s.platform.answers = {MessageAnswer::Yes, MessageAnswer::No};
                  // The hook runs inside the progress call. The text for e.html is shown before
                  // its second reading, so a change made here falls exactly between the question
                  // and the new decision.
                  s.window.on_progress = [&s](test_support::RecordingWindow&,
                                              const std::string& text) {
                    // Waits for this page's own text, since the opening progress call comes
                    // through the hook too. Writing into the map directly leaves no log entry, as
                    // a foreign program would leave none.
                    if (text == texts::RestoringText("e.html")) s.files.files[P("e.html")] = "neu";
                  };
                },
            .expected_log = Join(
                {{"BusyCursor(true)", Read("backup_e.html"), Read("e.html"), "BusyCursor(false)",
                  Shown("Warning, YesNoCancel", texts::RestoreQuestion(1, 0, "backup_"))},
                 kLocked,
                 {Progress(0, 0, texts::kRestoringBackups), "ProcessMessages",
                  Progress(0, -1, texts::RestoringText("e.html")), Read("backup_e.html"),
                  Read("e.html"), "SyncFolders", Progress(-1, -1, texts::kFinished),
                  Shown("Warning, Ok",
                        std::string(texts::kNotRestored) + "\n" + ChangedOtherwise("e.html")),
                  Shown("Warning, YesNoCancelDefaultNo", texts::ForceRestoreQuestion(1))},
                 kUnlocked}),
            .expected_files = StoreWith({{P("e.html"), "neu"}})},
        // The replacement refuses a page another program changed since it
        // was loaded; the restore goes on and names it.
        RestoreCase{
            .name = "RefusedReplaceGoesOnAndIsNamed",
            .entries = {P("a.html"), P("e.html")},
            .arrange =
                [](Scene& s) {
                  // One answer is enough: the expected log has no question about forcing after a
                  // refused replacement, unlike for a page found changed otherwise.
                  s.platform.answers = {MessageAnswer::Yes};
                  // The fault belongs to this path alone, so e.html is still replaced. The attempt
                  // on a.html appears in the log as Replace, although its content stays.
                  s.files.replace_throws[P("a.html")] = texts::ChangedSinceLoadMessage(P("a.html"));
                },
            .expected_log = Join(
                {{"BusyCursor(true)", Read("backup_a.html"), Read("a.html"), Read("backup_e.html"),
                  Read("e.html"), "BusyCursor(false)",
                  Shown("Warning, YesNoCancel", texts::RestoreQuestion(2, 0, "backup_"))},
                 kLocked,
                 {Progress(0, 1, texts::kRestoringBackups), "ProcessMessages",
                  Progress(0, -1, texts::RestoringText("a.html")), Read("backup_a.html"),
                  Read("a.html"), "Replace(" + P("a.html") + ")", "ProcessMessages",
                  Progress(1, -1, texts::RestoringText("e.html")), Read("backup_e.html"),
                  Read("e.html"), "Replace(" + P("e.html") + ")", "SyncFolders",
                  Progress(-1, -1, texts::kFinished),
                  Shown("Warning, Ok",
                        std::string(texts::kNotRestored) + "\n" +
                            batch::ErrorDisplayText(texts::ChangedSinceLoadMessage(P("a.html"))))},
                 kUnlocked}),
            .expected_files = StoreWith({{P("e.html"), kOldE}})}),
    [](const auto& row) { return std::string(row.param.name); });

// What the restore core says of one file, by its backup, its page and the
// marks: the line named, and the store afterwards.
struct VerdictCase {
  const char* name;
  std::function<void(Scene&)> arrange;
  // Set in two rows with opposite outcomes: a page changed otherwise is overwritten, but a backup
  // that is a link is refused even so.
  bool force = false;
  // Either 0 or 1, as a row restores a single file.
  int restored = 0;
  std::string failure;          // the one failure line; empty for none
  std::string page_afterwards;  // d/p.html; "<missing>" for none
};
void PrintTo(const VerdictCase& c, std::ostream* os) { *os << c.name; }

class RestoreVerdicts : public testing::TestWithParam<VerdictCase> {};

// Starts from a page and backup that can be restored and lets the row disturb one thing, so the
// verdict can be traced to that disturbance.
TEST_P(RestoreVerdicts, LeaveThePageUnlessTheBackupIsUsable) {
  const VerdictCase& c = GetParam();
  Scene s;
  // Removing the ALIGN attribute leaves the space before the bracket: "<P ALIGN=left>x</P>"
  // becomes "<P >x</P>". Without that space the page would count as changed otherwise, and the
  // undisturbed row would fail.
  s.files.files = {{P("p.html"), "<P >x</P>"}, {P("backup_p.html"), "<P ALIGN=left>x</P>"}};
  // Called without a check, so a row must set it, if only to an empty lambda. It has to run before
  // FindBackups, which asks the lookup what kind of entry the backup is.
  c.arrange(s);
  const batch::RestoreResult result = batch::RestoreFiles(
      s.window, s.platform, s.files, batch::FindBackups({P("p.html")}, "backup_", s.lookup),
      {.keep_going = false, .force = c.force, .lookup = s.lookup});
  EXPECT_EQ(result.restored, c.restored);
  if (c.failure.empty()) {
    // The streamed part is evaluated only if the expectation fails, that is, when there is a
    // failure to take from the front.
    EXPECT_TRUE(result.failures.empty()) << batch::RestoreFailureLine(result.failures.front());
  } else {
    // ASSERT instead of EXPECT, because the next line takes the first element, which an empty list
    // does not have.
    ASSERT_EQ(result.failures.size(), 1u);
    EXPECT_EQ(batch::RestoreFailureLine(result.failures.front()), c.failure);
  }
  const auto page = s.files.files.find(P("p.html"));
  // A page that is gone is given a text of its own, so a deleted page and an empty one cannot be
  // confused.
  EXPECT_EQ(page == s.files.files.end() ? "<missing>" : page->second, c.page_afterwards);
}

// Stands before messages that speak of the backup alone, so the reader learns which page is meant.
// The message for a deleted page with an unmarked backup names the page itself and is expected
// without it.
const std::string kPageLine = P("p.html") + ": ";
// The rows go from backups of the wrong kind, through backups that cannot be read, to the state of
// the page. The text "<bad_alloc>" is not a message to be shown: it makes the fake run out of
// memory, which the restore reports as a backup that is too large.
INSTANTIATE_TEST_SUITE_P(
    Cases, RestoreVerdicts,
    testing::Values(
        VerdictCase{
            .name = "BackupIsAFolder",
            .arrange = [](Scene& s) { s.files.kinds[P("backup_p.html")] = EntryKind::kFolder; },
            .failure = kPageLine +
                       batch::ErrorDisplayText(texts::BackupIsFolderMessage(P("backup_p.html"))),
            .page_afterwards = "<P >x</P>"},
        VerdictCase{
            .name = "BackupIsALinkNeverFollowed",
            .arrange = [](Scene& s) { s.files.kinds[P("backup_p.html")] = EntryKind::kLink; },
            .force = true,
            .failure = kPageLine +
                       batch::ErrorDisplayText(texts::BackupIsLinkMessage(P("backup_p.html"))),
            .page_afterwards = "<P >x</P>"},
        VerdictCase{
            .name = "BackupIsAFifo",
            .arrange = [](Scene& s) { s.files.kinds[P("backup_p.html")] = EntryKind::kOther; },
            .failure = kPageLine +
                       batch::ErrorDisplayText(texts::BackupNotRegularMessage(P("backup_p.html"))),
            .page_afterwards = "<P >x</P>"},
        VerdictCase{
            .name = "BackupUnreadable",
            .arrange =
                [](Scene& s) {
                  // Only reading the backup fails; the page could be read. The text given here
                  // comes back in the failure line, so the cause reaches the user.
                  s.files.read_throws[P("backup_p.html")] =
                      texts::CannotOpenMessage(P("backup_p.html"));
                },
            .failure = kPageLine +
                       batch::ErrorDisplayText(texts::CannotOpenMessage(P("backup_p.html"))),
            .page_afterwards = "<P >x</P>"},
        VerdictCase{
            .name = "BackupTooLargeForMemory",
            .arrange = [](Scene& s) { s.files.read_throws[P("backup_p.html")] = "<bad_alloc>"; },
            .failure = kPageLine +
                       batch::ErrorDisplayText(texts::BackupTooLargeMessage(P("backup_p.html"))),
            .page_afterwards = "<P >x</P>"},
        VerdictCase{.name = "WhatTheEditsMadeIsRestored",
                    .arrange = [](Scene&) {},
                    .restored = 1,
                    .page_afterwards = "<P ALIGN=left>x</P>"},
        VerdictCase{.name = "ChangedOtherwiseIsForcedBack",
                    .arrange = [](Scene& s) { s.files.files[P("p.html")] = "von Hand"; },
                    .force = true,
                    .restored = 1,
                    .page_afterwards = "<P ALIGN=left>x</P>"},
        VerdictCase{.name = "DeletedPageComesBackFromAMarkedBackup",
                    .arrange =
                        [](Scene& s) {
                          s.files.files.erase(P("p.html"));
                          // The mark is the one difference from the row below, where the same
                          // deleted page is not brought back and the file is reported as a
                          // failure.
                          s.files.marked.insert(P("backup_p.html"));
                        },
                    .restored = 1,
                    .page_afterwards = "<P ALIGN=left>x</P>"},
        VerdictCase{.name = "DeletedPageStaysGoneWithAnUnmarkedBackup",
                    .arrange = [](Scene& s) { s.files.files.erase(P("p.html")); },
                    .failure = batch::ErrorDisplayText(
                        texts::PageMissingUnmarkedMessage(P("p.html"), P("backup_p.html"))),
                    .page_afterwards = "<missing>"}),
    [](const auto& row) { return std::string(row.param.name); });

// Without keep_going the first failing file ends the restore: the files
// after it keep their content; a file without a backup does not stop it,
// nor does a file changed otherwise. Every failure is told as it happens.
TEST(RestoreFiles, WithoutKeepGoingStopsAtTheFirstFailure) {
  Scene s;
  s.files.files = kStore;
  // The list is c, d, e, a. The fault sits on the third file, and a.html after it could be
  // restored, so its unchanged content proves that the restore stopped.
  s.files.read_throws[P("backup_e.html")] = std::string(texts::kStreamReadError);
  // Failures and pages left alone arrive through separate callbacks, which is how d.html stays out
  // of the failures.
  std::vector<batch::RestoreFailure> told, left;
  const batch::RestoreResult result = batch::RestoreFiles(
      s.window, s.platform, s.files,
      batch::FindBackups({P("c.html"), P("d.html"), P("e.html"), P("a.html")}, "backup_", s.lookup),
      {.keep_going = false,
       .on_failure = [&](const batch::RestoreFailure& f) { told.push_back(f); },
       .on_left_alone = [&](const batch::RestoreFailure& f) { left.push_back(f); },
       .lookup = s.lookup});
  EXPECT_EQ(result.restored, 0);
  // These are c.html and e.html, in the order of the list.
  ASSERT_EQ(result.failures.size(), 2u);
  EXPECT_EQ(told.size(), 2u);
  EXPECT_EQ(result.failures[0].message, NoBackup("c.html"));
  // The read error names no file, so the line gets the page's path in front.
  EXPECT_EQ(batch::RestoreFailureLine(result.failures[1]),
            P("e.html") + ": " + batch::ErrorDisplayText(texts::kStreamReadError));
  ASSERT_EQ(left.size(), 1u);
  EXPECT_EQ(left[0].message, ChangedOtherwise("d.html"));
  EXPECT_EQ(s.files.files, kStore);
  // The folders are synced even when the restore ends early and has replaced nothing.
  EXPECT_EQ(s.log.back(), "SyncFolders");
}

// A file a folder walk found without a backup is counted, not a failure.
TEST(RestoreFiles, AFileFoundInAFolderWithoutBackupIsOnlyCounted) {
  Scene s;
  s.files.files = kStore;
  std::vector<batch::RestoreItem> items =
      batch::FindBackups({P("c.html"), P("a.html")}, "backup_", s.lookup);
  // The test above shows the other side: there the items are used as FindBackups returns them, and
  // c.html without a backup is a failure. Clearing the flag makes them look as if a folder walk
  // had found them.
  for (batch::RestoreItem& item : items) item.named = false;
  const batch::RestoreResult result =
      batch::RestoreFiles(s.window, s.platform, s.files, items, {.lookup = s.lookup});
  EXPECT_EQ(result.without_backup, 1);
  EXPECT_EQ(result.restored, 1);
  EXPECT_TRUE(result.failures.empty());
}

// An end request between files ends the restore after the file in hand,
// with no closing message and the status panel left as it is.
TEST(RunRestore, EndRequestStopsAfterTheFileInHand) {
  Scene s;
  s.files.files = kStore;
  s.platform.answers = {MessageAnswer::Yes};
  // The request arrives when a.html is announced, before it is read and replaced. That it is
  // restored all the same shows that the request is looked at between files, not in the middle of
  // one.
  s.window.on_progress = [](test_support::RecordingWindow& w, const std::string& text) {
    if (text == texts::RestoringText("a.html")) w.end_requested = true;
  };
  const batch::RestoreResult result =
      batch::RunRestore(s.window, s.platform, s.files, {P("a.html"), P("e.html")}, s.lookup);
  EXPECT_TRUE(result.end_requested);
  EXPECT_EQ(result.restored, 1);
  EXPECT_EQ(s.files.files.at(P("a.html")), kOldA);
  // Without the request this page would have been restored, as its content is what the edits made
  // of its backup.
  EXPECT_EQ(s.files.files.at(P("e.html")), kStore.at(P("e.html")));
  // Compared with kUnlocked, ResetStatus is absent, and SyncFolders directly before the release
  // shows that no closing message came between. The inputs are enabled again even though the
  // window is about to end.
  const Log tail(s.log.end() - 3, s.log.end());
  EXPECT_EQ(tail, (Log{"SyncFolders", "EnableInputs(true)", "BusyCursor(false)"}));
}

// The prefix goes before the file's name and not before the whole path, so the backup lies in the
// same folder as its page.
TEST(BackupPathOf, IsFolderPrefixAndName) {
  EXPECT_EQ(batch::BackupPathOf(P("a.html"), "backup_"), P("backup_a.html"));
  // A path without a folder gets none added.
  EXPECT_EQ(batch::BackupPathOf("a.html", "alt-"), "alt-a.html");
  // An empty prefix names the file itself, which is no backup.
  EXPECT_EQ(
      batch::FindBackups({P("a.html")}, "", [](const std::string&) { return EntryKind::kFile; })
          .front()
          .backup_kind,
      EntryKind::kMissing);
}

// ---- Deleting backups ----

// The window's deletion: one question with the number, then exactly the
// backups whose files are what the edits made of them; every other backup
// stays and is named.
TEST(RunDeleteBackups, DeletesOnlyBackupsTheEditsExplainAndNamesTheRest) {
  Scene s;
  s.files.files = kStore;
  // There is no f.html and the backup carries no mark, so nothing shows what the edits made of it.
  s.files.files[P("backup_f.html")] = "Sicherheitskopie einer gelöschten Seite";
  s.files.files[P("g.html")] = "g";
  // The kind alone makes it a link; no content is stored for it, which is why backup_g.html does
  // not appear among the files checked below.
  s.files.kinds[P("backup_g.html")] = EntryKind::kLink;
  s.platform.answers = {MessageAnswer::Yes};
  // Of the six pages, a and b have backups that can go, while those of d, f and g must stay, hence
  // 2 and 3 in the question. c.html has no backup and counts on neither side.
  batch::RunDeleteBackups(
      s.window, s.platform, s.files,
      {P("a.html"), P("b.html"), P("c.html"), P("d.html"), P("f.html"), P("g.html")}, s.lookup);
  // The lines follow the order of the list. c.html is not mentioned, as there is no backup to
  // keep.
  const std::string kept =
      std::string(texts::kNotDeleted) + "\n" +
      batch::ErrorDisplayText(texts::BackupKeptChangedMessage(P("backup_d.html"), P("d.html"))) +
      "\n" +
      batch::ErrorDisplayText(
          texts::BackupKeptPageMissingMessage(P("backup_f.html"), P("f.html"))) +
      "\n" + batch::ErrorDisplayText(texts::BackupIsLinkMessage(P("backup_g.html")));
  // The question counts what goes and what stays.
  EXPECT_NE(std::find(s.log.begin(), s.log.end(),
                      Shown("Warning, YesNoCancel", texts::DeleteBackupsQuestion(2, 3, "backup_"))),
            s.log.end());
  const Log tail(s.log.end() - 5, s.log.end());
  EXPECT_EQ(tail, (Log{Progress(-1, -1, texts::kFinished), Shown("Warning, Ok", kept),
                       "ResetStatus", "EnableInputs(true)", "BusyCursor(false)"}));
  EXPECT_EQ(s.files.files.count(P("backup_a.html")), 0u);
  EXPECT_EQ(s.files.files.count(P("backup_b.html")), 0u);
  // The last two were not in the list: their backup could be deleted, but a run must not touch
  // files it was not given.
  for (const char* stays : {"a.html", "b.html", "c.html", "d.html", "backup_d.html",
                            "backup_f.html", "backup_e.html", "e.html"})
    EXPECT_EQ(s.files.files.count(P(stays)), 1u) << stays;
  // Two removals, nothing else written.
  EXPECT_EQ(std::count_if(s.log.begin(), s.log.end(),
                          [](const std::string& e) {
                            // rfind with position 0 tests for a beginning, so a message that
                            // merely contains such a word is not counted.
                            return e.rfind("Remove(", 0) == 0 || e.rfind("Replace(", 0) == 0 ||
                                   e.rfind("Create(", 0) == 0;
                          }),
            2);
}

// The restore offers to force a changed page; here the same page gets a warning and no offer to
// delete its backup anyway.
TEST(RunDeleteBackups, NothingDeletableIsAWarningWithoutQuestion) {
  Scene s;
  s.files.files = kStore;
  batch::RunDeleteBackups(s.window, s.platform, s.files, {P("d.html")}, s.lookup);
  // The warning is the last entry, so nothing was locked that would have to be released after it.
  EXPECT_EQ(s.log.back(),
            Shown("Warning, Ok", std::string(texts::kNotDeleted) + "\n" +
                                     batch::ErrorDisplayText(texts::BackupKeptChangedMessage(
                                         P("backup_d.html"), P("d.html")))));
  EXPECT_EQ(s.files.files, kStore);
}

}  // namespace
