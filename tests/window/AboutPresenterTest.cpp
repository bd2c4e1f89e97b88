// The About window's logic against a recording view and shell: the link and
// the read-me button, their error texts by the shell's result, the read-me
// path, and what each showing does.
#include <ostream>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "RecordingViews.h"
#include "files/Paths.h"
#include "texts/Texts.h"
#include "window/AboutPresenter.h"

namespace test_support {
namespace {

using ::testing::ElementsAre;

// Each test gets a fresh presenter with the maker's site already set, which logs nothing, so the
// log holds just what the test's own steps cause. The recording view and shell write to one log,
// so their calls can be checked in sequence. The callback reads program at the moment it is
// called, so a test can change the path between two clicks.
class AboutPresenterTest : public ::testing::Test {
 protected:
  AboutPresenterTest()
      : view(log), shell(log), presenter(view, shell, [this] {
          ++asked;
          return program;
        }) {
    presenter.SetMakerSite("kurz.example.net", "https://kurz.example.net/");
  }

  // Members are built in this order, whatever the initializer list says: the log before the two
  // recorders that take it, and program and asked before the presenter whose callback reads them.
  Log log;
  RecordingAboutView view;
  RecordingShell shell;
  std::string program = files::EnsureTrailingSeparator("karvelo") + "karvelo";
  int asked = 0;
  window::AboutPresenter presenter;
};

struct VerdictCase {
  const char* name;
  bool link;  // else the read-me button
  int code;
  bool fails;
};
// GoogleTest finds this through the argument's namespace and prints the case's name instead of the
// struct's bytes when a row fails.
void PrintTo(const VerdictCase& c, std::ostream* os) { *os << c.name; }

class ShellVerdictTest : public AboutPresenterTest,
                         public ::testing::WithParamInterface<VerdictCase> {};

TEST_P(ShellVerdictTest, ThirtyTwoOrLessShowsTheErrorAndTheWindowStays) {
  const VerdictCase& c = GetParam();
  if (c.link) presenter.LinkClicked();
  else presenter.ReadmeClicked();
  // The link opens the full URL, while its error text below names the host alone.
  const std::string target = c.link ? "https://kurz.example.net/" : window::ReadmePathFor(program);
  // Checked before the shell answers: the click by itself logs the request and no error, since the
  // result arrives later through Answer.
  EXPECT_THAT(log, ElementsAre("Open(" + target + ")"));

  ASSERT_TRUE(shell.Answer(c.code));
  const std::string message = c.link ? texts::CannotOpenUrlMessage("kurz.example.net")
                                     : std::string(texts::kCannotOpenReadme);
  if (c.fails) EXPECT_THAT(log, ElementsAre("Open(" + target + ")", "Error(" + message + ")"));
  else EXPECT_THAT(log, ElementsAre("Open(" + target + ")"));
}

// 32 and 33 are the two sides of the limit: with 32 an "Error(...)" entry follows the "Open(...)"
// entry, with 33 the log stays at one entry.
INSTANTIATE_TEST_SUITE_P(
    Cases, ShellVerdictTest,
    ::testing::Values(
        VerdictCase{"Link32Fails", true, 32, true}, VerdictCase{"Link33Succeeds", true, 33, false},
        VerdictCase{"Link0Fails", true, 0, true},
        VerdictCase{"LinkNoAssociationFails", true, window::kShellNoAssociation, true},
        VerdictCase{"Readme32Fails", false, 32, true},
        VerdictCase{"Readme33Succeeds", false, 33, false},
        VerdictCase{"ReadmeFileNotFoundFails", false, window::kShellFileNotFound, true},
        VerdictCase{"ReadmeLargeCodeSucceeds", false, 42, false}),
    [](const auto& row) { return std::string(row.param.name); });

// The other tests build their expected messages from texts:: and would follow a change of wording;
// the literals here pin it.
TEST_F(AboutPresenterTest, TheTextsAreTheProgramsOwn) {
  EXPECT_EQ(texts::CannotOpenUrlMessage("kurz.example.net"),
            "Konnte URL kurz.example.net nicht öffnen.");
  EXPECT_EQ(texts::kCannotOpenReadme, "Konnte readme.txt nicht öffnen");
  EXPECT_EQ(view.host, "kurz.example.net");
}

TEST_F(AboutPresenterTest, LateVerdictNamesTheHostShownAtTheClick) {
  presenter.LinkClicked();
  presenter.SetMakerSite("anders.example.org", "https://anders.example.org/");
  // 2 is below the limit, so this answer brings the error. By then the site has been replaced: the
  // message has to use the host kept from the click, while the view already shows the new one.
  ASSERT_TRUE(shell.Answer(2));
  EXPECT_EQ(log.back(), "Error(" + texts::CannotOpenUrlMessage("kurz.example.net") + ")");
  EXPECT_EQ(view.host, "anders.example.org");
}

TEST_F(AboutPresenterTest, ReadmePathIsFormedAnewOnEveryClick) {
  presenter.ReadmeClicked();
  program = files::EnsureTrailingSeparator("woanders") + "karvelo";
  presenter.ReadmeClicked();
  const std::string sep(1, files::kPathSeparator);
  EXPECT_THAT(log, ElementsAre("Open(karvelo" + sep + "readme.txt)",
                               "Open(woanders" + sep + "readme.txt)"));
  // One request per click, and none when the presenter is built.
  EXPECT_EQ(asked, 2);
}

TEST_F(AboutPresenterTest, FirstShowingCentresEveryShowingFocusesOk) {
  presenter.Shown();
  presenter.Shown();
  // A second "Centre" would move a window that the user has placed elsewhere in the meantime.
  EXPECT_THAT(log, ElementsAre("Centre", "FocusOk", "FocusOk"));
}

struct ReadmeCase {
  const char* name;
  const char* program;
  const char* readme;
};
void PrintTo(const ReadmeCase& c, std::ostream* os) { *os << c.name; }

class ReadmePathTest : public ::testing::TestWithParam<ReadmeCase> {};

TEST_P(ReadmePathTest, BesideTheProgramWithOneSeparator) {
  EXPECT_EQ(window::ReadmePathFor(GetParam().program), GetParam().readme);
}

// In a root the folder already ends with a separator, so "/karvelo" gives "/readme.txt" and not
// "//readme.txt". The umlaut is written as its two UTF-8 bytes; a hex escape runs on over every
// hex digit after it and ends here because "r" is not one.
const ReadmeCase kReadmeCases[] = {
#ifdef _WIN32
    {"ProgramInAFolder", R"(C:\Programme\Karvelo\karvelo.exe)",
     R"(C:\Programme\Karvelo\readme.txt)"},
    {"ProgramInADrivesRoot", R"(C:\karvelo.exe)", R"(C:\readme.txt)"},
    {"UmlautsAsUtf8", "C:\\J\xC3\xB6rg\\karvelo.exe", "C:\\J\xC3\xB6rg\\readme.txt"},
#else
    {"ProgramInAFolder", "/opt/karvelo/karvelo", "/opt/karvelo/readme.txt"},
    {"ProgramInTheFilesystemRoot", "/karvelo", "/readme.txt"},
    {"FolderWithSpacesAndUmlauts", "/home/j\xC3\xB6rg/Meine Programme/karvelo",
     "/home/j\xC3\xB6rg/Meine Programme/readme.txt"},
#endif
};

INSTANTIATE_TEST_SUITE_P(Cases, ReadmePathTest, ::testing::ValuesIn(kReadmeCases),
                         [](const auto& row) { return std::string(row.param.name); });

}  // namespace
// The focused link's keys: Enter and Space open the site once per press;
// every other key is left to the window.
struct LinkKeyCase {
  const char* name;
  window::LinkKey key;
  bool repeated;
  bool opens;
  // Separate from opens: a held Enter opens nothing but is still taken, or its repeats would press
  // the default button.
  bool taken;  // kept from the window's default button
};
void PrintTo(const LinkKeyCase& c, std::ostream* os) { *os << c.name; }

class LinkKeyTest : public AboutPresenterTest, public ::testing::WithParamInterface<LinkKeyCase> {};

TEST_P(LinkKeyTest, EnterAndSpaceOpenTheSiteOncePerPress) {
  const LinkKeyCase& c = GetParam();
  EXPECT_EQ(presenter.LinkKeyPressed(c.key, c.repeated), c.taken);
  if (c.opens) EXPECT_THAT(log, ElementsAre("Open(https://kurz.example.net/)"));
  else EXPECT_THAT(log, ::testing::IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Keys, LinkKeyTest,
    ::testing::Values(LinkKeyCase{"Enter", window::LinkKey::kEnter, false, true, true},
                      LinkKeyCase{"Space", window::LinkKey::kSpace, false, true, true},
                      LinkKeyCase{"HeldEnter", window::LinkKey::kEnter, true, false, true},
                      LinkKeyCase{"HeldSpace", window::LinkKey::kSpace, true, false, true},
                      LinkKeyCase{"OtherKey", window::LinkKey::kOther, false, false, false}),
    [](const ::testing::TestParamInfo<LinkKeyCase>& row) { return std::string(row.param.name); });

}  // namespace test_support
