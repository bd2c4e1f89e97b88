// Every build of the scanning passes (baseline, and AVX2 and AVX-512 where
// the processor has them) against the literal reference, on random texts long enough to cross
// many vector blocks. The edits themselves use only one of the builds.
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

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
    const std::string input = test_support::RandomMarkup(rng, 400);
    std::string real = input;
    std::string literal = input;
    RemoveFontTagsWith(*GetParam().passes, real);
    test_support::ReferenceRemoveFontTags(literal);
    ASSERT_EQ(real, literal) << "input " << testing::PrintToString(input);
  }
}

TEST_P(KernelsTest, AlignPassMatchesLiteralScheme) {
  std::mt19937 rng(8);
  for (int i = 0; i < 30000; ++i) {
    const std::string input = test_support::RandomMarkup(rng, 400);
    std::string real = input;
    std::string literal = input;
    real.resize(GetParam().passes->alignAttributes(real.data(), real.size()));
    test_support::ReferenceRemoveAlignAttributes(literal);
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
    test_support::ReferenceRemoveFontTags(literal);
    EXPECT_EQ(real, literal);
  }
}

// Runs of candidates that the whole pattern rejects, then matches at every
// offset of a block, with and without removals before them.
TEST_P(KernelsTest, PassesMatchLiteralSchemeAfterRunsOfNearMisses) {
  for (const std::string& input : test_support::NearMissTexts()) {
    std::string real = input;
    std::string literal = input;
    RemoveFontTagsWith(*GetParam().passes, real);
    test_support::ReferenceRemoveFontTags(literal);
    ASSERT_EQ(real, literal) << "input " << testing::PrintToString(input);
    real = literal = input;
    real.resize(GetParam().passes->alignAttributes(real.data(), real.size()));
    test_support::ReferenceRemoveAlignAttributes(literal);
    ASSERT_EQ(real, literal) << "input " << testing::PrintToString(input);
  }
}

// Spans that cross many blocks after removals: a tag or value left open to
// the end must come back byte for byte, a quote carried across blocks must
// keep a '>' inside the tag, and joins right after a block's last byte must
// still be found.
TEST_P(KernelsTest, SpansAcrossBlocksAfterRemovals) {
  const std::string tags = [] {
    std::string t;
    for (int i = 0; i < 40; ++i)
      t += "<FONT a=\"" + std::string(static_cast<std::size_t>(i), '>') + "\">x</FONT>";
    return t;
  }();
  const std::string inputs[] = {
      tags + "<FONT size=\"2" + std::string(300, '>') + "y",               // never closed
      tags + "<FONT " + std::string(300, 'b') + ">z</FONT>" + tags,        // closed blocks later
      tags + "<P ALIGN=" + std::string(300, 'c'),                          // value to the end
      tags + std::string(61, 'd') + "<FO<FONT>NT>e<</FONT>/FONT>" + tags,  // joins at a seam
      std::string(59, 'f') + "<FONT>" + std::string(1, 'T') + tags,        // letter after a span
  };
  for (const std::string& input : inputs) {
    for (std::size_t cut = input.size() - 70; cut <= input.size(); ++cut) {
      const std::string text = input.substr(0, cut);
      std::string real = text;
      std::string literal = text;
      RemoveFontTagsWith(*GetParam().passes, real);
      test_support::ReferenceRemoveFontTags(literal);
      ASSERT_EQ(real, literal) << "input " << testing::PrintToString(text);
      real = literal = text;
      real.resize(GetParam().passes->alignAttributes(real.data(), real.size()));
      test_support::ReferenceRemoveAlignAttributes(literal);
      ASSERT_EQ(real, literal) << "input " << testing::PrintToString(text);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Builds, KernelsTest, testing::ValuesIn(AllBuilds()),
                         [](const testing::TestParamInfo<Build>& param_info) {
                           return std::string(param_info.param.passes->name);
                         });

}  // namespace
