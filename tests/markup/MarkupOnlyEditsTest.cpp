// The FONT and ALIGN edits restricted to markup: a table of what they keep
// and remove, and a differential test against the plain edits on pages
// whose FONT tags and ALIGN attributes are plain markup, where both must
// give the same bytes.
#include <ostream>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "markup/MarkupEdits.h"
#include "markup/MarkupOnlyEdits.h"

namespace {

using namespace std::string_literals;

struct Case {
  const char* name;
  std::string input;
  std::string font;   // after RemoveFontTagsInMarkup
  std::string align;  // after RemoveAlignAttributesInMarkup
};
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class MarkupOnlyEditsTest : public testing::TestWithParam<Case> {};

TEST_P(MarkupOnlyEditsTest, ActsOnMarkupOnly) {
  std::string font = GetParam().input;
  markup::RemoveFontTagsInMarkup(font);
  EXPECT_EQ(font, GetParam().font);
  std::string align = GetParam().input;
  markup::RemoveAlignAttributesInMarkup(align);
  EXPECT_EQ(align, GetParam().align);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MarkupOnlyEditsTest,
    testing::Values(
        Case{"Empty", "", "", ""},
        Case{"PlainMarkup", "<P ALIGN=center><FONT face=\"Arial\" size=2>x</FONT></P>",
             "<P ALIGN=center>x</P>", "<P ><FONT face=\"Arial\" size=2>x</FONT></P>"},
        Case{"PhpKept", "<?php if ($align==\"left\") { echo '<font>'; } ?>",
             "<?php if ($align==\"left\") { echo '<font>'; } ?>",
             "<?php if ($align==\"left\") { echo '<font>'; } ?>"},
        Case{"JavaScriptKept", "<script>el.align=\"center\"; d.write('<font>')</script>",
             "<script>el.align=\"center\"; d.write('<font>')</script>",
             "<script>el.align=\"center\"; d.write('<font>')</script>"},
        Case{"ValignKept", "<TD VALIGN=top ALIGN=left>", "<TD VALIGN=top ALIGN=left>",
             "<TD VALIGN=top >"},
        Case{"RunningTextKept", "Set ALIGN=links here", "Set ALIGN=links here",
             "Set ALIGN=links here"},
        Case{"QuotedValueWithSpaceGoesWhole", "<TD ALIGN=\"top left\" width=1>",
             "<TD ALIGN=\"top left\" width=1>", "<TD  width=1>"},
        Case{"ApostropheValueGoesWhole", "<TD align='a b'>x", "<TD align='a b'>x", "<TD >x"},
        Case{"SpacesAroundTheEquals", "<P ALIGN = center>", "<P ALIGN = center>", "<P >"},
        Case{"FontTagEndsOutsideItsQuotes", "<FONT title='a>b' face=\"c>d\">x</FONT >y", "xy",
             "<FONT title='a>b' face=\"c>d\">x</FONT >y"},
        Case{"FontInCommentAndValueKept", "<!-- <font> --><A TITLE=\"<font>\">",
             "<!-- <font> --><A TITLE=\"<font>\">", "<!-- <font> --><A TITLE=\"<font>\">"},
        Case{"LongerTagNameKept", "<FONTX>a</FONTX>", "<FONTX>a</FONTX>", "<FONTX>a</FONTX>"},
        Case{"UnclosedTagAndValueStay", "<FONT size=2", "<FONT size=2", "<FONT size=2"},
        Case{"UnclosedQuotedValueStays", "<P ALIGN=\"left>", "<P ALIGN=\"left>",
             "<P ALIGN=\"left>"},
        Case{"CrLfAndNulKept", "<FONT>\r\n\0<P\tALIGN=x>\r\n"s, "\r\n\0<P\tALIGN=x>\r\n"s,
             "<FONT>\r\n\0<P\t>\r\n"s}),
    [](const testing::TestParamInfo<Case>& param_info) {
      return std::string(param_info.param.name);
    });

// Pages of plain markup: both kinds of edit give the same bytes.
TEST(MarkupOnlyDifferential, AgreesWithThePlainEditsOnPlainMarkup) {
  static constexpr const char* kPieces[] = {"<P ALIGN=center>",
                                            "<TD align=\"left\" width=10>",
                                            "<IMG src=a.gif ALIGN=left>",
                                            "<FONT face=\"Arial\" size=2>",
                                            "<font color=red>",
                                            "</FONT>",
                                            "</font>",
                                            "<B>",
                                            "</B>",
                                            "Text ",
                                            "mehr Text",
                                            "\r\n",
                                            "\n",
                                            "<HR>",
                                            "<TABLE border=1>",
                                            "</P>",
                                            "\xe4\xf6\xfc"};
  std::mt19937 rng(42);
  std::uniform_int_distribution<std::size_t> piece(0, std::size(kPieces) - 1), count(0, 60);
  for (int round = 0; round < 2000; ++round) {
    std::string page;
    for (std::size_t n = count(rng); n > 0; --n) page += kPieces[piece(rng)];
    std::string plain = page, only = page;
    markup::RemoveFontTags(plain);
    markup::RemoveFontTagsInMarkup(only);
    ASSERT_EQ(only, plain) << page;
    markup::RemoveAlignAttributes(plain);
    markup::RemoveAlignAttributesInMarkup(only);
    ASSERT_EQ(only, plain) << page;
  }
}

}  // namespace
