// Every build of the scanning passes (baseline, and AVX2 and AVX-512 where
// the processor has them) against the literal reference, on random texts long enough to cross
// many vector blocks. The edits themselves use only one of the builds.
#include <gtest/gtest.h>

#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "RandomMarkup.h"
#include "ReferenceEdits.h"
#include "markup/Kernels.h"

namespace {

using markup::kernels::PassSet;

// One build as a test parameter, printed by its name rather than its address.
struct Build {
  const PassSet* passes;
};

void PrintTo(const Build& build, std::ostream* os) { *os << build.passes->name; }

std::vector<Build> AllBuilds() {
  std::vector<Build> builds{{&markup::kernels::Baseline()}};
  if (markup::kernels::Avx2() != nullptr) builds.push_back({markup::kernels::Avx2()});
  if (markup::kernels::Avx512() != nullptr) builds.push_back({markup::kernels::Avx512()});
  return builds;
}

class KernelsTest : public testing::TestWithParam<Build> {};

void RemoveFontTagsWith(const PassSet& passes, std::string& text) {
  text.resize(passes.openingFontTags(text.data(), text.size()));
  text.resize(passes.closingFontTags(text.data(), text.size()));
}

TEST_P(KernelsTest, FontPassesMatchLiteralScheme) {
  std::mt19937 rng(7);
  for (int i = 0; i < 30000; ++i) {
    const std::string input = random_markup::Make(rng, 400);
    std::string real = input;
    std::string literal = input;
    RemoveFontTagsWith(*GetParam().passes, real);
    reference::RemoveFontTags(literal);
    ASSERT_EQ(real, literal) << "input " << testing::PrintToString(input);
  }
}

TEST_P(KernelsTest, AlignPassMatchesLiteralScheme) {
  std::mt19937 rng(8);
  for (int i = 0; i < 30000; ++i) {
    const std::string input = random_markup::Make(rng, 400);
    std::string real = input;
    std::string literal = input;
    real.resize(GetParam().passes->alignAttributes(real.data(), real.size()));
    reference::RemoveAlignAttributes(literal);
    ASSERT_EQ(real, literal) << "input " << testing::PrintToString(input);
  }
}

// A long text with a single joined tag at its end: the passes must find it
// after many blocks in which nothing was removed, and after many in which
// everything moved.
TEST_P(KernelsTest, JoinedTagAfterLongRuns) {
  for (const std::string& head : {std::string(1000, 'a'), "<FONT>" + std::string(1000, 'a')}) {
    std::string real = head + "<FO<FONT>NT>b<</FONT>/FONT>c";
    std::string literal = real;
    RemoveFontTagsWith(*GetParam().passes, real);
    reference::RemoveFontTags(literal);
    EXPECT_EQ(real, literal);
  }
}

// Runs of candidates that the whole pattern rejects, then matches at every
// offset of a block, with and without removals before them.
TEST_P(KernelsTest, PassesMatchLiteralSchemeAfterRunsOfNearMisses) {
  for (const std::string& input : random_markup::NearMissTexts()) {
    std::string real = input;
    std::string literal = input;
    RemoveFontTagsWith(*GetParam().passes, real);
    reference::RemoveFontTags(literal);
    ASSERT_EQ(real, literal) << "input " << testing::PrintToString(input);
    real = literal = input;
    real.resize(GetParam().passes->alignAttributes(real.data(), real.size()));
    reference::RemoveAlignAttributes(literal);
    ASSERT_EQ(real, literal) << "input " << testing::PrintToString(input);
  }
}

INSTANTIATE_TEST_SUITE_P(Builds, KernelsTest, testing::ValuesIn(AllBuilds()),
                         [](const testing::TestParamInfo<Build>& param_info) {
                           return std::string(param_info.param.passes->name);
                         });

}  // namespace
