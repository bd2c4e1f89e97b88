// The preview and restore of the main window's file list, toolkit-free: what
// window::MakePreview shows for a file (compared with tables), that its diff
// turns the old text into exactly what the run writes, where it stops on a
// large file, and the list menu's two entries through MainPresenter over a
// recording view.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <functional>
#include <future>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "PortableFileHelpers.h"
#include "RandomMarkup.h"
#include "RecordingFakes.h"
#include "RecordingViews.h"
#include "markup/EditSet.h"
#include "markup/HrefEncoding.h"
#include "markup/MarkupEdits.h"
#include "texts/Texts.h"
#include "window/MainPresenter.h"
#include "window/MainView.h"
#include "window/Preview.h"

// The folder of the test's files, with the system's separator: a preview is
// titled by the name after it.
#ifdef _WIN32
#define TEST_FOLDER "d\\"
#else
#define TEST_FOLDER "d/"
#endif

namespace {

using markup::Edit;
using test_support::Log;
using window::Preview;
using window::PreviewLine;

// A preview's lines as "kind old new text", kind one of @ ' ' - + \.
std::vector<std::string> Lines(const Preview& preview) {
  std::vector<std::string> out;
  for (const PreviewLine& line : preview.lines) {
    static const char kKinds[] = {'@', ' ', '-', '+', '\\'};
    out.push_back(std::string(1, kKinds[static_cast<int>(line.kind)]) + " " +
                  std::to_string(line.old_number) + " " + std::to_string(line.new_number) + " " +
                  line.text);
  }
  return out;
}

struct Choices {
  markup::EditSet edits;
  std::string href = "stylesheet.css";
};

struct PreviewCase {
  const char* name;
  bool exists;
  std::string content;
  Choices choices;
  Preview::Outcome outcome;
  std::string message;
  std::string counts;
  std::vector<std::string> lines;
};
void PrintTo(const PreviewCase& c, std::ostream* os) { *os << c.name; }

Preview PreviewOf(const std::string& content, bool exists, const Choices& choices, Log& log,
                  const window::PreviewLimits& limits = {}) {
  test_support::RecordingWindow window(log);
  window.edits = choices.edits;
  window.href = choices.href;
  window.backup = true;  // a preview never makes a backup
  test_support::MemoryFileService files(log);
  if (exists) files.files[TEST_FOLDER "a.html"] = content;
  log.clear();
  Preview preview = window::MakePreview(window, TEST_FOLDER "a.html", files, limits);
  if (exists) {
    EXPECT_EQ(files.files.at(TEST_FOLDER "a.html"), content);
  }
  EXPECT_EQ(files.files.size(), exists ? 1u : 0u);
  return preview;
}

class PreviewTable : public testing::TestWithParam<PreviewCase> {};

TEST_P(PreviewTable, ShowsWhatTheEditsWouldChangeAndWritesNothing) {
  const PreviewCase& c = GetParam();
  Log log;
  const Preview preview = PreviewOf(c.content, c.exists, c.choices, log);
  EXPECT_EQ(preview.outcome, c.outcome);
  EXPECT_EQ(preview.message, c.message);
  EXPECT_EQ(preview.counts, c.counts);
  EXPECT_EQ(Lines(preview), c.lines);
  EXPECT_TRUE(preview.limit_note.empty());
  EXPECT_EQ(preview.title, "Vorschau: a.html");
  // Only the file itself is read; nothing is copied, replaced or synced.
  const Log read = {"Read(" TEST_FOLDER "a.html)"};
  EXPECT_EQ(log, c.outcome == Preview::Outcome::kNoAction ? Log{} : read);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PreviewTable,
    testing::Values(PreviewCase{"NoEditTicked",
                                true,
                                "<FONT>",
                                {},
                                Preview::Outcome::kNoAction,
                                std::string(texts::kNoActionSelected),
                                "",
                                {}},
                    PreviewCase{"MissingFileGivesTheRunsOpenError",
                                false,
                                "",
                                {.edits = {Edit::kRemoveFont}},
                                Preview::Outcome::kUnreadable,
                                texts::CannotOpenMessage(TEST_FOLDER "a.html"),
                                "",
                                {}},
                    PreviewCase{"UnchangedFile",
                                true,
                                "<p>nichts</p>\n",
                                {.edits = {Edit::kRemoveFont, Edit::kRemoveAlign}},
                                Preview::Outcome::kUnchanged,
                                texts::PreviewUnchangedMessage(TEST_FOLDER "a.html"),
                                "",
                                {}},
                    // A UTF-16 page: the patterns cannot match, and the preview says why.
                    PreviewCase{"Utf16PageSaysWhyNothingChanges",
                                true,
                                std::string("\xFF\xFE<\0F\0O\0N\0T\0>\0", 14),
                                {.edits = {Edit::kRemoveFont, Edit::kRemoveAlign}},
                                Preview::Outcome::kUnchanged,
                                texts::PreviewUtf16Message(TEST_FOLDER "a.html"),
                                "",
                                {}},
                    PreviewCase{"FontAndAlignWithNumbersAndContext",
                                true,
                                "1\n2\n3\n4\n<p align=x><font>a</font>\n5\n6\n7\n8\n",
                                {.edits = {Edit::kRemoveFont, Edit::kRemoveAlign}},
                                Preview::Outcome::kShown,
                                "",
                                "2 FONT-Tags, 1 ALIGN-Attribut",
                                {"@ 0 0 @@ -2,7 +2,7 @@", "  2 2 2", "  3 3 3", "  4 4 4",
                                 "- 5 0 <p align=x><font>a</font>", "+ 0 5 <p >a", "  6 6 5",
                                 "  7 7 6", "  8 8 7"}},
                    // The href goes in percent-encoded, as the run writes it; the link
                    // line's CRs show as pictures.
                    PreviewCase{"InsertedLinkAsTheRunWritesIt",
                                true,
                                "<HEAD>\n<TITLE>",
                                {.edits = {Edit::kInsertStylesheet}, .href = "\xC3\xA4.css"},
                                Preview::Outcome::kShown,
                                "",
                                "1 Stylesheet-Verknüpfung eingefügt",
                                // The link line ends in LF CR, so the next line holds a CR and
                                // the old LF: a CRLF line end, shown empty.
                                {"@ 0 0 @@ -1,2 +1,4 @@", "  1 1 <HEAD>",
                                 "+ 0 2 \xE2\x90\x8D<link rel=\"stylesheet\" href=\"%C3%A4.css\">",
                                 "+ 0 3 ", "  2 4 <TITLE>",
                                 "\\ 0 0 " + std::string(texts::kPreviewNoNewline)}},
                    // CRLF ends are not shown; a NUL shows as its picture; a file that is
                    // not UTF-8 is read as Windows-1252.
                    PreviewCase{"Latin1NulAndCrlf",
                                true,
                                std::string("caf\xe9\r\n<P ALIGN=left>\0x\r\n", 24),
                                {.edits = {Edit::kRemoveAlign, Edit::kRemoveStylesheet}},
                                Preview::Outcome::kShown,
                                "",
                                "1 ALIGN-Attribut, 0 Stylesheet-Verknüpfungen entfernt",
                                {"@ 0 0 @@ -1,2 +1,2 @@", "  1 1 caf\xC3\xA9",
                                 "- 2 0 <P ALIGN=left>\xE2\x90\x80x", "+ 0 2 <P >\xE2\x90\x80x"}}),
    [](const testing::TestParamInfo<PreviewCase>& param_info) {
      return std::string(param_info.param.name);
    });

// The lines of `text` without their line ends, as a preview shows plain
// ASCII text.
std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Applies a preview's hunks to the old lines, checking each hunk line's
// numbers and its "@@" counts against where it stands; gives the new lines
// up to the last hunk line shown, followed by the old lines after it.
std::vector<std::string> Apply(const std::vector<std::string>& old_lines, const Preview& preview,
                               std::size_t* old_used = nullptr) {
  std::vector<std::string> out;
  std::size_t next_old = 1;  // 1-based
  for (std::size_t i = 0; i < preview.lines.size(); ++i) {
    const PreviewLine& line = preview.lines[i];
    switch (line.kind) {
      case PreviewLine::Kind::kHunk: {
        unsigned old_start = 0, old_count = 1, new_start = 0, new_count = 1;
        if (std::sscanf(line.text.c_str(), "@@ -%u,%u +%u,%u @@", &old_start, &old_count,
                        &new_start, &new_count) != 4)
          ADD_FAILURE() << "hunk line " << line.text;
        const std::size_t first_old = old_count == 0 ? old_start + 1 : old_start;
        for (; next_old < first_old; ++next_old) out.push_back(old_lines.at(next_old - 1));
        EXPECT_EQ(new_count == 0 ? new_start + 1 : new_start, out.size() + 1) << line.text;
        break;
      }
      case PreviewLine::Kind::kSame:
        EXPECT_EQ(line.old_number, next_old);
        EXPECT_EQ(line.text, old_lines.at(next_old - 1));
        ++next_old;
        out.push_back(line.text);
        EXPECT_EQ(line.new_number, out.size());
        break;
      case PreviewLine::Kind::kRemoved:
        EXPECT_EQ(line.old_number, next_old);
        EXPECT_EQ(line.text, old_lines.at(next_old - 1));
        ++next_old;
        break;
      case PreviewLine::Kind::kAdded:
        out.push_back(line.text);
        EXPECT_EQ(line.new_number, out.size());
        break;
      case PreviewLine::Kind::kNoNewline:
        break;
    }
  }
  if (old_used) *old_used = next_old - 1;
  for (; next_old <= old_lines.size(); ++next_old) out.push_back(old_lines[next_old - 1]);
  return out;
}

// A text of lines from pieces of the patterns: ASCII, no CR, NUL or quote
// runs that would make the lines differ only in what is not shown.
std::string RandomPage(std::mt19937& rng, int pieces) {
  std::string text = test_support::RandomMarkup(rng, pieces);
  std::string clean;
  for (const char c : text) {
    const auto b = static_cast<unsigned char>(c);
    if (c == '\n' || (b >= 0x20 && b < 0x7F)) clean += c;
  }
  return clean;
}

// A page with code: the preview lists each place an edit touches, in the
// file's order, with its line and column, and counts them by kind; picking
// one leads to the diff line that shows it.
TEST(PreviewWarnings, ListsWhereTheEditsTouchCodeOrText) {
  Log log;
  Choices choices;
  choices.edits = {Edit::kRemoveFont, Edit::kRemoveAlign};
  const Preview preview = PreviewOf(
      "<HTML>\n<?php if ($align==\"left\") { ?>\n<P ALIGN=center>x</P>\n"
      "<script>el.align=\"center\";</script>\n<TD VALIGN=top>\n",
      true, choices, log);
  ASSERT_EQ(preview.outcome, Preview::Outcome::kShown);
  std::vector<std::string> texts;
  for (const window::PreviewWarning& w : preview.warnings) texts.push_back(w.text);
  EXPECT_EQ(texts, (std::vector<std::string>{
                       "Zeile 2, Spalte 12: ALIGN-Attribut in Servercode (<? ?> oder <% %>) wird "
                       "entfernt",
                       "Zeile 4, Spalte 12: ALIGN-Attribut in einem Skript wird entfernt",
                       "Zeile 5, Spalte 6: ALIGN= am Ende eines längeren Attributnamens wird "
                       "entfernt (aus VALIGN= wird V)"}));
  EXPECT_EQ(preview.warning_counts,
            "3 Warnungen: 1 in einem Skript, 1 in Servercode, 1 in einem längeren Attributnamen");
  const std::size_t index = window::LineIndexOf(preview, preview.warnings[1].line);
  ASSERT_LT(index, preview.lines.size());
  EXPECT_EQ(preview.lines[index].old_number, 4u);
  EXPECT_EQ(preview.lines[index].kind, PreviewLine::Kind::kRemoved);
}

// Plain markup gives no warning at all.
TEST(PreviewWarnings, NoneForPlainMarkup) {
  Log log;
  Choices choices;
  choices.edits = {Edit::kRemoveFont, Edit::kRemoveAlign};
  const Preview preview =
      PreviewOf("<P ALIGN=center><FONT size=2>x</FONT></P>\n", true, choices, log);
  ASSERT_EQ(preview.outcome, Preview::Outcome::kShown);
  EXPECT_TRUE(preview.warnings.empty());
  EXPECT_TRUE(preview.warning_counts.empty());
}

TEST(PreviewDiff, TurnsTheOldTextIntoWhatTheRunWrites) {
  std::mt19937 rng(21);
  const Choices all{.edits = markup::EditSet::All()};
  for (int i = 0; i < 400; ++i) {
    std::string old_text;
    for (int line = 0; line < 30; ++line) old_text += RandomPage(rng, 6) + "\n";
    // Some lines unchanged, so that there are hunks with gaps between them.
    for (int line = 0; line < 12; ++line) old_text += "<p>Text " + std::to_string(line) + "</p>\n";
    old_text += RandomPage(rng, 12);
    std::string run = old_text;
    markup::RemoveFontTags(run);
    markup::RemoveAlignAttributes(run);
    markup::RemoveStylesheetLink(run);
    markup::InsertStylesheetLink(run, "stylesheet.css");
    Log log;
    const Preview preview = PreviewOf(old_text, true, all, log);
    if (run == old_text) {
      EXPECT_EQ(preview.outcome, Preview::Outcome::kUnchanged);
      continue;
    }
    ASSERT_EQ(preview.outcome, Preview::Outcome::kShown);
    // The inserted line's CRs show as the preview shows them.
    std::vector<std::string> run_lines = SplitLines(run);
    for (std::string& line : run_lines) line = window::DisplayText(line, false, 100000);
    ASSERT_EQ(Apply(SplitLines(old_text), preview), run_lines) << "text #" << i;
    EXPECT_TRUE(preview.limit_note.empty());
  }
}

// A page of `lines` lines with a FONT tag in every `every`-th line.
std::string FontPage(int lines, int every) {
  std::string text;
  for (int i = 0; i < lines; ++i) {
    text += i % every == 0 ? "<font size=2>Zeile " + std::to_string(i) + "</font>\n"
                           : "Zeile " + std::to_string(i) + "\n";
  }
  return text;
}

// A page whose every line changes is one hunk of removed lines followed by
// added ones; cut short, it still shows both sides, about half each.
TEST(PreviewLimitWithinAHunk, KeepsBothSidesOfTheChange) {
  Log log;
  const Preview preview =
      PreviewOf(FontPage(20000, 1), true, {.edits = {Edit::kRemoveFont}}, log, {.max_lines = 200});
  ASSERT_EQ(preview.outcome, Preview::Outcome::kShown);
  EXPECT_LE(preview.lines.size(), 200u);
  std::size_t removed = 0, added = 0;
  for (const PreviewLine& line : preview.lines) {
    removed += line.kind == PreviewLine::Kind::kRemoved;
    added += line.kind == PreviewLine::Kind::kAdded;
  }
  EXPECT_GE(removed, 90u);
  EXPECT_GE(added, 90u);
  EXPECT_EQ(preview.lines.front().text,
            "@@ -1," + std::to_string(removed) + " +1," + std::to_string(added) + " @@");
  // The first added line is the first removed line without its tags.
  const auto first_added =
      std::find_if(preview.lines.begin(), preview.lines.end(),
                   [](const PreviewLine& l) { return l.kind == PreviewLine::Kind::kAdded; });
  ASSERT_NE(first_added, preview.lines.end());
  EXPECT_EQ(first_added->text, "Zeile 0");
  EXPECT_EQ(first_added->new_number, 1u);
  EXPECT_FALSE(preview.limit_note.empty());
}

// A long line with twelve changes: the removed line marks the twelve
// removed attributes, and its added line has nothing to mark; a Latin-1 line
// keeps its marks on the characters shown.
TEST(PreviewMarks, ShowWhereALongLineChanged) {
  Log log;
  std::string line;
  for (int i = 0; i < 12; ++i) line += "<td align=left>Zelle \xe4 " + std::to_string(i) + "</td>";
  const Preview preview = PreviewOf(line + "\n", true, {.edits = {Edit::kRemoveAlign}}, log);
  ASSERT_EQ(preview.outcome, Preview::Outcome::kShown);
  ASSERT_EQ(preview.lines.size(), 3u);
  const PreviewLine& removed = preview.lines[1];
  ASSERT_EQ(removed.kind, PreviewLine::Kind::kRemoved);
  ASSERT_EQ(removed.marks.size(), 12u);
  for (const markup::ByteRange& r : removed.marks)
    EXPECT_EQ(removed.text.substr(r.start, r.length), "align=left");
  EXPECT_TRUE(preview.lines[2].marks.empty());
}

// Marks cover whole characters: "ä" and "ö" share their first UTF-8 byte.
TEST(PreviewMarks, CoverWholeCharacters) {
  std::vector<markup::ByteRange> ranges{{1, 1}};  // the second byte of "ä"
  EXPECT_EQ(window::DisplayText("\xC3\xA4x\n", false, 100, ranges), "\xC3\xA4x");
  EXPECT_EQ(ranges, (std::vector<markup::ByteRange>{{0, 2}}));
}

// The rows both views show: numbers in columns as wide as the largest, the
// mark, the text; headers and notes indented to the text.
TEST(PreviewRows, NumbersInColumnsThenMarkAndText) {
  using Kind = PreviewLine::Kind;
  Preview preview;
  preview.lines = {{Kind::kHunk, 0, 0, "@@ -9,3 +9,2 @@"},
                   {Kind::kSame, 9, 9, "<p>"},
                   {Kind::kRemoved, 10, 0, "<font>a</font>"},
                   {Kind::kAdded, 0, 10, "a"},
                   {Kind::kNoNewline, 0, 0, "\\ Kein Zeilenende am Dateiende"}};
  const std::size_t width = window::NumberWidth(preview);
  ASSERT_EQ(width, 2u);
  std::vector<std::string> rows;
  for (const PreviewLine& line : preview.lines) rows.push_back(window::PreviewRow(line, width));
  EXPECT_EQ(rows, (std::vector<std::string>{"        @@ -9,3 +9,2 @@", " 9  9   <p>",
                                            "10    - <font>a</font>", "   10 + a",
                                            "        \\ Kein Zeilenende am Dateiende"}));
  EXPECT_EQ(rows[2].substr(window::PreviewTextColumn(width)), "<font>a</font>");
}

struct LimitCase {
  const char* name;
  std::string text;
  window::PreviewLimits limits;
  bool note;  // further changes follow what is shown
};
void PrintTo(const LimitCase& c, std::ostream* os) { *os << c.name; }

class PreviewLimit : public testing::TestWithParam<LimitCase> {};

TEST_P(PreviewLimit, ShowsAValidBeginningAndSaysWhenMoreFollows) {
  const LimitCase& c = GetParam();
  Log log;
  const Preview preview = PreviewOf(c.text, true, {.edits = {Edit::kRemoveFont}}, log, c.limits);
  ASSERT_EQ(preview.outcome, Preview::Outcome::kShown);
  EXPECT_LE(preview.lines.size(), c.limits.max_lines);
  EXPECT_FALSE(preview.lines.empty());
  // The counts cover the whole file, whatever the diff shows.
  std::string run = c.text;
  markup::RemoveFontTags(run);
  EXPECT_EQ(preview.edit_counts[markup::Edit::kRemoveFont],
            static_cast<std::size_t>(std::count(c.text.begin(), c.text.end(), '<')));
  // What is shown turns the old lines it covers into the run's lines.
  std::size_t used = 0;
  const std::vector<std::string> old_lines = SplitLines(c.text), run_lines = SplitLines(run);
  const std::vector<std::string> applied = Apply(old_lines, preview, &used);
  const std::size_t new_used = applied.size() - (old_lines.size() - used);
  ASSERT_LE(new_used, run_lines.size());
  EXPECT_TRUE(std::equal(applied.begin(), applied.begin() + static_cast<std::ptrdiff_t>(new_used),
                         run_lines.begin()));
  EXPECT_EQ(!preview.limit_note.empty(), c.note) << preview.limit_note;
  if (c.note) {
    EXPECT_NE(preview.limit_note.find(std::to_string(used)), std::string::npos)
        << preview.limit_note;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PreviewLimit,
    testing::Values(LimitCase{"StopsAfterMaxLines", FontPage(20000, 3), {.max_lines = 200}, true},
                    // A file larger than the part compared: the diff stops inside it.
                    LimitCase{"StopsInsideTheComparedPart",
                              FontPage(20000, 2),
                              {.max_lines = 100000, .window_bytes = 4096},
                              true},
                    // Changes only at the top of a large file: no note, nothing more follows.
                    LimitCase{"NoNoteWhenTheRestIsEqual",
                              "<font>\n" + FontPage(20000, 1000000),
                              {.max_lines = 100000, .window_bytes = 4096},
                              false}),
    [](const testing::TestParamInfo<LimitCase>& param_info) {
      return std::string(param_info.param.name);
    });

TEST(PreviewDisplay, CutsLongLinesAtACharacter) {
  EXPECT_EQ(window::DisplayText("\xC3\xA4\xC3\xA4\xC3\xA4\n", false, 3), "\xC3\xA4\xE2\x80\xA6");
  EXPECT_EQ(window::DisplayText("abc\r\n", false, 3), "abc");
  EXPECT_EQ(window::DisplayText("\xe4\x7f\t", true, 10), "\xC3\xA4\xE2\x90\xA1\t");
}

// A page that is not UTF-8 reads as Windows-1252: the dash, the euro sign
// and the German quotes, not boxes; its unused bytes as U+FFFD.
TEST(PreviewDisplay, ReadsPagesThatAreNotUtf8AsWindows1252) {
  EXPECT_EQ(window::DisplayText("\x96 \x80 \x84Gr\xfc\xdf"
                                "e\x93 \x81",
                                true, 100),
            "\xE2\x80\x93 \xE2\x82\xAC \xE2\x80\x9EGr\xC3\xBC\xC3\x9F"
            "e\xE2\x80\x9C \xEF\xBF\xBD");
}

// ---- The list menu's entries through the presenter ----

class RecordingView : public window::MainView {
 public:
  explicit RecordingView(Log& log) : log_(log) {}

  std::vector<std::string> entries;
  int selected = -1;
  bool font = false;
  std::string prefix = "backup_";
  std::vector<Preview> previews;

  bool IsChecked(std::string_view check_box) const override {
    return check_box == "CheckFONT" && font;
  }
  std::string FieldText(window::Field field) const override {
    return field == window::Field::kBackUpPrefix ? prefix : "stylesheet.css";
  }
  int EntryCount() const override { return static_cast<int>(entries.size()); }
  std::string EntryAt(int index) const override { return entries.at(static_cast<size_t>(index)); }
  int SelectedEntry() const override { return selected; }
  void AppendEntries(const std::vector<std::string>& paths) override {
    entries.insert(entries.end(), paths.begin(), paths.end());
  }
  void RemoveEntry(int index) override { entries.erase(entries.begin() + index); }
  void SelectEntry(int index) override { selected = index; }
  void ClearEntries() override { entries.clear(); }
  int ClientHeight() const override { return height_; }
  void SetClientHeight(int height) override { height_ = height; }
  void ShowGauge(std::int32_t, std::int32_t) override {}
  void ShowStatus(const std::string& text, bool) override {
    log_.push_back("Status(" + text + ")");
  }
  void PaintStatusNow(bool, bool) override {}
  // Called for every event processing the presenter asks for.
  std::function<void()> on_events;
  void ProcessPendingEvents() override {
    if (on_events) on_events();
  }
  // The events handled while the preview is made on its worker.
  void WaitForWake() override {
    if (on_events) on_events();
    wake.Wait();
  }
  void Wake() override { wake.Wake(); }
  test_support::WakeSignal wake;
  void SetInputsEnabled(bool enabled) override {
    log_.push_back(enabled ? "Inputs(true)" : "Inputs(false)");
  }
  std::vector<std::string> ChooseFiles(int, const std::string&) override { return {}; }
  std::vector<std::string> ChooseFolders(const std::string&) override { return {}; }
  void ShowWarning(const std::string& text) override { log_.push_back("Warning(" + text + ")"); }
  void ShowAbout() override {}
  void ShowPreview(const Preview& preview) override {
    log_.push_back("Preview(" + preview.title + ")");
    previews.push_back(preview);
  }
  void ShowReport(const std::string& title, const std::string&) override {
    log_.push_back("Report(" + title + ")");
  }
  void RequestClose() override { log_.push_back("RequestClose"); }
  void CentreOnScreen() override {}
  // Answers to the questions of the next platform made.
  std::deque<batch::MessageAnswer> answers;
  std::unique_ptr<batch::Platform> MakeRunPlatform() override {
    auto platform = std::make_unique<test_support::RecordingPlatform>(log_);
    platform->answers = answers;
    return platform;
  }

 private:
  Log& log_;
  int height_ = 310;
};

struct MenuCase {
  const char* name;
  int entries;
  int selected;
  // add folder, clear, preview, restore, restore all, delete, delete all
  std::vector<bool> enabled;
};
void PrintTo(const MenuCase& c, std::ostream* os) { *os << c.name; }

class ListMenu : public testing::TestWithParam<MenuCase> {};

TEST_P(ListMenu, OffersPreviewForASelectionAndRestoreAndDeleteForAnyEntry) {
  const MenuCase& c = GetParam();
  Log log;
  RecordingView view(log);
  for (int i = 0; i < c.entries; ++i) view.entries.push_back("d/" + std::to_string(i) + ".html");
  view.selected = c.selected;
  window::MainPresenter presenter(view);
  const std::vector<window::ListMenuEntry> menu = presenter.ListMenu();
  using window::ListAction;
  const std::vector<std::pair<ListAction, std::string_view>> expected = {
      {ListAction::kAddFolder, texts::kAddFolderMenu},
      {ListAction::kClearList, texts::kClearListMenu},
      {ListAction::kPreview, texts::kPreviewMenu},
      {ListAction::kRestore, texts::kRestoreMenu},
      {ListAction::kRestoreAll, texts::kRestoreAllMenu},
      {ListAction::kDeleteBackups, texts::kDeleteBackupsMenu},
      {ListAction::kDeleteAllBackups, texts::kDeleteAllBackupsMenu},
      {ListAction::kReport, texts::kReportMenu}};
  ASSERT_EQ(menu.size(), expected.size());
  std::vector<bool> enabled;
  for (std::size_t i = 0; i < menu.size(); ++i) {
    EXPECT_EQ(menu[i].action, expected[i].first) << i;
    EXPECT_EQ(menu[i].text, expected[i].second) << i;
    enabled.push_back(menu[i].enabled);
  }
  EXPECT_EQ(enabled, c.enabled);
  // Locked inputs (a run under way): no menu.
  presenter.EnableInputs(false);
  EXPECT_TRUE(presenter.ListMenu().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ListMenu,
    // The report waits for a run (RunReportTest below).
    testing::Values(
        MenuCase{"EmptyList", 0, -1, {true, false, false, false, false, false, false, false}},
        MenuCase{"EntriesNoneSelected", 2, -1, {true, true, false, true, true, true, true, false}},
        MenuCase{"EntrySelected", 2, 1, {true, true, true, true, true, true, true, false}}),
    [](const testing::TestParamInfo<MenuCase>& param_info) {
      return std::string(param_info.param.name);
    });

// Every entry has exactly one accelerator letter, and no two entries share
// one (Alt and the letter picks the entry; case does not count).
TEST(ListMenu, EachEntryHasAnAcceleratorLetterOfItsOwn) {
  Log log;
  RecordingView view(log);
  view.entries = {"d/a.html"};
  window::MainPresenter presenter(view);
  std::vector<std::string> letters;
  for (const window::ListMenuEntry& entry : presenter.ListMenu()) {
    const std::size_t at = entry.text.find('&');
    ASSERT_NE(at, std::string::npos) << entry.text;
    ASSERT_LT(at + 1, entry.text.size()) << entry.text;
    EXPECT_EQ(entry.text.find('&', at + 1), std::string::npos) << entry.text;
    // The letter is ASCII here; a UTF-8 letter would be compared by its bytes.
    const unsigned char letter = static_cast<unsigned char>(entry.text[at + 1]);
    std::string key(1, static_cast<char>(std::tolower(letter)));
    EXPECT_EQ(std::find(letters.begin(), letters.end(), key), letters.end())
        << entry.text << " shares its letter " << key;
    letters.push_back(key);
  }
  EXPECT_EQ(letters.size(), 8u);
}

struct PresenterScene {
  Log log;
  RecordingView view{log};
  test_support::MemoryFileService files{log};
  window::MainPresenter presenter{view};
  PresenterScene() {
    presenter.SetPreviewFiles([this] {
      struct Borrowed : files::FileService {
        explicit Borrowed(files::FileService& f) : f_(f) {}
        bool CopyWithoutOverwrite(const std::string& s, const std::string& t) override {
          return f_.CopyWithoutOverwrite(s, t);
        }
        std::string ReadWholeFile(const std::string& p, std::size_t spare) override {
          return f_.ReadWholeFile(p, spare);
        }
        void ReplaceContents(const std::string& p, std::string_view c) override {
          f_.ReplaceContents(p, c);
        }
        void CommitPending() override { f_.CommitPending(); }
        void SyncFolders() override { f_.SyncFolders(); }
        files::FileService& f_;
      };
      return std::make_unique<Borrowed>(files);
    });
  }
};

struct PreviewActionCase {
  const char* name;
  bool font;
  const char* content;  // nullptr: missing
  Log log;
};
void PrintTo(const PreviewActionCase& c, std::ostream* os) { *os << c.name; }

class PreviewAction : public testing::TestWithParam<PreviewActionCase> {};

TEST_P(PreviewAction, ShowsThePreviewOrTheRunsMessage) {
  const PreviewActionCase& c = GetParam();
  PresenterScene s;
  s.view.entries = {TEST_FOLDER "x.html", TEST_FOLDER "a.html"};
  s.view.selected = 1;
  s.view.font = c.font;
  if (c.content) s.files.files[TEST_FOLDER "a.html"] = c.content;
  s.presenter.ListActionChosen(window::ListAction::kPreview);
  // A slow machine may take long enough to lock the inputs meanwhile; they
  // are unlocked again before anything is shown.
  Log log = s.log;
  EXPECT_EQ(std::count(log.begin(), log.end(), "Inputs(false)"),
            std::count(log.begin(), log.end(), "Inputs(true)"));
  // The worker wakes the window only when it waits (locked), never later.
  EXPECT_EQ(s.view.wake.wakes(), std::count(log.begin(), log.end(), "Inputs(false)"));
  log.erase(std::remove_if(log.begin(), log.end(),
                           [](const std::string& e) { return e.rfind("Inputs(", 0) == 0; }),
            log.end());
  EXPECT_EQ(log, c.log);
  if (c.content) {
    EXPECT_EQ(s.files.files.at(TEST_FOLDER "a.html"), c.content);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PreviewAction,
    testing::Values(
        PreviewActionCase{"Shown",
                          true,
                          "<FONT>a",
                          {"BusyCursor(true)", "Read(" TEST_FOLDER "a.html)", "BusyCursor(false)",
                           "Preview(Vorschau: a.html)"}},
        PreviewActionCase{"NoEditGivesTheRunsWarning",
                          false,
                          "<FONT>a",
                          {"BusyCursor(true)", "BusyCursor(false)",
                           "Message(Warning, Ok, Keine Aktion ausgewählt.)"}},
        PreviewActionCase{
            "UnreadableFileGivesTheOpenError",
            true,
            nullptr,
            {"BusyCursor(true)", "Read(" TEST_FOLDER "a.html)", "BusyCursor(false)",
             "ShowError(" +
                 batch::ErrorDisplayText(texts::CannotOpenMessage(TEST_FOLDER "a.html")) + ")"}},
        PreviewActionCase{"UnchangedFileSaysSo",
                          true,
                          "a",
                          {"BusyCursor(true)", "Read(" TEST_FOLDER "a.html)", "BusyCursor(false)",
                           "Message(Information, Ok, " +
                               texts::PreviewUnchangedMessage(TEST_FOLDER "a.html") + ")"}}),
    [](const testing::TestParamInfo<PreviewActionCase>& param_info) {
      return std::string(param_info.param.name);
    });

// A file service whose read waits until the test lets it go on.
class HeldFiles : public test_support::MemoryFileService {
 public:
  using MemoryFileService::MemoryFileService;
  std::promise<void> release;
  std::string ReadWholeFile(const std::string& path, std::size_t spare) override {
    release.get_future().wait();
    return MemoryFileService::ReadWholeFile(path, spare);
  }
};

TEST(PreviewAction, SlowPreviewLocksTheInputsAndYieldsToACloseRequest) {
  Log log, file_log;
  RecordingView view(log);
  view.entries = {TEST_FOLDER "a.html"};
  view.selected = 0;
  view.font = true;
  HeldFiles files(file_log);
  files.files[TEST_FOLDER "a.html"] = "<FONT>a";
  window::MainPresenter presenter(view);
  presenter.SetPreviewFiles([&files] {
    struct Borrowed : files::FileService {
      explicit Borrowed(files::FileService& f) : f_(f) {}
      bool CopyWithoutOverwrite(const std::string&, const std::string&) override { return false; }
      std::string ReadWholeFile(const std::string& p, std::size_t spare) override {
        return f_.ReadWholeFile(p, spare);
      }
      void ReplaceContents(const std::string&, std::string_view) override {}
      void CommitPending() override {}
      void SyncFolders() override {}
      files::FileService& f_;
    };
    return std::make_unique<Borrowed>(files);
  });
  // While the preview is made, the window handles events: the menu is gone,
  // and the close box only marks the end.
  int events = 0;
  bool menu_while_locked = true, close_granted = true;
  view.on_events = [&] {
    if (++events != 1) return;
    menu_while_locked = !presenter.ListMenu().empty();
    close_granted = presenter.CloseRequested();
    files.release.set_value();
  };
  presenter.ListActionChosen(window::ListAction::kPreview);
  EXPECT_GE(events, 1);
  EXPECT_FALSE(menu_while_locked);
  EXPECT_FALSE(close_granted);
  // Unlocked again, the program asked to end, and no preview shown.
  EXPECT_EQ(log, (Log{"BusyCursor(true)", "Inputs(false)", "Inputs(true)", "BusyCursor(false)",
                      "RequestClose"}));
  EXPECT_EQ(view.wake.wakes(), 1);  // the worker's, when it was done
  EXPECT_FALSE(presenter.Running());
}

struct RestoreActionCase {
  const char* name;
  window::ListAction action;
  int selected;
  std::vector<std::string> restored;  // names given back their backup
  std::string question;
  std::string closing;  // the closing message's start
};
void PrintTo(const RestoreActionCase& c, std::ostream* os) { *os << c.name; }

class RestoreAction : public testing::TestWithParam<RestoreActionCase> {};

// Each page is what removing the FONT tags made of its backup; c.html has
// no backup.
std::string BackupOf(const std::string& name) { return "<FONT>alt</FONT> " + name; }

TEST_P(RestoreAction, RestoresTheSelectedEntryOrAllThroughTheStatusPanel) {
  const RestoreActionCase& c = GetParam();
  test_support::TempFolder dir;
  Log log;
  RecordingView view(log);
  for (const char* name : {"a.html", "b.html", "c.html"}) {
    std::string page = BackupOf(name);
    markup::RemoveFontTags(page);
    test_support::WriteFile(dir / name, page);
    if (std::string(name) != "c.html")
      test_support::WriteFile(dir / (std::string("backup_") + name), BackupOf(name));
    view.entries.push_back(dir / name);
  }
  view.selected = c.selected;
  view.answers = {batch::MessageAnswer::Yes};
  window::MainPresenter presenter(view);
  presenter.ListActionChosen(c.action);
  for (const char* name : {"a.html", "b.html", "c.html"}) {
    const bool restored = std::find(c.restored.begin(), c.restored.end(), name) != c.restored.end();
    EXPECT_EQ(test_support::ReadFile(dir / name),
              restored ? BackupOf(name) : "alt " + std::string(name));
  }
  // The run's window operations went to the presenter: inputs locked and
  // back, the status panel showed the restore and was reset.
  const auto has = [&log](const std::string& entry) {
    return std::find(log.begin(), log.end(), entry) != log.end();
  };
  EXPECT_TRUE(has("Inputs(false)"));
  EXPECT_TRUE(has("Inputs(true)"));
  EXPECT_TRUE(has("Status(" + texts::RestoringText(c.restored.front()) + ")"));
  EXPECT_TRUE(has("Status(" + std::string(texts::kReady) + ")"));
  EXPECT_TRUE(has("Message(Warning, YesNoCancel, " + c.question + ")"));
  if (!c.closing.empty()) {
    EXPECT_TRUE(has(c.closing));
  } else {
    // The closing warning names the file without a backup.
    const std::string start = "Message(Warning, Ok, " + std::string(texts::kNotRestored) + "\n";
    EXPECT_TRUE(std::any_of(log.begin(), log.end(), [&](const std::string& entry) {
      return entry.rfind(start, 0) == 0 && entry.find(dir / "c.html") != std::string::npos;
    }));
  }
  EXPECT_FALSE(presenter.Running());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RestoreAction,
    testing::Values(RestoreActionCase{"SelectedEntryOnly",
                                      window::ListAction::kRestore,
                                      1,
                                      {"b.html"},
                                      texts::RestoreQuestion(1, 0, "backup_"),
                                      "Message(Information, Ok, Alles erledigt.)"},
                    // c.html has no backup: the closing message names it.
                    RestoreActionCase{"AllEntriesWhenNoneIsSelected",
                                      window::ListAction::kRestore,
                                      -1,
                                      {"a.html", "b.html"},
                                      texts::RestoreQuestion(2, 1, "backup_"),
                                      ""},
                    RestoreActionCase{"AllEntriesEntryTakesAllDespiteASelection",
                                      window::ListAction::kRestoreAll,
                                      1,
                                      {"a.html", "b.html"},
                                      texts::RestoreQuestion(2, 1, "backup_"),
                                      ""}),
    [](const testing::TestParamInfo<RestoreActionCase>& param_info) {
      return std::string(param_info.param.name);
    });

struct DeleteActionCase {
  const char* name;
  window::ListAction action;
  int selected;
  std::vector<std::string> deleted;  // names whose backup is gone
};
void PrintTo(const DeleteActionCase& c, std::ostream* os) { *os << c.name; }

class DeleteAction : public testing::TestWithParam<DeleteActionCase> {};

// Pages equal to their backups (no edit changed them): the deletion asks
// once with the number and removes exactly those backups.
TEST_P(DeleteAction, DeletesTheBackupsOfTheSelectedEntryOrAll) {
  const DeleteActionCase& c = GetParam();
  test_support::TempFolder dir;
  Log log;
  RecordingView view(log);
  for (const char* name : {"a.html", "b.html"}) {
    test_support::WriteFile(dir / name, std::string("gleich ") + name);
    test_support::WriteFile(dir / (std::string("backup_") + name), std::string("gleich ") + name);
    view.entries.push_back(dir / name);
  }
  view.selected = c.selected;
  view.answers = {batch::MessageAnswer::Yes};
  window::MainPresenter presenter(view);
  presenter.ListActionChosen(c.action);
  for (const char* name : {"a.html", "b.html"}) {
    const bool deleted = std::find(c.deleted.begin(), c.deleted.end(), name) != c.deleted.end();
    EXPECT_EQ(std::filesystem::exists(dir / (std::string("backup_") + name)), !deleted) << name;
    EXPECT_EQ(test_support::ReadFile(dir / name), std::string("gleich ") + name);
  }
  const auto has = [&log](const std::string& entry) {
    return std::find(log.begin(), log.end(), entry) != log.end();
  };
  EXPECT_TRUE(has("Message(Warning, YesNoCancel, " +
                  texts::DeleteBackupsQuestion(static_cast<int>(c.deleted.size()), 0, "backup_") +
                  ")"));
  EXPECT_TRUE(has("Message(Information, Ok, Alles erledigt.)"));
  EXPECT_TRUE(has("Inputs(true)"));
  EXPECT_FALSE(presenter.Running());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DeleteAction,
    testing::Values(
        DeleteActionCase{"SelectedEntryOnly", window::ListAction::kDeleteBackups, 1, {"b.html"}},
        DeleteActionCase{
            "AllWhenNoneIsSelected", window::ListAction::kDeleteBackups, -1, {"a.html", "b.html"}},
        DeleteActionCase{"AllEntriesEntryTakesAllDespiteASelection",
                         window::ListAction::kDeleteAllBackups,
                         1,
                         {"a.html", "b.html"}}),
    [](const testing::TestParamInfo<DeleteActionCase>& param_info) {
      return std::string(param_info.param.name);
    });

}  // namespace
