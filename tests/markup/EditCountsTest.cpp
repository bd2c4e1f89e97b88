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

using markup::Edit;
using markup::EditCounts;
using markup::EditSet;

// The same text goes through the counting pass and through the separate edits, and both must end
// with equal bytes; the counts are checked against a table or against the literal scheme.
// CountEdits changes the text it is given, so each test keeps one copy for it and another for
// RunEdits. The choice of edits must be the same on both sides. The table fixes single rules with
// known numbers, while the random and near-miss tests look for disagreements elsewhere.
constexpr EditSet kAll = EditSet::All();

// The literal scheme of ReferenceEdits.h, counting its repetitions.
EditCounts LiteralCounts(std::string text, EditSet choice, std::string_view href) {
  // The text is taken by value, so the caller's input stays as it was.
  return test_support::ReferenceCountEdits(text, choice, href);
}

// Each edit works on what the one before it left, so the order of these lines is part of the
// result: in "<HE<font>AD>" the font removal makes the "<HEAD>" that the insertion then finds.
void RunEdits(std::string& text, EditSet choice, std::string_view href) {
  if (choice.Contains(Edit::kRemoveFont)) markup::RemoveFontTags(text);
  if (choice.Contains(Edit::kRemoveAlign)) markup::RemoveAlignAttributes(text);
  if (choice.Contains(Edit::kRemoveStylesheet)) markup::RemoveStylesheetLink(text);
  if (choice.Contains(Edit::kInsertStylesheet)) markup::InsertStylesheetLink(text, href);
}

struct CountCase {
  const char* name;
  std::string text;
  EditSet choice;
  EditCounts want;
};

void PrintTo(const CountCase& c, std::ostream* os) { *os << c.name; }

class EditCountsTable : public testing::TestWithParam<CountCase> {};

TEST_P(EditCountsTable, CountsEachEditsChanges) {
  const CountCase& c = GetParam();
  // Both copies start from the case's text; the href must be the same in both calls, since it ends
  // up in the text.
  std::string counted = c.text, run = c.text;
  EXPECT_EQ(markup::CountEdits(counted, c.choice, "s.css"), c.want);
  RunEdits(run, c.choice, "s.css");
  EXPECT_EQ(counted, run);
}

// In "<FO<FONT>NT>x" the inner tag goes first and leaves "<FONT>x", whose tag goes next, so the
// count is 2. In the align case the three are align=left, ALIGN="x" and the ALIGN=top inside
// VALIGN, whose value runs to the end of the text.
INSTANTIATE_TEST_SUITE_P(
    Cases, EditCountsTable,
    testing::Values(
        CountCase{"OpeningAndClosingTags",
                  "<p><font face=\"A>B\" size=2>Hallo</FONT></p>",
                  {Edit::kRemoveFont},
                  {{Edit::kRemoveFont, 2}}},
        // A removal that joins a new tag counts that tag as one more.
        CountCase{
            "JoinedOpeningTags", "<FO<FONT>NT>x", {Edit::kRemoveFont}, {{Edit::kRemoveFont, 2}}},
        CountCase{
            "JoinedClosingTags", "</FO</FONT>NT>", {Edit::kRemoveFont}, {{Edit::kRemoveFont, 2}}},
        CountCase{"UnclosedOpeningTagStaysUncounted",
                  "</font><FONT size=2",
                  {Edit::kRemoveFont},
                  {{Edit::kRemoveFont, 1}}},
        CountCase{"AlignValuesToSpaceGtAndEnd",
                  "<TD align=left width=1><P ALIGN=\"x\">VALIGN=top",
                  {Edit::kRemoveAlign},
                  {{Edit::kRemoveAlign, 3}}},
        CountCase{"FirstLinkOnly",
                  "<LINK rel=\"stylesheet\" href=a.css><link rel=\"stylesheet\">",
                  {Edit::kRemoveStylesheet},
                  {{Edit::kRemoveStylesheet, 1}}},
        CountCase{"FirstLinkNoStylesheet",
                  "<link rel=icon><link rel=\"stylesheet\">",
                  {Edit::kRemoveStylesheet},
                  {}},
        CountCase{"InsertAfterHead",
                  "<html><head><title>",
                  {Edit::kInsertStylesheet},
                  {{Edit::kInsertStylesheet, 1}}},
        CountCase{"NoHeadNoInsert", "<html><title>", {Edit::kInsertStylesheet}, {}},
        // Removing the FONT tags first makes the "<HEAD>" that takes the link.
        CountCase{"EditsSeeEarlierEdits",
                  "<HE<font>AD><P align=x></font>",
                  kAll,
                  {{Edit::kRemoveFont, 2}, {Edit::kRemoveAlign, 1}, {Edit::kInsertStylesheet, 1}}},
        CountCase{"UntickedEditsCountNothing", "<FONT><P ALIGN=x>", {}, {}}),
    [](const testing::TestParamInfo<CountCase>& param_info) {
      // gtest accepts only letters, digits and underscores in these names and wants them unique,
      // so a new case needs such a name.
      return std::string(param_info.param.name);
    });

TEST(EditCounts, MatchRunAndLiteralSchemeOnRandomTexts) {
  std::mt19937 rng(20261216);
  int mismatches = 0;
  for (int i = 0; i < 100000 && mismatches < 5; ++i) {
    const std::string input = test_support::RandomMarkup(rng, i % 10 == 0 ? 200 : 24);
    EditSet choice;
    // The low bits of i pick the edits, so the choices cycle as i grows: i = 5 (binary 101) takes
    // the edits with index 0 and 2. Every seventh round takes them all, and i = 16 takes none.
    for (const Edit edit : markup::kEdits)
      choice.With(edit, (i & (1 << markup::IndexOf(edit))) != 0 || i % 7 == 0);
    std::string counted = input, run = input;
    const EditCounts counts = markup::CountEdits(counted, choice, "x.css");
    RunEdits(run, choice, "x.css");
    // The text is checked against the real edits and the counts against the reference, so an error
    // in either one shows.
    if (counted != run || counts != LiteralCounts(input, choice, "x.css")) {
      ++mismatches;
      // The seed is fixed, so the number of the round is enough to find the input again.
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
    // The inner parentheses make ++mismatches run for either kind of difference, and only then;
    // from the sixth on, differences are counted without a message.
    if ((counted != run || counts != LiteralCounts(input, kAll, "x.css")) && ++mismatches <= 5)
      ADD_FAILURE() << "near-miss text of " << input.size() << " bytes";
  }
  EXPECT_EQ(mismatches, 0);
}

}  // namespace
