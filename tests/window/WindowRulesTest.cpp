// The window logic's pure rules: where windows go, the gauge's values, the
// paths that drops and program arguments name, what the arguments ask for,
// and the warning about unreadable folders.
#include <cstdint>
#include <limits>
#include <ostream>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "texts/Texts.h"
#include "window/CommandLine.h"
#include "window/FileList.h"
#include "window/Gauge.h"
#include "window/MessageBoxRules.h"
#include "window/Placement.h"

namespace window {

// Readable failure messages.
void PrintTo(const Point& point, std::ostream* out) {
  *out << "(" << point.x << ", " << point.y << ")";
}

}  // namespace window

namespace test_support {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using window::Point;
using window::Rect;
using window::Size;

// Two screens of different sizes, the second to the right and 200 pixels
// higher, so that their rectangles leave gaps above and below.
const Rect kLeft{0, 0, 1920, 1080};
// Covers x 1920 to 3199 and y -200 to 823. The rows below count on these edges: y 900 is still on
// kLeft, which ends at 1079, but under kRight it is in the gap.
const Rect kRight{1920, -200, 1280, 1024};

// ---- Placement ----

struct ScreenCase {
  // Becomes the last part of the test's name through the lambda in the instantiation, so it has to
  // be unique within its table and made of letters and digits. The same holds for the name in the
  // other tables.
  const char* name;
  std::vector<Rect> screens;
  Point pointer;
  // What ScreenHolding has to return when no screen contains the pointer.
  int fallback;
  int index;
};
// GoogleTest finds this overload by argument-dependent lookup, so it must stay in the row type's
// namespace. Without it a failing row would be printed as raw bytes.
void PrintTo(const ScreenCase& c, std::ostream* os) { *os << c.name; }

class ScreenHoldingTest : public ::testing::TestWithParam<ScreenCase> {};

TEST_P(ScreenHoldingTest, FirstScreenUnderThePointerElseTheFallback) {
  const ScreenCase& c = GetParam();
  EXPECT_EQ(window::ScreenHolding(c.screens, c.pointer, c.fallback), c.index);
}

// The right and bottom edges are exclusive: x 1919 is the last column of kLeft and 1920 the first
// of kRight. At (2000, 900) the second screen has ended, since -200 + 1024 = 824, and the fallback
// comes back unchanged, whether 0 or 1. With no screens the result is 0 too, so it need not be a
// valid index into the list.
INSTANTIATE_TEST_SUITE_P(
    Cases, ScreenHoldingTest,
    ::testing::Values(
        ScreenCase{"OnTheFirst", {kLeft, kRight}, {100, 100}, 0, 0},
        ScreenCase{"OnTheSecond", {kLeft, kRight}, {2500, 500}, 0, 1},
        ScreenCase{"LastColumnOfTheFirst", {kLeft, kRight}, {1919, 10}, 1, 0},
        ScreenCase{"FirstColumnOfTheSecond", {kLeft, kRight}, {1920, 10}, 0, 1},
        ScreenCase{"SecondAboveTheFirstsTop", {kLeft, kRight}, {2000, -150}, 0, 1},
        ScreenCase{"GapBelowTheSecondGivesTheFallback", {kLeft, kRight}, {2000, 900}, 0, 0},
        ScreenCase{"GapOtherFallback", {kLeft, kRight}, {2000, 900}, 1, 1},
        ScreenCase{"NoScreens", {}, {0, 0}, 0, 0},
        ScreenCase{"ScreenLeftOfTheOrigin", {kLeft, {-1280, 0, 1280, 1024}}, {-1, 500}, 0, 1}),
    [](const auto& row) { return std::string(row.param.name); });

struct CentreCase {
  const char* name;
  Size frame;
  Rect area;
  // Where the frame's top left corner must land, in the same desktop coordinates as the area, so
  // it may be negative.
  Point top_left;
};
void PrintTo(const CentreCase& c, std::ostream* os) { *os << c.name; }

class CentredFrameTest : public ::testing::TestWithParam<CentreCase> {};

TEST_P(CentredFrameTest, CentreOnTheAreasCentreTitleBarInReach) {
  const CentreCase& c = GetParam();
  const Point placed = window::CentredFrameTopLeft(c.frame, c.area);
  EXPECT_EQ(placed, c.top_left);
  // A frame that fits has its centre on the area's centre.
  if (c.frame.width <= c.area.width && c.frame.height <= c.area.height) {
    // Rounding has to agree between Centre and the placement, for odd and even sizes alike. The
    // extra parentheses keep the macro from splitting the braced list at its commas.
    EXPECT_EQ((Rect{placed.x, placed.y, c.frame.width, c.frame.height}.Centre()), c.area.Centre());
  }
}

// Worked for the first row: the centre of kLeft is (0 + 1919) / 2 = 959 and (0 + 1079) / 2 = 539;
// half the frame is 420 / 2 = 210 and 336 / 2 = 168, which gives (749, 371). A frame 1400 wide
// would start at 2559 - 699 = 1860, left of kRight, so x is held at 1920; in the same way a height
// of 1300 would give y -338 and is held at -200.
INSTANTIATE_TEST_SUITE_P(
    Cases, CentredFrameTest,
    ::testing::Values(
        CentreCase{"MainWindowOnTheFirst", {421, 337}, kLeft, {749, 371}},
        CentreCase{"MainWindowOnTheSecond", {421, 337}, kRight, {2349, 143}},
        CentreCase{"OddSizes", {101, 51}, {10, 20, 301, 201}, {110, 95}},
        CentreCase{"AsLargeAsTheArea", {1280, 1024}, kRight, {1920, -200}},
        CentreCase{"WiderThanTheAreaKeepsTheLeftEdge", {1400, 300}, kRight, {1920, 162}},
        CentreCase{"TallerThanTheAreaKeepsTheTitleBar", {400, 1300}, kRight, {2360, -200}}),
    [](const auto& row) { return std::string(row.param.name); });

struct FitCase {
  const char* name;
  Size wanted;
  // Both are Rects, so a swapped pair in a row still compiles: the work area bounds the frame, the
  // owner gives the centre it aims for.
  Rect work, owner;
  Rect frame;
};
void PrintTo(const FitCase& c, std::ostream* os) { *os << c.name; }

class FittedFrameTest : public ::testing::TestWithParam<FitCase> {};

TEST_P(FittedFrameTest, LiesWhollyInsideTheWorkArea) {
  const FitCase& c = GetParam();
  const Rect frame = window::FittedFrame(c.wanted, c.work, c.owner);
  EXPECT_EQ(frame, c.frame);
  // The four bounds hold whatever the row expects, so a mistyped expected frame outside the work
  // area fails here as well.
  EXPECT_GE(frame.x, c.work.x);
  EXPECT_GE(frame.y, c.work.y);
  EXPECT_LE(frame.x + frame.width, c.work.x + c.work.width);
  EXPECT_LE(frame.y + frame.height, c.work.y + c.work.height);
}

// The size is cut first, then centred on the owner, then pushed inside. Shrinking: 1280 and 1024
// allow 1152 and 921, the tenths cut off. The limit is nine tenths and not the area itself, so
// beside the task bar a height of 700 becomes 655 although 728 are free. Pushing: an owner centred
// on x 1910 would put a frame 700 wide at 1561, and 1920 - 700 = 1220 is the furthest right it may
// start.
INSTANTIATE_TEST_SUITE_P(
    Cases, FittedFrameTest,
    ::testing::Values(
        // The preview at 96 dpi over the main window: its own size, centred.
        FitCase{
            "FitsCentredOnTheOwner", {736, 519}, kLeft, {749, 371, 421, 337}, {592, 280, 736, 519}},
        // At 250 % on a 1280 x 1024 screen: nine tenths of the area.
        FitCase{"LargerThanTheAreaShrinks",
                {1800, 1200},
                {0, 0, 1280, 1024},
                {400, 300, 480, 400},
                {64, 39, 1152, 921}},
        FitCase{"OwnerNearTheRightEdgeMovesLeft",
                {700, 500},
                kLeft,
                {1700, 100, 421, 337},
                {1220, 19, 700, 500}},
        FitCase{"OwnerAboveTheTopMovesDown",
                {700, 500},
                kLeft,
                {100, -300, 421, 337},
                {0, 0, 700, 500}},
        FitCase{"WorkAreaBesideATaskBar",
                {900, 700},
                {0, 0, 1024, 728},
                {300, 200, 421, 337},
                {61, 41, 900, 655}},
        FitCase{"SecondMonitorLeftOfTheOrigin",
                {1000, 800},
                {-1280, 0, 1280, 1024},
                {-700, 300, 421, 337},
                {-1000, 69, 1000, 800}}),
    [](const auto& row) { return std::string(row.param.name); });

// With an even width there are two middle pixels and the left one counts: 1920 columns give 959,
// not 960.
TEST(RectTest, CentreRoundsTowardsTheTopLeftAndDoesNotOverflow) {
  EXPECT_EQ(kLeft.Centre(), (Point{959, 539}));
  // (-3 + -2) / 2 cut toward zero, as the toolkits compute it.
  EXPECT_EQ((Rect{-3, -3, 2, 2}.Centre()), (Point{-2, -2}));
  constexpr int kMax = std::numeric_limits<int>::max();
  // The last column is exactly kMax, so adding the first and last columns, or x and the width, in
  // plain int would overflow. The exact middle is kMax - 4.5, cut to kMax - 5.
  EXPECT_EQ((Rect{kMax - 9, 0, 10, 1}.Centre()), (Point{kMax - 5, 0}));
}

// ---- The gauge's values ----

constexpr std::int32_t kMax32 = std::numeric_limits<std::int32_t>::max();

struct ShareCase {
  const char* name;
  // Position comes first here, while ClampCase below starts with the maximum. The types are equal,
  // so the compiler won't notice a mix-up.
  std::int32_t position, maximum;
  int percent;
};
void PrintTo(const ShareCase& c, std::ostream* os) { *os << c.name; }

class GaugeShareTest : public ::testing::TestWithParam<ShareCase> {};

TEST_P(GaugeShareTest, WholePercentCutTowardZero) {
  const ShareCase& c = GetParam();
  EXPECT_EQ(window::GaugeShare(c.position, c.maximum), c.percent);
  window::GaugeValues gauge;
  // The maximum has to be set first: the gauge starts with 100 and cuts a position to the maximum
  // it has at that moment, so kMax32 set first would be stored as 100.
  gauge.SetMaximum(c.maximum);
  gauge.SetPosition(c.position);
  EXPECT_EQ(gauge.Share(), c.percent);
}

// A maximum of zero must not lead to a division by zero. The large rows need a product wider than
// 32 bits: 21474837 * 100 = 2147483700 is 53 above kMax32 and gives 1 percent, while a position
// one lower would give 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, GaugeShareTest,
    ::testing::Values(ShareCase{"NothingDone", 0, 100, 0}, ShareCase{"OneThird", 1, 3, 33},
                      ShareCase{"TwoThirds", 2, 3, 66}, ShareCase{"Full", 4, 4, 100},
                      ShareCase{"MaximumZeroShowsZero", 0, 0, 0},
                      ShareCase{"LargestValuesWithoutOverflow", kMax32, kMax32, 100},
                      ShareCase{"OneShortOfTheLargest", kMax32 - 1, kMax32, 99},
                      ShareCase{"OnePercentOfAHugeMaximum", 21474837, kMax32, 1}),
    [](const auto& row) { return std::string(row.param.name); });

