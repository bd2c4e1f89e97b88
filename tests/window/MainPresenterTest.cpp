// The main window's logic against a recording view: the status panel's
// operations, the list's buttons, menu and drops, locking, showing, closing,
// and the run started by the execute button.
#include <algorithm>
#include <ostream>
#include <stdexcept>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "PortableFileHelpers.h"
#include "Printable.h"
#include "RecordingViews.h"
#include "batch/FileCollection.h"
#include "batch/Platform.h"
#include "cli/CliOptions.h"
#include "cli/CliRun.h"
#include "files/Paths.h"
#include "texts/Texts.h"
#include "window/MainPresenter.h"

namespace test_support {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

// Hands every call on to a MemoryFileService that outlives the run.
class SharedFiles : public files::FileService {
 public:
  // The presenter's factory has to give away an owned service. This wrapper is what gets destroyed
  // with it, while the test's own service keeps its contents and can be read after the run.
  explicit SharedFiles(files::FileService& files) : files_(files) {}
  bool CopyWithoutOverwrite(const std::string& source, const std::string& target) override {
    return files_.CopyWithoutOverwrite(source, target);
  }
  std::string ReadWholeFile(const std::string& path, std::size_t spare) override {
    return files_.ReadWholeFile(path, spare);
  }
  void ReplaceContents(const std::string& path, std::string_view contents) override {
    files_.ReplaceContents(path, contents);
  }
  void CommitPending() override { files_.CommitPending(); }
  void SyncFolders() override { files_.SyncFolders(); }

 private:
  files::FileService& files_;
};

// View and file service are given the same log. The factory makes a new wrapper at each call
// around the one service in files, so a second run in a test finds what the first one wrote. Tests
// set the view's fields directly, as a user would leave the window, then call the presenter and
// compare the log and the fields.
class MainPresenterTest : public ::testing::Test {
 protected:
  MainPresenterTest()
      : view(log),
        files(log),
        presenter(view, [this] { return std::make_unique<SharedFiles>(files); }) {}

  // The log from here on.
  void ClearLog() { log.clear(); }
  // A file in the folder "d", with the system's separator: the run names a
  // file by what follows the last one.
  static std::string D(const std::string& name) {
    return files::EnsureTrailingSeparator("d") + name;
  }

