// End-to-end tests of karvelo-cli.exe: each case builds a small tree, runs
// the real program on it (its output through a pipe) and checks the exit
// code, the German output byte for byte where it matters, and the files.
#include <windows.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "PortableFileHelpers.h"
#include "WinProcess.h"
#include "karvelo/BuildInfo.h"
#include "texts/Texts.h"

namespace {

using test_support::NativePath;
using test_support::ProcessResult;
using test_support::ReadFile;
using test_support::TempFolder;

const std::string kHead = "<HTML><HEAD><TITLE>T</TITLE></HEAD>\r\n";
const std::string kPage =
    "<P ALIGN=center><FONT face=\"Arial\">Gr\xC3\xBC\xC3\x9F"
    "e</FONT></P>\r\n";
const std::string kPageNoFont =
    "<P ALIGN=center>Gr\xC3\xBC\xC3\x9F"
    "e</P>\r\n";
const std::string kUmlautName =
    "\xC3\x9C"
    "bersicht \xC3\xA4\xC3\xB6.html";  // Übersicht äö.html
// Greek, Cyrillic and CJK letters: outside every ANSI code page at once.
const std::string kForeignName = "\xCE\xA9mega \xD0\x96 \xE6\x97\xA5\xE6\x9C\xAC.htm";

void Write(const std::string& path, const std::string& contents) {
  std::filesystem::create_directories(NativePath(path).parent_path());
  test_support::WriteFile(path, contents);
}

// `path` with '/' for every '\\', as `git ls-files` writes paths.
std::string Slashed(std::string path) {
  std::replace(path.begin(), path.end(), '\\', '/');
  return path;
}

// Output without the console's line ends, to compare with the catalogue.
std::string Lines(std::string text) {
  for (std::size_t at; (at = text.find("\r\n")) != std::string::npos;) text.erase(at, 1);
  return text;
}

// A file that another program holds open and forbids sharing, as an editor
// or a virus scanner can.
class HeldOpen {
 public:
  explicit HeldOpen(const std::string& path)
      : handle_(CreateFileW(files::ToUtf16(path).c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                            0, nullptr)) {}
  HeldOpen(const HeldOpen&) = delete;
  HeldOpen& operator=(const HeldOpen&) = delete;
  ~HeldOpen() { CloseHandle(handle_); }
  bool held() const { return handle_ != INVALID_HANDLE_VALUE; }