struct ClampCase {
  const char* name;
  std::int32_t maximum, position;
  std::int32_t new_maximum;  // applied after the position; -1: none
  std::int32_t want_maximum, want_position;
};
void PrintTo(const ClampCase& c, std::ostream* os) { *os << c.name; }

class GaugeClampTest : public ::testing::TestWithParam<ClampCase> {};

TEST_P(GaugeClampTest, PositionStaysWithinZeroAndTheMaximum) {
  const ClampCase& c = GetParam();
  window::GaugeValues gauge;
  // A new gauge starts at 0 of 100. The setters' return values tested further down depend on this
  // start.
  EXPECT_EQ(gauge.Maximum(), 100);
  EXPECT_EQ(gauge.Position(), 0);
  gauge.SetMaximum(c.maximum);
  gauge.SetPosition(c.position);
  // Zero is a real new maximum and must be applied, hence the test for not negative. A negative
  // maximum can therefore be tried through the first field alone.
  if (c.new_maximum >= 0) gauge.SetMaximum(c.new_maximum);
  EXPECT_EQ(gauge.Maximum(), c.want_maximum);
  EXPECT_EQ(gauge.Position(), c.want_position);
}

// Both setters clamp, and the maximum also corrects a position already stored: 50 of 100 becomes 3
// of 3 when the maximum falls to 3. Raising it from 10 to 20 leaves the position at 5. A maximum
// of -4 is stored as 0, after which position 3 is cut to 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, GaugeClampTest,
    ::testing::Values(ClampCase{"PositionAboveMaximumIsCutToIt", 4, 7, -1, 4, 4},
                      ClampCase{"NegativePositionBecomesZero", 100, -5, -1, 100, 0},
                      ClampCase{"LowerMaximumPullsPositionDown", 100, 50, 3, 3, 3},
                      ClampCase{"HigherMaximumKeepsPosition", 10, 5, 20, 20, 5},
                      ClampCase{"MaximumZeroLeavesOnlyPositionZero", 100, 50, 0, 0, 0},
                      ClampCase{"NegativeMaximumIsTakenAsZero", -4, 3, -1, 0, 0}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(GaugeValuesTest, SettersSayWhetherAValueChanged) {
  window::GaugeValues gauge;
  // The result compares the stored values before and after clamping, not the argument with the old
  // value. 100 is the starting maximum, so nothing changes.
  EXPECT_FALSE(gauge.SetMaximum(100));
  EXPECT_FALSE(gauge.SetPosition(-1));  // 0 already
  EXPECT_TRUE(gauge.SetPosition(5));
  EXPECT_FALSE(gauge.SetPosition(5));
  EXPECT_TRUE(gauge.SetMaximum(3));  // pulls the position down as well
  EXPECT_EQ(gauge.Position(), 3);
}

// ---- Drops: text/uri-list ----

struct UriCase {
  const char* name;
  // The list as dropped, with its line ends: the rows use both CR LF and a bare LF.
  std::string uris;
  // Expected paths as raw bytes, which need not be valid UTF-8.
  std::vector<std::string> want;
};
void PrintTo(const UriCase& c, std::ostream* os) { *os << c.name; }

class UriListTest : public ::testing::TestWithParam<UriCase> {};

TEST_P(UriListTest, LocalFilesKeepTheirBytes) {
  EXPECT_EQ(window::LocalPathsFromUriList(GetParam().uris), GetParam().want);
}

// The query and fragment are cut before the percent codes are decoded: b%23.html?x loses ?x and
// then becomes b#.html, whereas decoding first would turn %23 into a fragment mark and leave /d/b.
// The scheme is matched without regard to case, and the host may be empty or localhost. An entry
// with %00 is dropped whole, since a path can't hold a NUL byte.
INSTANTIATE_TEST_SUITE_P(
    Cases, UriListTest,
    ::testing::Values(
        UriCase{"Latin1ByteKept", "file:///d/caf%E9.html\r\n", {"/d/caf\xe9.html"}},
        UriCase{"Utf8AndBlankDecoded",
                "file:///d/%C3%A4%20b.html\r\nfile:///d/c.htm",
                {"/d/\xc3\xa4 b.html", "/d/c.htm"}},
        UriCase{"LocalhostAndTheShortForm",
                "FILE://localhost/d/a.html\nfile:/d/b.html\n",
                {"/d/a.html", "/d/b.html"}},
        UriCase{"CommentsOtherHostsAndSchemesSkipped",
                "# a comment\r\nfile://elsewhere/d/a.html\r\nhttp://x/b.html\r\n\r\n",
                {}},
        UriCase{"QueryAndFragmentAreNotPartOfThePath",
                "file:///d/a.html#top\r\nfile:///d/b%23.html?x\r\n",
                {"/d/a.html", "/d/b#.html"}},
        UriCase{"NulByteAndEmptyPathSkipped", "file:///d/a%00b.html\nfile://\nfile:\n", {}}),
    [](const auto& row) { return std::string(row.param.name); });

// ---- Program arguments ----

TEST(ArgumentPathsTest, RelativeOnesAgainstTheCurrentFolder) {
#ifdef _WIN32
  // Seven arguments give six paths, because the empty one is dropped. Drive and share paths stay
  // as they are, and the lone dot becomes the folder with a trailing separator.
  EXPECT_THAT(window::ArgumentPaths({"a.html", ".\\sub\\b.htm", "C:\\abs\\c.css", "\\\\srv\\x", ".",
                                     "caf\xC3\xA9", ""},
                                    "D:\\home"),
              ElementsAre("D:\\home\\a.html", "D:\\home\\sub\\b.htm", "C:\\abs\\c.css",
                          "\\\\srv\\x", "D:\\home\\", "D:\\home\\caf\xC3\xA9"));
  // A root already ends in its separator, which must not be doubled.
  EXPECT_THAT(window::ArgumentPaths({"a.html"}, "D:\\"), ElementsAre("D:\\a.html"));
#else
  // The byte E9 alone is not valid UTF-8 and must still pass through unchanged, as file names here
  // are plain bytes.
  EXPECT_THAT(
      window::ArgumentPaths({"a.html", "./sub/b.htm", "/abs/c.css", ".", "caf\xe9", ""}, "/home/u"),
      ElementsAre("/home/u/a.html", "/home/u/sub/b.htm", "/abs/c.css", "/home/u/",
                  "/home/u/caf\xe9"));
  EXPECT_THAT(window::ArgumentPaths({"a.html"}, "/"), ElementsAre("/a.html"));
#endif
  // No current folder to go by: as given.
  EXPECT_THAT(window::ArgumentPaths({"a.html"}, ""), ElementsAre("a.html"));
}

struct CommandLineCase {
  const char* name;
  std::vector<std::string> arguments;
  window::CommandLine::Action action;
  std::vector<std::string> paths;
  // Compared with the beginning of the message alone, so the long help text needn't be repeated
  // here. An empty string matches whatever the message is, which leaves the message of the Run
  // rows unchecked.
  std::string message_start;
};
void PrintTo(const CommandLineCase& c, std::ostream* os) { *os << c.name; }

class CommandLineTest : public ::testing::TestWithParam<CommandLineCase> {};

TEST_P(CommandLineTest, PathsOptionsAndRefusals) {
  const CommandLineCase& c = GetParam();
  const window::CommandLine line = window::ParseCommandLine(c.arguments, "1.2.3");
  EXPECT_EQ(line.action, c.action);
  EXPECT_EQ(line.paths, c.paths);
  // A message shorter than the expected start gives a shorter substr and so a plain mismatch, not
  // an exception. The full message is added to the failure output.
  EXPECT_EQ(line.message.substr(0, c.message_start.size()), c.message_start) << line.message;
}

using Action = window::CommandLine::Action;

// Help and refusal leave no paths, even when a file came before the option. The double dash itself
// is not listed; it just ends the options. Paths stay as typed, with site still relative: making
// them absolute is the work of ArgumentPaths.
INSTANTIATE_TEST_SUITE_P(
    Cases, CommandLineTest,
    ::testing::Values(
        CommandLineCase{"None", {}, Action::Run, {}, ""},
        CommandLineCase{"FilesAndFoldersInOrder",
                        {"site", "/d/a.html", "caf\xe9.htm"},
                        Action::Run,
                        {"site", "/d/a.html", "caf\xe9.htm"},
                        ""},
        CommandLineCase{"Help", {"a.html", "--help"}, Action::Help, {}, "Aufruf: karvelo"},
        CommandLineCase{"Version", {"--version"}, Action::Version, {}, "Karvelo 1.2.3\n"},
        CommandLineCase{"AfterDoubleDashEverythingIsAPath",
                        {"--", "--help", "-x"},
                        Action::Run,
                        {"--help", "-x"},
                        ""},
        CommandLineCase{"AnUnknownOptionIsRefused",
                        {"a.html", "--rekursiv"},
                        Action::Refuse,
                        {},
                        "karvelo: unbekannte Option --rekursiv\n"},
        CommandLineCase{"ALoneDashIsAPath", {"-"}, Action::Run, {"-"}, ""}),
    [](const auto& row) { return std::string(row.param.name); });

// ---- Message boxes ----

TEST(MessageBoxRulesTest, CaptionsByKind) {
  EXPECT_EQ(window::MessageCaption(batch::MessageKind::Warning), "Warnung");
  EXPECT_EQ(window::MessageCaption(batch::MessageKind::Error), "Fehler");
  EXPECT_EQ(window::MessageCaption(batch::MessageKind::Information), "Information");
}

TEST(MessageBoxRulesTest, OkIsDefaultWhereItIsElseYesEscIsCancelWhereItIsElseOk) {
  using batch::MessageAnswer;
  const window::MessageBoxLayout ok = window::LayoutOf(batch::MessageButtons::Ok);
  // ElementsAre checks the order too, so this fixes the buttons' sequence as well as their labels.
  EXPECT_THAT(ok.buttons, ElementsAre(std::pair{MessageAnswer::Ok, std::string_view("OK")}));
  EXPECT_EQ(ok.default_answer, MessageAnswer::Ok);
  // With a single button, Escape has to give the same answer as the button, since there is no
  // Cancel to fall back on.
  EXPECT_EQ(ok.escape_answer, MessageAnswer::Ok);

  const window::MessageBoxLayout question = window::LayoutOf(batch::MessageButtons::YesNoCancel);
  EXPECT_THAT(question.buttons,
              ElementsAre(std::pair{MessageAnswer::Yes, std::string_view("&Ja")},
                          std::pair{MessageAnswer::No, std::string_view("&Nein")},
                          std::pair{MessageAnswer::Cancel, std::string_view("Abbrechen")}));
  EXPECT_EQ(question.default_answer, MessageAnswer::Yes);
  EXPECT_EQ(question.escape_answer, MessageAnswer::Cancel);

  // A question whose "&Ja" gives something up: the same buttons, "&Nein" by
  // default.
  const window::MessageBoxLayout careful =
      window::LayoutOf(batch::MessageButtons::YesNoCancelDefaultNo);
  // Compared with the plain question's buttons, so a change to labels or order must reach both
  // layouts.
  EXPECT_EQ(careful.buttons, question.buttons);
  EXPECT_EQ(careful.default_answer, MessageAnswer::No);
  EXPECT_EQ(careful.escape_answer, MessageAnswer::Cancel);
}

// ---- The warning about unreadable folders ----

TEST(UnreadableFoldersTextTest, TenFoldersAtMostThenAnEllipsis) {
  // No folders give an empty text without the heading, so an empty result means there is nothing
  // to warn about.
  EXPECT_THAT(window::UnreadableFoldersText({}), IsEmpty());
  const std::string head(texts::kUnreadableFolders);
  // Each folder is preceded by a line break and none follows the last. The byte E9 is passed on as
  // it is.
  EXPECT_EQ(window::UnreadableFoldersText({"/a", "/b\xe9"}), head + "\n/a\n/b\xe9");
  std::vector<std::string> folders;
  std::string ten = head;
  // Builds the list and its expected text side by side, from /f0 to /f9.
  for (int i = 0; i < 10; ++i) {
    folders.push_back("/f" + std::to_string(i));
    ten += "\n/f" + std::to_string(i);
  }
  // Exactly ten are still listed in full, without the dots.
  EXPECT_EQ(window::UnreadableFoldersText(folders), ten);
  // The eleventh folder tips it over: its name does not appear, and the dots stand in its place
  // after /f9.
  folders.push_back("/f10");
  EXPECT_EQ(window::UnreadableFoldersText(folders), ten + "\n...");
}

}  // namespace
}  // namespace test_support
