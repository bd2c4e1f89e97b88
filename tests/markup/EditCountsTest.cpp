// The counting pass of the preview: on every text it must leave exactly what
// the run's edits leave and count what the literal scheme removes, one
// repetition at a time.
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "RandomMarkup.h"
#include "ReferenceEdits.h"
#include "markup/EditCounts.h"
#include "markup/MarkupEdits.h"

namespace {

using markup::EditChoice;
using markup::EditCounts;

// Holds markup::CountEdits to two yardsticks: the text it leaves must equal what RunEdits makes of
// another copy, and its counts must equal the expected ones. The table states those counts by
// hand; the random and near-miss tests take them from LiteralCounts, which repeats the edits
// slowly on its own copy. CountEdits changes the string it is given, so every comparison starts
// from fresh copies of the input.
constexpr EditChoice kAll{true, true, true, true};

// The literal scheme of ReferenceEdits.h, counting its repetitions.
EditCounts LiteralCounts(std::string text, const EditChoice& choice, std::string_view href) {
  EditCounts counts;
  if (choice.remove_font) {
    // Each round searches again from the start, so a tag formed by a removal is found as well:
    // "<FO<FONT>NT>x" loses six characters at offset 3, becomes "<FONT>x" and is matched once
    // more, giving 2. Offsets found in the upper-case copy are used on the text itself, so both
    // must have the same length.
    for (;;) {
      const std::size_t at = test_support::UpperCopy(text).find("<FONT");
      if (at == std::string::npos) break;
      const std::size_t gt = test_support::TagEnd(text, at + 5);
      // An unclosed tag ends the whole opening pass; searching again would find the same tag
      // forever. The closing pass below still runs.
      if (gt == std::string::npos) break;
      text.erase(at, gt - at + 1);
      ++counts.font_tags;
    }
    // Runs once the opening pass is over, so an opening tag joined here stays and isn't counted:
    // "<FO</FONT>NT>" ends as "<FONT>" with a count of 1.
    for (std::size_t at;
         (at = test_support::UpperCopy(text).find("</FONT>")) != std::string::npos;) {
      text.erase(at, 7);
      ++counts.font_tags;
    }
  }
  if (choice.remove_align) {
    const std::size_t before = text.size();
    for (std::size_t at;
         (at = test_support::UpperCopy(text).find("ALIGN=")) != std::string::npos;) {
      // The value ends before the first blank or '>', which is kept; with neither, it reaches the
      // end of the text.
      std::size_t stop = text.find_first_of(" >", at + 6);
      if (stop == std::string::npos) stop = text.size();
      text.erase(at, stop - at);
      ++counts.align_attributes;
    }
    // Each round erases at least the six characters of ALIGN=, so a changed length without a count
    // would mean the loop above is wrong.
    EXPECT_TRUE(counts.align_attributes > 0 || text.size() == before);
  }
  if (choice.remove_stylesheet) {
    const std::size_t before = text.size();
    test_support::ReferenceRemoveStylesheetLink(text);
    // The change in length stands for the removal, so this count is 0 or 1.
    counts.stylesheet_removed = text.size() != before;
  }
  if (choice.add_stylesheet) {
    const std::size_t before = text.size();
    test_support::ReferenceInsertStylesheetLink(text, href);
    counts.stylesheet_inserted = text.size() != before;
  }
  return counts;
}

// Keeps the order of LiteralCounts, since each edit works on what the earlier ones left.
void RunEdits(std::string& text, const EditChoice& choice, std::string_view href) {
  if (choice.remove_font) markup::RemoveFontTags(text);
  if (choice.remove_align) markup::RemoveAlignAttributes(text);
  if (choice.remove_stylesheet) markup::RemoveStylesheetLink(text);
  if (choice.add_stylesheet) markup::InsertStylesheetLink(text, href);
}

// Members a row leaves out keep their defaults, so want also says that the other edits counted
// nothing.
struct CountCase {
  const char* name;
  std::string text;
  EditChoice choice;
  EditCounts want;
};

void PrintTo(const CountCase& c, std::ostream* os) { *os << c.name; }

class EditCountsTable : public testing::TestWithParam<CountCase> {};

TEST_P(EditCountsTable, CountsEachEditsChanges) {
  const CountCase& c = GetParam();
  std::string counted = c.text, run = c.text;
  // Has to come before the text comparison below, because this call is what edits counted.
  EXPECT_EQ(markup::CountEdits(counted, c.choice, "s.css"), c.want);
  RunEdits(run, c.choice, "s.css");
  EXPECT_EQ(counted, run);
}

// The align row expects 3 because the ALIGN= inside VALIGN= matches too. The two link rows show
// that only the first link matters: two stylesheet links give 1, and an icon link in front of a
// stylesheet link gives 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, EditCountsTable,
    testing::Values(
        CountCase{"OpeningAndClosingTags",
                  "<p><font face=\"A>B\" size=2>Hallo</FONT></p>",
                  {.remove_font = true},
                  {.font_tags = 2}},
        // A removal that joins a new tag counts that tag as one more.
        CountCase{"JoinedOpeningTags", "<FO<FONT>NT>x", {.remove_font = true}, {.font_tags = 2}},
        CountCase{"JoinedClosingTags", "</FO</FONT>NT>", {.remove_font = true}, {.font_tags = 2}},
        CountCase{"UnclosedOpeningTagStaysUncounted",
                  "</font><FONT size=2",
                  {.remove_font = true},
                  {.font_tags = 1}},
        CountCase{"AlignValuesToSpaceGtAndEnd",
                  "<TD align=left width=1><P ALIGN=\"x\">VALIGN=top",
                  {.remove_align = true},
                  {.align_attributes = 3}},
        CountCase{"FirstLinkOnly",
                  "<LINK rel=\"stylesheet\" href=a.css><link rel=\"stylesheet\">",
                  {.remove_stylesheet = true},
                  {.stylesheet_removed = 1}},
        CountCase{"FirstLinkNoStylesheet",
                  "<link rel=icon><link rel=\"stylesheet\">",
                  {.remove_stylesheet = true},
                  {}},
        CountCase{"InsertAfterHead",
                  "<html><head><title>",
                  {.add_stylesheet = true},
                  {.stylesheet_inserted = 1}},
        CountCase{"NoHeadNoInsert", "<html><title>", {.add_stylesheet = true}, {}},
        // Removing the FONT tags first makes the "<HEAD>" that takes the link.
        CountCase{"EditsSeeEarlierEdits",
                  "<HE<font>AD><P align=x></font>",
                  kAll,
                  {.font_tags = 2, .align_attributes = 1, .stylesheet_inserted = 1}},
        CountCase{"UntickedEditsCountNothing", "<FONT><P ALIGN=x>", {}, {}}),
    [](const testing::TestParamInfo<CountCase>& param_info) {
      return std::string(param_info.param.name);
    });