  // The log comes first because view and files are built with it; the presenter comes last because
  // it takes the view and its factory refers to files.
  Log log;
  RecordingMainView view;
  test_support::MemoryFileService files;
  window::MainPresenter presenter;
};

// ---- ShowProgress ----

struct ProgressCase {
  const char* name;
  int height;  // before
  // Zero or a negative number leaves that part of the gauge as it was: 0 and 0 after 3 of 9 still
  // show 3 of 9.
  int position, maximum;
  const char* text;
  std::int32_t want_position, want_maximum;
  const char* want_status;
  // The complete log of the one call under test, in order, so a superfluous repaint fails the row
  // as much as a missing one.
  std::vector<std::string> want_log;
};
void PrintTo(const ProgressCase& c, std::ostream* os) { *os << c.name; }

class ShowProgressTest : public MainPresenterTest,
                         public ::testing::WithParamInterface<ProgressCase> {};

TEST_P(ShowProgressTest, ExpandsAndSetsWhatIsGiven) {
  const ProgressCase& c = GetParam();
  // A run under way: 3 of 9 shown, "vorher" in the status line.
  presenter.ShowProgress(3, 9, "vorher");
  // Set after the first call, because ShowProgress itself brings the window to its full height and
  // would overwrite the row's starting value.
  view.height = c.height;
  ClearLog();

  presenter.ShowProgress(c.position, c.maximum, c.text);

  EXPECT_EQ(view.height, window::kMainExpandedHeight);
  // Presenter and view each hold the gauge's values; both are compared so that the two cannot
  // drift apart.
  EXPECT_EQ(presenter.Gauge().Position(), c.want_position);
  EXPECT_EQ(presenter.Gauge().Maximum(), c.want_maximum);
  EXPECT_EQ(view.gauge_position, c.want_position);
  EXPECT_EQ(view.gauge_maximum, c.want_maximum);
  EXPECT_EQ(view.status, c.want_status);
  EXPECT_THAT(log, ElementsAreArray(c.want_log));
}

// A height change repaints gauge and status even when no value is given; otherwise just the parts
// that look different are painted. Position 7 with maximum 4 is cut to 4 of 4. A maximum of 2
// alone pulls the old position 3 down to 2 of 2. 6 of 18 is the same third as 3 of 9, so the gauge
// gets its new numbers but is not painted. Each row ends with "Events", the point where waiting
// input is handled, even if nothing was painted.
INSTANTIATE_TEST_SUITE_P(
    Cases, ShowProgressTest,
    ::testing::Values(ProgressCase{"NothingGivenStillExpands",
                                   window::kMainCollapsedHeight,
                                   -1,
                                   -1,
                                   "",
                                   3,
                                   9,
                                   "vorher",
                                   {"Height(348)", "Paint(gauge, status)", "Events"}},
                      ProgressCase{"DraggedHeightGoesBackToFull",
                                   330,
                                   0,
                                   0,
                                   "",
                                   3,
                                   9,
                                   "vorher",
                                   {"Height(348)", "Paint(gauge, status)", "Events"}},
                      ProgressCase{"ExpandedAndNothingNewPaintsNothing",
                                   window::kMainExpandedHeight,
                                   0,
                                   -1,
                                   "",
                                   3,
                                   9,
                                   "vorher",
                                   {"Paint(-, -)", "Events"}},
                      ProgressCase{"SameTextIsNotSetAgain",
                                   window::kMainExpandedHeight,
                                   -1,
                                   -1,
                                   "vorher",
                                   3,
                                   9,
                                   "vorher",
                                   {"Paint(-, -)", "Events"}},
                      ProgressCase{
                          "NewTextAlone",
                          window::kMainExpandedHeight,
                          -1,
                          -1,
                          "a.html: wird geladen...",
                          3,
                          9,
                          "a.html: wird geladen...",
                          {"Status(a.html: wird geladen..., now)", "Paint(-, status)", "Events"}},
                      ProgressCase{"PositionAboveMaximumShowsFull",
                                   window::kMainExpandedHeight,
                                   7,
                                   4,
                                   "",
                                   4,
                                   4,
                                   "vorher",
                                   {"Gauge(4/4)", "Paint(gauge, -)", "Events"}},
                      ProgressCase{"NewMaximumPullsThePositionDown",
                                   window::kMainExpandedHeight,
                                   -1,
                                   2,
                                   "",
                                   2,
                                   2,
                                   "vorher",
                                   {"Gauge(2/2)", "Paint(gauge, -)", "Events"}},
                      ProgressCase{"SameShareIsNotPaintedAgain",
                                   window::kMainExpandedHeight,
                                   6,
                                   18,
                                   "",
                                   6,
                                   18,
                                   "vorher",
                                   {"Gauge(6/18)", "Paint(-, -)", "Events"}},
                      ProgressCase{"NegativeValuesLeaveTheGauge",
                                   window::kMainExpandedHeight,
                                   -5,
                                   -5,
                                   "x",
                                   3,
                                   9,
                                   "x",
                                   {"Status(x, now)", "Paint(-, status)", "Events"}}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(MainPresenterTest, ResetStatusCollapsesAndKeepsTheMaximum) {
  presenter.ShowProgress(3, 9, texts::WritingText("a.html"));
  // Neither the collapsed 310 nor the full 348, so the reset has to set the height from whatever
  // it finds.
  view.height = 333;  // dragged
  ClearLog();
  presenter.ResetStatus();
  EXPECT_THAT(log, ElementsAre("Height(310)", "Gauge(0/9)", "Status(Bereit.)"));
  EXPECT_EQ(presenter.Gauge().Maximum(), 9);
  EXPECT_EQ(view.status, texts::kReady);

  // "Bereit." counts as the status line's text from now on.
  ClearLog();
  // The text equals what the reset left, so no "Status" entry appears; both parts are painted just
  // because the height goes from 310 back to 348.
  presenter.ShowProgress(-1, -1, std::string(texts::kReady));
  EXPECT_THAT(log, ElementsAre("Height(348)", "Paint(gauge, status)", "Events"));
}

// ---- Showing, closing, the About and exit buttons ----

TEST_F(MainPresenterTest, FirstShowingCollapsesThenCentresLaterOnesOnlyCollapse) {
  presenter.Shown();
  // There is no "Gauge" entry here or in the second showing below: the position is already 0,
  // unlike in the reset test above, where it falls from 3.
  EXPECT_THAT(log, ElementsAre("Height(310)", "Status(Bereit.)", "Centre"));
  ClearLog();
  presenter.ShowProgress(-1, -1, "x");
  presenter.Shown();
  EXPECT_THAT(log, ElementsAre("Height(348)", "Status(x, now)", "Paint(gauge, status)", "Events",
                               "Height(310)", "Status(Bereit.)"));
}

TEST_F(MainPresenterTest, AboutAndExitButtons) {
  presenter.AboutClicked();
  presenter.ExitClicked();
  // The exit button only asks the window to close. The decision falls in CloseRequested, which the
  // window's close box can use as well, so both ways out follow the same rule.
  EXPECT_THAT(log, ElementsAre("About", "RequestClose"));
  EXPECT_TRUE(presenter.CloseRequested());  // idle: at once, no question
  // Granting a close while idle must not leave an end request behind; that mark belongs to a run
  // in progress.
  EXPECT_FALSE(presenter.EndRequested());
}

TEST_F(MainPresenterTest, EnableInputsLocksTheListToo) {
  view.entries = {"/d/a.html"};
  presenter.EnableInputs(false);
  EXPECT_FALSE(view.inputs_enabled);
  // While locked the menu has no entries at all, not greyed ones. The drop and the clear action
  // below are sent anyway, since they can reach the presenter without the menu, and both must
  // leave the list alone.
  EXPECT_THAT(presenter.ListMenu(), IsEmpty());
  presenter.PathsDropped({"/d/b.html"});
  presenter.ListActionChosen(window::ListAction::kClearList);
  EXPECT_THAT(view.entries, ElementsAre("/d/a.html"));

  presenter.EnableInputs(true);
  EXPECT_TRUE(view.inputs_enabled);
  // The refused drop and action leave no trace in the log, not even a message.
  EXPECT_THAT(log, ElementsAre("Inputs(off)", "Inputs(on)"));
  EXPECT_EQ(presenter.ListMenu().size(), 8u);
}

// ---- The list's buttons and menu ----

struct RemoveCase {
  const char* name;
  int count;
  int selected;  // -1: none
  std::vector<std::string> left;
  int now_selected;
};
void PrintTo(const RemoveCase& c, std::ostream* os) { *os << c.name; }

class RemoveItemTest : public MainPresenterTest,
                       public ::testing::WithParamInterface<RemoveCase> {};

// The selected index stays where it is, which now points at the follower, and is cut to the new
// last index. With three entries and index 2, two remain and the selection becomes 1; with one
// entry and index 0, none remain and it becomes -1.
TEST_P(RemoveItemTest, SelectsTheFollowerElseTheNewLast) {
  const RemoveCase& c = GetParam();
  const std::vector<std::string> all{"/d/a.html", "/d/b.html", "/d/c.html"};
  // The row's count takes that many entries from the front of the three.
  view.entries.assign(all.begin(), all.begin() + c.count);
  view.selected = c.selected;
  presenter.RemoveItemClicked();
  EXPECT_EQ(view.entries, c.left);
  EXPECT_EQ(view.selected, c.now_selected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RemoveItemTest,
    ::testing::Values(
        RemoveCase{"MiddleOfThreeSelectsTheFollower", 3, 1, {"/d/a.html", "/d/c.html"}, 1},
        RemoveCase{"LastOfThreeSelectsTheNewLast", 3, 2, {"/d/a.html", "/d/b.html"}, 1},
        RemoveCase{"FirstOfThreeSelectsTheFollower", 3, 0, {"/d/b.html", "/d/c.html"}, 0},
        RemoveCase{"OnlyEntryLeavesNothingSelected", 1, 0, {}, -1},
        RemoveCase{"NoSelectionRemovesNothing", 3, -1, {"/d/a.html", "/d/b.html", "/d/c.html"}, -1},
        RemoveCase{"EmptyListStaysEmpty", 0, -1, {}, -1}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(MainPresenterTest, AddItemAppendsTheChoiceListedOrNotAndKeepsTheSelection) {
  const std::string folder = files::EnsureTrailingSeparator("d");
  view.entries = {folder + "a.htm"};
  view.selected = 0;
  // Two showings of the dialog: the first returns two files, the second returns none, as on
  // Cancel.
  view.file_choices = {{folder + "b.html", folder + "a.htm"}, {}};
  presenter.AddItemClicked();
  // The second "a.htm" is listed although it is there already. This differs from AddPaths, which
  // skips paths that are in the list.
  EXPECT_THAT(view.entries, ElementsAre(folder + "a.htm", folder + "b.html", folder + "a.htm"));
  EXPECT_EQ(view.selected, 0);

  // Cancelled: nothing added. Every showing asks for the first filter entry
  // and starts in the folder of the last choice's first file.
  presenter.AddItemClicked();
  EXPECT_EQ(view.entries.size(), 3u);
  EXPECT_THAT(log, ElementsAre("ChooseFiles(1, )", "ChooseFiles(1, " + folder + ")"));
}

TEST_F(MainPresenterTest, ListMenuOffersAddFolderAndClearsOnlyAFullList) {
  std::vector<window::ListMenuEntry> menu = presenter.ListMenu();
  // Preview, restores and deletions follow (PreviewTest.cpp).
  ASSERT_EQ(menu.size(), 8u);
  EXPECT_EQ(menu[0].action, window::ListAction::kAddFolder);
  EXPECT_EQ(menu[0].text, texts::kAddFolderMenu);
  EXPECT_TRUE(menu[0].enabled);
  EXPECT_EQ(menu[1].action, window::ListAction::kClearList);
  EXPECT_EQ(menu[1].text, texts::kClearListMenu);
  EXPECT_FALSE(menu[1].enabled);

  view.entries = {"/d/a.html", "/d/b.html"};
  view.selected = 1;
  // The menu is a snapshot of the list's state at the call, so it has to be fetched again after
  // the entries change.
  menu = presenter.ListMenu();
  EXPECT_TRUE(menu[1].enabled);
  presenter.ListActionChosen(window::ListAction::kClearList);
  EXPECT_THAT(view.entries, IsEmpty());
  EXPECT_EQ(view.selected, -1);
}

// ---- Adding folders and paths: real files ----

class AddPathsTest : public MainPresenterTest {
 protected:
  // AddPaths looks at the disk and not at the in-memory service, so these tests need a real
  // folder. The files are empty because only their names count. "a.HTM" shows that the case of the
  // extension does not matter, and "bild.jpg" and "c.css" are there to be left out when the folder
  // is added.
  AddPathsTest() {
    for (const char* name : {"b.html", "a.HTM", "bild.jpg"})
      test_support::WriteFile(Path(name), "");
    test_support::fs::create_directories(test_support::NativePath(Path("sub")));
    test_support::WriteFile(Path("sub") + files::kPathSeparator + "c.css", "");
  }
  std::string Path(const std::string& name) const {
    return files::EnsureTrailingSeparator(dir.path()) + name;
  }

  test_support::TempFolder dir;
};

TEST_F(AddPathsTest, FolderGivesItsPagesSortedAndSkipsListedOnes) {
  const std::string c_css = Path("sub") + files::kPathSeparator + "c.css";
  // "b.html" is listed beforehand and keeps its first place; the folder then adds just "a.HTM",
  // and the named files follow in the order they were given.
  view.entries = {Path("b.html")};
  const window::AddedPaths added =
      presenter.AddPaths({dir.path(), Path("bild.jpg"), c_css, Path("fehlt.html")});
  EXPECT_THAT(added.unreadable, IsEmpty());
  EXPECT_THAT(added.note, IsEmpty());
  // A folder gives its pages alone; a named file is listed whatever its
  // type (a stylesheet chosen by hand too), a missing one as well (the run
  // reports it); one path is never listed twice by an addition.
  EXPECT_THAT(view.entries, ElementsAre(Path("b.html"), Path("a.HTM"), Path("bild.jpg"), c_css,
                                        Path("fehlt.html")));
  // AddPaths returns its findings and shows nothing itself; telling the user is the job of
  // ReportAdded and WarnUnreadable.
  EXPECT_THAT(log, IsEmpty());
}

TEST_F(AddPathsTest, DropAndMenuFolderAddTheSameWay) {
  // The same path twice within one drop: duplicates are checked against what this addition has
  // already listed, not just against the list before it.
  presenter.PathsDropped({Path("b.html"), Path("b.html")});
  EXPECT_THAT(view.entries, ElementsAre(Path("b.html")));

  view.folder_choices = {{dir.path()}};
  presenter.ListActionChosen(window::ListAction::kAddFolder);
  // The folder holds two pages, of which "b.html" is listed, so one entry is added to the one from
  // the drop.
  EXPECT_EQ(view.entries.size(), 2u);
  // The next folder chooser starts in the chosen folder's parent.
  presenter.ListActionChosen(window::ListAction::kAddFolder);
  EXPECT_THAT(log, ElementsAre("ChooseFolders()",
                               "ChooseFolders(" + files::ExtractFileDir(dir.path()) + ")"));
}

// ---- One folder rule for the window and the command ----

// One tree for every row: pages, a stylesheet, earlier backups, a page named
// like a backup, nested folders and, where links can be made, links inside,
// out of the folder and into nothing.
struct NamedCase {
  std::vector<std::string> named;
  std::vector<std::string> absent;  // what the folder rule leaves out here
  // Left out where the tree holds its links (second names of one file,
  // links out of the named folders).
  std::vector<std::string> absent_with_links;
};
// The named paths, as the case's name.
void PrintTo(const NamedCase& c, std::ostream* os) {
  // The rows get no name generator and are merely numbered by GoogleTest, so this text is what
  // tells a failed row from the others.
  for (std::size_t i = 0; i < c.named.size(); ++i) *os << (i ? " + " : "") << Printable(c.named[i]);
}

class FolderRuleTest : public MainPresenterTest, public ::testing::WithParamInterface<NamedCase> {
 protected:
  FolderRuleTest() {
    for (const char* name :
         {"site/a.html", "site/backup_a.html", "site/b.HTM", "site/style.css", "site/notes.txt",
          "site/backup_finish.html", "site/sub/c.php3", "site/sub/backup_c.php3", "other/x.html"}) {
      // The names reach into several folders, so each file's parent is made before it is written;
      // an existing folder is no error for create_directories.
      test_support::fs::create_directories(test_support::NativePath(Path(name)).parent_path());
      test_support::WriteFile(Path(name), "<FONT>x</FONT>");
    }
#ifndef _WIN32
    // A relative link target is resolved from the folder that holds the link, so "../other/x.html"
    // in site means other/x.html beside it. "in.html" is a second name of a page inside,
    // "out.html" leaves the folder directly, "via.htm" leaves it through the linked folder "door",
    // and "dead.html" points to nothing.
    test_support::fs::create_symlink("sub/c.php3", test_support::NativePath(Path("site/in.html")));
    test_support::fs::create_symlink("../other/x.html",
                                     test_support::NativePath(Path("site/out.html")));
    test_support::fs::create_symlink("../other", test_support::NativePath(Path("site/door")));
    test_support::fs::create_symlink("door/x.html", test_support::NativePath(Path("site/via.htm")));
    test_support::fs::create_symlink("weg.html", test_support::NativePath(Path("site/dead.html")));
#endif
  }
  // `relative` with '/' in the system's separator, under the test's folder.
  std::string Path(std::string relative) const {
    for (char& c : relative)
      if (c == '/') c = files::kPathSeparator;
    return files::EnsureTrailingSeparator(dir.path()) + relative;
  }

  test_support::TempFolder dir;
};

// The window's folder adding lists exactly what karvelo-cli's folder walk
// takes from the same paths, with the same prefix.
TEST_P(FolderRuleTest, WindowListsWhatTheCommandWalks) {
  std::vector<std::string> named;
  for (const std::string& name : GetParam().named) named.push_back(Path(name));
  cli::CliOptions options;
  options.paths = named;
  // The command gets the same page patterns and the same prefix as the window; with different ones
  // a difference in the lists would say nothing about the walk.
  options.patterns = batch::PagePatterns();
  options.backup_prefix = view.prefix;

  presenter.AddPaths(named);

  const std::vector<std::string> walked = cli::CollectRunFiles(options);
  // Compared as sequences: the order has to agree too, since a run works through the list from top
  // to bottom.
  EXPECT_EQ(view.entries, walked);
  // There is no "finish.html" beside it, so it is a page in its own right. "backup_a.html" lies
  // beside "a.html" and counts as a backup. A check of the prefix alone would lose this page.
  EXPECT_THAT(view.entries, ::testing::Contains(Path("site/backup_finish.html")));
  std::vector<std::string> absent = GetParam().absent;
#ifndef _WIN32
  // Just where the links were made does the tree hold second names and ways out; elsewhere
  // "site/sub/c.php3", for one, is an ordinary page and is listed.
  absent.insert(absent.end(), GetParam().absent_with_links.begin(),
                GetParam().absent_with_links.end());
#endif
  for (const std::string& left_out : absent)
    EXPECT_THAT(view.entries, ::testing::Not(::testing::Contains(Path(left_out))));
}

// Stylesheets, backups and other files are never in a folder's entries;
// links out of the named folders neither, nor second names of one file.
const std::vector<std::string> kNeverWalked = {"site/style.css", "site/backup_a.html",
                                               "site/sub/backup_c.php3", "site/notes.txt"};

// Which name of a file is kept depends on which is met first. With "site" alone, "in.html" stands
// for "site/sub/c.php3"; with "site/sub" named before it, "c.php3" is listed itself and so is not
// among the absent. With "other" named too, the target of "out.html" lies inside the named
// folders, so "out.html" is no longer expected to be missing. The last row names the stylesheet
// itself, so kNeverWalked would be wrong there.
INSTANTIATE_TEST_SUITE_P(
    NamedPaths, FolderRuleTest,
    ::testing::Values(
        NamedCase{{"site"}, kNeverWalked, {"site/out.html", "site/via.htm", "site/sub/c.php3"}},
        NamedCase{{"site/sub", "site", "site/sub/c.php3"}, kNeverWalked, {"site/out.html"}},
        NamedCase{{"site", "other"}, kNeverWalked, {"site/via.htm", "other/x.html"}},
        NamedCase{{"site/style.css", "site"}, {"site/backup_a.html"}, {"site/out.html"}}));

TEST_F(AddPathsTest, NoteTellsOnceWhatTheFolderRuleLeftOut) {
  // Each backup lies beside its page, one in the folder and one in "sub", so the count of 2 in the
  // note shows that both levels are summed into one message.
  test_support::WriteFile(Path("backup_b.html"), "");
  test_support::WriteFile(Path("sub") + files::kPathSeparator + "d.htm", "");
  test_support::WriteFile(Path("sub") + files::kPathSeparator + "backup_d.htm", "");
  view.folder_choices = {{dir.path()}};
  presenter.ListActionChosen(window::ListAction::kAddFolder);

  const std::string note = texts::BackupsNotListedNote(2, "backup_");
  EXPECT_EQ(note, "2 Sicherheitskopien (backup_...) wurden nicht in die Liste aufgenommen.");
  // The note speaks of backups alone; the picture and the stylesheet are left out without a word.
  EXPECT_THAT(log, ElementsAre("ChooseFolders()", "Message(Information, Ok, " + note + ")"));
  EXPECT_THAT(view.entries, ElementsAre(Path("a.HTM"), Path("b.html"),
                                        Path("sub") + files::kPathSeparator + "d.htm"));

  // Another prefix in the window: those files are pages now.
  ClearLog();
  // Without this the two lists would mix, and the entries already there would be skipped.
  view.ClearEntries();
  view.prefix = "alt_";
  presenter.PathsDropped({dir.path()});
  EXPECT_THAT(log, IsEmpty());
  // "a.HTM", "b.html" and "sub/d.htm" as before, plus "backup_b.html" and "sub/backup_d.htm",
  // which the prefix "alt_" no longer marks.
  EXPECT_EQ(view.entries.size(), 5u);
}

TEST_F(AddPathsTest, OpenDialogStillTakesAStylesheetByHand) {
  const std::string c_css = Path("sub") + files::kPathSeparator + "c.css";
  // A choice in the open dialog is taken as it is; the page patterns apply to what is found inside
  // a folder.
  view.file_choices = {{c_css}};
  presenter.AddItemClicked();
  EXPECT_THAT(view.entries, ElementsAre(c_css));
}

#ifndef _WIN32
TEST_F(AddPathsTest, LinksOutOfTheFolderAreNamedWithTheirTargets) {
  test_support::TempFolder elsewhere;
  test_support::WriteFile(elsewhere / "x.html", "");
  // The note shows the resolved target. The temporary folder may itself lie behind a link, so the
  // plain path could differ from it.
  const std::string target = test_support::fs::canonical(elsewhere / "x.html").string();
  test_support::fs::create_symlink(elsewhere / "x.html", Path("out.html"));
  test_support::fs::create_symlink("b.html", Path("in.html"));
  test_support::fs::create_symlink("fehlt.html", Path("weg.html"));

  const window::AddedPaths added = presenter.AddPaths({dir.path()});
  // The link that leads out is named with its target, one per line below the heading. The last
  // line just gives a number, which is 1 although "in.html" and "weg.html" are both missing from
  // the list.
  EXPECT_EQ(added.note, std::string(texts::kLinksOutsideNotListed) + "\n" + Path("out.html") +
                            " -> " + target + "\n" + texts::LinksNotListedNote(1));
  // in.html is b.html once more: b.html stands for both.
  EXPECT_THAT(view.entries, ElementsAre(Path("a.HTM"), Path("b.html")));
  presenter.ReportAdded(added);
  EXPECT_THAT(log, ElementsAre("Message(Information, Ok, " + added.note + ")"));
}

// A page that a folder walk listed and that is swapped for a link before the
// run loads it is refused: the link's target stays as it is.
TEST_F(AddPathsTest, PageSwappedForALinkAfterListingIsNotFollowed) {
  test_support::TempFolder elsewhere;
  test_support::WriteFile(elsewhere / "notes.txt", "<FONT>geheim</FONT>");
  // It shares the view with the fixture's presenter but keeps its own memory of how entries came
  // into the list, so adding and running both have to go through this one.
  window::MainPresenter real(view);  // the system's file service
  real.AddPaths({dir.path()});
  // Stops the test if the walk did not list "b.html", since the swap below would then prove
  // nothing.
  ASSERT_THAT(view.entries, ElementsAre(Path("a.HTM"), Path("b.html")));
  test_support::fs::remove(Path("b.html"));
  test_support::fs::create_symlink(elsewhere / "notes.txt", Path("b.html"));
  // A run with no box ticked is refused at the start and would leave the target alone for the
  // wrong reason.
  view.checked["CheckFONT"] = true;

  real.ExecClicked();

  // The full stop after the message is added when the error is displayed; the text itself has
  // none.
  EXPECT_THAT(log, ::testing::Contains("ShowError(" +
                                       texts::LinkSinceListedMessage(Path("b.html")) + ".)"));
  EXPECT_EQ(test_support::ReadFile(elsewhere / "notes.txt"), "<FONT>geheim</FONT>");

  // Chosen by hand in the open dialog, the same link is the user's choice.
  view.ClearEntries();
  // The entry is the same path as before. What decides is how it was added: from a walk it must
  // still be the file that was found, chosen by hand it may be a link and is followed, so the edit
  // reaches the file behind it.
  view.file_choices = {{Path("b.html")}};
  real.AddItemClicked();
  ClearLog();
  real.ExecClicked();
  EXPECT_THAT(log, ::testing::Contains("Message(Information, Ok, Alles erledigt.)"));
  EXPECT_EQ(test_support::ReadFile(elsewhere / "notes.txt"), "geheim");
}
#endif

// A backup prefix that leads out of the file's folder stops the run and the
// restore before anything is locked, copied or read.
struct PrefixCase {
  const char* name;
  std::string prefix;
};
void PrintTo(const PrefixCase& c, std::ostream* os) {
  *os << c.name << " \"" << Printable(c.prefix) << '"';
}

class UnsafePrefixTest : public MainPresenterTest,
                         public ::testing::WithParamInterface<PrefixCase> {};

TEST_P(UnsafePrefixTest, RunAndRestoreAreRefused) {
  view.entries = {D("a.html")};
  files.files = {{D("a.html"), "<FONT>"}};
  view.checked["CheckFONT"] = true;
  view.checked["CheckBackUp"] = true;
  view.prefix = GetParam().prefix;
  // The message is the whole log of each attempt. No "Inputs(off)" and no "BusyCursor(true)"
  // appear, so the check comes before the run takes hold of the window.
  const std::string refusal =
      "Message(Error, Ok, " + texts::UnsafeBackupPrefixMessage(GetParam().prefix) + ")";

  presenter.ExecClicked();
  EXPECT_THAT(log, ElementsAre(refusal));
  presenter.ListActionChosen(window::ListAction::kRestore);
  EXPECT_THAT(log, ElementsAre(refusal, refusal));
  // One entry with its old contents: neither an edit nor a copy under some other name.
  EXPECT_THAT(files.files, ElementsAre(::testing::Pair(D("a.html"), "<FONT>")));
  EXPECT_TRUE(view.inputs_enabled);

  // Without backups the prefix plays no part in a run.
  view.checked["CheckBackUp"] = false;
  presenter.ExecClicked();
  // The prefix is still the refused one; only the backup box has changed, and now the run goes
  // through and removes the tag.
  EXPECT_EQ(files.files[D("a.html")], "");
}

// "a/../b" would end up in the file's own folder again and is refused all the same: a ".." part
// anywhere in the prefix is enough.
INSTANTIATE_TEST_SUITE_P(Cases, UnsafePrefixTest,
                         ::testing::Values(PrefixCase{"Parent", "../"},
                                           PrefixCase{"ParentInTheMiddle", "a/../b"},
                                           PrefixCase{"TwoUp", "../../x"},
                                           PrefixCase{"Absolute", "/tmp/"}),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(MainPresenterTest, PrefixNamingASubfolderIsASubfolderBackup) {
  view.entries = {D("a.html")};
  files.files = {{D("a.html"), "<FONT>"}};
  view.checked["CheckFONT"] = true;
  view.checked["CheckBackUp"] = true;
  // The prefix goes between the file's folder and its name, so "alt/" turns "d/a.html" into
  // "d/alt/a.html". The separator at the end is what makes it a folder; without it the copy would
  // be named "alta.html".
  view.prefix = std::string("alt") + files::kPathSeparator;
  presenter.ExecClicked();
  // The copy holds the contents from before the edit, so it has to be made before the page is
  // rewritten.
  EXPECT_EQ(files.files[D("alt") + files::kPathSeparator + "a.html"], "<FONT>");
  EXPECT_EQ(files.files[D("a.html")], "");
}

TEST_F(MainPresenterTest, UnreadableFoldersAreNamedInOneWarning) {
  presenter.WarnUnreadable({});
  EXPECT_THAT(log, IsEmpty());
  presenter.WarnUnreadable({"/a", "/b"});
  // One box for all folders, a line for each, and none at all for an empty list, so callers can
  // pass on their result without checking it.
  EXPECT_THAT(log, ElementsAre("Warning(" + std::string(texts::kUnreadableFolders) + "\n/a\n/b)"));
}

// ---- The run ----

TEST_F(MainPresenterTest, ExecRunsTheListWithTheChoicesReadFromTheView) {
  view.entries = {D("a.html"), D("b.html")};
  files.files = {{D("a.html"), "<FONT x>a</FONT>"}, {D("b.html"), "<HEAD>"}};
  view.checked["CheckFONT"] = true;
  // A choice changed while the run lasts reaches the files still to come.
  view.on_events = [this] {
    // The hook runs whenever the run lets waiting input through and stands for a user's click at
    // that moment. Once "b.html" is announced, "a.html" is done, so the box can affect just the
    // second file.
    if (view.status == texts::LoadingText("b.html")) view.checked["CheckAddCSS"] = true;
  };
  presenter.ExecClicked();

  // The opening tag with its attribute and the closing tag are both removed, and no stylesheet
  // link appears because that box was not yet ticked.
  EXPECT_EQ(files.files[D("a.html")], "a");
  EXPECT_EQ(files.files[D("b.html")],
            "<HEAD>\n\r<link rel=\"stylesheet\" href=\"stylesheet.css\">\n\r");
  ASSERT_GE(log.size(), 2u);
  // Inputs are locked before anything else happens, and the busy cursor is taken back as the very
  // last step, after the closing message and the return to rest.
  EXPECT_EQ(log[0], "Inputs(off)");
  EXPECT_EQ(log[1], "BusyCursor(true)");
  EXPECT_THAT(log, ::testing::Contains("Message(Information, Ok, Alles erledigt.)"));
  EXPECT_EQ(log.back(), "BusyCursor(false)");
  // At rest again: collapsed, "Bereit.", inputs on.
  EXPECT_EQ(view.height, window::kMainCollapsedHeight);
  EXPECT_EQ(view.status, texts::kReady);
  EXPECT_TRUE(view.inputs_enabled);
  EXPECT_FALSE(presenter.Running());
}

// The report of the last run: per entry what each ticked edit changed and
// its warnings, a missing file as the one that ended the run, and the entry
// after it as not reached; it waits in the list's menu until the next run.
TEST_F(MainPresenterTest, TheLastRunIsReportedPerFile) {
  // Looks the entry up by its action, so its place in the menu does not matter.
  const auto report_enabled = [this] {
    for (const window::ListMenuEntry& entry : presenter.ListMenu())
      if (entry.action == window::ListAction::kReport) return entry.enabled;
    return false;
  };
  view.entries = {D("a.html"), D("b.html"), D("c.html"), D("d.html")};
  // "a.html" gives 2 FONT tags, the opening and the closing one, and 2 ALIGN attributes, one in
  // the P tag and one in the script text. "c.html" is not put into the service, so loading it
  // fails and ends the run before "d.html".
  files.files = {{D("a.html"), "<FONT x><P ALIGN=x>a</P></FONT><script>el.align=1</script>"},
                 {D("b.html"), "<p>nichts</p>"},
                 {D("d.html"), "<FONT>"}};
  view.checked["CheckFONT"] = true;
  view.checked["CheckALIGN"] = true;
  // Before the first run there is nothing to report, so the entry is there but disabled.
  EXPECT_FALSE(report_enabled());
  presenter.ExecClicked();
  ASSERT_TRUE(report_enabled());
  presenter.ListActionChosen(window::ListAction::kReport);
  ASSERT_EQ(view.reports.size(), 1u);
  EXPECT_EQ(view.reports[0],
            "4 Dateien: 1 geändert, 1 unverändert, 1 fehlgeschlagen, 1 nicht bearbeitet; "
            "zusammen 2 FONT-Tags, 2 ALIGN-Attribute; 1 Warnung\n" +
                D("a.html") + ": 2 FONT-Tags, 2 ALIGN-Attribute; 1 Warnung\n" + D("b.html") +
                ": unverändert\n" + D("c.html") + ": fehlgeschlagen: " +
                batch::ErrorDisplayText(texts::CannotOpenMessage(D("c.html"))) + "\n" +
                D("d.html") + ": nicht bearbeitet (der Lauf endete vorher)\n");
  // The next run starts a new report.
  view.entries = {D("d.html")};
  // The earlier run did not reach "d.html", so its tag is still there to be counted.
  presenter.ExecClicked();
  presenter.ListActionChosen(window::ListAction::kReport);
  ASSERT_EQ(view.reports.size(), 2u);
  // Just the first line is compared. With one file and one tag the nouns turn singular, and
  // without warnings the warning part is dropped.
  EXPECT_EQ(view.reports[1].substr(0, view.reports[1].find('\n')),
            "1 Datei: 1 geändert, 0 unverändert, 0 fehlgeschlagen, 0 nicht bearbeitet; zusammen "
            "1 FONT-Tag, 0 ALIGN-Attribute");
}

TEST_F(MainPresenterTest, ExecWithNothingTickedRefusesAndWritesNothing) {
  view.entries = {D("a.html")};
  files.files = {{D("a.html"), "<FONT>"}};
  presenter.ExecClicked();
  // Looks for the message among the entries instead of fixing the whole log, so other steps around
  // the refusal are free to change.
  EXPECT_THAT(log, ::testing::Contains("Message(Warning, Ok, Keine Aktion ausgewählt.)"));
  EXPECT_EQ(files.files[D("a.html")], "<FONT>");
}

TEST_F(MainPresenterTest, CloseDuringARunEndsItAfterTheFileInHandThenCloses) {
  view.entries = {D("a.html"), D("b.html"), D("c.html")};
  for (const auto& path : view.entries) files.files[path] = "<FONT>";
  view.checked["CheckFONT"] = true;
  int clicks = 0;
  view.on_events = [&] {
    // The same status can be showing at more than one "Events", so the counter lets the clicks
    // happen once. It is only raised while "a.html" is being loaded, because the test of the
    // status comes first.
    if (view.status != texts::LoadingText("a.html") || clicks++ > 0) return;
    presenter.ExecClicked();  // ignored: the button's second click
    // Refusing the close and noting the wish to end are one step: the window stays open now, and
    // the run looks at the mark between files.
    EXPECT_FALSE(presenter.CloseRequested());
    EXPECT_TRUE(presenter.EndRequested());
  };
  presenter.ExecClicked();

  EXPECT_EQ(files.files[D("a.html")], "");
  EXPECT_EQ(files.files[D("b.html")], "<FONT>");
  // A nested second run would have set the busy cursor again.
  EXPECT_EQ(std::count(log.begin(), log.end(), "BusyCursor(true)"), 1);
  EXPECT_THAT(log,
              ::testing::Not(::testing::Contains("Message(Information, Ok, Alles erledigt.)")));
  // The window was refused its close during the run, so the presenter asks for it again once
  // everything is unlocked; the user need not click twice.
  EXPECT_EQ(log.back(), "RequestClose");
  EXPECT_TRUE(view.inputs_enabled);
  // Over: the next request is granted.
  EXPECT_TRUE(presenter.CloseRequested());
}

TEST_F(MainPresenterTest, AnErrorLeavingTheRunIsShownByThePlatform) {
  window::MainPresenter failing(view, []() -> std::unique_ptr<files::FileService> {
    throw std::runtime_error("kein Dateidienst");
  });
  failing.ExecClicked();
  // This is the entire log: the factory is called before the inputs are locked, so there is
  // nothing to undo when it throws.
  EXPECT_THAT(log, ElementsAre("ShowError(kein Dateidienst.)"));
  // A presenter that still counted as running would ignore the execute button and refuse to close
  // from then on.
  EXPECT_FALSE(failing.Running());
  EXPECT_TRUE(failing.CloseRequested());
}

}  // namespace
}  // namespace test_support
