// The line diff: its unified output on fixed cases (as GNU diff -u prints
// them), names quoted as GNU diff quotes them, and on random texts that its
// hunks rebuild the new text from the old one with the fewest changed lines.
#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "markup/LineDiff.h"

namespace markup {
namespace {

using namespace std::string_literals;

// An empty hunks field stands for equal texts. The test then expects no output at all, not even
// the two header lines.
struct DiffCase {
  std::string name;
  std::string old_text, new_text;
  std::string hunks;  // the output after the "---" and "+++" lines
};

std::ostream& operator<<(std::ostream& os, const DiffCase& c) { return os << c.name; }

class UnifiedOutput : public testing::TestWithParam<DiffCase> {};

TEST_P(UnifiedOutput, MatchesGnuDiff) {
  const DiffCase& c = GetParam();
  std::string out;
  // No context width is passed, so the cases also pin the default: each expected hunk has at most
  // three unchanged lines before the first change and after the last.
  AppendUnifiedDiff(out, "a/x.html", "a/x.html", DiffLines(c.old_text, c.new_text));
  const std::string header = "--- a/x.html\n+++ a/x.html\n";
  if (c.hunks.empty()) {
    EXPECT_EQ(out, "");
  } else {
    EXPECT_EQ(out, header + c.hunks);
  }
}

std::string Numbers(int from, int to, int replace = 0, const std::string& by = "", int replace2 = 0,
                    const std::string& by2 = "") {
  std::string text;
  for (int i = from; i <= to; ++i)
    text += (i == replace ? by : i == replace2 ? by2 : std::to_string(i)) + "\n";
  return text;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UnifiedOutput,
    testing::Values(
        DiffCase{"Equal", "a\nb\n", "a\nb\n", ""},
        DiffCase{"InsertAtTop", "a\nb\nc\n", "x\na\nb\nc\n", "@@ -1,3 +1,4 @@\n+x\n a\n b\n c\n"},
        DiffCase{"FromEmpty", "", "a\nb\nc\n", "@@ -0,0 +1,3 @@\n+a\n+b\n+c\n"},
        DiffCase{"ToEmpty", "a\nb\nc\n", "", "@@ -1,3 +0,0 @@\n-a\n-b\n-c\n"},
        DiffCase{"NoNewlineAtEnd", "a\nb\nc\n", "a\nb",
                 "@@ -1,3 +1,2 @@\n a\n-b\n-c\n+b\n\\ No newline at end of file\n"},
        DiffCase{"OnlyTheLastLineEndDiffers", "a\nb", "a\nb\n",
                 "@@ -1,2 +1,2 @@\n a\n-b\n\\ No newline at end of file\n+b\n"},
        DiffCase{"FarApartChangesMakeTwoHunks", Numbers(1, 20),
                 Numbers(1, 20, 5, "five", 13, "13x"),
                 "@@ -2,7 +2,7 @@\n 2\n 3\n 4\n-5\n+five\n 6\n 7\n 8\n"
                 "@@ -10,7 +10,7 @@\n 10\n 11\n 12\n-13\n+13x\n 14\n 15\n 16\n"},
        DiffCase{"SixLinesApartShareAHunk", Numbers(1, 20), Numbers(1, 20, 5, "five", 12, "12x"),
                 "@@ -2,14 +2,14 @@\n 2\n 3\n 4\n-5\n+five\n 6\n 7\n 8\n 9\n 10\n 11\n-12\n"
                 "+12x\n 13\n 14\n 15\n"},
        DiffCase{"RemoveLastLine", Numbers(1, 10), Numbers(1, 9),
                 "@@ -7,4 +7,3 @@\n 7\n 8\n 9\n-10\n"},
        DiffCase{"InsertInTheMiddle", Numbers(1, 10), Numbers(1, 5) + "neu\n" + Numbers(6, 10),
                 "@@ -3,6 +3,7 @@\n 3\n 4\n 5\n+neu\n 6\n 7\n 8\n"},
        DiffCase{"CrLfNulAndLatin1KeptAsBytes", "a\r\n<P ALIGN=x>\0\xe9\r\nc\r\n"s,
                 "a\r\n<P >\0\xe9\r\nc\r\n"s,
                 "@@ -1,3 +1,3 @@\n a\r\n-<P ALIGN=x>\0\xe9\r\n+<P >\0\xe9\r\n c\r\n"s}),
    [](const testing::TestParamInfo<DiffCase>& row) { return row.param.name; });

// A blank is enough to bring on the quotes but is not itself escaped. Tab, newline, quote and
// backslash get their short escapes, and other bytes outside printable ASCII get three octal
// digits: 0x7F becomes 177, and the two bytes of the accented letter become 303 and 251.
TEST(QuoteFileName, AsGnuDiffQuotesNames) {
  EXPECT_EQ(QuoteFileName("site/a-b_c.html"), "site/a-b_c.html");
  EXPECT_EQ(QuoteFileName("x y"), "\"x y\"");
  EXPECT_EQ(QuoteFileName("x\ty"), "\"x\\ty\"");
  EXPECT_EQ(QuoteFileName("q\"b\\c"), "\"q\\\"b\\\\c\"");
  EXPECT_EQ(QuoteFileName("n\nl\x7f"), "\"n\\nl\\177\"");
  EXPECT_EQ(QuoteFileName("caf\xc3\xa9"), "\"caf\\303\\251\"");
}

// Applies the hunks to `old_text` as patch would, checking every context
// and removed line against the old text and the line numbers on both sides.
std::string Apply(const std::string& old_text, const std::vector<DiffHunk>& hunks) {
  std::vector<std::string> lines;
  for (std::size_t at = 0; at < old_text.size();) {
    // Without a further newline find gives npos, and the minimum turns that into the last byte, so
    // the rest of the text becomes a line without a line end. For "a\nb" the second round starts
    // at 2 and ends at 3. The subtraction cannot wrap, because the loop body runs only on a text
    // that is not empty.
    const std::size_t end = std::min(old_text.find('\n', at), old_text.size() - 1) + 1;
    lines.push_back(old_text.substr(at, end - at));
    at = end;
  }
  std::string out;
  std::size_t next = 0;  // the old line to copy next (0-based)
  for (const DiffHunk& hunk : hunks) {
    // With old lines in the hunk, old_start is the 1-based number of the first, so one less lines
    // come before it: start 2 copies one line. With none, old_start already is the number of lines
    // before the insertion, as in "-0,0" for an insertion into an empty text.
    const std::size_t first = hunk.old_count == 0 ? hunk.old_start : hunk.old_start - 1;
    // Hunks must come in order and must not overlap, or a line already consumed would be needed
    // again.
    EXPECT_GE(first, next);
    // The checked at() makes a hunk that points past the old text fail with an exception instead
    // of reading out of range.
    for (; next < first; ++next) out += lines.at(next);
    std::size_t old_seen = 0, new_seen = 0;
    for (const DiffLine& line : hunk.lines) {
      // A Same line passes through both branches: it consumes an old line here and is written out
      // below. A Removed line takes only this branch, an Added line only the next.
      if (line.kind != DiffLine::Kind::Added) {
        EXPECT_EQ(line.old_number, next + 1);
        EXPECT_EQ(lines.at(next), line.text);
        ++next, ++old_seen;
      }
      if (line.kind != DiffLine::Kind::Removed) {
        out += line.text;
        ++new_seen;
      }
    }
    EXPECT_EQ(old_seen, hunk.old_count);
    EXPECT_EQ(new_seen, hunk.new_count);
  }
  // Copies what follows the last hunk. With no hunks this is the whole old text, so an empty diff
  // passes only for equal texts.
  for (; next < lines.size(); ++next) out += lines[next];
  return out;
}

// A replaced line counts twice, once as removed and once as added, which is the measure
// FewestChanges uses too.
std::size_t ChangedLines(const std::vector<DiffHunk>& hunks) {
  std::size_t changed = 0;
  for (const DiffHunk& hunk : hunks)
    for (const DiffLine& line : hunk.lines) changed += line.kind != DiffLine::Kind::Same;
  return changed;
}

// Lines removed plus lines added in a shortest edit script, from the
// longest common subsequence (dynamic programming).
std::size_t FewestChanges(const std::vector<std::string>& a, const std::vector<std::string>& b) {
  // Cell [i][j] holds the longest common subsequence of a from line i on and b from line j on. The
  // extra row and column stay 0 for the empty tails, and filling from the end means the three
  // cells read are ready.
  std::vector<std::vector<std::size_t>> lcs(a.size() + 1, std::vector<std::size_t>(b.size() + 1));
  for (std::size_t i = a.size(); i-- > 0;)
    for (std::size_t j = b.size(); j-- > 0;)
      lcs[i][j] = a[i] == b[j] ? lcs[i + 1][j + 1] + 1 : std::max(lcs[i + 1][j], lcs[i][j + 1]);
  // Lines outside the common subsequence are either removed or added. With 3 and 4 lines, 2 of
  // them common, that makes 3 + 4 - 4 = 3 changes.
  return a.size() + b.size() - 2 * lcs[0][0];
}

TEST(LineDiffProperty, RandomTextsAreRebuiltWithTheFewestChanges) {
  std::mt19937 random(22);
  // So few different lines make repeats frequent, and with them many possible alignments, of which
  // the diff must find a shortest one.
  const std::vector<std::string> pool = {
      "a\n", "b\n", "c\r\n", std::string("\0x\n", 3), "\xe9\xfc\n", "<P ALIGN=left>\n", "\n"};
  const auto make = [&](std::size_t count) {
    std::vector<std::string> lines;
    for (std::size_t i = 0; i < count; ++i) lines.push_back(pool[random() % pool.size()]);
    // Now and then the last line lacks its line end.
    if (!lines.empty() && random() % 3 == 0) lines.back().pop_back();
    return lines;
  };
  for (int round = 0; round < 500; ++round) {
    const std::vector<std::string> a = make(random() % 25), b = make(random() % 25);
    std::string old_text, new_text;
    for (const std::string& line : a) old_text += line;
    for (const std::string& line : b) new_text += line;
    // Split as the diff does: a lost line end joins two lines.
    std::vector<std::string> a_lines, b_lines;
    // A last line that was only a newline is empty after pop_back and vanishes from the joined
    // text. The expected count must therefore come from the text split again, not from a and b.
    for (const auto& [text, lines] :
         {std::pair{&old_text, &a_lines}, std::pair{&new_text, &b_lines}}) {
      for (std::size_t at = 0; at < text->size();) {
        const std::size_t end = std::min(text->find('\n', at), text->size() - 1) + 1;
        lines->push_back(text->substr(at, end - at));
        at = end;
      }
    }
    // The third argument runs through 0 to 3, and both checks below must hold for each value.
    const std::vector<DiffHunk> hunks = DiffLines(old_text, new_text, round % 4);
    EXPECT_EQ(Apply(old_text, hunks), new_text) << "round " << round;
    EXPECT_EQ(ChangedLines(hunks), FewestChanges(a_lines, b_lines)) << "round " << round;
  }
}

// Texts too different for a full search still give a correct diff, quickly.
TEST(LineDiffProperty, VeryDifferentLongTextsStayCorrect) {
  std::mt19937 random(7);
  std::string old_text, new_text;
  for (int i = 0; i < 40000; ++i) old_text += random() % 2 ? "x\n" : "y\n";
  for (int i = 0; i < 40000; ++i) new_text += random() % 2 ? "x\n" : "y\n";
  // Only the rebuilding is checked here. Counting the fewest changes would take a table of 40001
  // by 40001 cells, about 1.6 billion.
  EXPECT_EQ(Apply(old_text, DiffLines(old_text, new_text)), new_text);
}

}  // namespace
}  // namespace markup

