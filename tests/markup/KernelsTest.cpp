// Every build of the scanning passes (baseline, and AVX2 and AVX-512 where
// the processor has them) against the literal reference, on random texts long enough to cross
// many vector blocks, and their masks for the scans that only read against a
// byte at a time. The edits themselves use only one of the builds.
#include <cstdint>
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

// The masks of the scans that only read, block by block, against a byte at a
// time: every candidate of each choice of patterns, found in the first block
// that holds one, and the context's bytes; texts of every length near a block
// boundary, so that the padded last blocks are checked too.
TEST_P(KernelsTest, CandidatesAndContextMasksMarkTheirBytes) {
  using markup::kernels::kMaskBlock;
  std::mt19937 rng(9);
  for (int round = 0; round < 3000; ++round) {
    std::string text = test_support::RandomMarkup(rng, 60) + "<script a='b'>c=/d</script>";
    text.resize(text.size() - static_cast<std::size_t>(round % 70) % text.size());
    const auto at = [&](std::size_t i) { return i < text.size() ? text[i] : '\0'; };
    const auto folded = [&](std::size_t i, char lower) {
      return (static_cast<unsigned char>(at(i)) | 0x20) == static_cast<unsigned char>(lower);
    };
    for (unsigned which = 1; which < 16; ++which) {
      std::vector<std::size_t> expected, found;
      for (std::size_t i = 0; i < text.size(); ++i) {
        const bool tag = at(i) == '<' &&
                         (((which & markup::kernels::kFontCandidates) != 0 &&
                           (folded(i + 1, 'f') || (at(i + 1) == '/' && folded(i + 2, 'f')))) ||
                          ((which & markup::kernels::kLinkCandidates) != 0 && folded(i + 1, 'l')) ||
                          ((which & markup::kernels::kHeadCandidates) != 0 && folded(i + 1, 'h')));
        const bool align =
            (which & markup::kernels::kAlignCandidates) != 0 && folded(i, 'n') && at(i + 1) == '=';
        if (tag || align) expected.push_back(i);
      }
      for (std::size_t base = 0; base < text.size(); base += kMaskBlock) {
        std::uint64_t hits = 0;
        base = GetParam().passes->nextCandidates(text.data(), text.size(), base, which, &hits);
        ASSERT_TRUE(base == text.size() || hits != 0);
        for (; hits != 0; hits &= hits - 1)
          found.push_back(base + static_cast<std::size_t>(__builtin_ctzll(hits)));
      }
      ASSERT_EQ(found, expected) << which << " in " << testing::PrintToString(text);
    }
    for (std::size_t base = 0; base < text.size(); base += kMaskBlock) {
      const markup::kernels::ContextMasks masks =
          GetParam().passes->contextMasks(text.data(), text.size(), base);
      for (std::size_t i = 0; i < kMaskBlock; ++i) {
        const char c = at(base + i);
        const auto bit = [&](std::uint64_t mask) { return ((mask >> i) & 1) != 0; };
        ASSERT_EQ(bit(masks.lt), c == '<') << base + i;
        ASSERT_EQ(bit(masks.gt), c == '>') << base + i;
        ASSERT_EQ(bit(masks.double_quote), c == '"') << base + i;
        ASSERT_EQ(bit(masks.apostrophe), c == '\'') << base + i;
        ASSERT_EQ(bit(masks.equals), c == '=') << base + i;
        ASSERT_EQ(bit(masks.slash), c == '/') << base + i;
      }
    }
  }
}

// The one walk to the end of a tag that the counting pass and the warnings
// share.
struct TagEndCase {
  const char* name;
  std::string text;
  std::size_t from, end;
};
void PrintTo(const TagEndCase& c, std::ostream* os) { *os << c.name; }

class TagEndTest : public testing::TestWithParam<TagEndCase> {};

TEST_P(TagEndTest, FindsTheFirstGreaterThanOutsideDoubleQuotes) {
  const TagEndCase& c = GetParam();
  EXPECT_EQ(markup::kernels::TagEnd(c.text.data(), c.from, c.text.size()), c.end);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TagEndTest,
    testing::Values(TagEndCase{"Plain", "<FONT size=2>x", 5, 12},
                    TagEndCase{"InsideDoubleQuotes", "<FONT t=\"a>b\">x", 5, 13},
                    TagEndCase{"ApostrophesDoNotProtect", "<FONT t='a>b'>", 5, 10},
                    TagEndCase{"QuoteBeforeTheWalkDoesNotCount", "\"<FONT>", 6, 6},
                    TagEndCase{"OpenQuoteRunsToTheEnd", "<FONT t=\"a>b", 5, 12},
                    TagEndCase{"FarAfterManyBlocks", "<FONT " + std::string(300, 'x') + ">", 5,
                               306},
                    TagEndCase{"WalkAtTheEnd", "<FONT", 5, 5}),
    [](const testing::TestParamInfo<TagEndCase>& param_info) {
      return std::string(param_info.param.name);
    });

INSTANTIATE_TEST_SUITE_P(Builds, KernelsTest, testing::ValuesIn(AllBuilds()),
                         [](const testing::TestParamInfo<Build>& param_info) {
                           return std::string(param_info.param.passes->name);
                         });

}  // namespace
