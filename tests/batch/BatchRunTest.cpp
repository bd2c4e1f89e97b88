// What a run shows and what it does to the files, compared step by step with
// tables: messages, progress texts, the window's state changes, and the order
// of copies, reads, replacements and syncs. A choice changed mid-run is
// checked by its outcome on the files.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <new>
#include <string>
#include <tuple>
#include <vector>

#include "RecordingFakes.h"
#include "batch/BatchRun.h"

namespace {

using batch::MessageAnswer;
using batch_test::Log;

struct Scene {
  Log log;
  batch_test::RecordingWindow window{log};
  batch_test::RecordingPlatform platform{log};
  batch_test::MemoryFileService files{log};
};

const std::string kLink = "\n\r<link rel=\"stylesheet\" href=\"stylesheet.css\">\n\r";

struct RunCase {
  const char* name;
  std::function<void(Scene&)> arrange;
  Log expected_log;
  std::map<std::string, std::string> expected_files;  // the whole store afterwards
  std::string expected_status;
};

void PrintTo(const RunCase& c, std::ostream* os) { *os << c.name; }

// The scenes write paths with '/'; on Windows, whose paths the run splits at
// '\\', they run with every '/' of a path (and of the texts that quote one)
// turned into '\\'. File contents are left as they are.
std::string Native(std::string text) {
#ifdef _WIN32
  std::replace(text.begin(), text.end(), '/', '\\');
#endif
  return text;
}

Log Native(Log lines) {
  for (std::string& line : lines) line = Native(line);
  return lines;
}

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
}

class RunConversation : public testing::TestWithParam<RunCase> {};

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
  s.window.files = {"/d/a.html", "/d/b.html"};
  s.files.files = {{"/d/a.html", "<HEAD>a"}, {"/d/b.html", "<HEAD>b"}};
  s.window.add_css = true;
}

// Load-and-write block of one entry with only the insertion ticked.
Log InsertOnly(const std::string& path, const std::string& name, int index) {
  return {"ProcessMessages",
          "ShowProgress(" + std::to_string(index) + ", -1, " + name + ": wird geladen...)",
          "Read(" + path + ")",
          "ShowProgress(-1, -1, " + name + ": Stylesheet-Verknüpfung wird eingefügt...)",
          "ShowProgress(-1, -1, " + name + ": wird geschrieben...)",
          "Replace(" + path + ")"};
}

