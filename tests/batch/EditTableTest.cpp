// The edit table (batch/EditTable.h): each row applies its own edit, counts
// what the literal edits count, names an option and a check box of its own;
// and the run asks for each edit's choice at the moments it always did.
#include <random>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Printable.h"
#include "RandomMarkup.h"
#include "RecordingFakes.h"
#include "ReferenceEdits.h"
#include "batch/BatchRun.h"
#include "batch/EditTable.h"
#include "markup/EditCounts.h"

namespace {

using markup::Edit;
using markup::EditSet;
using test_support::Log;

// Walks the table and markup::kEdits side by side, so a row moved or added in only one of them
// fails here.
TEST(EditTable, RowsFollowTheRunsOrder) {
  // An ASSERT, because the loop below indexes the table by the size of kEdits and would read past
  // the end of a shorter table.
  ASSERT_EQ(batch::kEditTable.size(), markup::kEdits.size());
  for (std::size_t i = 0; i < markup::kEdits.size(); ++i) {
    EXPECT_EQ(batch::kEditTable[i].edit, markup::kEdits[i]);
    // Compares addresses, not contents: RowOf must hand out the table's own row, not a copy of it.
    EXPECT_EQ(&batch::RowOf(markup::kEdits[i]), &batch::kEditTable[i]);
  }
}

TEST(EditTable, OptionsAndCheckBoxesAreEachRowsOwn) {
  // insert() gives false in .second for a text that is already in the set, which is how the loop
  // finds two rows sharing an option or a check box.
  std::set<std::string_view> options, check_boxes;
  for (const batch::EditRow& row : batch::kEditTable) {
    EXPECT_TRUE(row.option.starts_with("--")) << row.option;
    EXPECT_TRUE(row.check_box.starts_with("Check")) << row.check_box;
    // Both forms are needed because the counts text chooses between them: "1 FONT-Tag", but "12
    // FONT-Tags".
    EXPECT_FALSE(row.noun.one.empty() || row.noun.many.empty()) << row.option;
    EXPECT_TRUE(options.insert(row.option).second) << row.option;
    EXPECT_TRUE(check_boxes.insert(row.check_box).second) << row.check_box;
  }
}

// Each row's three ways of applying its edit against the literal edit of
// ReferenceEdits.h on random markup: the plain and the counting one make
// its text, the counting one counts its changes, and the markup-only one
// removes bytes only.
TEST(EditTable, EachRowAppliesItsEditAndCountsItsChanges) {
  // The fixed seed gives the same inputs on each run, so the input number in a failure message can
  // be found again.
  std::mt19937 rng(20270101);
  int mismatches = 0;
  // Stops early once five mismatches are reported, so a broken edit does not flood the output. The
  // limit is tested between inputs, so the rows of the current input are still finished and the
  // total can end a little above five.
  for (int i = 0; i < 20000 && mismatches < 5; ++i) {
    const std::string input = test_support::RandomMarkup(rng, i % 10 == 0 ? 120 : 20);
    for (const batch::EditRow& row : batch::kEditTable) {
      // One href goes to the plain, the counting and the literal edit alike, as their texts could
      // not be compared otherwise.
      const std::string href = row.reads_href ? "s.css" : "";
      std::string plain = input, counted = input, literal = input;
      row.apply(plain, href);
      const std::size_t count = row.counted(counted, href);
      // Edits `literal` in place as well as counting, so it has to run before the comparison
      // below. The set holds this row's edit alone, so no other edit changes the text.
      const std::size_t literal_count =
          test_support::ReferenceCountEdits(literal, {row.edit}, href)[row.edit];
      if (plain != literal || counted != literal || count != literal_count) {
        ++mismatches;
        ADD_FAILURE() << row.option << " on input #" << i << ": " << test_support::Printable(input);
      }
      // Null for an edit that has no markup-only form. Its result is held against the input, not
      // against the literal edit: it may not grow the text, and it must report 0 exactly when it
      // changed nothing.
      if (row.in_markup != nullptr) {
        std::string only = input;
        const std::size_t removed = row.in_markup(only);
        EXPECT_LE(only.size(), input.size());
        EXPECT_EQ(removed == 0, only == input) << row.option;
      }
    }
  }
}

// Catches a row wired to the text function of another edit, which would announce the wrong step to
// the user.
TEST(EditTable, ProgressTextNamesTheFile) {
  EXPECT_EQ(batch::RowOf(Edit::kRemoveFont).progress_text("a.html"),
            texts::RemovingFontText("a.html"));
  EXPECT_EQ(batch::RowOf(Edit::kInsertStylesheet).progress_text("a.html"),
            texts::InsertingStylesheetText("a.html"));
}

// Each row's warning texts: its own edit's wording, at the place found.
struct WarningCase {
  // Becomes the end of the test's name, so it must be unique within the suite and hold no spaces
  // or punctuation.
  const char* name;
  markup::EditWarning warning;
  std::string text;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of a dump
// of the struct's bytes.
void PrintTo(const WarningCase& c, std::ostream* os) { *os << c.name; }

class WarningTextTable : public testing::TestWithParam<WarningCase> {};

TEST_P(WarningTextTable, NamesTheRowsEditAndThePlace) {
  const WarningCase& c = GetParam();
  EXPECT_EQ(batch::WarningText(c.warning), c.text);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WarningTextTable,
    testing::Values(
        WarningCase{"FontInScript",
                    {.edit = Edit::kRemoveFont, .place = markup::WarningPlace::kScript},
                    "FONT-Tag in einem Skript wird entfernt"},
        WarningCase{"AlignInComment",
                    {.edit = Edit::kRemoveAlign, .place = markup::WarningPlace::kComment},
                    "ALIGN-Attribut in einem Kommentar wird entfernt"},
        WarningCase{"AlignCutValue",
                    {.edit = Edit::kRemoveAlign, .place = markup::WarningPlace::kCutValue},
                    "ALIGN-Wert in Anführungszeichen wird am Leerzeichen abgeschnitten "
                    "(aus ALIGN=\"top left\" bleibt left\")"},
        WarningCase{"RemovedLinkInServerCode",
                    {.edit = Edit::kRemoveStylesheet, .place = markup::WarningPlace::kServerCode},
                    "Stylesheet-Verknüpfung in Servercode (<? ?> oder <% %>) wird entfernt"},
        WarningCase{"InsertedLinkAfterHeadInText",
                    {.edit = Edit::kInsertStylesheet, .place = markup::WarningPlace::kText},
                    "Stylesheet-Verknüpfung wird nach einem <HEAD> im Fließtext außerhalb eines "
                    "Tags eingefügt"}),
    [](const testing::TestParamInfo<WarningCase>& param_info) {
      return std::string(param_info.param.name);
    });

// The ticks decide which edits are listed, the counts only supply the numbers: a count without a
// tick is left out, and a tick without a count shows as 0.
struct CountsCase {
  const char* name;
  markup::EditCounts counts;
  EditSet ticked;
  std::string text;
};

void PrintTo(const CountsCase& c, std::ostream* os) { *os << c.name; }

class CountsTextTable : public testing::TestWithParam<CountsCase> {};

TEST_P(CountsTextTable, ListsTheTickedEditsInTheRunsOrder) {
  const CountsCase& c = GetParam();
  EXPECT_EQ(batch::CountsText(c.counts, c.ticked), c.text);
}

// SingularAndPlural passes the align tick first and still expects the FONT tags first, so the
// order comes from the run and not from the caller. The noun follows the number: 1 takes the
// singular, 3 and also 0 the plural.
INSTANTIATE_TEST_SUITE_P(
    Cases, CountsTextTable,
    testing::Values(CountsCase{"NoneTicked", {{Edit::kRemoveFont, 3}}, {}, ""},
                    CountsCase{"SingularAndPlural",
                               {{Edit::kRemoveFont, 1}, {Edit::kRemoveAlign, 3}},
                               {Edit::kRemoveAlign, Edit::kRemoveFont},
                               "1 FONT-Tag, 3 ALIGN-Attribute"},
                    CountsCase{"TickedWithoutChangesShowsZero",
                               {},
                               {Edit::kRemoveStylesheet},
                               "0 Stylesheet-Verknüpfungen entfernt"},
                    CountsCase{
                        "AllFour",
                        {{Edit::kRemoveFont, 12},
                         {Edit::kRemoveAlign, 3},
                         {Edit::kRemoveStylesheet, 1},
                         {Edit::kInsertStylesheet, 1}},
                        EditSet::All(),
                        "12 FONT-Tags, 3 ALIGN-Attribute, 1 Stylesheet-Verknüpfung entfernt, "
                        "1 Stylesheet-Verknüpfung eingefügt"},
                    CountsCase{"UntickedCountsLeftOut",
                               {{Edit::kRemoveFont, 2}, {Edit::kInsertStylesheet, 1}},
                               {Edit::kInsertStylesheet},
                               "1 Stylesheet-Verknüpfung eingefügt"}),
    [](const testing::TestParamInfo<CountsCase>& param_info) {
      return std::string(param_info.param.name);
    });

// With the flag set, the font and align edits drop out of the warned set and the two stylesheet
// edits stay. Asking for the font edit alone therefore leaves an empty set; without the flag
// nothing is dropped.
TEST(EditTable, MarkupOnlyLeavesTheEditsWithAMarkupFormUnwarned) {
  EXPECT_EQ(batch::WarnedEdits(EditSet::All(), false), EditSet::All());
  EXPECT_EQ(batch::WarnedEdits(EditSet::All(), true),
            (EditSet{Edit::kRemoveStylesheet, Edit::kInsertStylesheet}));
  EXPECT_EQ(batch::WarnedEdits({Edit::kRemoveFont}, true), EditSet());
}

// A window that logs every question for an edit's choice and for the href
// beside the run's progress reports.
class ReadLoggingWindow : public test_support::RecordingWindow {
 public:
  // The base class and this one write to the same log, which puts questions and progress reports
  // in one sequence. The log must outlive the window.
  explicit ReadLoggingWindow(Log& log) : RecordingWindow(log), log_(log) {}
  // Set before the run to make it scan for warnings, which adds a round of questions ahead of the
  // steps.
  bool reports = false;

