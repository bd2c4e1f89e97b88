/*
 * Checks the file name matching and the splitting of comma-separated pattern lists. A pattern has
 * to cover the whole name, letter case does not count, * takes any run of characters, even an
 * empty one, and ? takes exactly one.
 */
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "batch/FileCollection.h"

namespace batch {
namespace {

struct PatternCase {
  const char* name;
  const char* pattern;
  bool matches;
};
void PrintTo(const PatternCase& c, std::ostream* os) { *os << c.name; }

class MatchesPatternTest : public ::testing::TestWithParam<PatternCase> {};

TEST_P(MatchesPatternTest, Glob) {
  EXPECT_EQ(MatchesPattern(GetParam().name, GetParam().pattern), GetParam().matches)
      << GetParam().name << " vs " << GetParam().pattern;
}

// "x.php" fails "*.php?" because nothing is left for the ?. In "a.b.c.css" one * has to run across
// a dot. The byte \xe9 is negative where char is signed, and must still match.
INSTANTIATE_TEST_SUITE_P(
    Cases, MatchesPatternTest,
    ::testing::Values(PatternCase{"a.htm", "*.htm", true}, PatternCase{"A.HTM", "*.htm", true},
                      PatternCase{"a.html", "*.htm", false}, PatternCase{".htm", "*.htm", true},
                      PatternCase{"a.htm.bak", "*.htm", false},
                      PatternCase{"x.php3", "*.php?", true}, PatternCase{"x.php", "*.php?", false},
                      PatternCase{"a.b.c.css", "*.*.css", true},
                      PatternCase{"caf\xe9.html", "*.HTML", true},
                      PatternCase{"abc", "a*b*c*", true}, PatternCase{"", "*", true},
                      PatternCase{"", "?", false}));

TEST(SplitPatternsTest, DropsEmptyPieces) {
  EXPECT_EQ(SplitPatterns("*.htm,,*.css,"), (std::vector<std::string>{"*.htm", "*.css"}));
  EXPECT_TRUE(SplitPatterns("").empty());
}

}  // namespace
}  // namespace batch