Log Concat(std::initializer_list<Log> parts) {
  Log all;
  for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

const Log kStart = {"EnableInputs(false)", "BusyCursor(true)"};
const Log kNormalEnd = {"SyncFolders", "ShowProgress(-1, -1, Fertig.)",
                        "Message(Information, Ok, Alles erledigt.)", "ResetStatus",
                        "EnableInputs(true)", "BusyCursor(false)"};
const Log kCleanUp = {"EnableInputs(true)", "BusyCursor(false)"};
// After an error or an end request: what was written is made durable first.
const Log kCutShortCleanUp = {"SyncFolders", "EnableInputs(true)", "BusyCursor(false)"};
const Log kBackupsOfTwo = {"ProcessMessages",
                           "ShowProgress(0, 1, Sicherheitskopien werden erstellt...)",
                           "ShowProgress(0, -1, )",
                           "Copy(/d/a.html -> /d/backup_a.html)",
                           "ShowProgress(1, -1, )",
                           "Copy(/d/b.html -> /d/backup_b.html)",
                           "SyncFolders"};
const std::string kQuestion =
    "Message(Warning, YesNoCancel, Beim Erstellen der Sicherheitskopien sind Fehler "
    "aufgetreten. Trotzdem fortfahren ?)";

// A backup of a.html exists already; the question gets `answer`.
void ExistingBackup(Scene& s, MessageAnswer answer) {
  TwoHeads(s);
  s.window.backup = true;
  s.files.files["/d/backup_a.html"] = "alt";
  s.platform.answers = {answer};
}
Log RefusedCopyThenQuestion() {
  return Concat({kStart,
                 {"ProcessMessages", "ShowProgress(0, 1, Sicherheitskopien werden erstellt...)",
                  "ShowProgress(0, -1, )",
                  "Copy(/d/a.html -> /d/backup_a.html)",
                  "Message(Error, Ok, Fehler beim Erstellen der Sicherheiskopie "
                  "'/d/backup_a.html'.)",
                  "ShowProgress(1, -1, )",
                  "Copy(/d/b.html -> /d/backup_b.html)", "SyncFolders", kQuestion}});
}
Log StoppedAtQuestion() {
  return Concat({RefusedCopyThenQuestion(), {"ResetStatus"}, kCleanUp});
}
const std::map<std::string, std::string> kStoppedFiles = {{"/d/a.html", "<HEAD>a"},
                                                          {"/d/b.html", "<HEAD>b"},
                                                          {"/d/backup_a.html", "alt"},
                                                          {"/d/backup_b.html", "<HEAD>b"}};

// One file /d/a.html holding `content`, insertion ticked.
void OneFile(Scene& s, const std::string& content) {
  s.window.files = {"/d/a.html"};
  s.files.files = {{"/d/a.html", content}};
  s.window.add_css = true;
}
const Log kOneFileInsertOnly = Concat({kStart, {"ShowProgress(0, 0, Vorbereiten...)"},
                                       InsertOnly("/d/a.html", "a.html", 0), kNormalEnd});

// One file with backups whose copy throws `what` ("<bad_alloc>" for
// std::bad_alloc); the question that follows gets no "&Ja".
std::function<void(Scene&)> CopyThrows(std::string what) {
  return [what](Scene& s) {
    OneFile(s, "<HEAD>a");
    s.window.backup = true;
    s.files.copy_throws["/d/backup_a.html"] = what;
  };
}
// The run over one file whose copy to `backup` failed, after the error
// "Fataler Fehler: <fatal>" where `fatal` is not empty: the question stops it.
Log OneCopyFailed(const std::string& backup, const std::string& fatal) {
  Log copy = {"ProcessMessages", "ShowProgress(0, 0, Sicherheitskopien werden erstellt...)",
              "ShowProgress(0, -1, )", "Copy(/d/a.html -> " + backup + ")"};
  if (!fatal.empty()) copy.push_back("Message(Error, Ok, Fataler Fehler: " + fatal + ")");
  return Concat({kStart, copy,
                 {"Message(Error, Ok, Fehler beim Erstellen der Sicherheiskopie '" + backup +
                      "'.)",
                  "SyncFolders", kQuestion, "ResetStatus"},
                 kCleanUp});
}

// A fault while processing b.html, the second entry.
Log FailsAtSecond(const Log& second_until_failure, const std::string& error) {
  return Concat({kStart, {"ShowProgress(0, 1, Vorbereiten...)"},
                 InsertOnly("/d/a.html", "a.html", 0), second_until_failure, kCutShortCleanUp,
                 {"ShowError(" + error + ")"}});
}
const Log kSecondLoadOnly = {"ProcessMessages", "ShowProgress(1, -1, b.html: wird geladen...)",
                             "Read(/d/b.html)"};
const std::map<std::string, std::string> kFirstDone = {{"/d/a.html", "<HEAD>" + kLink + "a"},
                                                       {"/d/b.html", "<HEAD>b"}};

INSTANTIATE_TEST_SUITE_P(
    Run, RunConversation,
    testing::Values(
        RunCase{"EmptyListDoesNothing",
                [](Scene& s) { s.window.font = s.window.backup = true; },
                {},
                {},
                "Bereit."},
        RunCase{"OnlyBackupsTickedWarnsAndCopiesNothing",
                [](Scene& s) {
                  s.window.files = {"/d/a.html"};
                  s.files.files = {{"/d/a.html", "x"}};
                  s.window.backup = true;
                },
                {"Message(Warning, Ok, Keine Aktion ausgewählt.)"},
                {{"/d/a.html", "x"}},
                "Bereit."},
        RunCase{"OneEntryAllEditsInFixedOrder",
                [](Scene& s) {
                  s.window.files = {"/d/a.html"};
                  s.files.files = {{"/d/a.html", "<HEAD><FONT size=2>x</FONT>"}};
                  s.window.font = s.window.align = s.window.del_css = s.window.add_css = true;
                },
                Concat({{"EnableInputs(false)", "BusyCursor(true)",
                         "ShowProgress(0, 0, Vorbereiten...)", "ProcessMessages",
                         "ShowProgress(0, -1, a.html: wird geladen...)", "Read(/d/a.html)",
                         "ShowProgress(-1, -1, a.html: FONT-Tags werden entfernt...)",
                         "ShowProgress(-1, -1, a.html: ALGIN-Attribute werden entfernt...)",
                         "ShowProgress(-1, -1, a.html: Stylesheet-Verknüpfung wird entfernt...)",
                         "ShowProgress(-1, -1, a.html: Stylesheet-Verknüpfung wird eingefügt...)",
                         "ShowProgress(-1, -1, a.html: wird geschrieben...)",
                         "Replace(/d/a.html)"},
                        kNormalEnd}),
                {{"/d/a.html", "<HEAD>" + kLink + "x"}},
                "Bereit."},
        RunCase{"TwoEntriesWithoutBackups", TwoHeads,
                Concat({kStart, {"ShowProgress(0, 1, Vorbereiten...)"},
                        InsertOnly("/d/a.html", "a.html", 0),
                        InsertOnly("/d/b.html", "b.html", 1), kNormalEnd}),
                {{"/d/a.html", "<HEAD>" + kLink + "a"}, {"/d/b.html", "<HEAD>" + kLink + "b"}},
                "Bereit."},
        RunCase{"TwoEntriesWithBackups",
                [](Scene& s) {
                  TwoHeads(s);
                  s.window.backup = true;
                },
                Concat({kStart, kBackupsOfTwo, {"ShowProgress(0, 1, Vorbereiten...)"},
                        InsertOnly("/d/a.html", "a.html", 0),
                        InsertOnly("/d/b.html", "b.html", 1), kNormalEnd}),
                {{"/d/a.html", "<HEAD>" + kLink + "a"},
                 {"/d/b.html", "<HEAD>" + kLink + "b"},
                 {"/d/backup_a.html", "<HEAD>a"},
                 {"/d/backup_b.html", "<HEAD>b"}},
                "Bereit."},
        RunCase{"CopyRefusedAnsweredYesEditsEveryFile",
                [](Scene& s) { ExistingBackup(s, MessageAnswer::Yes); },
                Concat({RefusedCopyThenQuestion(), {"ShowProgress(0, 1, Vorbereiten...)"},
                        InsertOnly("/d/a.html", "a.html", 0),
                        InsertOnly("/d/b.html", "b.html", 1), kNormalEnd}),
                {{"/d/a.html", "<HEAD>" + kLink + "a"},
                 {"/d/b.html", "<HEAD>" + kLink + "b"},
                 {"/d/backup_a.html", "alt"},
                 {"/d/backup_b.html", "<HEAD>b"}},
                "Bereit."},
        RunCase{"CopyRefusedAnsweredNoStops",
                [](Scene& s) { ExistingBackup(s, MessageAnswer::No); }, StoppedAtQuestion(),
                kStoppedFiles, "Bereit."},
        RunCase{"CopyRefusedAnsweredCancelStops",
                [](Scene& s) { ExistingBackup(s, MessageAnswer::Cancel); }, StoppedAtQuestion(),
                kStoppedFiles, "Bereit."},
        RunCase{"CopyThrowingShowsFatalErrorThenFailure", CopyThrows("kaputt"),
                OneCopyFailed("/d/backup_a.html", "kaputt"), {{"/d/a.html", "<HEAD>a"}},
                "Bereit."},
        RunCase{"CopyOutOfMemoryShowsFatalErrorInGerman", CopyThrows("<bad_alloc>"),
                OneCopyFailed("/d/backup_a.html", "Zu wenig Arbeitsspeicher"),
                {{"/d/a.html", "<HEAD>a"}}, "Bereit."},
        RunCase{"EmptyPrefixCopyOntoItselfIsRefused",
                [](Scene& s) {
                  OneFile(s, "<HEAD>a");
                  s.window.backup = true;
                  s.window.prefix = "";
                },
                OneCopyFailed("/d/a.html", ""), {{"/d/a.html", "<HEAD>a"}}, "Bereit."},
        RunCase{"OpenFailureEndsRunKeepingStatus",
                [](Scene& s) {
                  TwoHeads(s);
                  s.files.files.erase("/d/b.html");
                },
                FailsAtSecond(kSecondLoadOnly, "Datei /d/b.html kann nicht geöffnet werden."),
                {{"/d/a.html", "<HEAD>" + kLink + "a"}},
                "b.html: wird geladen..."},
        RunCase{"ShortReadEndsRun",
                [](Scene& s) {
                  TwoHeads(s);
                  s.files.read_throws["/d/b.html"] = "Stream-Read-Fehler";
                },
                FailsAtSecond(kSecondLoadOnly, "Stream-Read-Fehler."), kFirstDone,
                "b.html: wird geladen..."},
        RunCase{"OutOfMemoryEndsRun",
                [](Scene& s) {
                  TwoHeads(s);
                  s.files.read_throws["/d/b.html"] = "<bad_alloc>";
                },
                FailsAtSecond(kSecondLoadOnly, "Zu wenig Arbeitsspeicher."), kFirstDone,
                "b.html: wird geladen..."},
        RunCase{"CreateFailureEndsRun",
                [](Scene& s) {
                  TwoHeads(s);
                  s.files.replace_throws["/d/b.html"] = batch::CannotCreateMessage("/d/b.html");
                },
                FailsAtSecond(InsertOnly("/d/b.html", "b.html", 1),
                              "Datei /d/b.html kann nicht erstellt werden."),
                kFirstDone, "b.html: wird geschrieben..."},
        RunCase{"WriteFailureEndsRun",
                [](Scene& s) {
                  TwoHeads(s);
                  s.files.replace_throws["/d/b.html"] = "Stream-Write-Fehler";
                },
                FailsAtSecond(InsertOnly("/d/b.html", "b.html", 1), "Stream-Write-Fehler."),
                kFirstDone, "b.html: wird geschrieben..."},
        RunCase{"FolderSyncFailureEndsRunBeforeFertig",
                [](Scene& s) {
                  TwoHeads(s);
                  s.files.sync_throws = "Stream-Write-Fehler";
                },
                Concat({kStart, {"ShowProgress(0, 1, Vorbereiten...)"},
                        InsertOnly("/d/a.html", "a.html", 0),
                        InsertOnly("/d/b.html", "b.html", 1),
                        {"SyncFolders", "SyncFolders", "EnableInputs(true)", "BusyCursor(false)",
                         "ShowError(Stream-Write-Fehler.)"}}),
                {{"/d/a.html", "<HEAD>" + kLink + "a"}, {"/d/b.html", "<HEAD>" + kLink + "b"}},
                "b.html: wird geschrieben..."},
        RunCase{"NonAsciiHrefWrittenPercentEncoded",
                [](Scene& s) {
                  TwoHeads(s);
                  s.window.href = "st\xC3\xBCle/\xC3\xA4 b.css";  // "stüle/ä b.css"
                },
                Concat({kStart, {"ShowProgress(0, 1, Vorbereiten...)"},
                        InsertOnly("/d/a.html", "a.html", 0),
                        InsertOnly("/d/b.html", "b.html", 1), kNormalEnd}),
                {{"/d/a.html",
                  "<HEAD>\n\r<link rel=\"stylesheet\" href=\"st%C3%BCle/%C3%A4 b.css\">\n\ra"},
                 {"/d/b.html",
                  "<HEAD>\n\r<link rel=\"stylesheet\" href=\"st%C3%BCle/%C3%A4 b.css\">\n\rb"}},
                "Bereit."},
        RunCase{"HrefChangedMidRunReachesTheNextInsertion",
                [](Scene& s) {
                  TwoHeads(s);
                  s.window.on_progress = [](batch_test::RecordingWindow& w,
                                            const std::string& text) {
                    if (text == "a.html: Stylesheet-Verknüpfung wird eingefügt...")
                      w.href = "neu.css";
                  };
                },
                Concat({kStart, {"ShowProgress(0, 1, Vorbereiten...)"},
                        InsertOnly("/d/a.html", "a.html", 0),
                        InsertOnly("/d/b.html", "b.html", 1), kNormalEnd}),
                {{"/d/a.html", "<HEAD>\n\r<link rel=\"stylesheet\" href=\"neu.css\">\n\ra"},
                 {"/d/b.html", "<HEAD>\n\r<link rel=\"stylesheet\" href=\"neu.css\">\n\rb"}},
                "Bereit."},
        RunCase{"AddUntickedMidRunSkipsLaterInsertions",
                [](Scene& s) {
                  TwoHeads(s);
                  s.window.on_progress = [](batch_test::RecordingWindow& w,
                                            const std::string& text) {
                    if (text == "a.html: wird geschrieben...") w.add_css = false;
                  };
                },
                Concat({kStart, {"ShowProgress(0, 1, Vorbereiten...)"},
                        InsertOnly("/d/a.html", "a.html", 0),
                        {"ProcessMessages", "ShowProgress(1, -1, b.html: wird geladen...)",
                         "Read(/d/b.html)", "ShowProgress(-1, -1, b.html: wird geschrieben...)",
                         "Replace(/d/b.html)"},
                        kNormalEnd}),
                kFirstDone, "Bereit."},
        RunCase{"PrefixChangedMidBackupsNamesTheNextCopy",
                [](Scene& s) {
                  TwoHeads(s);
                  s.window.backup = true;
                  s.window.on_progress = [](batch_test::RecordingWindow& w,
                                            const std::string& text) {
                    if (text.empty() && w.gauge_position == 1) w.prefix = "neu_";
                  };
                },
                Concat({kStart,
                        {"ProcessMessages",
                         "ShowProgress(0, 1, Sicherheitskopien werden erstellt...)",
                         "ShowProgress(0, -1, )", "Copy(/d/a.html -> /d/backup_a.html)",
                         "ShowProgress(1, -1, )", "Copy(/d/b.html -> /d/neu_b.html)",
                         "SyncFolders", "ShowProgress(0, 1, Vorbereiten...)"},
                        InsertOnly("/d/a.html", "a.html", 0),
                        InsertOnly("/d/b.html", "b.html", 1), kNormalEnd}),
                {{"/d/a.html", "<HEAD>" + kLink + "a"},
                 {"/d/b.html", "<HEAD>" + kLink + "b"},
                 {"/d/backup_a.html", "<HEAD>a"},
                 {"/d/neu_b.html", "<HEAD>b"}},
                "Bereit."},
        RunCase{"SameFileTwiceWithBackupsGetsTwoLinks",
                [](Scene& s) {
                  s.window.files = {"/d/a.html", "/d/a.html"};
                  s.files.files = {{"/d/a.html", "<HEAD>"}};
                  s.window.add_css = s.window.backup = true;
                  s.platform.answers = {MessageAnswer::Yes};
                },
                Concat({kStart,
                        {"ProcessMessages",
                         "ShowProgress(0, 1, Sicherheitskopien werden erstellt...)",
                         "ShowProgress(0, -1, )",
                         "Copy(/d/a.html -> /d/backup_a.html)", "ShowProgress(1, -1, )",
                         "Copy(/d/a.html -> /d/backup_a.html)",
                         "Message(Error, Ok, Fehler beim Erstellen der Sicherheiskopie "
                         "'/d/backup_a.html'.)",
                         "SyncFolders", kQuestion, "ShowProgress(0, 1, Vorbereiten...)"},
                        InsertOnly("/d/a.html", "a.html", 0),
                        InsertOnly("/d/a.html", "a.html", 1), kNormalEnd}),
                {{"/d/a.html", "<HEAD>" + kLink + kLink}, {"/d/backup_a.html", "<HEAD>"}},
                "Bereit."},
        RunCase{"EmptyFileIsWrittenEmpty", [](Scene& s) { OneFile(s, ""); }, kOneFileInsertOnly,
                {{"/d/a.html", ""}}, "Bereit."},
        RunCase{"NulBytesAreKept",
                [](Scene& s) { OneFile(s, std::string("\0<HEAD>\0x", 9)); }, kOneFileInsertOnly,
                {{"/d/a.html", std::string("\0<HEAD>", 7) + kLink + std::string("\0x", 2)}},
                "Bereit."},
        RunCase{"EndRequestedDuringBackupsFinishesThatCopyOnly",
                [](Scene& s) {
                  TwoHeads(s);
                  s.window.backup = true;
                  s.window.on_progress = [](batch_test::RecordingWindow& w,
                                            const std::string& text) {
                    if (text.empty()) w.end_requested = true;
                  };
                },
                Concat({kStart,
                        {"ProcessMessages",
                         "ShowProgress(0, 1, Sicherheitskopien werden erstellt...)",
                         "ShowProgress(0, -1, )",
                         "Copy(/d/a.html -> /d/backup_a.html)"},
                        kCutShortCleanUp}),
                {{"/d/a.html", "<HEAD>a"},
                 {"/d/b.html", "<HEAD>b"},
                 {"/d/backup_a.html", "<HEAD>a"}},
                "Sicherheitskopien werden erstellt..."},
        RunCase{"EndRequestedWhileLoadingFinishesThatFileOnly",
                [](Scene& s) {
                  TwoHeads(s);
                  s.window.on_progress = [](batch_test::RecordingWindow& w,
                                            const std::string& text) {
                    if (text == "a.html: wird geladen...") w.end_requested = true;
                  };
                },
                Concat({kStart, {"ShowProgress(0, 1, Vorbereiten...)"},
                        InsertOnly("/d/a.html", "a.html", 0), kCutShortCleanUp}),
                kFirstDone, "a.html: wird geschrieben..."},
        RunCase{"EndRequestedAtFertigShowsNoClosingMessage",
                [](Scene& s) {
                  TwoHeads(s);
                  s.window.on_progress = [](batch_test::RecordingWindow& w,
                                            const std::string& text) {
                    if (text == "Fertig.") w.end_requested = true;
                  };
                },
                Concat({kStart, {"ShowProgress(0, 1, Vorbereiten...)"},
                        InsertOnly("/d/a.html", "a.html", 0),
                        InsertOnly("/d/b.html", "b.html", 1),
                        {"SyncFolders", "ShowProgress(-1, -1, Fertig.)"}, kCutShortCleanUp}),
                {{"/d/a.html", "<HEAD>" + kLink + "a"}, {"/d/b.html", "<HEAD>" + kLink + "b"}},
                "Fertig."}),
    [](const auto& info) { return std::string(info.param.name); });

// The gauge as the window's contract moves it: maximum n - 1 where given
// above 0, then position where above 0; 0 and -1 leave it.
using Gauge = std::tuple<int, int, std::string>;  // position, maximum, status

std::vector<Gauge> GaugeDuringRun(int entries, bool backups) {
  Scene s;
  for (int i = 0; i < entries; ++i) {
    const std::string path = Native("/d/" + std::to_string(i) + ".html");
    s.window.files.push_back(path);
    s.files.files[path] = "x";
  }
  s.window.font = true;
  s.window.backup = backups;
  s.window.gauge_position = 1;  // where a previous run, ended by an error, left it
  s.window.gauge_maximum = 9;
  std::vector<Gauge> trace;
  s.window.on_progress = [&trace](batch_test::RecordingWindow& w, const std::string&) {
    trace.emplace_back(w.gauge_position, w.gauge_maximum, w.status);
  };
  batch::RunBatch(s.window, s.platform, s.files);
  return trace;
}

TEST(RunGauge, OneEntryNeverMovesIt) {
  const std::vector<Gauge> expected = {{1, 9, "Vorbereiten..."},
                                       {1, 9, "0.html: wird geladen..."},
                                       {1, 9, "0.html: FONT-Tags werden entfernt..."},
                                       {1, 9, "0.html: wird geschrieben..."},
                                       {1, 9, "Fertig."}};
  EXPECT_EQ(GaugeDuringRun(1, false), expected);
}

TEST(RunGauge, ThreeEntriesWithoutBackups) {
  const std::vector<Gauge> expected = {{1, 2, "Vorbereiten..."},
                                       {1, 2, "0.html: wird geladen..."},
                                       {1, 2, "0.html: FONT-Tags werden entfernt..."},
                                       {1, 2, "0.html: wird geschrieben..."},
                                       {1, 2, "1.html: wird geladen..."},
                                       {1, 2, "1.html: FONT-Tags werden entfernt..."},
                                       {1, 2, "1.html: wird geschrieben..."},
                                       {2, 2, "2.html: wird geladen..."},
                                       {2, 2, "2.html: FONT-Tags werden entfernt..."},
                                       {2, 2, "2.html: wird geschrieben..."},
                                       {2, 2, "Fertig."}};
  EXPECT_EQ(GaugeDuringRun(3, false), expected);
}

TEST(RunGauge, ThreeEntriesWithBackupsStaysFullIntoTheFirstFile) {
  const std::vector<Gauge> expected = {
      {1, 2, "Sicherheitskopien werden erstellt..."},
      {1, 2, "Sicherheitskopien werden erstellt..."},
      {1, 2, "Sicherheitskopien werden erstellt..."},
      {2, 2, "Sicherheitskopien werden erstellt..."},
      {2, 2, "Vorbereiten..."},
      {2, 2, "0.html: wird geladen..."},
      {2, 2, "0.html: FONT-Tags werden entfernt..."},
      {2, 2, "0.html: wird geschrieben..."},
      {1, 2, "1.html: wird geladen..."},
      {1, 2, "1.html: FONT-Tags werden entfernt..."},
      {1, 2, "1.html: wird geschrieben..."},
      {2, 2, "2.html: wird geladen..."},
      {2, 2, "2.html: FONT-Tags werden entfernt..."},
      {2, 2, "2.html: wird geschrieben..."},
      {2, 2, "Fertig."}};
  EXPECT_EQ(GaugeDuringRun(3, true), expected);
}

}  // namespace