// --- ChangedBytes: where one line's changes are --------------------------

namespace {

// The ranges must be sorted, apart from each other and inside the text, or r.start - at would
// wrap. For "abcdef" with {1, 2} and {4, 1} the pieces "a", "d" and "f" remain.
std::string Without(std::string_view text, const std::vector<markup::ByteRange>& ranges) {
  std::string out;
  std::size_t at = 0;
  for (const markup::ByteRange& r : ranges) {
    out.append(text.substr(at, r.start - at));
    at = r.start + r.length;
  }
  out.append(text.substr(at));
  return out;
}

std::size_t Length(const std::vector<markup::ByteRange>& ranges) {
  std::size_t n = 0;
  for (const markup::ByteRange& r : ranges) n += r.length;
  return n;
}

// The length of a longest common subsequence, the slow way.
std::size_t LcsLength(std::string_view a, std::string_view b) {
  // One row replaces the full table: before a round, row[j] is the result for the bytes of a seen
  // so far and the first j bytes of b.
  std::vector<std::size_t> row(b.size() + 1, 0);
  for (char ca : a) {
    std::size_t diagonal = 0;
    for (std::size_t j = 1; j <= b.size(); ++j) {
      // The old value must be saved before it is overwritten, since the next column needs it as
      // its diagonal.
      const std::size_t up = row[j];
      row[j] = ca == b[j - 1] ? diagonal + 1 : std::max(row[j], row[j - 1]);
      diagonal = up;
    }
  }
  return row[b.size()];
}

}  // namespace

