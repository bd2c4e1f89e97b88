// The real edits against the literal reference (ReferenceEdits.h) on many
// random texts built from pieces of the patterns, compared byte for byte.
#include <functional>
#include <ostream>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "Printable.h"
#include "RandomMarkup.h"
#include "ReferenceEdits.h"
#include "markup/MarkupEdits.h"

namespace {

// Two independent forms of an edit each get their own copy of one input, and the two results must
// be equal. Each row of the table pairs a production function with its reference; the two test
// bodies feed that pair random texts and near-miss texts. Both forms work in place and share
// nothing but the input, so a difference comes from the edits themselves. The last row chains the
// four edits, which also covers what one edit leaves for the next.
struct Edit {
  const char* name;
  std::function<void(std::string&)> real;
  std::function<void(std::string&)> literal;
};

void PrintTo(const Edit& edit, std::ostream* os) { *os << edit.name; }

// The insertion comes last, so the "<FONT>" inside the href is not there yet when the FONT tags
// are removed. AllFourLiteral must keep the same order and the same href, or the comparison means
// nothing.
void AllFourReal(std::string& t) {
  markup::RemoveFontTags(t);
  markup::RemoveAlignAttributes(t);
  markup::RemoveStylesheetLink(t);
  markup::InsertStylesheetLink(t, "s\"<FONT>.css");
}

void AllFourLiteral(std::string& t) {
  test_support::ReferenceRemoveFontTags(t);
  test_support::ReferenceRemoveAlignAttributes(t);
  test_support::ReferenceRemoveStylesheetLink(t);
  test_support::ReferenceInsertStylesheetLink(t, "s\"<FONT>.css");
}

// An href with a "%s", a NUL and a high byte, all to be inserted unchanged.
constexpr std::string_view kOddHref("a%s\0\xff", 6);

class DifferentialTest : public testing::TestWithParam<Edit> {};

TEST_P(DifferentialTest, MatchesLiteralSchemeOnRandomTexts) {
  const Edit& edit = GetParam();
  // The fixed seed makes a failure come back on the next run.
  std::mt19937 rng(20261215);
  int mismatches = 0;
  // The loop ends at the fifth mismatch, which keeps a broken edit from flooding the log.
  for (int i = 0; i < 200000 && mismatches < 5; ++i) {
    // Mostly short texts, where joins and ends of text meet; some longer.
    const std::string input = test_support::RandomMarkup(rng, i % 10 == 0 ? 200 : 24);
    std::string real = input;
    std::string literal = input;
    edit.real(real);
    edit.literal(literal);
    if (real != literal) {
      ++mismatches;
      ADD_FAILURE() << edit.name << " on \"" << test_support::Printable(input)
                    << "\"\n  real:    \"" << test_support::Printable(real) << "\"\n  literal: \""
                    << test_support::Printable(literal) << "\"";
    }
  }
}

TEST_P(DifferentialTest, MatchesLiteralSchemeAfterRunsOfNearMisses) {
  const Edit& edit = GetParam();
  int mismatches = 0;
  for (const std::string& input : test_support::NearMissTexts()) {
    std::string real = input;
    std::string literal = input;
    edit.real(real);
    edit.literal(literal);
    // The right side of && runs only on a difference, so mismatches counts the differing texts;
    // the first five are printed and the rest only show in the total below.
    if (real != literal && ++mismatches <= 5) {
      ADD_FAILURE() << edit.name << " on \"" << test_support::Printable(input)
                    << "\"\n  real:    \"" << test_support::Printable(real) << "\"\n  literal: \""
                    << test_support::Printable(literal) << "\"";
    }
  }
  EXPECT_EQ(mismatches, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Edits, DifferentialTest,
    testing::Values(Edit{"RemoveFontTags", markup::RemoveFontTags,
                         test_support::ReferenceRemoveFontTags},
                    Edit{"RemoveAlignAttributes", markup::RemoveAlignAttributes,
                         test_support::ReferenceRemoveAlignAttributes},
                    Edit{"RemoveStylesheetLink", markup::RemoveStylesheetLink,
                         test_support::ReferenceRemoveStylesheetLink},
                    Edit{"InsertStylesheetLink",
                         [](std::string& text) { markup::InsertStylesheetLink(text, kOddHref); },
                         [](std::string& text) {
                           // The lambdas fix the second argument, so that both functions fit the
                           // one-argument signature in Edit.
                           test_support::ReferenceInsertStylesheetLink(text, kOddHref);
                         }},
                    Edit{"AllFourInOrder", AllFourReal, AllFourLiteral}),
    [](const testing::TestParamInfo<Edit>& param_info) {
      return std::string(param_info.param.name);
    });

}  // namespace