  // Gets the answer from the base class first, so that the logged line can carry it. Logging works
  // in a const method because log_ is a reference.
  bool EditChecked(Edit edit) const override {
    const bool ticked = RecordingWindow::EditChecked(edit);
    log_.push_back("EditChecked(" + std::string(batch::RowOf(edit).option) + ") " +
                   (ticked ? "yes" : "no"));
    return ticked;
  }
  std::string LinkHref() const override {
    log_.push_back("LinkHref");
    return RecordingWindow::LinkHref();
  }
  bool WantsEntryReports() const override { return reports; }

 private:
  Log& log_;
};

// The questions and progress reports of a run over one file, in order.
Log ReadsOfRun(ReadLoggingWindow& window, Log& log) {
  // Window, platform and file service must all be given the caller's log; with separate ones the
  // order between them would be lost.
  test_support::RecordingPlatform platform(log);
  test_support::MemoryFileService files(log);
  window.files = {"a.html"};
  // Has a <HEAD> to insert a link after and a FONT tag to remove, but no ALIGN attribute.
  files.files["a.html"] = "<HEAD><FONT>x</FONT>";
  batch::RunBatch(window, platform, files);
  Log reads;
  // Keeps the questions and the progress reports that start with -1; everything else the fakes
  // logged is dropped, so the expected lists stay free of file and platform calls.
  for (const std::string& line : log)
    if (line.starts_with("EditChecked") || line.starts_with("LinkHref") ||
        line.starts_with("ShowProgress(-1"))
      reads.push_back(line);
  return reads;
}

TEST(EditTable, NoEditTickedAsksInTheRunsOrderUpToTheFirstTicked) {
  Log log;
  ReadLoggingWindow window(log);
  window.edits.Insert(markup::Edit::kRemoveStylesheet);
  EXPECT_FALSE(batch::NoEditTicked(window));
  EXPECT_EQ(log, (Log{"EditChecked(--remove-font) no", "EditChecked(--remove-align) no",
                      "EditChecked(--remove-stylesheet) yes"}));
  // Without this the three lines from the first call would stay, and the size below would be 7
  // instead of 4.
  log.clear();
  window.edits.Erase(markup::Edit::kRemoveStylesheet);
  EXPECT_TRUE(batch::NoEditTicked(window));
  // With nothing ticked there is no early stop, so all four edits are asked.
  EXPECT_EQ(log.size(), 4u);
}

TEST(EditTable, RunAsksForEachChoiceRightBeforeItsStep) {
  Log log;
  ReadLoggingWindow window(log);
  // The first and the last edit in the run's order are ticked, with two unticked ones between
  // them: those are asked about but get no progress report.
  window.edits.Insert(markup::Edit::kRemoveFont).Insert(markup::Edit::kInsertStylesheet);
  const std::string name = "a.html";
  EXPECT_EQ(ReadsOfRun(window, log),
            (Log{// the start check stops at the first ticked edit
                 "EditChecked(--remove-font) yes",
                 // the file's steps, each read right before it
                 "EditChecked(--remove-font) yes",
                 "ShowProgress(-1, -1, " + texts::RemovingFontText(name) + ")",
                 "EditChecked(--remove-align) no", "EditChecked(--remove-stylesheet) no",
                 "EditChecked(--add-stylesheet) yes",
                 "ShowProgress(-1, -1, " + texts::InsertingStylesheetText(name) + ")",
                 // the href after the insertion's progress report
                 "LinkHref", "ShowProgress(-1, -1, " + texts::WritingText(name) + ")",
                 "ShowProgress(-1, -1, " + std::string(texts::kFinished) + ")"}));
}

// Ten questions in three rounds: two until the start check meets the ticked align edit, four for
// the scan, four for the steps. LinkHref does not appear, as the insertion is not ticked. The file
// has no ALIGN attribute, yet the step and the writing are still announced.
TEST(EditTable, RunWithReportsAsksForEveryChoiceForTheWarningsFirst) {
  Log log;
  ReadLoggingWindow window(log);
  window.reports = true;
  window.edits.Insert(markup::Edit::kRemoveAlign);
  const std::string name = "a.html";
  EXPECT_EQ(ReadsOfRun(window, log),
            (Log{"EditChecked(--remove-font) no", "EditChecked(--remove-align) yes",
                 // the warnings scan's choices, all four
                 "EditChecked(--remove-font) no", "EditChecked(--remove-align) yes",
                 "EditChecked(--remove-stylesheet) no", "EditChecked(--add-stylesheet) no",
                 // the steps
                 "EditChecked(--remove-font) no", "EditChecked(--remove-align) yes",
                 "ShowProgress(-1, -1, " + texts::RemovingAlignText(name) + ")",
                 "EditChecked(--remove-stylesheet) no", "EditChecked(--add-stylesheet) no",
                 "ShowProgress(-1, -1, " + texts::WritingText(name) + ")",
                 "ShowProgress(-1, -1, " + std::string(texts::kFinished) + ")"}));
}

}  // namespace