TEST(EditCounts, MatchRunAndLiteralSchemeOnRandomTexts) {
  std::mt19937 rng(20261216);
  int mismatches = 0;
  for (int i = 0; i < 100000 && mismatches < 5; ++i) {
    const std::string input = test_support::RandomMarkup(rng, i % 10 == 0 ? 200 : 24);
    // The low four bits of i run through all 16 combinations, and every seventh text gets all four
    // edits: i = 5 sets the first and third choice, i = 14 sets all. Long texts fall on even i, so
    // they get the first choice only through i % 7, as at i = 70.
    const EditChoice choice{(i & 1) != 0 || i % 7 == 0, (i & 2) != 0 || i % 7 == 0,
                            (i & 4) != 0 || i % 7 == 0, (i & 8) != 0 || i % 7 == 0};
    std::string counted = input, run = input;
    const EditCounts counts = markup::CountEdits(counted, choice, "x.css");
    RunEdits(run, choice, "x.css");
    // LiteralCounts gets the untouched input, as both copies are already edited here.
    if (counted != run || counts != LiteralCounts(input, choice, "x.css")) {
      ++mismatches;
      ADD_FAILURE() << "input #" << i << " of " << input.size() << " bytes";
    }
  }
}

TEST(EditCounts, MatchRunAfterRunsOfNearMisses) {
  int mismatches = 0;
  for (const std::string& input : test_support::NearMissTexts()) {
    std::string counted = input, run = input;
    const EditCounts counts = markup::CountEdits(counted, kAll, "x.css");
    RunEdits(run, kAll, "x.css");
    // The parentheses make either kind of difference count once per text; only the first five are
    // printed.
    if ((counted != run || counts != LiteralCounts(input, kAll, "x.css")) && ++mismatches <= 5)
      ADD_FAILURE() << "near-miss text of " << input.size() << " bytes";
  }
  EXPECT_EQ(mismatches, 0);
}

}  // namespace
