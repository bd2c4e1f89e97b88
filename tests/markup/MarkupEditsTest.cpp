// Edge cases of the four markup edits, as tables of named cases.
#include <ostream>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "markup/MarkupEdits.h"

namespace {

using namespace std::string_literals;

// Each row supplies an input and the exact text wanted back; a parameterized test copies the input
// into a local string, lets one edit change it in place and compares the whole result byte for
// byte. Rows that expect their own input back pin down what an edit must leave alone. The removal
// edits share one row type and its helpers for printing and naming, while insertion has its own
// set because it also takes an href. Plain tests cover what a row can't express, such as generated
// chains, repeated calls and an argument that points into the text. No state passes between tests.
struct Case {
  // Ends up in the test's full name through CaseName, so it must be unique within its table and
  // hold only letters, digits and underscores.
  const char* name;
  // A std::string because some rows hold NUL bytes. Their literals need the s suffix: without it
  // the text would end at the first NUL, and a row starting with one would test an empty input.
  std::string input;
  std::string expected;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Case.
// Failure reports then show the row's name instead of a dump of the object.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

// Replaces GoogleTest's default numbering of rows, so a single row can be picked by name in a test
// filter.
std::string CaseName(const testing::TestParamInfo<Case>& info) { return info.param.name; }

// --- RemoveFontTags ---------------------------------------------------------

class RemoveFontTagsTest : public testing::TestWithParam<Case> {};

TEST_P(RemoveFontTagsTest, GivesExpectedText) {
  // The parameter is const and the edit works in place, hence the copy.
  std::string text = GetParam().input;
  markup::RemoveFontTags(text);
  EXPECT_EQ(text, GetParam().expected);
}

// Double quotes inside an opening tag hide a '>', apostrophes don't: <FONT title='a>b'> ends at
// the first '>' and leaves b'>. The joined rows fix the order of the passes. In <F<FO<FONT>NT>ONT
// x>y each removal completes the next opening tag, first <FONT>, then <FONT x>, until y is left.
// In <</FONT>FONT> the opening tag only forms once the closing pass has run, so it stays.
INSTANTIATE_TEST_SUITE_P(
    Cases, RemoveFontTagsTest,
    testing::Values(
        Case{"Empty", "", ""},
        Case{"NoPattern", "<p>FONT font <FON T> </FONTX>\r\n\x80\xff"s,
             "<p>FONT font <FON T> </FONTX>\r\n\x80\xff"s},
        Case{"Simple", "<p><font face=\"Arial\" size=2>Hallo</font></p>", "<p>Hallo</p>"},
        Case{"MixedCase", "<FoNt color=red>x</fOnT>", "x"},
        Case{"Nested", "<FONT a><FONT b>x</FONT></FONT>", "x"},
        Case{"GtInsideDoubleQuotes", "<FONT title=\"a>b\">x", "x"},
        Case{"GtInsideApostrophesEndsTag", "<FONT title='a>b'>x", "b'>x"},
        Case{"OpenQuoteCarriesToNextQuote", "<FONT face=\"Arial>Text</FONT> b\">y", "y"},
        Case{"QuoteBeforeTagDoesNotCount", "a\"b<FONT>c", "a\"bc"},
        Case{"LongerName", "<FONTX y>z", "z"},
        Case{"InsideComment", "<!-- <font> -->", "<!--  -->"},
        Case{"OnlyExactClosingTag", "a</FONT >b</ FONT>c</font>d", "a</FONT >b</ FONT>cd"},
        Case{"JoinedOpeningTag", "<FO<FONT>NT>", ""},
        Case{"JoinedOpeningTagChain", "<F<FO<FONT>NT>ONT x>y", "y"},
        Case{"JoinedOpeningTagWithQuotedGt", "<f<FONT>ont \">\">x", "x"},
        Case{"JoinedByClosingRemovalStays", "<</FONT>FONT>", "<FONT>"},
        Case{"JoinedClosingTag", "<</FONT>/FONT>x", "x"},
        Case{"JoinedClosingTagChain", "</FO<</FONT>/FONT>NT>x", "x"},
        Case{"LineBreakAfterTagStays", "a\r\n<FONT size=1>\r\nb", "a\r\n\r\nb"},
        Case{"NulAndHighBytesKept", "\0<font\0a=\xe9>\xff\0</FONT>\x80"s, "\0\xff\0\x80"s},
        Case{"HighBytesAreNotLetters", "<\xc6ONT>< F\xd6NT></\xe6ont>"s,
             "<\xc6ONT>< F\xd6NT></\xe6ont>"s}),
    CaseName);

// End of the text: an unclosed opening tag stays and ends the opening-tag
// pass; the closing-tag pass still runs over the whole text.
INSTANTIATE_TEST_SUITE_P(
    EndOfText, RemoveFontTagsTest,
    testing::Values(
        Case{"PatternAtEnd", "x<font", "x<font"},
        Case{"UnclosedTagStays", "a<FONT size=2", "a<FONT size=2"},
        Case{"UnclosedQuoteStays", "a<FONT title=\"b>c", "a<FONT title=\"b>c"},
        Case{"UnclosedEndsOpeningPassOnly", "<font>a<FONT \"b<FONT>c</font>", "a<FONT \"b<FONT>c"},
        Case{"ClosingPassRunsAfterUnclosed", "<FONT \"</FONT>", "<FONT \""},
        Case{"JoinedUnclosedStays", "<FO<FONT>NT \"x>", "<FONT \"x>"},
        Case{"JoinedPatternAtEndStays", "<FO<FONT>NT", "<FONT"},
        Case{"JoinedUnclosedKeepsLaterTags", "y<FO<FONT>NT \"<FONT>z</FONT>", "y<FONT \"<FONT>z"}),
    CaseName);

// Each removal joins the next tag from the kept text and the rest, a
// thousand times over, for opening and for closing tags.
TEST(RemoveFontTagsChainTest, DeepJoinedChainsGoWhole) {
  // The inner <FONT> must go first. That joins the last <F to the first ONT> and makes another
  // <FONT>, so the opening half takes 1001 removals.
  std::string text;
  for (int i = 0; i < 1000; ++i) text += "<F";
  text += "<FONT>";
  for (int i = 0; i < 1000; ++i) text += "ONT>";
  // The one byte that belongs to no tag. It keeps the two chains apart and shows that neither
  // removal takes too much.
  text += "a";
  // The same nesting for closing tags: removing the inner </FONT> joins </F and ONT> into the next
  // one.
  for (int i = 0; i < 1000; ++i) text += "</F";
  text += "</FONT>";
  for (int i = 0; i < 1000; ++i) text += "ONT>";
  markup::RemoveFontTags(text);
  EXPECT_EQ(text, "a");
}

// --- RemoveAlignAttributes --------------------------------------------------

class RemoveAlignAttributesTest : public testing::TestWithParam<Case> {};

// Runs for the rows of both tables instantiated on this class, the general one and the one for the
// end of the text.
TEST_P(RemoveAlignAttributesTest, GivesExpectedText) {
  std::string text = GetParam().input;
  markup::RemoveAlignAttributes(text);
  EXPECT_EQ(text, GetParam().expected);
}

// A value ends before the next space or '>', and that character stays. Quotes don't protect a
// space: ALIGN="top left" loses ALIGN="top and keeps the rest. Tabs, line breaks and slashes
// belong to the value. The pattern needs no word boundary, so VALIGN=top leaves V, but the '='
// must follow the name directly.
INSTANTIATE_TEST_SUITE_P(
    Cases, RemoveAlignAttributesTest,
    testing::Values(
        Case{"Empty", "", ""},
        Case{"NoPattern", "<P ALIGN =x ALIGN\r\n=y ALIG=>", "<P ALIGN =x ALIGN\r\n=y ALIG=>"},
        Case{"Simple", "<P ALIGN=center>Text</P>", "<P >Text</P>"},
        Case{"QuotedKeepsSpaceBefore", "<TD align=\"left\" width=10>", "<TD  width=10>"},
        Case{"LongerName", "<TD VALIGN=top>", "<TD V>"},
        Case{"QuotedValueCutAtSpace", "<TD ALIGN=\"top left\">", "<TD  left\">"},
        Case{"RunningText", "Set ALIGN=yes here", "Set  here"},
        Case{"SpacesAroundEquals", "<P ALIGN = center>", "<P ALIGN = center>"},
        Case{"EmptyValue", "<P ALIGN=>", "<P >"},
        Case{"LineBreakDoesNotEndValue", "<P ALIGN=center\r\nclass=x>", "<P >"},
        Case{"TabDoesNotEndValue", "<P ALIGN=a\tb c>", "<P  c>"},
        Case{"SlashDoesNotEndValue", "<IMG ALIGN=left/>", "<IMG >"},
        Case{"EveryOccurrence", "<P align=left><P ALIGN=right>", "<P ><P >"},
        Case{"ValueHoldingPattern", "<P ALIGN=ALIGN=x y>", "<P  y>"},
        Case{"NulAndHighBytesInValue", "a ALIGN=\0\xe9\xff b\0"s, "a  b\0"s},
        Case{"HighBytesAreNotLetters", "\xc1LIGN= AL\xcdGN= align\xbd"s,
             "\xc1LIGN= AL\xcdGN= align\xbd"s}),
    CaseName);

// End of the text ends a value like a space.
INSTANTIATE_TEST_SUITE_P(EndOfText, RemoveAlignAttributesTest,
                         testing::Values(Case{"ValueRunsToEnd", "<P ALIGN=center", "<P "},
                                         Case{"PatternAtEnd", "x align=", "x "},
                                         Case{"QuoteOpenToEnd", "<P ALIGN=\"a b\" ALIGN=\"c",
                                              "<P  b\" "}),
                         CaseName);

// --- RemoveStylesheetLink ---------------------------------------------------

class RemoveStylesheetLinkTest : public testing::TestWithParam<Case> {};

// Each row makes a single call, which matters here: a second call could remove a link that the
// first one must leave.
TEST_P(RemoveStylesheetLinkTest, GivesExpectedText) {
  std::string text = GetParam().input;
  markup::RemoveStylesheetLink(text);
  EXPECT_EQ(text, GetParam().expected);
}

// The first <LINK decides alone: if its tag lacks rel="stylesheet", in double quotes and any
// letter case, the text stays as it is even when a later link would match. The name is matched as
// a prefix, so <LINKS counts too. A quoted '>' doesn't end the tag, and a line break after the tag
// is kept.
INSTANTIATE_TEST_SUITE_P(
    Cases, RemoveStylesheetLinkTest,
    testing::Values(
        Case{"Empty", "", ""},
        Case{"NoPattern", "<LIN rel=\"stylesheet\">< LINK rel=\"stylesheet\">",
             "<LIN rel=\"stylesheet\">< LINK rel=\"stylesheet\">"},
        Case{"OnlyTheTagGoes", "<LINK rel=\"stylesheet\" href=\"a.css\">\r\n<TITLE>",
             "\r\n<TITLE>"},
        Case{"MixedCase", "a<link REL=\"StyleSheet\" HREF=\"a.css\">b", "ab"},
        Case{"UnquotedValue", "<LINK rel=stylesheet href=a.css>",
             "<LINK rel=stylesheet href=a.css>"},
        Case{"ApostropheValue", "<LINK rel='stylesheet' href='a.css'>",
             "<LINK rel='stylesheet' href='a.css'>"},
        Case{"SpacesAroundEquals", "<LINK rel = \"stylesheet\">", "<LINK rel = \"stylesheet\">"},
        Case{"SeveralWords", "<LINK rel=\"alternate stylesheet\" href=\"a.css\">",
             "<LINK rel=\"alternate stylesheet\" href=\"a.css\">"},
        Case{"OnlyFirstLinkExamined",
             "<LINK rel=\"icon\" href=\"f.ico\"><LINK rel=\"stylesheet\" href=\"a.css\">",
             "<LINK rel=\"icon\" href=\"f.ico\"><LINK rel=\"stylesheet\" href=\"a.css\">"},
        Case{"OnlyFirstOfTwoGoes",
             "<LINK rel=\"stylesheet\" href=\"a.css\"><LINK rel=\"stylesheet\" href=\"b.css\">",
             "<LINK rel=\"stylesheet\" href=\"b.css\">"},
        Case{"GtInQuotes", "<LINK title=\"a>b\" rel=\"stylesheet\">x", "x"},
        Case{"PatternAfterTag", "<LINK href=\"a.css\"> rel=\"stylesheet\"",
             "<LINK href=\"a.css\"> rel=\"stylesheet\""},
        Case{"LongerName", "<LINKS rel=\"stylesheet\">x", "x"},
        Case{"PatternRightAfterName", "<LINKrel=\"stylesheet\">x", "x"},
        Case{"HighBytesAreNotLetters", "<L\xcdNK rel=\"stylesheet\"><LINK r\xc9l=\"stylesheet\">"s,
             "<L\xcdNK rel=\"stylesheet\"><LINK r\xc9l=\"stylesheet\">"s}),
    CaseName);

// End of the text: an unclosed first link tag leaves the text unchanged,
// and no later tag is looked at.
INSTANTIATE_TEST_SUITE_P(
    EndOfText, RemoveStylesheetLinkTest,
    testing::Values(Case{"PatternAtEnd", "x<LINK", "x<LINK"},
                    Case{"Unclosed", "<LINK rel=\"stylesheet\" href=\"a.css\"",
                         "<LINK rel=\"stylesheet\" href=\"a.css\""},
                    Case{"UnclosedQuoteHidesLaterLink",
                         "<LINK rel=\"stylesheet\" \"><LINK rel=\"stylesheet\">",
                         "<LINK rel=\"stylesheet\" \"><LINK rel=\"stylesheet\">"}),
    CaseName);

// --- InsertStylesheetLink ---------------------------------------------------

struct InsertCase {
  const char* name;
  std::string input;
  // Goes into the link unchanged, as the rows with a quote, a percent sign and a NUL byte show.
  std::string href;
  std::string expected;
};

// Needs its own parameter type, since a Case has no place for the href.
class InsertStylesheetLinkTest : public testing::TestWithParam<InsertCase> {};

TEST_P(InsertStylesheetLinkTest, GivesExpectedText) {
  std::string text = GetParam().input;
  markup::InsertStylesheetLink(text, GetParam().href);
  EXPECT_EQ(text, GetParam().expected);
}

void PrintTo(const InsertCase& c, std::ostream* os) { *os << c.name; }

// CaseName can't serve here because TestParamInfo is a different type for each parameter type.
std::string InsertCaseName(const testing::TestParamInfo<InsertCase>& info) {
  return info.param.name;
}

// Only an exact <HEAD>, in any letter case, is a place to insert; with attributes or as <HEADER>
// it is no match and the text stays unchanged. The line break is LF then CR, not the usual CR LF.
// In the last row A and D are written as \x41\x44 because a plain A or D after \xc9 would be read
// as more hex digits of that escape.
INSTANTIATE_TEST_SUITE_P(
    Cases, InsertStylesheetLinkTest,
    testing::Values(
        InsertCase{"Empty", "", "a.css", ""},
        InsertCase{"AfterHead", "<HTML><HEAD><TITLE>x</TITLE></HEAD>", "style.css",
                   "<HTML><HEAD>\n\r<link rel=\"stylesheet\" "
                   "href=\"style.css\">\n\r<TITLE>x</TITLE></HEAD>"},
        InsertCase{"LowerCaseHead", "<head>x", "a.css",
                   "<head>\n\r<link rel=\"stylesheet\" href=\"a.css\">\n\rx"},
        InsertCase{"HeadWithAttributes", "<HEAD lang=\"de\">", "a.css", "<HEAD lang=\"de\">"},
        InsertCase{"SpaceInHead", "< HEAD>", "a.css", "< HEAD>"},
        InsertCase{"Header", "<HEADER>", "a.css", "<HEADER>"},
        InsertCase{"OnlyFirstHead", "<HEAD><HEAD>", "a",
                   "<HEAD>\n\r<link rel=\"stylesheet\" href=\"a\">\n\r<HEAD>"},
        InsertCase{"HeadAtEnd", "x<HeAd>", "a",
                   "x<HeAd>\n\r<link rel=\"stylesheet\" href=\"a\">\n\r"},
        InsertCase{"EmptyHref", "<HEAD>", "", "<HEAD>\n\r<link rel=\"stylesheet\" href=\"\">\n\r"},
        InsertCase{"QuoteInHref", "<HEAD>", "a\"b.css",
                   "<HEAD>\n\r<link rel=\"stylesheet\" href=\"a\"b.css\">\n\r"},
        InsertCase{"PercentInHref", "<HEAD>", "%20.css",
                   "<HEAD>\n\r<link rel=\"stylesheet\" href=\"%20.css\">\n\r"},
        InsertCase{"HrefKeepsCase", "<HTML><HEAD>", "Style.CSS",
                   "<HTML><HEAD>\n\r<link rel=\"stylesheet\" href=\"Style.CSS\">\n\r"},
        InsertCase{"NulAndHighBytes", "\0<head>\xff"s, "\0\xe9"s,
                   "\0<head>\n\r<link rel=\"stylesheet\" href=\"\0\xe9\">\n\r\xff"s},
        InsertCase{"HighBytesAreNotLetters", "<H\xc9\x41\x44>"s, "a", "<H\xc9\x41\x44>"s}),
    InsertCaseName);

// Insertion doesn't look for an existing link. Each call puts its line right after <HEAD>, so the
// later href, b, comes before a.
TEST(InsertStylesheetLinkTest, TwoCallsInsertTwoLines) {
  std::string text = "<HEAD>";
  markup::InsertStylesheetLink(text, "a");
  markup::InsertStylesheetLink(text, "b");
  EXPECT_EQ(text,
            "<HEAD>\n\r<link rel=\"stylesheet\" href=\"b\">\n\r"
            "\n\r<link rel=\"stylesheet\" href=\"a\">\n\r");
}

// The href may point into the text itself, which moves when it grows.
TEST(InsertStylesheetLinkTest, HrefTakenFromTheTextItself) {
  std::string text = "<HEAD>abc";
  // Asks for no spare capacity, so that the insertion is likely to reallocate and leave a view
  // into the old buffer dangling.
  text.shrink_to_fit();
  // Offset 6 skips <HEAD>, so the view covers abc. Even without a reallocation the 38 inserted
  // bytes would push abc away from where the view points, so the edit must take the href's bytes
  // before it moves the text.
  markup::InsertStylesheetLink(text, std::string_view(text).substr(6));
  EXPECT_EQ(text, "<HEAD>\n\r<link rel=\"stylesheet\" href=\"abc\">\n\rabc");
}

TEST(StylesheetLinkFormatTest, IsTheLinkLineFramedByLfCr) {
  // Two line breaks of 2 characters around a tag of 33, with %s counted as 2. A size of 38 would
  // mean that the terminating NUL had been counted in.
  EXPECT_EQ(markup::StylesheetLinkFormat.size(), 37u);
  EXPECT_EQ(markup::StylesheetLinkFormat, "\n\r<link rel=\"stylesheet\" href=\"%s\">\n\r");
}

}  // namespace