 private:
  HANDLE handle_;
};

// The file a case holds open during its run.
std::unique_ptr<HeldOpen> held_open;

ProcessResult RunCli(const std::vector<std::string>& arguments) {
  return test_support::RunBesideMe(L"karvelo-cli.exe", arguments);
}

// An unrelated older copy under the backup's name: the run cannot make its
// backup and goes on; the restore leaves the edited page alone and names it
// (exit 1), --force puts the copy back; --delete-backups then deletes it
// (the page is that copy now) and leaves the page.
TEST(CliExe, RestoreLeavesAPageChangedOtherwiseAndDeleteBackupsRemovesOnlySafeOnes) {
  TempFolder dir;
  const std::string copy_1999 = kHead + "Preise 1999\r\n";
  Write(dir / "preise.htm", kPage);
  Write(dir / "backup_preise.htm", copy_1999);
  ASSERT_EQ(
      RunCli({"--backup", "--on-backup-error=continue", "--remove-font", dir.path()}).exit_code,
      0u);
  ASSERT_EQ(ReadFile(dir / "preise.htm"), kPageNoFont);
  const ProcessResult restore = RunCli({"--restore", dir.path()});
  EXPECT_EQ(restore.exit_code, 1u);
  EXPECT_NE(
      Lines(restore.err)
          .find(texts::ChangedOtherwiseMessage(dir / "preise.htm", dir / "backup_preise.htm")),
      std::string::npos)
      << restore.err;
  EXPECT_EQ(ReadFile(dir / "preise.htm"), kPageNoFont);
  EXPECT_EQ(RunCli({"--restore", "--force", dir.path()}).exit_code, 0u);
  EXPECT_EQ(ReadFile(dir / "preise.htm"), copy_1999);
  EXPECT_EQ(RunCli({"--delete-backups", dir.path()}).exit_code, 0u);
  EXPECT_FALSE(std::filesystem::exists(NativePath(dir / "backup_preise.htm")));
  EXPECT_EQ(ReadFile(dir / "preise.htm"), copy_1999);
}

TEST(CliExe, VersionAndHelpGoThroughThePipe) {
  const ProcessResult version = RunCli({"--version"});
  EXPECT_EQ(version.exit_code, 0u);
  EXPECT_EQ(version.out, std::string("karvelo-cli ") + build_info::kVersion + "\r\n");
  const ProcessResult help = RunCli({"--help"});
  EXPECT_EQ(help.exit_code, 0u);
  EXPECT_NE(help.out.find("--remove-font"), std::string::npos);
  EXPECT_NE(help.out.find("f\xC3\xBCr"), std::string::npos) << "umlauts as UTF-8";
}

struct CliCase {
  std::string name;
  // Builds the tree in the folder and gives the arguments.
  std::function<std::vector<std::string>(const TempFolder&)> arrange;
  DWORD exit_code = 0;
  std::vector<std::pair<std::string, std::string>> expect;  // file (in the folder), contents
  std::vector<std::string> out_has, err_has;                // "{d}": the folder
};

void PrintTo(const CliCase& c, std::ostream* out) { *out << c.name; }

class CliExeCase : public testing::TestWithParam<CliCase> {};

std::string Expand(std::string text, const TempFolder& dir) {
  for (std::size_t at; (at = text.find("{d}")) != std::string::npos;)
    text.replace(at, 3, dir.path());
  return text;
}

TEST_P(CliExeCase, ExitCodeOutputAndFiles) {
  const CliCase& c = GetParam();
  TempFolder dir;
  const ProcessResult result = RunCli(c.arrange(dir));
  held_open.reset();
  EXPECT_EQ(result.exit_code, c.exit_code) << result.out << result.err;
  for (const auto& [name, contents] : c.expect) EXPECT_EQ(ReadFile(dir / name), contents) << name;
  for (const std::string& text : c.out_has)
    EXPECT_NE(Lines(result.out).find(Expand(text, dir)), std::string::npos)
        << Expand(text, dir) << "\nnot in\n"
        << result.out;
  for (const std::string& text : c.err_has)
    EXPECT_NE(Lines(result.err).find(Expand(text, dir)), std::string::npos)
        << Expand(text, dir) << "\nnot in\n"
        << result.err;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CliExeCase,
    testing::Values(
        CliCase{.name = "NoEditIsWrongUsage",
                .arrange = [](const TempFolder& d) -> std::vector<std::string> {
                  Write(d / "a.html", kPage);
                  return {d / "a.html"};
                },
                .exit_code = 2,
                .expect = {{"a.html", kPage}},
                .err_has = {std::string(texts::kNoActionSelected)}},
        // The diff is made in the program: no diff.exe needed.
        CliCase{.name = "DryRunDiffShowsTheChangedLinesAndWritesNothing",
                .arrange = [](const TempFolder& d) -> std::vector<std::string> {
                  Write(d / kUmlautName, kPage);
                  return {"--dry-run", "--diff", "--remove-font", d / kUmlautName};
                },
                .expect = {{kUmlautName, kPage}},
                .out_has = {"-<P ALIGN=center><FONT face=\"Arial\">Gr",
                            "+<P ALIGN=center>Gr\xC3\xBC\xC3\x9F"
                            "e</P>"}},
        // Windows shells leave "*.html" to the program: a folder stands in.
        CliCase{.name = "FolderStandsInForWildcardsWithUnicodeNames",
                .arrange = [](const TempFolder& d) -> std::vector<std::string> {
                  Write(d / ("s\\" + kUmlautName), kPage);
                  Write(d / ("s\\b\\" + kForeignName), kPage);
                  Write(d / "s\\c.txt", kPage);
                  return {"--remove-font", d / "s"};
                },
                .expect = {{"s\\" + kUmlautName, kPageNoFont},
                           {"s\\b\\" + kForeignName, kPageNoFont},
                           {"s\\c.txt", kPage}},
                .out_has = {std::string(texts::kAllDone), "2 ge\xC3\xA4ndert"}},
        CliCase{.name = "DryRunListsUnicodePathsAndWritesNothing",
                .arrange = [](const TempFolder& d) -> std::vector<std::string> {
                  Write(d / kForeignName, kPage);
                  return {"--dry-run", "--remove-font", d.path()};
                },
                .expect = {{kForeignName, kPage}},
                .out_has = {"w\xC3\xBCrde ge\xC3\xA4ndert: {d}\\" + kForeignName,
                            "nichts wurde geschrieben"}},
        CliCase{.name = "BackupBesideTheFile",
                .arrange = [](const TempFolder& d) -> std::vector<std::string> {
                  Write(d / kUmlautName, kPage);
                  return {"--backup", "--remove-font", d / kUmlautName};
                },
                .expect = {{kUmlautName, kPageNoFont}, {"backup_" + kUmlautName, kPage}}},
        CliCase{.name = "SameFileUnderTwoNamesIsEditedOnce",
                .arrange = [](const TempFolder& d) -> std::vector<std::string> {
                  Write(d / "a.html", kHead + kPage);
                  return {"--add-stylesheet", "neu.css", d / "a.html", d / "A.HTML", d.path()};
                },
                .expect = {{"a.html",
                            "<HTML><HEAD>\n\r<link rel=\"stylesheet\" href=\"neu.css\">\n\r"
                            "<TITLE>T</TITLE></HEAD>\r\n" +
                                kPage}},
                .out_has = {"1 ge\xC3\xA4ndert"}},
        // A file named on its own, deeper than the classic limit.
        CliCase{.name = "PathLongerThan260Characters",
                .arrange = [](const TempFolder& d) -> std::vector<std::string> {
                  std::string path = d.path();
                  while (path.size() < 300) path += "\\" + std::string(40, 'x');
                  Write(path + "\\a.html", kPage);
                  return {"--remove-font", path + "\\a.html"};
                },
                .out_has = {"1 ge\xC3\xA4ndert"}},
        // The folder walk goes below the classic limit too, also past a
        // folder whose path alone is longer.
        CliCase{.name = "FolderWalkReachesPast260Characters",
                .arrange = [](const TempFolder& d) -> std::vector<std::string> {
                  std::string path = d / "s";
                  while (path.size() < 300) path += "\\" + std::string(40, 'x');
                  Write(path + "\\a.html", kPage);
                  Write(path + "\\" + std::string(40, 'y') + "\\b.htm", kPage);
                  Write(d / "s\\c.html", kPage);
                  return {"--remove-font", d / "s"};
                },
                .expect = {{"s\\c.html", kPageNoFont}},
                .out_has = {"3 ge\xC3\xA4ndert"}},
        CliCase{.name = "HeldOpenFileFailsAndStaysAsItWas",
                .arrange = [](const TempFolder& d) -> std::vector<std::string> {
                  Write(d / "a.html", kPage);
                  held_open = std::make_unique<HeldOpen>(d / "a.html");
                  return {"--remove-font", d / "a.html"};
                },
                .exit_code = 1,
                .expect = {{"a.html", kPage}},
                .err_has = {texts::WithReason(texts::CannotOpenMessage("{d}\\a.html"), EBUSY)}},
        CliCase{.name = "ReadOnlyFileFailsAndStaysAsItWas",
                .arrange = [](const TempFolder& d) -> std::vector<std::string> {
                  Write(d / "a.html", kPage);
                  SetFileAttributesW(files::ToUtf16(d / "a.html").c_str(), FILE_ATTRIBUTE_READONLY);
                  return {"--remove-font", d / "a.html"};
                },
                .exit_code = 1,
                .expect = {{"a.html", kPage}},
                .err_has = {texts::WithReason(texts::CannotCreateMessage("{d}\\a.html"), EACCES)}},
        CliCase{
            .name = "MissingFileSaysWhy",
            .arrange = [](const TempFolder& d) -> std::vector<std::string> {
              return {"--remove-font", d / "fehlt.html"};
            },
            .exit_code = 1,
            .err_has = {texts::WithReason(texts::CannotOpenMessage("{d}\\fehlt.html"), ENOENT)}},
        // A list from `git ls-files -z`: '/' separates folders, and the backup
        // lies beside the page.
        CliCase{.name = "ForwardSlashPathsAreRewrittenWithTheBackupBeside",
                .arrange = [](const TempFolder& d) -> std::vector<std::string> {
                  Write(d / "site\\a.html", kPage);
                  Write(d / "site\\sub\\b.html", kPage);
                  const std::string root = Slashed(d.path());
                  Write(d / "list", root + "/site/a.html" + std::string(1, '\0') + root +
                                        "/site/sub/b.html" + std::string(1, '\0'));
                  return {"--backup", "--remove-font", "--files-from", d / "list", "-0"};
                },
                .expect = {{"site\\a.html", kPageNoFont},
                           {"site\\backup_a.html", kPage},
                           {"site\\sub\\b.html", kPageNoFont},
                           {"site\\sub\\backup_b.html", kPage}},
                .out_has = {"2 ge\xC3\xA4ndert"}},
        // A name that no Windows file can have is an error naming it, with
        // its bytes escaped, and the run goes on past it.
        CliCase{
            .name = "NameThatIsNotUtf8InANulList",
            .arrange = [](const TempFolder& d) -> std::vector<std::string> {
              Write(d / "a.html", kPage);
              Write(d / "c.html", kPage);
              const std::string nul(1, '\0');
              Write(d / "list", d / "a.html" + nul + d / "b\xFF.html" + nul + d / "c.html" + nul);
              return {"--keep-going", "--remove-font", "--files-from", d / "list", "-0"};
            },
            .exit_code = 1,
            .expect = {{"a.html", kPageNoFont}, {"c.html", kPageNoFont}},
            .err_has = {texts::WithReason(texts::CannotOpenMessage("{d}\\b\\xFF.html"), EILSEQ)}},
        CliCase{.name = "NameThatIsNotUtf8InARestoreList",
                .arrange = [](const TempFolder& d) -> std::vector<std::string> {
                  Write(d / "a.html", kPageNoFont);
                  Write(d / "backup_a.html", kPage);
                  const std::string nul(1, '\0');
                  Write(d / "list", d / "b\xFF.html" + nul + d / "a.html" + nul);
                  return {"--restore", "--keep-going", "--files-from", d / "list", "-0"};
                },
                .exit_code = 1,
                .expect = {{"a.html", kPage}, {"backup_a.html", kPage}},
                .err_has = {"{d}\\b\\xFF.html"}},
        CliCase{.name = "NameThatIsNotUtf8EndsARunWithoutKeepGoing",
                .arrange = [](const TempFolder& d) -> std::vector<std::string> {
                  Write(d / "list", d / "b\xFF.html" + std::string(1, '\0'));
                  return {"--remove-font", "--files-from", d / "list", "-0"};
                },
                .exit_code = 1,
                .err_has = {texts::CannotOpenMessage("{d}\\b\\xFF.html")}},
        CliCase{.name = "KeepGoingPastAFolderNamedLikeAFile",
                .arrange = [](const TempFolder& d) -> std::vector<std::string> {
                  Write(d / "x.html\\inner.htm", kPage);
                  Write(d / "b.html", kPage);
                  return {"--keep-going", "--remove-font", d / "x.html", d / "b.html"};
                },
                .expect = {{"x.html\\inner.htm", kPageNoFont}, {"b.html", kPageNoFont}},
                .out_has = {"2 ge\xC3\xA4ndert"}}),
    [](const auto& row) { return row.param.name; });

// Killed in the middle of a run, the program leaves every file with its old
// or its new content, never a mix, and at most one temporary file; the next
// run finishes the job and removes the temporaries left beside the files,
// except one that another program holds open, as a running Karvelo holds
// the temporary it writes.
TEST(CliExeKilled, EveryFileIsOldOrNew) {
  TempFolder dir;
  std::string page;
  for (int i = 0; i < 2000; ++i) page += kPage;
  std::string edited;
  for (int i = 0; i < 2000; ++i) edited += kPageNoFont;
  constexpr int kFiles = 300;
  for (int i = 0; i < kFiles; ++i) Write(dir / ("p" + std::to_string(i) + ".html"), page);

  test_support::Process run(test_support::ProgramFolder() / L"karvelo-cli.exe",
                            {"--remove-font", dir.path()});
  ASSERT_TRUE(run.started());
  // Kill it once a file is done, unless it has finished already.
  for (int i = 0; WaitForSingleObject(run.handle(), 0) == WAIT_TIMEOUT; i = (i + 1) % kFiles) {
    if (ReadFile(dir / ("p" + std::to_string(i) + ".html")) == edited) {
      TerminateProcess(run.handle(), 9);
      break;
    }
  }
  run.Finish();
  int new_ones = 0;
  for (int i = 0; i < kFiles; ++i) {
    const std::string now = ReadFile(dir / ("p" + std::to_string(i) + ".html"));
    EXPECT_TRUE(now == page || now == edited) << i;
    new_ones += now == edited;
  }
  EXPECT_GT(new_ones, 0);
  const std::vector<std::string> left_by_kill = test_support::TemporaryFilesIn(dir.path());
  EXPECT_LE(left_by_kill.size(), 1u);

  Write(dir / ".p7.html.karvelo-tmp-Stale1", page);
  // A killed backup phase's copy: this run makes no backups, and still
  // removes it with the folder's other leftovers.
  Write(dir / ".backup_p9.html.karvelo-tmp-Stale2", page);
  const std::string held_name = ".p8.html.karvelo-tmp-Held01";
  Write(dir / held_name, page);
  HANDLE held = CreateFileW(test_support::NativePath(dir / held_name).c_str(), GENERIC_READ, 0,
                            nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);

  const ProcessResult again =
      test_support::RunBesideMe(L"karvelo-cli.exe", {"--remove-font", dir.path()});
  CloseHandle(held);
  EXPECT_EQ(again.exit_code, 0u) << again.err;
  EXPECT_EQ(ReadFile(dir / "p0.html"), edited);
  EXPECT_EQ(ReadFile(dir / ("p" + std::to_string(kFiles - 1) + ".html")), edited);
  EXPECT_EQ(test_support::TemporaryFilesIn(dir.path()), std::vector<std::string>{held_name});
}

}  // namespace
