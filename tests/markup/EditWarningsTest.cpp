// Where the edits touch code or text: which matches are warned about, with
// which place, line and column; and that every warning stands on a match of
// its edit's pattern.
#include <algorithm>
#include <cctype>
#include <cstdint>
#include <ostream>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "RandomMarkup.h"
#include "ReferenceWarnings.h"
#include "markup/EditWarnings.h"

namespace {

using markup::Edit;
using markup::EditSet;
using markup::EditWarning;
using markup::WarningPlace;
using namespace std::string_literals;

// FindEditWarnings gets a text and a choice of edits, and its list is checked in three ways:
// against a table with exact places, against the raw text at each warning's offset, and against a
// byte-wise reference. CountEditWarnings is then held to the totals of that same list. The random
// tests draw from fixed seeds, and two of them use the same texts, so the list and the counts are
// tested on equal ground. A separate table at the end checks how UTF-16 pages are told from
// single-byte ones.
constexpr EditSet kFont{Edit::kRemoveFont};
constexpr EditSet kAlign{Edit::kRemoveAlign};
constexpr EditSet kAll = EditSet::All();

// Lines and columns start at 1, and columns count bytes. The offset is not listed here; the random
// test below ties it to the line and column.
struct Expected {
  Edit edit;
  WarningPlace place;
  std::size_t line, column;
};

struct Case {
  const char* name;
  std::string text;
  EditSet choice;
  std::vector<Expected> expected;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class EditWarningsTest : public testing::TestWithParam<Case> {};

// The sizes are asserted first, because the loop runs over the warnings and indexes the expected
// list with the same i. The expected order therefore matters too.
TEST_P(EditWarningsTest, FindsThePlaces) {
  const auto warnings = markup::FindEditWarnings(GetParam().text, GetParam().choice);
  ASSERT_EQ(warnings.size(), GetParam().expected.size());
  for (std::size_t i = 0; i < warnings.size(); ++i) {
    const Expected& e = GetParam().expected[i];
    EXPECT_EQ(warnings[i].edit, e.edit) << i;
    EXPECT_EQ(warnings[i].place, e.place) << i;
    EXPECT_EQ(warnings[i].line, e.line) << i;
    EXPECT_EQ(warnings[i].column, e.column) << i;
  }
}

constexpr auto F = Edit::kRemoveFont;
constexpr auto A = Edit::kRemoveAlign;
constexpr auto L = Edit::kRemoveStylesheet;
constexpr auto H = Edit::kInsertStylesheet;

// Columns can be counted off by hand: in "<?php if ($align==" eleven bytes stand before "align",
// so the column is 12. ALIGN= as an attribute of its own in a tag gives no warning, which is why
// the <P ALIGN=left> of that case adds none. A "?>" ends server code even inside a quoted string,
// so the ALIGN=x after it counts as text. In the NulBytes case the s suffix keeps the text whole,
// as a plain literal would end at its first NUL.
INSTANTIATE_TEST_SUITE_P(
    Cases, EditWarningsTest,
    testing::Values(
        Case{"PlainMarkupGivesNone",
             "<HTML><HEAD><LINK rel=\"stylesheet\" href=a.css></HEAD>\r\n"
             "<P ALIGN=center><FONT face=\"Arial\">x</FONT></P>",
             kAll,
             {}},
        Case{"PhpComparison",
             "<?php if ($align==\"left\") { ?>\n<P ALIGN=left>",
             kAlign,
             {{A, WarningPlace::kServerCode, 1, 12}}},
        Case{"AspBlock", "<% x.align=\"left\" %>", kAlign, {{A, WarningPlace::kServerCode, 1, 6}}},
        Case{"JavaScriptAssignment",
             "<script>\nel.align=\"center\";\n</script><P align=x>",
             kAlign,
             {{A, WarningPlace::kScript, 2, 4}}},
        Case{"FontInScriptString",
             "<SCRIPT type=x>document.write('<font>');</SCRIPT>",
             kFont,
             {{F, WarningPlace::kScript, 1, 32}}},
        Case{"ClosingTagEndsScript", "<script></script><font>", kFont, {}},
        Case{"StyleSheetRule",
             "<style>td[align=right] { }</style>",
             kAlign,
             {{A, WarningPlace::kStyle, 1, 11}}},
        Case{"Comment",
             "<!-- <font> ALIGN=x -->",
             kAll,
             {{F, WarningPlace::kComment, 1, 6}, {A, WarningPlace::kComment, 1, 13}}},
        Case{
            "RunningText", "<P>Set ALIGN=links here</P>", kAlign, {{A, WarningPlace::kText, 1, 8}}},
        Case{
            "FontInTitleValue",
            "<A TITLE=\"<font>x</font>\">",
            kFont,
            {{F, WarningPlace::kAttributeValue, 1, 11}, {F, WarningPlace::kAttributeValue, 1, 18}}},
        Case{"AlignInApostropheValue",
             "<A TITLE='align=x'>",
             kAlign,
             {{A, WarningPlace::kAttributeValue, 1, 11}}},
        Case{"ValignLeavesV",
             "<TD VALIGN=top>\n<TD valign=top>",
             kAlign,
             {{A, WarningPlace::kLongerName, 1, 6}, {A, WarningPlace::kLongerName, 2, 6}}},
        Case{"QuotedValueCutAtSpace",
             "<TD ALIGN=\"top left\"><TD ALIGN=\"left\">",
             kAlign,
             {{A, WarningPlace::kCutValue, 1, 5}}},
        Case{"AlignInsideRemovedFontTagIsTheFontEdits", "<FONT title=\"align=x\">", kAll, {}},
        Case{"AlignInsideFontTagWithoutFontEdit",
             "<FONT title=\"align=x\">",
             kAlign,
             {{A, WarningPlace::kAttributeValue, 1, 14}}},
        Case{"FirstLinkInComment",
             "<!-- <link rel=\"stylesheet\" href=old.css> -->",
             EditSet{Edit::kRemoveStylesheet},
             {{L, WarningPlace::kComment, 1, 6}}},
        Case{"FirstLinkNotStylesheetIsNoMatch",
             "<!-- <link rel=icon> -->",
             EditSet{Edit::kRemoveStylesheet},
             {}},
        Case{"FirstHeadInComment",
             "<!-- <head> --><HEAD>",
             EditSet{Edit::kInsertStylesheet},
             {{H, WarningPlace::kComment, 1, 6}}},
        Case{"OnlyTheFirstHeadCounts",
             "<HEAD><!-- <head> -->",
             EditSet{Edit::kInsertStylesheet},
             {}},
        Case{"UnticketEditsGiveNone", "<script>x.align=1; '<font>'</script>", EditSet{}, {}},
        Case{"ColumnsCountBytesAfterCrLf",
             "<P>\r\n\xE4 ALIGN=x",
             kAlign,
             {{A, WarningPlace::kText, 2, 3}}},
        Case{"ServerCodeInsideAttributeValue",
             "<A HREF=\"<?= $x ?>\" ALIGN=left><?= '<font>' ?>",
             kAll,
             {{F, WarningPlace::kServerCode, 1, 37}}},
        Case{"UnclosedCommentRunsToTheEnd",
             "<!-- <font>\n\nALIGN=x",
             kAll,
             {{F, WarningPlace::kComment, 1, 6}, {A, WarningPlace::kComment, 3, 1}}},
        Case{"UnclosedScriptRunsToTheEnd",
             "<script>a.align=1",
             kAlign,
             {{A, WarningPlace::kScript, 1, 11}}},
        Case{"ScriptInsideCommentIsComment",
             "<!-- <script> --> ALIGN=x",
             kAlign,
             {{A, WarningPlace::kText, 1, 19}}},
        Case{"PhpEndInsideStringEndsServerCode",
             "<?php $s = \"?>\"; ?> ALIGN=x",
             kAlign,
             {{A, WarningPlace::kText, 1, 21}}},
        Case{"NulBytes",
             "\0<script>\0a.align=\0</script>"s,
             kAlign,
             {{A, WarningPlace::kScript, 1, 13}}}),
    [](const testing::TestParamInfo<Case>& param_info) {
      // The name becomes part of the test's name, so it must be unique in the table and free of
      // spaces and punctuation.
      return std::string(param_info.param.name);
    });

// Every warning stands at a match of its edit's pattern, the warnings come in
// the order of their offsets, and their lines and columns agree with the
// offsets.
TEST(EditWarningsRandomTest, EveryWarningStandsOnAMatch) {
  std::mt19937 rng(20270101);
  for (int round = 0; round < 3000; ++round) {
    // The fixed "<script>" and "<!--" put openings of special places into each text, so the
    // warnings do not depend on chance alone.
    const std::string text = test_support::RandomMarkup(rng, 40) + "<script>" +
                             test_support::RandomMarkup(rng, 20) + "<!--" +
                             test_support::RandomMarkup(rng, 20);
    const auto warnings = markup::FindEditWarnings(text, kAll);
    std::size_t previous = 0;
    for (const EditWarning& w : warnings) {
      // Equal offsets pass; only a step backwards fails.
      ASSERT_LE(previous, w.offset);
      previous = w.offset;
      // Seven bytes are enough for the longest pattern compared, "</FONT>". Near the end of the
      // text substr returns fewer, and starts_with then simply fails if the pattern does not fit.
      std::string upper = text.substr(w.offset, 7);
      // The patterns match in either case, so the bytes are put in upper case first. The cast to
      // unsigned char is needed because toupper is undefined for negative values, which high bytes
      // can be where char is signed.
      for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      // "<FONT" is compared without its ">" because attributes may follow, while "</FONT>" and
      // "<HEAD>" are whole. The last branch stands for kInsertStylesheet, so a new edit would need
      // a branch of its own.
      const bool match = w.edit == Edit::kRemoveFont
                             ? upper.starts_with("<FONT") || upper.starts_with("</FONT>")
                         : w.edit == Edit::kRemoveAlign      ? upper.starts_with("ALIGN=")
                         : w.edit == Edit::kRemoveStylesheet ? upper.starts_with("<LINK")
                                                             : upper.starts_with("<HEAD>");
      ASSERT_TRUE(match) << round << " at " << w.offset;
      // The search starts one byte before the match and runs backwards to the last line feed.
      // Offset 0 is handled apart, since 0 - 1 would wrap to the largest size_t.
      const std::size_t line_start = text.rfind('\n', w.offset == 0 ? 0 : w.offset - 1);
      // On the first line the column is the offset plus 1. Later the distance to the line feed
      // already starts at 1: in "a\nALIGN=x" the match is at offset 2 and the line feed at 1,
      // which gives column 1.
      const std::size_t column =
          line_start == std::string::npos || w.offset == 0 ? w.offset + 1 : w.offset - line_start;
      ASSERT_EQ(w.column, column) << round;
      // The line is 1 plus the line feeds before the match, so a CR LF pair counts as one line
      // end.
      ASSERT_EQ(w.line, 1 + static_cast<std::size_t>(
                                std::count(text.begin(), text.begin() + w.offset, '\n')));
    }
  }
}

// Random texts made of the edits' patterns and of the pieces that open and
// close the places, the same sequence for each seed.
std::vector<std::string> RandomPlacesTexts(std::uint32_t seed, int rounds) {
  // Near misses such as "<scripts>" and "--" stand beside the real openings and ends, so a scan
  // that accepts too short a match gives a different result from the reference.
  static constexpr std::string_view kPlaces[] = {"<script>",     "</script>",
                                                 "<SCRIPT a=1>", "<scripts>",
                                                 "<style>",      "</STYLE>",
                                                 "<!--",         "-->",
                                                 "--",           "<?",
                                                 "?>",           "<%",
                                                 "%>",           "<a ",
                                                 "<P ",          "</b>",
                                                 "<!DOCTYPE",    "=\"",
                                                 "='",           "/",
                                                 "x y",          "VALIGN=",
                                                 "<FONT x=",     "ALIGN=\"a b",
                                                 "\n",           "<td a=\"<?= $x ?>\" "};
  std::mt19937 rng(seed);
  // Both bounds are included, hence the - 1 for the last index. The standard does not fix how a
  // distribution uses the generator, so another standard library may produce other texts from the
  // same seed.
  std::uniform_int_distribution<std::size_t> place(0, std::size(kPlaces) - 1), pieces(0, 12);
  std::vector<std::string> texts;
  for (int round = 0; round < rounds; ++round) {
    std::string text;
    // The number of pieces is drawn once, at the start of the loop; a draw of 0 leaves an empty
    // text, which is a case worth having.
    for (std::size_t n = pieces(rng); n > 0; --n)
      text += std::string(kPlaces[place(rng)]) + test_support::RandomMarkup(rng, 4);
    texts.push_back(std::move(text));
  }
  return texts;
}

// The scan against the same rules followed one byte at a time, for every
// choice of edits, on random texts made of the edits' patterns and of the
// pieces that open and close the places.
TEST(EditWarningsRandomTest, EqualsTheByteWiseReference) {
  for (const std::string& text : RandomPlacesTexts(20270102, 4000)) {
    // The bits from 1 to 15 give the choices with at least one edit; the empty choice is left to
    // the counting test below.
    for (unsigned bits = 1; bits < 16; ++bits) {
      const EditSet choice = test_support::EditsFromBits(bits);
      // The whole lists are compared, order included. The assertion ends the test at the first
      // difference, and PrintToString escapes unprintable bytes so that the text in the message
      // can be read.
      ASSERT_EQ(markup::FindEditWarnings(text, choice),
                test_support::ReferenceEditWarnings(text, choice))
          << bits << " in " << testing::PrintToString(text);
    }
  }
}

// Counting without a list gives, per edit and place, what the list holds, on
// the same texts and for every choice of edits, the empty one included.
TEST(EditWarningsRandomTest, CountsEqualTheListsPerEditAndPlace) {
  std::size_t warned = 0;
  for (const std::string& text : RandomPlacesTexts(20270102, 4000)) {
    for (unsigned bits = 0; bits < 16; ++bits) {
      const EditSet choice = test_support::EditsFromBits(bits);
      // The counts come straight from the text, while the other side is built from the list, so
      // the two functions check each other.
      const markup::WarningCounts counts = markup::CountEditWarnings(text, choice);
      ASSERT_EQ(counts, test_support::CountsOf(markup::FindEditWarnings(text, choice)))
          << bits << " in " << testing::PrintToString(text);
      // The sum runs over the texts and choices together, so a single warning anywhere is enough
      // for the check at the end.
      warned += counts.Total();
    }
  }
  // The texts do give warnings, so the comparison has something to compare.
  EXPECT_GT(warned, 0u);
}

}  // namespace

namespace {

// The text is a std::string because the pages contain NUL bytes, at which a plain char pointer
// would seem to end.
struct Utf16Case {
  const char* name;
  std::string text;
  bool utf16;
};
void PrintTo(const Utf16Case& c, std::ostream* os) { *os << c.name; }

class Utf16Pages : public testing::TestWithParam<Utf16Case> {};

TEST_P(Utf16Pages, AreToldApart) {
  EXPECT_EQ(markup::LooksLikeUtf16(GetParam().text), GetParam().utf16);
}

// Puts a zero byte after each character, which is UTF-16 little endian for ASCII: "<H" becomes 3C
// 00 48 00. It adds no byte order mark, and bytes from 80 up would not come out as the same
// characters.
std::string Utf16Le(std::string_view ascii) {
  std::string out;
  for (char c : ascii) {
    out += c;
    out += '\0';
  }
  return out;
}

// The page without a mark has a zero in every second byte, while the one with stray NULs has 3 in
// 28 bytes and must not be taken for UTF-16. The Latin-1 literal is split after \xdf because the
// following "e" would otherwise be read as another hex digit.
INSTANTIATE_TEST_SUITE_P(
    Cases, Utf16Pages,
    testing::Values(Utf16Case{"LittleEndianMark", "\xFF\xFE<\0H\0"s, true},
                    Utf16Case{"BigEndianMark", "\xFE\xFF\0<\0H"s, true},
                    Utf16Case{"WithoutMark", Utf16Le("<HTML><HEAD><FONT size=2>x</FONT>"), true},
                    Utf16Case{"Latin1Page",
                              "<HTML><P ALIGN=center>Gr\xfc\xdf"
                              "e</P></HTML>",
                              false},
                    Utf16Case{"NulBytesHereAndThere", "<HTML>\0<P>\0\0x</P>abcdefghijk"s, false},
                    Utf16Case{"Empty", "", false}),
    [](const testing::TestParamInfo<Utf16Case>& param_info) {
      // As in the table above, the names must be plain and unique.
      return std::string(param_info.param.name);
    });

}  // namespace