TEST(ChangedBytes, MarksEachRemovedTagOfALongLine) {
  std::string old_line, new_line;
  for (int i = 0; i < 12; ++i) {
    old_line += "<td align=left><font size=2>Zelle " + std::to_string(i) + "</font></td>";
    new_line += "<td ><font size=2>Zelle " + std::to_string(i) + "</font></td>";
  }
  const markup::ChangedRanges changes = markup::ChangedBytes(old_line, new_line);
  EXPECT_FALSE(changes.whole);
  ASSERT_EQ(changes.removed.size(), 12u);
  EXPECT_TRUE(changes.added.empty());
  // The marked run has one possible place: the blank before it differs from its last letter and
  // the bracket after it from its first, so it cannot slide by a byte.
  for (const markup::ByteRange& r : changes.removed)
    EXPECT_EQ(old_line.substr(r.start, r.length), "align=left");
}

TEST(ChangedBytes, EqualLinesAndOneSidedChanges) {
  EXPECT_TRUE(markup::ChangedBytes("abc", "abc").removed.empty());
  const markup::ChangedRanges inserted = markup::ChangedBytes("<HEAD>x", "<HEAD><link>x");
  // Starting one byte earlier would be just as short, because the inserted tag ends in the same
  // bracket that stands before it. The test pins the start at 6, so that the whole tag is marked.
  EXPECT_EQ(inserted.added, (std::vector<markup::ByteRange>{{6, 6}}));
  EXPECT_TRUE(inserted.removed.empty());
  const markup::ChangedRanges emptied = markup::ChangedBytes("<font>", "");
  EXPECT_EQ(emptied.removed, (std::vector<markup::ByteRange>{{0, 6}}));
}

