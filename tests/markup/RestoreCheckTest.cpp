// The restore's question whether a file is what runs of the edits made of
// its backup: a table of named cases, then random pages with random runs
// (all recognised) and random other changes (never taken for runs).
#include <algorithm>
#include <functional>
#include <ostream>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "Printable.h"
#include "RandomMarkup.h"
#include "markup/EditSet.h"
#include "markup/MarkupEdits.h"
#include "markup/RestoreCheck.h"

namespace {

using namespace std::literals;
using markup::Edit;
using test_support::AfterRuns;
using test_support::EditRun;

// Turns a list of runs into short text for failure messages: one pair of braces per run, in list
// order, with a letter for each edit in its set. {Align(), RemoveLink()} gives "{A} {L} ", and no
// runs give an empty text. The letters stand in the fixed order F, A, L, I, so they show which
// edits a run holds, not the order in which they are applied.
std::string Describe(const std::vector<EditRun>& runs) {
  std::string out;
  for (const EditRun& run : runs) {
    out += "{";
    if (run.edits.Contains(Edit::kRemoveFont)) out += "F";
    if (run.edits.Contains(Edit::kRemoveAlign)) out += "A";
    if (run.edits.Contains(Edit::kRemoveStylesheet)) out += "L";
    // Only the inserting edit shows the href, since the other edits are set up without one.
    if (run.edits.Contains(Edit::kInsertStylesheet))
      out += "I(" + test_support::Printable(run.href) + ")";
    out += "} ";
  }
  return out;
}

// Runs as the window's check boxes give them.
EditRun Font() { return {.edits = {Edit::kRemoveFont}}; }
EditRun Align() { return {.edits = {Edit::kRemoveAlign}}; }
EditRun RemoveLink() { return {.edits = {Edit::kRemoveStylesheet}}; }
EditRun AddLink(std::string href) {
  return {.edits = {Edit::kInsertStylesheet}, .href = std::move(href)};
}
// One run with both stylesheet edits, which is not the same input as RemoveLink() followed by
// AddLink(), where each edit has a run of its own.
EditRun ReplaceLink(std::string href) {
  return {.edits = {Edit::kRemoveStylesheet, Edit::kInsertStylesheet}, .href = std::move(href)};
}
EditRun AllFour(std::string href) { return {.edits = markup::EditSet::All(), .href = href}; }

// A legacy page with a head, a stylesheet link and a body full of FONT tags
// and ALIGN attributes; `eol` between the lines.
std::string LegacyPage(std::string_view eol) {
  // Ends every line with `eol`, the last one too. Tags and attributes come in both cases, and the
  // \xfc is a single byte above 0x7F, so the page is not valid UTF-8.
  std::string page;
  // Other tests look up parts of these lines: the Replace changes need "2003", "Willkommen",
  // "</TABLE>" and "12,50 EUR", and the large page test cuts its body at "<P align". Rewording a
  // line means adapting those too.
  for (std::string_view line : {
           "<HTML>"sv,
           "<HEAD>"sv,
           "<TITLE>Preise 2003</TITLE>"sv,
           "<LINK rel=\"stylesheet\" href=\"alt.css\" type=\"text/css\">"sv,
           "</HEAD>"sv,
           "<BODY bgcolor=white>"sv,
           "<P align=center><FONT face=\"Arial\" size=2>Willkommen bei M\xfcller</FONT></P>"sv,
           "<TABLE align=center><TR><TD ALIGN=right><font color=red>12,50 EUR</font></TD></TR>"sv,
           "</TABLE>"sv,
           "</BODY></HTML>"sv,
       }) {
    page += line;
    page += eol;
  }
  return page;
}

// --- The table --------------------------------------------------------------

struct Case {
  // Becomes part of the test's name, so it has to be unique within its suite and made of letters,
  // digits and underscores only, as GoogleTest demands.
  const char* name;
  std::string backup;
  // Goes to AfterRuns together with the backup; the result is what `change` then works on.
  std::vector<EditRun> runs;
  // A change after the runs, or none.
  std::function<void(std::string&)> change;
  // The answer wanted for the file as it is after both the runs and the change.
  bool expected;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name where it would
// otherwise dump the bytes of the struct.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

std::string CaseName(const testing::TestParamInfo<Case>& info) { return info.param.name; }

// Holds no state of its own; the Recognised and Rejected suites both run the one test body below
// with their own cases.
class RestoreCheckTest : public testing::TestWithParam<Case> {};

// Builds the current file from the backup, asks the check about the pair, and compares the answer
// with the table. A positive answer that rests on edits must also prove itself: its steps are
// replayed on a copy of the backup and have to give the current file byte for byte.
TEST_P(RestoreCheckTest, DecidesWhetherRunsMadeTheFile) {
  const Case& c = GetParam();
  std::string current = AfterRuns(c.backup, c.runs);
  // A case with nullptr has an empty std::function, which tests as false; calling it would throw
  // std::bad_function_call.
  if (c.change) c.change(current);
  const markup::EditResultCheck check = markup::CheckEditResult(c.backup, current);
  // Both ways of asking, the direct question and the detailed result, are held to the same
  // expected answer.
  EXPECT_EQ(markup::IsEditResultOf(c.backup, current), c.expected)
      << Describe(c.runs) << "\nbackup:  " << test_support::Printable(c.backup)
      << "\ncurrent: " << test_support::Printable(current);
  EXPECT_EQ(check.IsEditResult(), c.expected);
  // Only this verdict is replayed. A file equal to its backup also counts as recognised, but needs
  // no steps to explain it.
  if (check.verdict == markup::EditResultCheck::Verdict::kEditResult) {
    std::string replayed = c.backup;
    markup::ApplyEditSteps(replayed, check.steps);
    EXPECT_EQ(replayed, current) << "the reported edits do not give the file";
  }
}

// Changes made by hand after a run.
auto Replace(std::string from, std::string to) {
  // Captures copies, because the lambda is kept in a Case and runs long after the parameters are
  // gone. It must return void for ASSERT_NE to compile. A failed assertion leaves only the lambda,
  // so the test goes on with the text unchanged, already marked as failed.
  return [from, to](std::string& text) {
    const std::size_t at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    // Only the first occurrence changes, so one call stands for one edit by hand.
    text.replace(at, from.size(), to);
  };
}
auto Truncate(double fraction) {
  return [fraction](std::string& text) {
    // The cast rounds down: half of 101 bytes keeps 50.
    text.resize(static_cast<std::size_t>(static_cast<double>(text.size()) * fraction));
  };
}
auto SetTo(std::string other) {
  // Throws away the result of the runs, so such a case compares the backup with a page written out
  // in full.
  return [other](std::string& text) { text = other; };
}

// The '\r' bytes matter to CrLfTurnedIntoLf, which erases them: on the LF page it would change
// nothing and the file would still be a plain result of its run.
const std::string kCrLfPage = LegacyPage("\r\n");
const std::string kLfPage = LegacyPage("\n");

// The joining cases need their runs in the order given. In "<</FONT>FONT>" taking out "</FONT>"
// leaves "<FONT>", which only a second run can remove. In "a</FONTALIGN=x>b" the align run leaves
// "</FONT>" for the font run, and in "<P ALI<FONT>GN=x>" the font run leaves "ALIGN=x" for the
// align run. The NUL case needs its s suffix, since a plain literal would end at the first NUL.
INSTANTIATE_TEST_SUITE_P(
    Recognised, RestoreCheckTest,
    testing::Values(
        Case{"SameBytes", kCrLfPage, {}, nullptr, true},
        Case{"FontTags", kCrLfPage, {Font()}, nullptr, true},
        Case{"AlignAttributes", kCrLfPage, {Align()}, nullptr, true},
        Case{"RemoveStylesheetLink", kCrLfPage, {RemoveLink()}, nullptr, true},
        Case{"InsertStylesheetLink", kCrLfPage, {AddLink("stylesheet.css")}, nullptr, true},
        Case{"AllFourTogether", kCrLfPage, {AllFour("stylesheet.css")}, nullptr, true},
        Case{"AllFourOnLfPage", kLfPage, {AllFour("neu.css")}, nullptr, true},
        Case{"TwoRunsDifferentEdits", kCrLfPage, {Font(), ReplaceLink("a.css")}, nullptr, true},
        Case{"ThreeRunsDifferentHrefs",
             kCrLfPage,
             {Align(), AddLink("a.css"), AddLink("b/c.css")},
             nullptr,
             true},
        Case{"ReplaceStylesheetTwice",
             kCrLfPage,
             {ReplaceLink("a.css"), ReplaceLink("b.css")},
             nullptr,
             true},
        Case{"ReplaceStylesheetThrice",
             kCrLfPage,
             {AllFour("a.css"), ReplaceLink("b.css"), ReplaceLink("c.css")},
             nullptr,
             true},
        Case{
            "InsertedLineRemovedAgain", kCrLfPage, {AddLink("a.css"), RemoveLink()}, nullptr, true},
        Case{"NonAsciiHrefPercentEncoded",
             kCrLfPage,
             {AddLink("\xC3\xA4rger/\xE2\x82\xAC.css")},
             nullptr,
             true},
        Case{"HrefWithBlanksAndApostrophe", kCrLfPage, {AddLink("a b/'c'.css")}, nullptr, true},
        Case{"HrefWithDoubleQuoteStillVisible", kCrLfPage, {AddLink("a\"b.css")}, nullptr, true},
        Case{"NulBytes",
             "\0<HEAD>\0<font\0a=1>x\0</FONT>ALIGN=\0 "s,
             {AllFour("s.css"), ReplaceLink("t.css")},
             nullptr,
             true},
        Case{"Latin1Bytes",
             "<HEAD><P ALIGN=\xe9t\xe9>\xc4\xd6\xdc<FONT>\xdf</FONT>",
             {Font(), Align(), AddLink("\xc3\xa9.css")},
             nullptr,
             true},
        Case{
            "JoinedFontTagNeedsSecondRun", "<HEAD><</FONT>FONT>x", {Font(), Font()}, nullptr, true},
        Case{"AlignRemovalJoinsClosingTag", "a</FONTALIGN=x>b", {Align(), Font()}, nullptr, true},
        Case{"FontRemovalJoinsAlign", "<P ALI<FONT>GN=x>", {Font(), Align()}, nullptr, true},
        Case{"BackupAlreadyEdited",
             AfterRuns(kCrLfPage, {AllFour("alt.css")}),
             {ReplaceLink("neu.css"), AddLink("zwei.css")},
             nullptr,
             true},
        Case{"PageWithoutHeadGetsNoLine", "<P align=left>x</P>", {AllFour("a.css")}, nullptr, true},
        Case{"EmptyFile", "", {AllFour("a.css")}, nullptr, true},
        Case{"EverythingRemoved", "<FONT size=2></FONT>ALIGN=x", {Font(), Align()}, nullptr, true}),
    CaseName);

// Several of these files differ from the backup by deletions alone, so finding the file's bytes in
// order within the backup is not enough for a yes. "x</font><font b>y</font>" lacks just "<font
// a>", yet a font run would have taken the other tags as well. The cases with an inserted line
// vary its place, letter case or spacing, each of which must be enough to reject it.
INSTANTIATE_TEST_SUITE_P(
    Rejected, RestoreCheckTest,
    testing::Values(
        Case{"OneByteChanged",
             kCrLfPage,
             {AllFour("s.css")},
             Replace("Willkommen", "WillkommeN"),
             false},
        Case{"OneByteChangedWithoutRun", kCrLfPage, {}, Replace("2003", "2004"), false},
        Case{"LineAdded",
             kCrLfPage,
             {AllFour("s.css")},
             Replace("</TABLE>", "</TABLE>\r\n<P>neu"),
             false},
        Case{"HandEditAfterRun",
             kCrLfPage,
             {Font(), AddLink("s.css")},
             Replace("12,50 EUR", "13,90 EUR"),
             false},
        Case{"HandEditInsideInsertedLine",
             kCrLfPage,
             {AddLink("s.css")},
             Replace("rel=\"stylesheet\" href=\"s.css\"", "rel=\"stylesheet\"  href=\"s.css\""),
             false},
        Case{"UnrelatedOlderPage",
             kCrLfPage,
             {},
             SetTo("<HTML><HEAD><TITLE>Preise 1999</TITLE></HEAD><BODY>alt</BODY></HTML>\r\n"),
             false},
        Case{"NewerPageWithMoreText",
             "<HTML><HEAD></HEAD><BODY>1999</BODY></HTML>",
             {},
             SetTo("<HTML><HEAD></HEAD><BODY>1999 und 2003</BODY></HTML>"),
             false},
        Case{"OneOfTwoFontTagsRemovedByHand",
             "<font a>x</font><font b>y</font>",
             {},
             SetTo("x</font><font b>y</font>"),
             false},
        Case{"ClosingTagLeftWhereRunRemovesAll",
             "<HEAD><font a>x</font>",
             {},
             SetTo("<HEAD>x</font>"),
             false},
        Case{"OneOfTwoAlignsRemovedByHand",
             "<P ALIGN=left><P ALIGN=right>",
             {},
             SetTo("<P ><P ALIGN=right>"),
             false},
        Case{"LinkRemovedThatNoRunReaches",
             "<HEAD><LINK rel=\"icon\" href=\"f.ico\"><LINK rel=\"stylesheet\" href=\"a.css\">",
             {},
             SetTo("<HEAD><LINK rel=\"icon\" href=\"f.ico\">"),
             false},
        Case{"LineInsertedElsewhere",
             "<HTML><HEAD><TITLE>x</TITLE>",
             {},
             SetTo("<HTML><HEAD><TITLE>\n\r<link rel=\"stylesheet\" href=\"a.css\">\n\rx</TITLE>"),
             false},
        Case{"LineInUpperCase",
             "<HTML><HEAD><TITLE>x</TITLE>",
             {},
             SetTo("<HTML><HEAD>\n\r<LINK rel=\"stylesheet\" href=\"a.css\">\n\r<TITLE>x</TITLE>"),
             false},
        Case{"TruncatedHalf", kCrLfPage, {AllFour("s.css")}, Truncate(0.5), false},
        Case{"TruncatedLastByte",
             kCrLfPage,
             {Font()},
             [](std::string& text) { text.pop_back(); },
             false},
        Case{"EmptiedPage", kCrLfPage, {AllFour("s.css")}, SetTo(""), false},
        Case{"BackupOfEmptyFileAgainstPage", "", {}, SetTo(kCrLfPage), false},
        Case{"BackupOfEmptyFileAgainstLine",
             "",
             {},
             SetTo("\n\r<link rel=\"stylesheet\" href=\"a.css\">\n\r"),
             false},
        Case{"NulByteAdded",
             "<HEAD>\0x"s,
             {AddLink("a.css")},
             [](std::string& text) { text.push_back('\0'); },
             false},
        Case{"CrLfTurnedIntoLf",
             kCrLfPage,
             {Font()},
             [](std::string& text) { std::erase(text, '\r'); },
             false}),
    CaseName);

// A page of some MiB: the guided search decides it within its limit, with
// the same answers as on a small page.
TEST(RestoreCheckLargePageTest, TypicalRunsAreRecognisedAndHandEditsRejected) {
  std::string backup = LegacyPage("\r\n");
  // Starts behind the head, so the repeated part brings in no second "<HEAD>" or stylesheet link.
  const std::string body = backup.substr(backup.find("<P align"));
  while (backup.size() < (std::size_t{3} << 20)) backup += body;
  const std::string current =
      AfterRuns(backup, {AllFour("neu.css"), ReplaceLink("\xC3\xA4.css"), Align()});
  const markup::EditResultCheck check = markup::CheckEditResult(backup, current);
  // Asks for the exact verdict, so that giving up at the search limit fails here with its own
  // value.
  EXPECT_EQ(check.verdict, markup::EditResultCheck::Verdict::kEditResult);
  std::string edited = current;
  // The page holds no '#', so this surely changes a byte.
  edited[edited.size() / 2] = '#';
  EXPECT_FALSE(markup::IsEditResultOf(backup, edited));
  // Starts again from the unedited result, so that the deletion is judged alone and not together
  // with the '#'.
  edited = current;
  edited.erase(edited.size() / 2, 10);
  EXPECT_FALSE(markup::IsEditResultOf(backup, edited));
}

// --- Random pages and runs --------------------------------------------------

// A random page: the legacy page with random pieces spliced in, or a page
// made of pieces of the patterns alone.
std::string RandomPage(std::mt19937& rng) {
  // About two pages in three stay as they come from here; the others are spliced into a legacy
  // page.
  std::string page = test_support::RandomMarkup(rng, 40);
  if (rng() % 3 == 0) {
    std::string legacy = LegacyPage(rng() % 2 == 0 ? "\r\n" : "\n");
    // The + 1 lets the pieces also land behind the last byte. Any other offset is possible too, so
    // they may split a tag or an attribute of the page.
    legacy.insert(rng() % (legacy.size() + 1), page);
    page = std::move(legacy);
  }
  return page;
}

TEST(RestoreCheckPropertyTest, EverySequenceOfRunsIsRecognised) {
  // A fixed seed gives the same pages and runs each time, so a failure can be repeated.
  std::mt19937 rng(20270101);
  int misses = 0;
  int limits = 0;
  for (int i = 0; i < 20000; ++i) {
    const std::string backup = RandomPage(rng);
    const std::vector<EditRun> runs = test_support::RandomRuns(rng, 4);
    const std::string current = AfterRuns(backup, runs);
    const markup::EditResultCheck check = markup::CheckEditResult(backup, current);
    // Counted apart for the final message, to tell a search that gave up from one that answered
    // no.
    if (check.verdict == markup::EditResultCheck::Verdict::kSearchLimit) ++limits;
    // The order of the conditions matters: `misses` grows only for unrecognised files, and keeps
    // growing after the fifth, when the details are no longer printed.
    if (!check.IsEditResult() && ++misses <= 5) {
      ADD_FAILURE() << "not recognised: " << Describe(runs)
                    << "\nbackup:  " << test_support::Printable(backup)
                    << "\ncurrent: " << test_support::Printable(current);
    }
  }
  EXPECT_EQ(misses, 0) << limits << " of them at the search's limit";
}

// Whether `part` is a subsequence of `whole`, the plain way.
bool IsSubsequence(std::string_view part, std::string_view whole) {
  // Counts the bytes of `part` matched so far, taking each at its earliest place in `whole`, which
  // leaves the most room for the rest. "ac" in "abc" reaches 2 and is found; "ca" stops at 1 and
  // is not. An empty `part` is always found.
  std::size_t p = 0;
  for (char c : whole) {
    if (p < part.size() && part[p] == c) ++p;
  }
  return p == part.size();
}

// A change of a run's result, never made by an edit.
std::string Mutated(std::string text, std::mt19937& rng) {
  // Avoids a remainder by zero on an empty text. Otherwise the offset lies before the last byte or
  // on it, so truncation drops at least one byte. An empty text passes through the byte change and
  // the truncation as it is, and the callers allow for changes that still look like a result of
  // runs.
  const std::size_t at = text.empty() ? 0 : rng() % text.size();
  switch (rng() % 5) {
    case 0:  // one byte changed
      // Adds 1 to 255, which modulo 256 is never 0, so the byte always becomes a different one.
      if (!text.empty()) text[at] = static_cast<char>(text[at] + 1 + rng() % 255);
      break;
    case 1:  // one byte inserted
      text.insert(at, 1, static_cast<char>(rng() % 256));
      break;
    case 2:  // a line added
      text.insert(at, "<P>Neuer Absatz</P>\r\n");
      break;
    case 3:  // another page
      text = test_support::RandomMarkup(rng, 40);
      break;
    default:  // truncated
      text.resize(at);
      break;
  }
  return text;
}

// Pages without 'H' or 'h' never hold a "<HEAD>", so no line is ever
// inserted: every result of runs is a subsequence of the backup, and a
// change that is not one is certainly not a result of runs.
TEST(RestoreCheckPropertyTest, ChangesThatNoRunMakesAreRejected) {
  std::mt19937 rng(20270102);
  int checked = 0;
  for (int i = 0; i < 6000; ++i) {
    std::string backup = RandomPage(rng);
    // Swaps byte for byte, keeping the length, and must come before the runs, so that they find no
    // "<HEAD>" to insert a line after.
    std::replace_if(
        backup.begin(), backup.end(), [](char c) { return c == 'H' || c == 'h'; }, 'x');
    const std::string current = Mutated(AfterRuns(backup, test_support::RandomRuns(rng, 4)), rng);
    // A change that only deletes may happen to match what some runs give, so the right answer is
    // unknown and the pair is skipped.
    if (IsSubsequence(current, backup)) continue;
    ++checked;
    EXPECT_FALSE(markup::IsEditResultOf(backup, current))
        << "backup:  " << test_support::Printable(backup)
        << "\ncurrent: " << test_support::Printable(current);
  }
  // Makes sure that more than half of the 6000 rounds reached the check; otherwise the test could
  // pass by skipping nearly everything.
  EXPECT_GT(checked, 3000);
}

// With a head, whatever the change: a "yes" always comes with edits that
// really give the file, and most changes are rejected.
TEST(RestoreCheckPropertyTest, EveryYesIsProvenByItsEdits) {
  std::mt19937 rng(20270103);
  int accepted = 0;
  int total = 0;
  for (int i = 0; i < 4000; ++i) {
    const std::string backup = RandomPage(rng);
    const std::string current = Mutated(AfterRuns(backup, test_support::RandomRuns(rng, 3)), rng);
    const markup::EditResultCheck check = markup::CheckEditResult(backup, current);
    ++total;
    // Any yes is acceptable here as long as it holds up: steps must replay to the file, and a
    // claim of equal bytes must be true. A no, or a search that hit its limit, is not examined.
    if (check.verdict == markup::EditResultCheck::Verdict::kEditResult) {
      ++accepted;
      std::string replayed = backup;
      markup::ApplyEditSteps(replayed, check.steps);
      EXPECT_EQ(replayed, current) << "backup:  " << test_support::Printable(backup);
    } else if (check.verdict == markup::EditResultCheck::Verdict::kSameBytes) {
      EXPECT_EQ(backup, current);
    }
  }
  // With 4000 rounds, fewer than 400 may be accepted. Verdicts of equal bytes do not count towards
  // this.
  EXPECT_LT(accepted, total / 10);
}

}  // namespace
