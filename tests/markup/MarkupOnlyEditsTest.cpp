// The FONT and ALIGN edits restricted to markup: a table of what they keep
// and remove, and a differential test against the plain edits on pages
// whose FONT tags and ALIGN attributes are plain markup, where both must
// give the same bytes; legacy pages with code, and the machine's own HTML
// pages where there are any.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <random>
#include <string>
#include <system_error>
#include <vector>

#include <gtest/gtest.h>

#include "markup/EditWarnings.h"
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
// GoogleTest finds this overload by the argument's type and prints the name alone, which keeps the
// NUL and high bytes of the inputs out of its messages.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class MarkupOnlyEditsTest : public testing::TestWithParam<Case> {};

TEST_P(MarkupOnlyEditsTest, ActsOnMarkupOnly) {
  std::string font = GetParam().input;
  markup::RemoveFontTagsInMarkup(font);
  EXPECT_EQ(font, GetParam().font);
  // Starts again from the input, so the two expected texts are independent: FONT tags are still
  // present in the align column and ALIGN attributes in the font column.
  std::string align = GetParam().input;
  markup::RemoveAlignAttributesInMarkup(align);
  EXPECT_EQ(align, GetParam().align);
}

// Only the attribute itself is removed, so the blank before it stays. With another attribute
// behind it two blanks remain, as in the case of the quoted value with a space. A FONT tag ends at
// the first closing bracket outside quotes of either kind, and a blank inside the closing tag does
// not save it. A tag or quoted value left open to the end is kept as it is. The s suffix in the
// last case is needed because a plain literal would stop at the NUL.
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
      // GoogleTest builds the test's full name from this, so a new case needs a name of letters
      // and digits that no other case in the table has.
      return std::string(param_info.param.name);
    });

// Pages of plain markup: both kinds of edit give the same bytes.
TEST(MarkupOnlyDifferential, AgreesWithThePlainEditsOnPlainMarkup) {
  // A new piece must be one that both kinds of edit treat alike. Each tag here is closed within
  // its piece, so no order of the pieces can form a new tag or attribute across a seam. The ALIGN
  // values contain no blanks, since the plain edit would cut such a value short, and no piece
  // holds code, a comment or VALIGN. FONT tags may well be unbalanced, because opening and closing
  // tags are drawn independently.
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
  // The fixed seed repeats the same pages on each run, so a failure can be reproduced.
  std::mt19937 rng(42);
  // Both bounds of the distribution are inclusive, hence the size less one. A count of 0 gives an
  // empty page, which the edits must accept too.
  std::uniform_int_distribution<std::size_t> piece(0, std::size(kPieces) - 1), count(0, 60);
  for (int round = 0; round < 2000; ++round) {
    std::string page;
    for (std::size_t n = count(rng); n > 0; --n) page += kPieces[piece(rng)];
    std::string plain = page, only = page;
    markup::RemoveFontTags(plain);
    markup::RemoveFontTagsInMarkup(only);
    ASSERT_EQ(only, plain) << page;
    // The ALIGN edits continue on the results of the FONT edits. The assertion above has just
    // shown these to be equal, so a difference found below comes from the ALIGN step alone.
    markup::RemoveAlignAttributes(plain);
    markup::RemoveAlignAttributesInMarkup(only);
    ASSERT_EQ(only, plain) << page;
  }
}

}  // namespace

