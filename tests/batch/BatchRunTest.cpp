// What a run shows and what it does to the files, compared step by step with
// tables: messages, progress texts, the window's state changes, and the order
// of copies, reads, replacements and syncs. A choice changed mid-run is
// checked by its outcome on the files.
#include <algorithm>
#include <functional>
#include <map>
#include <new>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "RecordingFakes.h"
#include "batch/BatchRun.h"
#include "batch/Platform.h"
#include "texts/Texts.h"

namespace {

using batch::MessageAnswer;
using test_support::Log;

// The log lines of the fakes for a progress report, a message ("Warning, Ok",
// "Warning, YesNoCancel", ...) and the text the default error display shows.
std::string Progress(int position, int maximum, std::string_view text) {
  // The run's log is compared as whole strings, so the spacing here has to match the recording
  // window's format exactly. An empty text still leaves the last separator: Progress(1, -1, "")
  // gives "ShowProgress(1, -1, )".
  return "ShowProgress(" + std::to_string(position) + ", " + std::to_string(maximum) + ", " +
         std::string(text) + ")";
}
// Kind and buttons come as one string with their comma inside, so Shown("Error, Ok", "x") gives
// "Message(Error, Ok, x)". A new pair has to be spelled as the recording platform logs it.
std::string Shown(std::string_view kind_and_buttons, std::string_view text) {
  return "Message(" + std::string(kind_and_buttons) + ", " + std::string(text) + ")";
}
// Takes the raw error message and passes it through the display function itself, so the tables
// hold no copy of the wording around it. Rows wrap the result in "ShowError(...)"; passing an
// already displayed text would wrap it twice.
std::string Displayed(std::string_view error) { return batch::ErrorDisplayText(error); }

// All three fakes write into the one log, which is what lets a row check the order of window
// calls, messages and file operations against each other. `log` has to stay the first member:
// members are built in declaration order, and the fakes receive it when they are constructed.
struct Scene {
  Log log;
  test_support::RecordingWindow window{log};
  test_support::RecordingPlatform platform{log};
  test_support::MemoryFileService files{log};
};

// The line a run inserts straight after "<HEAD>" for the window's default href. The line ends are
// "\n\r", in that order, not "\r\n". Constants further down, such as kFirstDone, are built from
// this string while the program starts, in order of definition, so it has to stay above them.
const std::string kLink = "\n\r<link rel=\"stylesheet\" href=\"stylesheet.css\">\n\r";

// One row of the tables. Paths are written with '/' throughout, and log, store and status are each
// compared whole, so an extra call, a leftover file or a missing backup fails the row just as a
// wrong one does.
struct RunCase {
  // Becomes the last part of the test's name, so GoogleTest needs it unique within its table and
  // made of letters, digits and underscores only.
  const char* name;
  // Runs before the paths are converted, so it writes '/' everywhere. A callback it installs runs
  // later, during the run, and is not converted: it should compare texts that hold bare file
  // names, not paths.
  std::function<void(Scene&)> arrange;
  Log expected_log;
  std::map<std::string, std::string> expected_files;  // the whole store afterwards
  // The window's last status text. A run that ends normally or stops at the question gets back to
  // kReady; one cut short by an error or an end request keeps the text of the step it had reached.
  std::string expected_status;
};

// GoogleTest finds this through the namespace of RunCase, so both have to stay in the same one.
// Without it, a failing row would be printed as the raw bytes of the struct instead of its name.
void PrintTo(const RunCase& c, std::ostream* os) { *os << c.name; }

// The scenes write paths with '/'; on Windows, whose paths the run splits at
// '\\', they run with every '/' of a path (and of the texts that quote one)
// turned into '\\'. File contents are left as they are.
std::string Native(std::string text) {
#ifdef _WIN32
  // Replaces each '/' in the text, not just those of a path. An expected log line that quoted a
  // closing tag would be changed too, and then fail on Windows only.
  std::replace(text.begin(), text.end(), '/', '\\');
#endif
  return text;
}

// Takes the lines by value, so the row's own table, which is constant and shared, stays as
// written.
Log Native(Log lines) {
  for (std::string& line : lines) line = Native(line);
  return lines;
}

// `values_too` stays false for the file store, whose values are page contents: "</FONT>" must keep
// its slash. It is true for the maps of errors to throw, whose values may quote a path that later
// shows up in the log and has to match the converted expectation there.
std::map<std::string, std::string> NativeKeys(const std::map<std::string, std::string>& map,
                                              bool values_too = false) {
  std::map<std::string, std::string> result;
  for (const auto& [key, value] : map) result[Native(key)] = values_too ? Native(value) : value;
  return result;
}

void UseNativePaths(Scene& s) {
  for (std::string& file : s.window.files) file = Native(file);
  s.files.files = NativeKeys(s.files.files);
  s.files.copy_throws = NativeKeys(s.files.copy_throws, true);
  s.files.read_throws = NativeKeys(s.files.read_throws, true);
  s.files.replace_throws = NativeKeys(s.files.replace_throws, true);
  s.files.commit_throws = NativeKeys(s.files.commit_throws, true);
  // Elements of a std::set cannot be changed in place, so a converted set is built and then
  // assigned.
  std::set<std::string> marked;
  for (const std::string& path : s.files.marked) marked.insert(Native(path));
  s.files.marked = marked;
}

// Both tables below run through this one suite; their prefixes keep them apart, as in
// "Run/RunConversation.CallsFilesAndStatus/EmptyListDoesNothing".
class RunConversation : public testing::TestWithParam<RunCase> {};

// The order matters: `arrange` fills the scene with '/' paths, the conversion then changes them,
// and only then does the run start. The status is compared unconverted because the expected ones
// name files without their folder. The checks are EXPECTs, so one failing row reports its log,
// store and status together.
TEST_P(RunConversation, CallsFilesAndStatus) {
  const RunCase& c = GetParam();
  Scene scene;
  c.arrange(scene);
  UseNativePaths(scene);
  batch::RunBatch(scene.window, scene.platform, scene.files);
  EXPECT_EQ(scene.log, Native(c.expected_log));
  EXPECT_EQ(scene.files.files, NativeKeys(c.expected_files));
  EXPECT_EQ(scene.window.status, c.expected_status);
}

// Two files in /d with a head each, insertion ticked.
void TwoHeads(Scene& s) {
  // The differing letter after "<HEAD>" shows which page a content or backup came from. Prefix and
  // href stay at the window's defaults, and the tables rely on these being "backup_" and
  // "stylesheet.css".
  s.window.files = {"/d/a.html", "/d/b.html"};
  s.files.files = {{"/d/a.html", "<HEAD>a"}, {"/d/b.html", "<HEAD>b"}};
  s.window.edits.Insert(markup::Edit::kInsertStylesheet);
}

// Load-and-write block of one entry with only the insertion ticked.
Log InsertOnly(const std::string& path, const std::string& name, int index) {
  // The file service is given the full path, the progress texts only the name. Only the loading
  // report carries the entry's index; the later ones pass -1 and so leave the gauge alone. The
  // block ends with the Replace call, which is logged even when the replacement then throws, so
  // rows with a failing write can use it unchanged.
  return {"ProcessMessages",
          Progress(index, -1, texts::LoadingText(name)),
          "Read(" + path + ")",
          Progress(-1, -1, texts::InsertingStylesheetText(name)),
          Progress(-1, -1, texts::WritingText(name)),
          "Replace(" + path + ")"};
}

Log Concat(std::initializer_list<Log> parts) {
  // Each part is a list of its own, so even a single line needs its own braces, as in
  // {"ProcessMessages"}.
  Log all;
  for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

// Rows that end before any work, such as the empty list or a run with no edit ticked, do not begin
// with these lines: their inputs are never disabled and so need no enabling.
const Log kStart = {"EnableInputs(false)", "BusyCursor(true)"};
// The folders are synced before the finished report and the closing message, so the user is told
// that all is done only once the files are durable. ResetStatus is what brings the status back to
// kReady.
const Log kNormalEnd = {"SyncFolders",
                        Progress(-1, -1, texts::kFinished),
                        Shown("Information, Ok", texts::kAllDone),
                        "ResetStatus",
                        "EnableInputs(true)",
                        "BusyCursor(false)"};
// The ending after the backup question stops the run. It has no SyncFolders, since no page was
// edited and the copies were already synced before the question.
const Log kCleanUp = {"EnableInputs(true)", "BusyCursor(false)"};
// After an error or an end request: what was written is made durable first.
const Log kCutShortCleanUp = {"SyncFolders", "EnableInputs(true)", "BusyCursor(false)"};
// The maximum is the number of entries less one, so two files give 1. The reports before the
// copies have an empty text, which leaves kMakingBackups in the status. One sync follows the last
// copy and comes before any page is edited, so the backups are durable before their originals
// change.
const Log kBackupsOfTwo = {"ProcessMessages",   Progress(0, 1, texts::kMakingBackups),
                           Progress(0, -1, ""), "Copy(/d/a.html -> /d/backup_a.html)",
                           Progress(1, -1, ""), "Copy(/d/b.html -> /d/backup_b.html)",
                           "SyncFolders"};
// Comes after the remaining copies were tried and synced, not straight after the copy that failed.
// Of the three answers only Yes lets the run go on to the edits.
const std::string kQuestion = Shown("Warning, YesNoCancel", texts::kBackupErrorsContinue);

// A backup of a.html exists already; the question gets `answer`.
void ExistingBackup(Scene& s, MessageAnswer answer) {
  // Has to come first: it assigns the whole store, which would wipe out the existing backup added
  // below.
  TwoHeads(s);
  s.window.backup = true;
  s.files.files["/d/backup_a.html"] = "alt";
  s.platform.answers = {answer};
}
// The refused copy is logged, then reported by its failure message alone, without the fatal error
// that a throwing copy shows first. The copy of b.html is still made before the question.
Log RefusedCopyThenQuestion() {
  return Concat(
      {kStart,
       {"ProcessMessages", Progress(0, 1, texts::kMakingBackups), Progress(0, -1, ""),
        "Copy(/d/a.html -> /d/backup_a.html)",
        Shown("Error, Ok", texts::BackupFailedMessage("/d/backup_a.html")), Progress(1, -1, ""),
        "Copy(/d/b.html -> /d/backup_b.html)", "SyncFolders", kQuestion}});
}
// The status is reset before the inputs are enabled again, so these rows expect kReady.
Log StoppedAtQuestion() { return Concat({RefusedCopyThenQuestion(), {"ResetStatus"}, kCleanUp}); }
// The old backup of a.html still holds "alt", and the new backup of b.html stays although the run
// was stopped. Neither page has been edited.
const std::map<std::string, std::string> kStoppedFiles = {{"/d/a.html", "<HEAD>a"},
                                                          {"/d/b.html", "<HEAD>b"},
                                                          {"/d/backup_a.html", "alt"},
                                                          {"/d/backup_b.html", "<HEAD>b"}};

// One file /d/a.html holding `content`, insertion ticked.
void OneFile(Scene& s, const std::string& content) {
  // With a single entry the maximum, entries less one, is 0, which is why the logs of these rows
  // start with Progress(0, 0, ...).
  s.window.files = {"/d/a.html"};
  s.files.files = {{"/d/a.html", content}};
  s.window.edits.Insert(markup::Edit::kInsertStylesheet);
}
// Shared by the rows for the empty file and for the page with NUL bytes. A page without a "<HEAD>"
// goes through the same steps: the insertion is reported and the file is replaced, even where its
// content comes out the same.
const Log kOneFileInsertOnly = Concat({kStart,
                                       {Progress(0, 0, texts::kPreparing)},
                                       InsertOnly("/d/a.html", "a.html", 0),
                                       kNormalEnd});

// One file with backups whose copy throws `what` ("<bad_alloc>" for
// std::bad_alloc); the question that follows gets no "&Ja".
std::function<void(Scene&)> CopyThrows(std::string what) {
  // Captures `what` by value, because the returned function is called long after the parameter is
  // gone.
  return [what](Scene& s) {
    OneFile(s, "<HEAD>a");
    s.window.backup = true;
    // The map is keyed by the copy's target, not by the page being copied.
    s.files.copy_throws["/d/backup_a.html"] = what;
  };
}
// The run over one file whose copy to `backup` failed, after the error
// "Fataler Fehler: <fatal>" where `fatal` is not empty: the question stops it.
Log OneCopyFailed(const std::string& backup, const std::string& fatal) {
  Log copy = {"ProcessMessages", Progress(0, 0, texts::kMakingBackups), Progress(0, -1, ""),
              "Copy(/d/a.html -> " + backup + ")"};
  // An empty `fatal` stands for a copy that was refused without throwing, as with the empty
  // prefix. Then only the failure message is expected.
  if (!fatal.empty()) copy.push_back(Shown("Error, Ok", texts::FatalErrorMessage(fatal)));
  return Concat({kStart,
                 copy,
                 {Shown("Error, Ok", texts::BackupFailedMessage(backup)), "SyncFolders", kQuestion,
                  "ResetStatus"},
                 kCleanUp});
}

// A fault while processing b.html, the second entry.
Log FailsAtSecond(const Log& second_until_failure, const std::string& error) {
  // The first entry is finished completely before the second one fails. The error is shown last,
  // after the sync and once the inputs and the cursor are back to normal. There is no ResetStatus,
  // so the status still names the failing step. `error` must already be the displayed text.
  return Concat({kStart,
                 {Progress(0, 1, texts::kPreparing)},
                 InsertOnly("/d/a.html", "a.html", 0),
                 second_until_failure,
                 kCutShortCleanUp,
                 {"ShowError(" + error + ")"}});
}
// Ends at the Read line because the call is logged before it throws. The position is 1, the index
// of the second entry.
const Log kSecondLoadOnly = {"ProcessMessages", Progress(1, -1, texts::LoadingText("b.html")),
                             "Read(/d/b.html)"};
// The store when a.html was edited and b.html kept its content. It also serves rows without any
// error, such as the one that ends the run while a.html is loading.
const std::map<std::string, std::string> kFirstDone = {{"/d/a.html", "<HEAD>" + kLink + "a"},
                                                       {"/d/b.html", "<HEAD>b"}};

// /d/a.html and a marked backup /d/old/backup_x.html whose page is gone,
// with backups and the insertion ticked.
void MarkedBackupListed(Scene& s) {
  // The second entry gets one warning before the backups start, but it still counts as an entry:
  // the maximum stays 1, the backup pass reports position 1 without a copy, and the editing pass
  // processes messages for it without reading or replacing anything.
  s.window.files = {"/d/a.html", "/d/old/backup_x.html"};
  s.files.files = {{"/d/a.html", "<HEAD>a"}, {"/d/old/backup_x.html", "<HEAD>x"}};
  s.files.marked = {"/d/old/backup_x.html"};
  s.window.edits.Insert(markup::Edit::kInsertStylesheet);
  s.window.backup = true;
}

// In this table a replacement reaches the store as soon as it is made, so an error always belongs
// to the entry being worked on. The Grouped table further down covers delayed replacements.
INSTANTIATE_TEST_SUITE_P(
    Run, RunConversation,
    testing::Values(
        RunCase{"MarkedBackupIsNeitherEditedNorBackedUp", MarkedBackupListed,
                Concat({kStart,
                        {Shown("Warning, Ok", texts::MarkedBackupsMessage({"/d/old/backup_x.html"})),
                         "ProcessMessages", Progress(0, 1, texts::kMakingBackups),
                         Progress(0, -1, ""), "Copy(/d/a.html -> /d/backup_a.html)",
                         Progress(1, -1, ""), "SyncFolders", Progress(0, 1, texts::kPreparing)},
                        InsertOnly("/d/a.html", "a.html", 0),
                        {"ProcessMessages"},
                        kNormalEnd}),
                {{"/d/a.html", "<HEAD>" + kLink + "a"},
                 {"/d/backup_a.html", "<HEAD>a"},
                 {"/d/old/backup_x.html", "<HEAD>x"}},
                std::string(texts::kReady)},
        RunCase{"EmptyListDoesNothing",
                [](Scene& s) {
                  // An edit and the backups are both ticked, so the empty list is the only thing
                  // that can explain the empty log.
                  s.window.edits.Insert(markup::Edit::kRemoveFont);
                  s.window.backup = true;
                },
                {},
                {},
                std::string(texts::kReady)},
        RunCase{"OnlyBackupsTickedWarnsAndCopiesNothing",
                [](Scene& s) {
                  // Backups alone do not count as an action. The store is expected without a
                  // backup_a.html, which shows that the warning comes before any copying.
                  s.window.files = {"/d/a.html"};
                  s.files.files = {{"/d/a.html", "x"}};
                  s.window.backup = true;
                },
                {Shown("Warning, Ok", texts::kNoActionSelected)},
                {{"/d/a.html", "x"}},
                std::string(texts::kReady)},
        RunCase{"OneEntryAllEditsInFixedOrder",
                [](Scene& s) {
                  // The page has FONT tags but no ALIGN attribute and no stylesheet link, yet each
                  // ticked edit is reported. The insertion has to come last: a stylesheet removal
                  // after it would take out the line just added.
                  s.window.files = {"/d/a.html"};
                  s.files.files = {{"/d/a.html", "<HEAD><FONT size=2>x</FONT>"}};
                  s.window.edits = markup::EditSet::All();
                },
                Concat({{"EnableInputs(false)", "BusyCursor(true)",
                         Progress(0, 0, texts::kPreparing), "ProcessMessages",
                         Progress(0, -1, texts::LoadingText("a.html")), "Read(/d/a.html)",
                         Progress(-1, -1, texts::RemovingFontText("a.html")),
                         Progress(-1, -1, texts::RemovingAlignText("a.html")),
                         Progress(-1, -1, texts::RemovingStylesheetText("a.html")),
                         Progress(-1, -1, texts::InsertingStylesheetText("a.html")),
                         Progress(-1, -1, texts::WritingText("a.html")),
                         "Replace(/d/a.html)"},
                        kNormalEnd}),
                {{"/d/a.html", "<HEAD>" + kLink + "x"}},
                std::string(texts::kReady)},
        RunCase{"TwoEntriesWithoutBackups", TwoHeads,
                Concat({kStart, {Progress(0, 1, texts::kPreparing)},
                        InsertOnly("/d/a.html", "a.html", 0),
                        InsertOnly("/d/b.html", "b.html", 1), kNormalEnd}),
                {{"/d/a.html", "<HEAD>" + kLink + "a"}, {"/d/b.html", "<HEAD>" + kLink + "b"}},
                std::string(texts::kReady)},
        RunCase{"TwoEntriesWithBackups",
                [](Scene& s) {
                  // Both backups must hold the pages without the link, which proves that the
                  // copying of all entries comes before the first edit.
                  TwoHeads(s);
                  s.window.backup = true;
                },
                Concat({kStart, kBackupsOfTwo, {Progress(0, 1, texts::kPreparing)},
                        InsertOnly("/d/a.html", "a.html", 0),
                        InsertOnly("/d/b.html", "b.html", 1), kNormalEnd}),
                {{"/d/a.html", "<HEAD>" + kLink + "a"},
                 {"/d/b.html", "<HEAD>" + kLink + "b"},
                 {"/d/backup_a.html", "<HEAD>a"},
                 {"/d/backup_b.html", "<HEAD>b"}},
                std::string(texts::kReady)},
        RunCase{"CopyRefusedAnsweredYesEditsEveryFile",
                [](Scene& s) { ExistingBackup(s, MessageAnswer::Yes); },
                Concat({RefusedCopyThenQuestion(), {Progress(0, 1, texts::kPreparing)},
                        InsertOnly("/d/a.html", "a.html", 0),
                        InsertOnly("/d/b.html", "b.html", 1), kNormalEnd}),
                {{"/d/a.html", "<HEAD>" + kLink + "a"},
                 {"/d/b.html", "<HEAD>" + kLink + "b"},
                 {"/d/backup_a.html", "alt"},
                 {"/d/backup_b.html", "<HEAD>b"}},
                std::string(texts::kReady)},
        RunCase{"CopyRefusedAnsweredNoStops",
                [](Scene& s) { ExistingBackup(s, MessageAnswer::No); }, StoppedAtQuestion(),
                kStoppedFiles, std::string(texts::kReady)},
        RunCase{"CopyRefusedAnsweredCancelStops",
                [](Scene& s) { ExistingBackup(s, MessageAnswer::Cancel); }, StoppedAtQuestion(),
                kStoppedFiles, std::string(texts::kReady)},
        RunCase{"CopyThrowingShowsFatalErrorThenFailure", CopyThrows("kaputt"),
                OneCopyFailed("/d/backup_a.html", "kaputt"), {{"/d/a.html", "<HEAD>a"}},
                std::string(texts::kReady)},
        RunCase{"CopyOutOfMemoryShowsFatalErrorInGerman", CopyThrows("<bad_alloc>"),
                OneCopyFailed("/d/backup_a.html", std::string(texts::kOutOfMemory)),
                {{"/d/a.html", "<HEAD>a"}}, std::string(texts::kReady)},
        RunCase{"EmptyPrefixCopyOntoItselfIsRefused",
                [](Scene& s) {
                  OneFile(s, "<HEAD>a");
                  s.window.backup = true;
                  // Without a prefix the backup's name is the page's own path. The copy has to be
                  // refused, since writing to it would mean writing over the page; the question
                  // then stops the run with the page unchanged.
                  s.window.prefix = "";
                },
                OneCopyFailed("/d/a.html", ""), {{"/d/a.html", "<HEAD>a"}},
                std::string(texts::kReady)},
        RunCase{"OpenFailureEndsRunKeepingStatus",
                [](Scene& s) {
                  TwoHeads(s);
                  // The file is still in the window's list but gone from the store, like one
                  // deleted after it was added. The read then fails by itself, with no entry in
                  // read_throws.
                  s.files.files.erase("/d/b.html");
                },
                FailsAtSecond(kSecondLoadOnly,
                              Displayed(texts::CannotOpenMessage("/d/b.html"))),
                {{"/d/a.html", "<HEAD>" + kLink + "a"}},
                texts::LoadingText("b.html")},
        RunCase{"ShortReadEndsRun",
                [](Scene& s) {
                  TwoHeads(s);
                  // A read that breaks off must leave b.html as it was: the run gets no text to
                  // edit, so no Replace follows in the log.
                  s.files.read_throws["/d/b.html"] = texts::kStreamReadError;
                },
                FailsAtSecond(kSecondLoadOnly, Displayed(texts::kStreamReadError)), kFirstDone,
                texts::LoadingText("b.html")},
        RunCase{"OutOfMemoryEndsRun",
                [](Scene& s) {
                  TwoHeads(s);
                  // The marker makes the file service throw std::bad_alloc. The row expects the
                  // program's own text for it, not the exception's what().
                  s.files.read_throws["/d/b.html"] = "<bad_alloc>";
                },
                FailsAtSecond(kSecondLoadOnly, Displayed(texts::kOutOfMemory)), kFirstDone,
                texts::LoadingText("b.html")},
        RunCase{"CreateFailureEndsRun",
                [](Scene& s) {
                  TwoHeads(s);
                  // The fault comes only after the edits, so the whole block of b.html is in the
                  // log, its Replace line included, and the status stays at writing.
                  s.files.replace_throws["/d/b.html"] = texts::CannotCreateMessage("/d/b.html");
                },
                FailsAtSecond(InsertOnly("/d/b.html", "b.html", 1),
                              Displayed(texts::CannotCreateMessage("/d/b.html"))),
                kFirstDone, texts::WritingText("b.html")},
        RunCase{"WriteFailureEndsRun",
                [](Scene& s) {
                  TwoHeads(s);
                  // Differs from the row above only in the error: the file could be created but
                  // not written. In both cases b.html has to keep its old content.
                  s.files.replace_throws["/d/b.html"] = texts::kStreamWriteError;
                },
                FailsAtSecond(InsertOnly("/d/b.html", "b.html", 1),
                              Displayed(texts::kStreamWriteError)),
                kFirstDone, texts::WritingText("b.html")},
        RunCase{"FolderSyncFailureEndsRunBeforeFertig",
                [](Scene& s) {
                  TwoHeads(s);
                  // SyncFolders is expected twice: the first call fails at the normal end, the
                  // second belongs to the clean-up. Only one error is shown, and the finished
                  // report is missing, so the status still names the writing of b.html.
                  s.files.sync_throws = texts::kStreamWriteError;
                },
                Concat({kStart, {Progress(0, 1, texts::kPreparing)},
                        InsertOnly("/d/a.html", "a.html", 0),
                        InsertOnly("/d/b.html", "b.html", 1),
                        {"SyncFolders", "SyncFolders", "EnableInputs(true)", "BusyCursor(false)",
                         "ShowError(" + Displayed(texts::kStreamWriteError) + ")"}}),
                {{"/d/a.html", "<HEAD>" + kLink + "a"}, {"/d/b.html", "<HEAD>" + kLink + "b"}},
                texts::WritingText("b.html")},
        RunCase{"NonAsciiHrefWrittenPercentEncoded",
                [](Scene& s) {
                  TwoHeads(s);
                  // Each UTF-8 byte outside ASCII becomes one escape, so the bytes C3 BC turn into
                  // "%C3%BC", while the slash and the space stay as typed. When changing the name,
                  // keep in mind that a hex escape in a C++ literal swallows any hex digits that
                  // follow it: a letter from a to f right after \xBC would become part of it.
                  s.window.href = "st\xC3\xBCle/\xC3\xA4 b.css";  // "stüle/ä b.css"
                },
                Concat({kStart, {Progress(0, 1, texts::kPreparing)},
                        InsertOnly("/d/a.html", "a.html", 0),
                        InsertOnly("/d/b.html", "b.html", 1), kNormalEnd}),
                {{"/d/a.html",
                  "<HEAD>\n\r<link rel=\"stylesheet\" href=\"st%C3%BCle/%C3%A4 b.css\">\n\ra"},
                 {"/d/b.html",
                  "<HEAD>\n\r<link rel=\"stylesheet\" href=\"st%C3%BCle/%C3%A4 b.css\">\n\rb"}},
                std::string(texts::kReady)},
        RunCase{"HrefChangedMidRunReachesTheNextInsertion",
                [](Scene& s) {
                  TwoHeads(s);
                  s.window.on_progress = [](test_support::RecordingWindow& w,
                                            const std::string& text) {
                    // The report comes before the href is read, so the change already counts for
                    // a.html itself. Both pages are expected with "neu.css".
                    if (text == texts::InsertingStylesheetText("a.html"))
                      w.href = "neu.css";
                  };
                },
                Concat({kStart, {Progress(0, 1, texts::kPreparing)},
                        InsertOnly("/d/a.html", "a.html", 0),
                        InsertOnly("/d/b.html", "b.html", 1), kNormalEnd}),
                {{"/d/a.html", "<HEAD>\n\r<link rel=\"stylesheet\" href=\"neu.css\">\n\ra"},
                 {"/d/b.html", "<HEAD>\n\r<link rel=\"stylesheet\" href=\"neu.css\">\n\rb"}},
                std::string(texts::kReady)},
        RunCase{"AddUntickedMidRunSkipsLaterInsertions",
                [](Scene& s) {
                  TwoHeads(s);
                  s.window.on_progress = [](test_support::RecordingWindow& w,
                                            const std::string& text) {
                    // Unticked after the insertion into a.html, so that page keeps its link. For
                    // b.html the insertion is skipped along with its report, but the file is still
                    // read and written back unchanged.
                    if (text == texts::WritingText("a.html")) w.edits.Erase(markup::Edit::kInsertStylesheet);
                  };
                },
                Concat({kStart, {Progress(0, 1, texts::kPreparing)},
                        InsertOnly("/d/a.html", "a.html", 0),
                        {"ProcessMessages", Progress(1, -1, texts::LoadingText("b.html")),
                         "Read(/d/b.html)", Progress(-1, -1, texts::WritingText("b.html")),
                         "Replace(/d/b.html)"},
                        kNormalEnd}),
                kFirstDone, std::string(texts::kReady)},
        RunCase{"PrefixChangedMidBackupsNamesTheNextCopy",
                [](Scene& s) {
                  TwoHeads(s);
                  s.window.backup = true;
                  s.window.on_progress = [](test_support::RecordingWindow& w,
                                            const std::string& text) {
                    // The reports before the copies are the ones with an empty text, and the gauge
                    // reaches 1 with the second of them. The prefix therefore changes after a.html
                    // was copied and just before the target name for b.html is formed.
                    if (text.empty() && w.gauge_position == 1) w.prefix = "neu_";
                  };
                },
                Concat({kStart,
                        {"ProcessMessages",
                         Progress(0, 1, texts::kMakingBackups),
                         Progress(0, -1, ""), "Copy(/d/a.html -> /d/backup_a.html)",
                         Progress(1, -1, ""), "Copy(/d/b.html -> /d/neu_b.html)",
                         "SyncFolders", Progress(0, 1, texts::kPreparing)},
                        InsertOnly("/d/a.html", "a.html", 0),
                        InsertOnly("/d/b.html", "b.html", 1), kNormalEnd}),
                {{"/d/a.html", "<HEAD>" + kLink + "a"},
                 {"/d/b.html", "<HEAD>" + kLink + "b"},
                 {"/d/backup_a.html", "<HEAD>a"},
                 {"/d/neu_b.html", "<HEAD>b"}},
                std::string(texts::kReady)},
        RunCase{"SameFileTwiceWithBackupsGetsTwoLinks",
                [](Scene& s) {
                  // The second copy finds the backup made by the first and is refused, so the
                  // question appears and needs the Yes below. Both edits then run on the same
                  // page, the second on the result of the first, which gives two link lines. The
                  // backup stays the plain "<HEAD>" because both copies precede the edits.
                  s.window.files = {"/d/a.html", "/d/a.html"};
                  s.files.files = {{"/d/a.html", "<HEAD>"}};
                  s.window.edits.Insert(markup::Edit::kInsertStylesheet);
                  s.window.backup = true;
                  s.platform.answers = {MessageAnswer::Yes};
                },
                Concat({kStart,
                        {"ProcessMessages",
                         Progress(0, 1, texts::kMakingBackups),
                         Progress(0, -1, ""),
                         "Copy(/d/a.html -> /d/backup_a.html)", Progress(1, -1, ""),
                         "Copy(/d/a.html -> /d/backup_a.html)",
                         Shown("Error, Ok", texts::BackupFailedMessage("/d/backup_a.html")),
                         "SyncFolders", kQuestion, Progress(0, 1, texts::kPreparing)},
                        InsertOnly("/d/a.html", "a.html", 0),
                        InsertOnly("/d/a.html", "a.html", 1), kNormalEnd}),
                {{"/d/a.html", "<HEAD>" + kLink + kLink}, {"/d/backup_a.html", "<HEAD>"}},
                std::string(texts::kReady)},
        RunCase{"EmptyFileIsWrittenEmpty", [](Scene& s) { OneFile(s, ""); }, kOneFileInsertOnly,
                {{"/d/a.html", ""}}, std::string(texts::kReady)},
        RunCase{"NulBytesAreKept",
                [](Scene& s) { OneFile(s, std::string("\0<HEAD>\0x", 9)); }, kOneFileInsertOnly,
                {{"/d/a.html", std::string("\0<HEAD>", 7) + kLink + std::string("\0x", 2)}},
                std::string(texts::kReady)},
        RunCase{"EndRequestedDuringBackupsFinishesThatCopyOnly",
                [](Scene& s) {
                  TwoHeads(s);
                  s.window.backup = true;
                  s.window.on_progress = [](test_support::RecordingWindow& w,
                                            const std::string& text) {
                    // Fires at the report before the first copy. That copy is still completed,
                    // then the run goes straight to its clean-up: b.html gets no backup, no
                    // question is asked and no page is edited.
                    if (text.empty()) w.end_requested = true;
                  };
                },
                Concat({kStart,
                        {"ProcessMessages",
                         Progress(0, 1, texts::kMakingBackups),
                         Progress(0, -1, ""),
                         "Copy(/d/a.html -> /d/backup_a.html)"},
                        kCutShortCleanUp}),
                {{"/d/a.html", "<HEAD>a"},
                 {"/d/b.html", "<HEAD>b"},
                 {"/d/backup_a.html", "<HEAD>a"}},
                std::string(texts::kMakingBackups)},
        RunCase{"EndRequestedWhileLoadingFinishesThatFileOnly",
                [](Scene& s) {
                  TwoHeads(s);
                  s.window.on_progress = [](test_support::RecordingWindow& w,
                                            const std::string& text) {
                    // The request arrives before a.html has even been read, yet the file goes
                    // through all its steps up to the replacement. Only the next entry is left
                    // out.
                    if (text == texts::LoadingText("a.html")) w.end_requested = true;
                  };
                },
                Concat({kStart, {Progress(0, 1, texts::kPreparing)},
                        InsertOnly("/d/a.html", "a.html", 0), kCutShortCleanUp}),
                kFirstDone, texts::WritingText("a.html")},
        RunCase{"EndRequestedAtFertigShowsNoClosingMessage",
                [](Scene& s) {
                  TwoHeads(s);
                  s.window.on_progress = [](test_support::RecordingWindow& w,
                                            const std::string& text) {
                    // The sync and the finished report have already happened, so the clean-up
                    // syncs a second time. The closing message and ResetStatus are both left out,
                    // and the status stays at kFinished.
                    if (text == std::string(texts::kFinished)) w.end_requested = true;
                  };
                },
                Concat({kStart, {Progress(0, 1, texts::kPreparing)},
                        InsertOnly("/d/a.html", "a.html", 0),
                        InsertOnly("/d/b.html", "b.html", 1),
                        {"SyncFolders", Progress(-1, -1, texts::kFinished)}, kCutShortCleanUp}),
                {{"/d/a.html", "<HEAD>" + kLink + "a"}, {"/d/b.html", "<HEAD>" + kLink + "b"}},
                std::string(texts::kFinished)}),
    [](const auto& row) { return std::string(row.param.name); });

// A file service that holds replacements back until CommitPending: three
// files with a head each, insertion ticked.
void ThreeHeadsGrouped(Scene& s) {
  // Three entries, so that the middle one can fail with a neighbour on each side.
  s.window.files = {"/d/a.html", "/d/b.html", "/d/c.html"};
  s.files.files = {{"/d/a.html", "<HEAD>a"}, {"/d/b.html", "<HEAD>b"}, {"/d/c.html", "<HEAD>c"}};
  s.window.edits.Insert(markup::Edit::kInsertStylesheet);
  // From here on a Replace line only means that the new content was handed over. The store changes
  // with the matching Commit line, and a failure can therefore surface after later entries were
  // already worked on.
  s.files.defer = true;
}

// Up to this point the store still holds the three original pages, although each has its Replace
// line.
const Log kThreeWritten = Concat({kStart,
                                  {Progress(0, 2, texts::kPreparing)},
                                  InsertOnly("/d/a.html", "a.html", 0),
                                  InsertOnly("/d/b.html", "b.html", 1),
                                  InsertOnly("/d/c.html", "c.html", 2)});
// The files are put in place in the order in which they were handed over.
const Log kCommitThree = {"Commit(/d/a.html)", "Commit(/d/b.html)", "Commit(/d/c.html)"};

// Runs the same test on delayed replacements. What these rows add is that the entry named in the
// error may be an earlier one than the entry the run had reached.
INSTANTIATE_TEST_SUITE_P(
    Grouped, RunConversation,
    testing::Values(
        RunCase{"PendingFilesAreInPlaceBeforeTheClosingMessage",
                ThreeHeadsGrouped,
                Concat({kThreeWritten, kCommitThree, kNormalEnd}),
                {{"/d/a.html", "<HEAD>" + kLink + "a"},
                 {"/d/b.html", "<HEAD>" + kLink + "b"},
                 {"/d/c.html", "<HEAD>" + kLink + "c"}},
                std::string(texts::kReady)},
        // The failing file is named in the status and the error; the one
        // before it is replaced, the one after it keeps its content.
        RunCase{
            "MiddleFileFailingAsItIsPutInPlace",
            [](Scene& s) {
              ThreeHeadsGrouped(s);
              // By the time this shows, c.html has been handed over as well, so the run reports
              // position 1 and the writing text of b.html again to make the status name the right
              // file. The sync before it makes a.html durable.
              s.files.commit_throws["/d/b.html"] = texts::ChangedSinceLoadMessage("/d/b.html");
            },
            Concat({kThreeWritten,
                    {"Commit(/d/a.html)", "Commit(/d/b.html)", "SyncFolders",
                     Progress(1, -1, texts::WritingText("b.html")), "EnableInputs(true)",
                     "BusyCursor(false)",
                     "ShowError(" + Displayed(texts::ChangedSinceLoadMessage("/d/b.html")) + ")"}}),
            {{"/d/a.html", "<HEAD>" + kLink + "a"},
             {"/d/b.html", "<HEAD>b"},
             {"/d/c.html", "<HEAD>c"}},
            texts::WritingText("b.html")},
        RunCase{"OpenFailurePutsTheFilesBeforeInPlaceFirst",
                [](Scene& s) {
                  ThreeHeadsGrouped(s);
                  // a.html and b.html are still pending when c.html cannot be read. They are put
                  // in place and synced first, so the files before the failing one end up edited,
                  // just as they do without delayed replacements.
                  s.files.read_throws["/d/c.html"] = texts::CannotOpenMessage("/d/c.html");
                },
                Concat({kStart,
                        {Progress(0, 2, texts::kPreparing)},
                        InsertOnly("/d/a.html", "a.html", 0),
                        InsertOnly("/d/b.html", "b.html", 1),
                        {"ProcessMessages", Progress(2, -1, texts::LoadingText("c.html")),
                         "Read(/d/c.html)", "Commit(/d/a.html)", "Commit(/d/b.html)", "SyncFolders",
                         "EnableInputs(true)", "BusyCursor(false)",
                         "ShowError(" + Displayed(texts::CannotOpenMessage("/d/c.html")) + ")"}}),
                {{"/d/a.html", "<HEAD>" + kLink + "a"},
                 {"/d/b.html", "<HEAD>" + kLink + "b"},
                 {"/d/c.html", "<HEAD>c"}},
                texts::LoadingText("c.html")},
        RunCase{"EarlierPendingFileFailingIsTheErrorShown",
                [](Scene& s) {
                  ThreeHeadsGrouped(s);
                  s.files.read_throws["/d/c.html"] = texts::CannotOpenMessage("/d/c.html");
                  // Two faults at once: reading c.html fails, and putting a.html in place then
                  // fails too. The error of a.html is shown because it is the earlier entry. The
                  // commits stop there, so b.html stays unedited as well, and no sync is expected
                  // because nothing was put in place.
                  s.files.commit_throws["/d/a.html"] = std::string(texts::kStreamWriteError);
                },
                Concat({kStart,
                        {Progress(0, 2, texts::kPreparing)},
                        InsertOnly("/d/a.html", "a.html", 0),
                        InsertOnly("/d/b.html", "b.html", 1),
                        {"ProcessMessages", Progress(2, -1, texts::LoadingText("c.html")),
                         "Read(/d/c.html)", "Commit(/d/a.html)",
                         Progress(0, -1, texts::WritingText("a.html")), "EnableInputs(true)",
                         "BusyCursor(false)",
                         "ShowError(" + Displayed(texts::kStreamWriteError) + ")"}}),
                {{"/d/a.html", "<HEAD>a"}, {"/d/b.html", "<HEAD>b"}, {"/d/c.html", "<HEAD>c"}},
                texts::WritingText("a.html")}),
    [](const auto& row) { return std::string(row.param.name); });

// The gauge as the window's contract moves it: maximum n - 1 where given
// above 0, then position where above 0; 0 and -1 leave it.
using Gauge = std::tuple<int, int, std::string>;  // position, maximum, status

// Runs a batch over `entries` small pages and returns the gauge and status as they stand after
// each progress report has taken effect.
std::vector<Gauge> GaugeDuringRun(int entries, bool backups) {
  Scene s;
  for (int i = 0; i < entries; ++i) {
    // These tests do not go through UseNativePaths, so the path is converted here. The files are
    // named by their index: 0.html, 1.html and so on.
    const std::string path = Native("/d/" + std::to_string(i) + ".html");
    s.window.files.push_back(path);
    s.files.files[path] = "x";
  }
  // The page "x" has no FONT tag, so nothing changes in it, but the edit adds one report per file
  // to the trace.
  s.window.edits.Insert(markup::Edit::kRemoveFont);
  s.window.backup = backups;
  s.window.gauge_position = 1;  // where a previous run, ended by an error, left it
  // The runs below have one or three entries and could only set a maximum of 0 or 2, so a 9 in the
  // trace proves that the maximum was not touched.
  s.window.gauge_maximum = 9;
  std::vector<Gauge> trace;
  // Capturing `trace` by reference is fine here because the callback is only called during the run
  // below, before the function returns.
  s.window.on_progress = [&trace](test_support::RecordingWindow& w, const std::string&) {
    trace.emplace_back(w.gauge_position, w.gauge_maximum, w.status);
  };
  batch::RunBatch(s.window, s.platform, s.files);
  return trace;
}

// One entry gives maximum 0 and position 0, and neither value moves the gauge. The leftover 1 of 9
// therefore stays through the whole run.
TEST(RunGauge, OneEntryNeverMovesIt) {
  const std::vector<Gauge> expected = {{1, 9, std::string(texts::kPreparing)},
                                       {1, 9, texts::LoadingText("0.html")},
                                       {1, 9, texts::RemovingFontText("0.html")},
                                       {1, 9, texts::WritingText("0.html")},
                                       {1, 9, std::string(texts::kFinished)}};
  EXPECT_EQ(GaugeDuringRun(1, false), expected);
}

// The first report sets the maximum to 2, but position 0 of the first file leaves the leftover 1
// in place. The second file sets 1 again, so the gauge visibly moves only at the third, to 2.
TEST(RunGauge, ThreeEntriesWithoutBackups) {
  const std::vector<Gauge> expected = {
      {1, 2, std::string(texts::kPreparing)},    {1, 2, texts::LoadingText("0.html")},
      {1, 2, texts::RemovingFontText("0.html")}, {1, 2, texts::WritingText("0.html")},
      {1, 2, texts::LoadingText("1.html")},      {1, 2, texts::RemovingFontText("1.html")},
      {1, 2, texts::WritingText("1.html")},      {2, 2, texts::LoadingText("2.html")},
      {2, 2, texts::RemovingFontText("2.html")}, {2, 2, texts::WritingText("2.html")},
      {2, 2, std::string(texts::kFinished)}};
  EXPECT_EQ(GaugeDuringRun(3, false), expected);
}

// The backup pass ends at position 2. The preparing report and the first file both pass 0, which
// leaves the gauge there, so it shows 2 of 2 until the second file sets it back to 1. The trace
// starts with four backup reports: the opening one and one for each of the three copies.
TEST(RunGauge, ThreeEntriesWithBackupsStaysFullIntoTheFirstFile) {
  const std::vector<Gauge> expected = {
      {1, 2, std::string(texts::kMakingBackups)}, {1, 2, std::string(texts::kMakingBackups)},
      {1, 2, std::string(texts::kMakingBackups)}, {2, 2, std::string(texts::kMakingBackups)},
      {2, 2, std::string(texts::kPreparing)},     {2, 2, texts::LoadingText("0.html")},
      {2, 2, texts::RemovingFontText("0.html")},  {2, 2, texts::WritingText("0.html")},
      {1, 2, texts::LoadingText("1.html")},       {1, 2, texts::RemovingFontText("1.html")},
      {1, 2, texts::WritingText("1.html")},       {2, 2, texts::LoadingText("2.html")},
      {2, 2, texts::RemovingFontText("2.html")},  {2, 2, texts::WritingText("2.html")},
      {2, 2, std::string(texts::kFinished)}};
  EXPECT_EQ(GaugeDuringRun(3, true), expected);
}

}  // namespace
