// End-to-end test of Karvelo.exe: starts the program with files as arguments
// and works it as a user would, through window messages: finds the controls
// by their fixed IDs, clicks with BM_CLICK (posted, since a click may open a
// modal box), reads and answers the message boxes (#32770), asks the pie
// gauge for its values, and checks the files on disk.
#include <windows.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "KarveloDriver.h"
#include "PortableFileHelpers.h"
#include "WinProcess.h"
#include "batch/Platform.h"
#include "texts/Texts.h"
#include "win/ControlIds.h"

namespace {

using namespace karvelo_driver;
using test_support::FindTopWindow;
using test_support::ReadFile;
using test_support::TempFolder;
using test_support::TextOf;

const std::string kPage =
    "<P><FONT face=\"Arial\">Gr\xC3\xBC\xC3\x9F"
    "e</FONT></P>\r\n";
const std::string kPageNoFont =
    "<P>Gr\xC3\xBC\xC3\x9F"
    "e</P>\r\n";

TEST(KarveloExe, RunsWithBackupsAsksOnTheSecondRunAndShowsAbout) {
  TempFolder dir;
  test_support::WriteFile(dir / "a.html", kPage);
  test_support::WriteFile(dir /
                              "\xC3\xBC"
                              "ber.html",
                          kPage);  // über.html
  KarveloWindow karvelo({dir / "a.html", dir / "\xC3\xBC"
                                               "ber.html"});
  ASSERT_NE(karvelo.main(), nullptr) << "no main window";
  EXPECT_EQ(SendMessageW(karvelo.Item(win::kIdBoxFiles), LB_GETCOUNT, 0, 0), 2);
  EXPECT_EQ(karvelo.Status(), texts::kReady);
  const int collapsed = karvelo.ClientHeight();
  // The buttons show their glyphs: the add glyph's red arrow.
  EXPECT_TRUE(ColoursOf(karvelo.Item(win::kIdBtnAddItem)).count(RGB(255, 0, 0)));

  // First run: backups made, files edited, the closing message.
  karvelo.Check(win::kIdCheckFont, true);
  karvelo.Check(win::kIdCheckBackUp, true);
  karvelo.Click(win::kIdBtnExec);
  const Box done = karvelo.Answer(IDOK);
  EXPECT_EQ(done.caption, texts::kInformationCaption);
  EXPECT_EQ(done.text, texts::kAllDone);
  EXPECT_EQ(ReadFile(dir / "a.html"), kPageNoFont);
  EXPECT_EQ(ReadFile(dir / "\xC3\xBC"
                           "ber.html"),
            kPageNoFont);
  EXPECT_EQ(ReadFile(dir / "backup_a.html"), kPage);
  EXPECT_EQ(ReadFile(dir / "backup_\xC3\xBC"
                           "ber.html"),
            kPage);
  ASSERT_TRUE(WaitUntil([&] { return karvelo.Status() == texts::kReady; }));
  EXPECT_EQ(karvelo.GaugePosition(), 0);
  EXPECT_GT(karvelo.GaugeMaximum(), 0);
  EXPECT_EQ(karvelo.ClientHeight(), collapsed);

  // Second run: the backups exist, each copy fails, then the question; "Nein"
  // edits nothing and leaves the backups.
  test_support::WriteFile(dir / "a.html", kPage);
  karvelo.Click(win::kIdBtnExec);
  const Box first_copy = karvelo.Answer(IDOK);
  EXPECT_EQ(first_copy.caption, texts::kErrorCaption);
  EXPECT_EQ(first_copy.text, texts::BackupFailedMessage(dir / "backup_a.html"));
  karvelo.Answer(IDOK);
  // While the run waits at its question, the disabled groups lock what they
  // hold; the stylesheet group and the About and exit buttons stay usable.
  ASSERT_NE(WaitFor([&] { return FindTopWindow(karvelo.process_id(), L"#32770"); }), nullptr);
  for (const int id :
       {win::kIdGroupBox1, win::kIdBoxFiles, win::kIdBtnAddItem, win::kIdBtnRemoveItem,
        win::kIdGroupBox2, win::kIdCheckFont, win::kIdCheckAlign, win::kIdGroupBox3,
        win::kIdCheckBackUp, win::kIdEdBackUpPrefix, win::kIdBtnExec})
    EXPECT_FALSE(IsWindowEnabled(karvelo.Item(id))) << id;
  for (const int id : {win::kIdGroupBox4, win::kIdCheckDelCss, win::kIdEdLinkHref, win::kIdBtnAbout,
                       win::kIdBtnExit})
    EXPECT_TRUE(IsWindowEnabled(karvelo.Item(id))) << id;
  const Box question = karvelo.Answer(IDNO);
  EXPECT_EQ(question.caption, texts::kWarningCaption);
  EXPECT_EQ(question.text, texts::kBackupErrorsContinue);
  EXPECT_EQ(question.buttons,
            (std::vector<std::string>{"&Ja", "&Nein", std::string(texts::kCancelButton)}));
  ASSERT_TRUE(WaitUntil([&] { return karvelo.Status() == texts::kReady; }));
  EXPECT_EQ(ReadFile(dir / "a.html"), kPage);
  EXPECT_EQ(ReadFile(dir / "backup_a.html"), kPage);

  // The About window: opened modally, closed with Esc.
  karvelo.Click(win::kIdBtnAbout);
  HWND about = WaitFor([&] { return FindTopWindow(karvelo.process_id(), win::kAboutClass); });
  ASSERT_NE(about, nullptr) << "no About window";
  EXPECT_EQ(TextOf(about),
            "\xC3\x9C"
            "ber Karvelo");
  EXPECT_FALSE(IsWindowEnabled(karvelo.main())) << "the About window is modal";
  // The logo is drawn: a picture, not an empty frame.
  EXPECT_TRUE(WaitUntil(
      [&] { return ColoursOf(test_support::FindControl(about, win::kIdAboutLogo)).size() > 20; }));
  PostMessageW(about, WM_COMMAND, IDCANCEL, 0);
  EXPECT_TRUE(WaitUntil([&] { return !IsWindowVisible(about); }));
  EXPECT_TRUE(WaitUntil([&] { return IsWindowEnabled(karvelo.main()) != FALSE; }));

  karvelo.Click(win::kIdBtnExit);
  EXPECT_EQ(karvelo.WaitForEnd(), 0u);
}

// The list's context menu comes from the shared window logic, each entry
// with its accelerator letter: "w" picks the restore, which asks (answered
// "&Nein"); "e" picks "Sicherheitskopien aller Einträge löschen...", and
// after one question the backup of the listed page (equal to it: nothing is
// lost) is gone, the page stays. (Wine keeps a menu's items inside its
// process, so the texts are checked through the Qt view and the presenter.)
TEST(KarveloExe, ListMenuEntriesArePickedByTheirLetters) {
  TempFolder dir;
  test_support::WriteFile(dir / "a.html", kPage);
  test_support::WriteFile(dir / "backup_a.html", kPage);
  KarveloWindow karvelo({dir / "a.html"});
  ASSERT_NE(karvelo.main(), nullptr) << "no main window";
  ASSERT_TRUE(karvelo.PickFromListMenu(L'w')) << "no menu";
  const Box restore = karvelo.Answer(IDNO);
  EXPECT_EQ(restore.text, texts::RestoreQuestion(1, 0, "backup_"));
  ASSERT_TRUE(WaitUntil([&] { return FindTopWindow(karvelo.process_id(), L"#32768") == nullptr; }));
  ASSERT_TRUE(karvelo.PickFromListMenu(L'e')) << "no menu";
  const Box question = karvelo.Answer(IDYES);
  EXPECT_EQ(question.text, texts::DeleteBackupsQuestion(1, 0, "backup_"));
  const Box done = karvelo.Answer(IDOK);
  EXPECT_EQ(done.text, texts::kAllDone);
  EXPECT_FALSE(std::filesystem::exists(files::ToUtf16(dir / "backup_a.html")));
  EXPECT_EQ(ReadFile(dir / "a.html"), kPage);
  karvelo.Click(win::kIdBtnExit);
  EXPECT_EQ(karvelo.WaitForEnd(), 0u);
}

TEST(KarveloExe, HeldOpenFileGivesTheErrorAndKeepsTheFile) {
  TempFolder dir;
  test_support::WriteFile(dir / "a.html", kPage);
  KarveloWindow karvelo({dir / "a.html"});
  ASSERT_NE(karvelo.main(), nullptr) << "no main window";
  const int collapsed = karvelo.ClientHeight();
  HANDLE held = CreateFileW(files::ToUtf16(dir / "a.html").c_str(), GENERIC_READ, 0, nullptr,
                            OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  karvelo.Check(win::kIdCheckFont, true);
  karvelo.Click(win::kIdBtnExec);
  const Box error = karvelo.Answer(IDOK);
  CloseHandle(held);
  EXPECT_EQ(error.caption, texts::kProgramName);
  EXPECT_EQ(error.text, batch::ErrorDisplayText(texts::CannotOpenMessage(dir / "a.html")));
  EXPECT_EQ(ReadFile(dir / "a.html"), kPage);
  // The run ended by an error: the inputs are back, the panel stays in view.
  EXPECT_TRUE(WaitUntil([&] { return IsWindowEnabled(karvelo.Item(win::kIdBtnExec)) != FALSE; }));
  EXPECT_GT(karvelo.ClientHeight(), collapsed);
  EXPECT_NE(karvelo.Status(), texts::kReady);
  karvelo.Click(win::kIdBtnExit);
  EXPECT_EQ(karvelo.WaitForEnd(), 0u);
}

}  // namespace