TEST(ChangedBytes, TooManyChangesMarkEachLineWhole) {
  // The lines share no byte, so a shortest script has 8 removals and 8 additions, far above the
  // limit of 4.
  const markup::ChangedRanges changes = markup::ChangedBytes("abcdefgh", "ABCDEFGH", 4);
  EXPECT_TRUE(changes.whole);
  EXPECT_EQ(changes.removed, (std::vector<markup::ByteRange>{{0, 8}}));
  EXPECT_EQ(changes.added, (std::vector<markup::ByteRange>{{0, 8}}));
}

// On random pairs the marks leave the same bytes on both sides, and as few
// are marked as a longest common subsequence allows.
TEST(ChangedBytes, ShortestScriptOnRandomLines) {
  std::mt19937 rng(7);
  // Four letters and at most 30 bytes give lines with much in common. A pair never needs more than
  // 60 changes, and the default limit must let that through.
  std::uniform_int_distribution<int> length(0, 30), letter(0, 3);
  for (int round = 0; round < 2000; ++round) {
    std::string a, b;
    for (int i = length(rng); i > 0; --i) a += static_cast<char>('a' + letter(rng));
    for (int i = length(rng); i > 0; --i) b += static_cast<char>('a' + letter(rng));
    const markup::ChangedRanges changes = markup::ChangedBytes(a, b);
    ASSERT_FALSE(changes.whole);
    ASSERT_EQ(Without(a, changes.removed), Without(b, changes.added)) << a << " / " << b;
    const std::size_t common = LcsLength(a, b);
    // Equal remains alone would also result from marking everything. The two lengths rule that
    // out, as each side may mark only what the common subsequence leaves over.
    ASSERT_EQ(Length(changes.removed), a.size() - common) << a << " / " << b;
    ASSERT_EQ(Length(changes.added), b.size() - common) << a << " / " << b;
  }
}