namespace {

// Legacy pages as they come: server code and scripts that name ALIGN and
// FONT, VALIGN beside ALIGN, running text and titles that quote them. The
// markup-only edits keep every line of code and text byte for byte and still
// clean the markup around them; the plain edits would change the code (the
// warnings scan says where).
struct LegacyPage {
  const char* name;
  std::string page;
  std::string cleaned;  // after RemoveFontTagsInMarkup and RemoveAlignAttributesInMarkup
};
void PrintTo(const LegacyPage& p, std::ostream* os) { *os << p.name; }

class LegacyPages : public testing::TestWithParam<LegacyPage> {};

// Both edits run on the same text, FONT first, so the cleaned page must show their joint result.
// This differs from the table above, where each edit gets its own copy.
TEST_P(LegacyPages, KeepCodeAndTextAndCleanTheMarkup) {
  std::string only = GetParam().page;
  markup::RemoveFontTagsInMarkup(only);
  markup::RemoveAlignAttributesInMarkup(only);
  EXPECT_EQ(only, GetParam().cleaned);
  // The scan gets the page as it was, not the cleaned copy. It must report something, which proves
  // that the page still holds code or text on which the plain edits would go wrong. Without this
  // check a fixture could lose those lines and the test would pass without testing them.
  EXPECT_FALSE(markup::FindEditWarnings(GetParam().page,
                                        {markup::Edit::kRemoveFont, markup::Edit::kRemoveAlign})
                   .empty());
}

// In the first page the comparison with $align, the echoed FONT tags, the sentence naming ALIGN
// and the TITLE value must come through unchanged, while the paragraph and the table cells around
// them are cleaned. The word after TITLE is split into two literals because a hex escape takes in
// every hex digit that follows: the c of "ck" would otherwise become part of the escape. In the
// second page the escape is followed by an r, which is no hex digit, so no split is needed there.
INSTANTIATE_TEST_SUITE_P(
    Fixture, LegacyPages,
    testing::Values(
        LegacyPage{"PhpProductPage",
                   "<HTML>\r\n<HEAD><TITLE>Produkte</TITLE></HEAD>\r\n<BODY>\r\n"
                   "<?php\r\n"
                   "  if ($align==\"left\") {\r\n"
                   "    echo \"<FONT size=1>links</FONT>\";\r\n"
                   "  }\r\n"
                   "?>\r\n"
                   "<P ALIGN=center><FONT face=\"Arial\" size=2>Willkommen</FONT></P>\r\n"
                   "<TABLE>\r\n"
                   "<TR><TD VALIGN=top><font size=1>Keilriemen</font></TD>"
                   "<TD ALIGN=\"top left\">12,50</TD></TR>\r\n"
                   "</TABLE>\r\n"
                   "<P>Im Text steht ALIGN=links.</P>\r\n"
                   "<A HREF=\"index.htm\" TITLE=\"<font> bleibt\">zur\xfc"
                   "ck</A>\r\n"
                   "</BODY></HTML>\r\n",
                   "<HTML>\r\n<HEAD><TITLE>Produkte</TITLE></HEAD>\r\n<BODY>\r\n"
                   "<?php\r\n"
                   "  if ($align==\"left\") {\r\n"
                   "    echo \"<FONT size=1>links</FONT>\";\r\n"
                   "  }\r\n"
                   "?>\r\n"
                   "<P >Willkommen</P>\r\n"
                   "<TABLE>\r\n"
                   "<TR><TD VALIGN=top>Keilriemen</TD><TD >12,50</TD></TR>\r\n"
                   "</TABLE>\r\n"
                   "<P>Im Text steht ALIGN=links.</P>\r\n"
                   "<A HREF=\"index.htm\" TITLE=\"<font> bleibt\">zur\xfc"
                   "ck</A>\r\n"
                   "</BODY></HTML>\r\n"},
        LegacyPage{"JavaScriptStartPage",
                   "<HTML><HEAD><TITLE>Start</TITLE>\n"
                   "<SCRIPT type=\"text/javascript\">\n"
                   "function zentriere(el) {\n"
                   "  el.align=\"center\";\n"
                   "  document.write('<font color=red>neu</font>');\n"
                   "}\n"
                   "</SCRIPT>\n"
                   "</HEAD>\n"
                   "<BODY>\n"
                   "<CENTER><FONT SIZE=+1 COLOR=\"#003366\">Neuheiten</FONT></CENTER>\n"
                   "<!-- <font size=2> alt </font> -->\n"
                   "<P ALIGN=center>Stand: M\xe4rz 2003</P>\n"
                   "<IMG SRC=\"logo.gif\" ALIGN=left VALIGN=top>\n"
                   "</BODY></HTML>\n",
                   "<HTML><HEAD><TITLE>Start</TITLE>\n"
                   "<SCRIPT type=\"text/javascript\">\n"
                   "function zentriere(el) {\n"
                   "  el.align=\"center\";\n"
                   "  document.write('<font color=red>neu</font>');\n"
                   "}\n"
                   "</SCRIPT>\n"
                   "</HEAD>\n"
                   "<BODY>\n"
                   "<CENTER>Neuheiten</CENTER>\n"
                   "<!-- <font size=2> alt </font> -->\n"
                   "<P >Stand: M\xe4rz 2003</P>\n"
                   "<IMG SRC=\"logo.gif\"  VALIGN=top>\n"
                   "</BODY></HTML>\n"}),
    [](const testing::TestParamInfo<LegacyPage>& param_info) {
      return std::string(param_info.param.name);
    });

// The HTML pages of this machine's documentation, where there are any: the
// markup-only edits end on each, and where the warnings scan finds nothing
// for the FONT and ALIGN edits they give exactly what the plain edits give.
TEST(MarkupOnlyMachinePages, AgreeWithThePlainEditsWhereNothingIsWarned) {
  namespace fs = std::filesystem;
  std::vector<fs::path> roots = {"/usr/share/doc", "/usr/share/qt6"};
  // Handing this over selects the filesystem calls that report errors here instead of throwing.
  // Its value is not looked at: a folder that cannot be opened gives an end iterator, and its loop
  // simply does not run.
  std::error_code error;
  // The folder's name may carry a version, so it is matched by its beginning.
  for (const auto& entry : fs::directory_iterator("/usr/share", error))
    if (entry.path().filename().string().starts_with("cmake")) roots.push_back(entry.path());
  // These run on across all roots. The limit of 64 MiB in the loop below therefore holds for the
  // whole test, and it is checked before each entry, so the last page read may go past it.
  std::size_t pages = 0, compared = 0, bytes = 0;
  for (const fs::path& root : roots) {
    // The loop is written out because a range-for would advance with the throwing operator. Here
    // increment(error) turns a failure into the end iterator, which ends this root and lets the
    // next one start.
    for (auto it = fs::recursive_directory_iterator(
             root, fs::directory_options::skip_permission_denied, error);
         it != fs::recursive_directory_iterator() && bytes < 64 * 1024 * 1024;
         it.increment(error)) {
      const std::string name = it->path().filename().string();
      // The entry's type is checked as well as its name, since a folder can be called
      // something.html. The continue still advances the iterator, because that is done in the
      // loop's header.
      if (!it->is_regular_file(error) || (!name.ends_with(".html") && !name.ends_with(".htm")))
        continue;
      // Binary mode keeps the bytes as they are on disk, line ends included.
      std::ifstream in(it->path(), std::ios::binary);
      const std::string page{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
      ++pages;
      bytes += page.size();
      std::string only = page;
      // The markup-only edits run before the page is filtered, so they must also end on pages that
      // are left out of the comparison.
      markup::RemoveFontTagsInMarkup(only);
      markup::RemoveAlignAttributesInMarkup(only);
      // The order matters: for a page that looks like UTF-16 the warnings scan is not run at all.
      // Any warning takes the page out too, since there the two kinds of edit may rightly differ.
      if (markup::LooksLikeUtf16(page) ||
          !markup::FindEditWarnings(page, {markup::Edit::kRemoveFont, markup::Edit::kRemoveAlign})
               .empty())
        continue;
      std::string plain = page;
      markup::RemoveFontTags(plain);
      markup::RemoveAlignAttributes(plain);
      // The first difference ends the whole test and names the page's path. The page itself lies
      // on the machine and is not part of the test, so the path is what is needed to repeat the
      // case.
      ASSERT_EQ(only, plain) << it->path();
      ++compared;
    }
  }
  // Without any page nothing was tested, and the test reports itself as skipped rather than
  // passed.
  if (pages == 0)
    GTEST_SKIP() << "no HTML pages under /usr/share/doc, /usr/share/qt6, /usr/share/cmake*";
  // The counts go into GoogleTest's report file. They tell how many of the pages read were also
  // compared, which the bare result does not show, as it depends on what is installed on the
  // machine.
  RecordProperty("pages", static_cast<int>(pages));
  RecordProperty("compared", static_cast<int>(compared));
}

}  // namespace
