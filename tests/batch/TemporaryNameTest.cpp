// The names of the temporary files both file services write beside a final
// name, and the test helper that finds them left behind in a folder.
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "PortableFileHelpers.h"
#include "Printable.h"
#include "files/Paths.h"
#include "files/TemporaryName.h"

namespace {

// The separator comes from the library, so the expected names below fit whichever one the platform
// uses. The name tests do not create this folder; they compare strings.
const std::string kDir = std::string("d") + files::kPathSeparator;
const std::string kUmlaut = "\xC3\xBC";  // ü in UTF-8

TEST(TemporaryName, StemAndCandidateBesideTheFinalName) {
  EXPECT_EQ(files::TemporaryNameStem(kDir + "a.html"), kDir + ".a.html.karvelo-tmp-");
  const std::string candidate = files::TemporaryNameCandidate(kDir + "a.html");
  // The final name's stem is followed by six characters that vary, so the test checks their number
  // and not their value.
  ASSERT_EQ(candidate.size(), files::TemporaryNameStem(kDir + "a.html").size() + 6);
  // Searching backwards from position 0 can match only at the very start, which makes this a
  // prefix test.
  EXPECT_EQ(candidate.rfind(kDir + ".a.html.karvelo-tmp-", 0), 0u) << candidate;
  EXPECT_TRUE(files::IsTemporaryFileName(files::ExtractFileName(candidate))) << candidate;
}

TEST(TemporaryName, LongNamesAreCutToFitWithoutSplittingACharacter) {
  // The units take one, two and three bytes. 300 is a multiple of each, so every name is exactly
  // 300 bytes long and has to be cut.
  for (const std::string& unit : {std::string("a"), kUmlaut, std::string("\xE2\x82\xAC")}) {
    std::string name;
    while (name.size() < 300) name += unit;
    const std::string file = files::ExtractFileName(files::TemporaryNameCandidate(kDir + name));
    EXPECT_LE(file.size(), 255u);
    // Avoiding a split character may cost at most one byte less than the character has: with the
    // three-byte unit the result must have 253 to 255 bytes.
    EXPECT_GE(file.size(), 255u - unit.size() + 1);
    EXPECT_TRUE(files::IsTemporaryFileName(file));
    // What is left of the name is whole characters.
    const std::string kept = file.substr(1, file.rfind(files::kTemporaryFileMarker) - 1);
    EXPECT_EQ(kept.size() % unit.size(), 0u);
    // The kept part must also be the beginning of the name, not just any run of whole characters.
    EXPECT_EQ(name.compare(0, kept.size(), kept), 0);
  }
}

struct NameCase {
  const char* test_name;
  std::string file_name;
  bool temporary;
};
// GoogleTest finds this by argument-dependent lookup and uses it to describe a failing row.
void PrintTo(const NameCase& c, std::ostream* os) {
  *os << c.test_name << " \"" << test_support::Printable(c.file_name) << '"';
}

class IsTemporaryFileNameTest : public testing::TestWithParam<NameCase> {};

TEST_P(IsTemporaryFileNameTest, MatchesOnlyWhatCandidatesLookLike) {
  EXPECT_EQ(files::IsTemporaryFileName(GetParam().file_name), GetParam().temporary);
}

// Each refused row but the first breaks one rule of an otherwise valid name. The random part, for
// instance, has five characters, then seven, then six with a hyphen among them.
INSTANTIATE_TEST_SUITE_P(
    Names, IsTemporaryFileNameTest,
    testing::Values(NameCase{"Candidate", ".a.html.karvelo-tmp-Q3xk9Z", true},
                    NameCase{"NonAsciiName", "." + kUmlaut + ".html.karvelo-tmp-000000", true},
                    NameCase{"PlainName", "a.html", false},
                    NameCase{"NoLeadingDot", "a.html.karvelo-tmp-Q3xk9Z", false},
                    NameCase{"RandomPartShort", ".a.html.karvelo-tmp-Q3xk9", false},
                    NameCase{"RandomPartLong", ".a.html.karvelo-tmp-Q3xk9Zz", false},
                    NameCase{"RandomPartOutsideAlphabet", ".a.html.karvelo-tmp-Q3x-9Z", false},
                    NameCase{"OtherMarker", ".a.html.tmp-Q3xk9Z", false}),
    [](const auto& row) { return std::string(row.param.test_name); });

// The helper behind every "no temporary file left" check must see them, also
// beside names that are not ASCII.
TEST(TemporaryFilesIn, FindsOnlyTemporaryFilesOnDisk) {
  test_support::TempFolder dir;
  const std::string name = "gr" + kUmlaut + "n.html";
  test_support::WriteFile(dir / name, "x");
  // A backup beside the page is an ordinary file too and must not be reported.
  test_support::WriteFile(dir / ("backup_" + name), "x");
  // The random part differs between calls, so the expected list is built from this very candidate.
  const std::string temporary = files::TemporaryNameCandidate(dir / name);
  test_support::WriteFile(temporary, "x");
  EXPECT_EQ(test_support::TemporaryFilesIn(dir.path()),
            std::vector<std::string>{files::ExtractFileName(temporary)});
}

}  // namespace
