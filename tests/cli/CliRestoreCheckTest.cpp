// End-to-end tests of karvelo-cli's --restore, --check and --files-from:
// each runs the real program on a tree and looks at the exit code, the
// output and the tree afterwards.
#include <sys/stat.h>

#include <cerrno>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CliProcess.h"
#include "FileHelpers.h"
#include "batch/Platform.h"
#include "texts/Texts.h"

namespace test_support {
namespace {

using Tree = std::map<std::string, std::string>;  // relative path -> bytes

// Pages whose bytes a run changes and a restore must give back exactly:
// CRLF line ends, NUL bytes, Latin-1 text, a name that is not UTF-8, an empty
// file, one below a subfolder, and one no edit touches.
const Tree kSite = {
    {"crlf.html", "<HTML>\r\n<HEAD><TITLE>x</TITLE></HEAD>\r\n<FONT size=2>a</FONT>\r\n"},
    {"nul.htm", std::string("<P ALIGN=left>\0\0eins\0</P>\n", 26)},
    {"latin1.html",
     "<HEAD></HEAD><FONT>Gr\xfc\xdf"
     "e aus K\xf6ln</FONT>\n"},
    {"caf\xe9.html", "<P ALIGN=center><FONT color=red>\xe9t\xe9</FONT></P>"},
    {"leer.html", ""},
    {"unter/seite.php3", "<head><FONT>x</FONT>"},
    {"ruhig.css", "body { color: black }\n"},
};

void Make(const test_support::TempFolder& root, const Tree& tree) {
  for (const auto& [name, bytes] : tree) {
    fs::create_directories(fs::path(root / name).parent_path());
    test_support::WriteFile(root / name, bytes);
  }
}

Tree Read(const test_support::TempFolder& root, const Tree& like) {
  Tree now;
  for (const auto& [name, bytes] : like) now[name] = test_support::ReadFile(root / name);
  return now;
}

std::string Joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

// The folder walk's patterns with the stylesheets, which it leaves out by
// default.
const std::string kWithStylesheets = "*.htm,*.html,*.php3,*.css";

// A run with backups of every file (--rewrite-all, as the window makes
// them), then a restore, gives back every file byte for byte; the backups
// stay, and in the folder walk they are not restored themselves (the
// restore would fail for want of backup_backup_... otherwise).
TEST(CliRestore, RunThenRestoreGivesBackEveryByte) {
  test_support::TempFolder root(test_support::FastTempBase());
  Make(root, kSite);
  const CliResult run = RunKarveloCli({"--backup", "--rewrite-all", "--include", kWithStylesheets,
                                       "--remove-font", "--remove-align", "--remove-stylesheet",
                                       "--add-stylesheet", "neu.css", root.path()});
  ASSERT_EQ(run.exit_code, 0) << run.err;
  const Tree edited = Read(root, kSite);
  for (const char* name : {"crlf.html", "nul.htm", "latin1.html", "caf\xe9.html"})
    EXPECT_NE(edited.at(name), kSite.at(name)) << name;

  // A dry run shows what restoring would change and writes nothing.
  const auto before = SnapshotTree(root.path());
  const CliResult dry = RunKarveloCli(
      {"--restore", "--include", kWithStylesheets, "--dry-run", "--diff", root.path()});
  EXPECT_EQ(dry.exit_code, 0) << dry.err;
  EXPECT_NE(dry.out.find("würde geändert: " + (root / "caf\xe9.html")), std::string::npos)
      << dry.out;
  EXPECT_NE(dry.out.find("+<P ALIGN=center><FONT color=red>\xe9t\xe9</FONT></P>"),
            std::string::npos)
      << dry.out;
  EXPECT_NE(dry.out.find("Probelauf: 5 würden wiederhergestellt, 2 unverändert"), std::string::npos)
      << dry.out;
  EXPECT_EQ(SnapshotTree(root.path()), before);

  const CliResult restore =
      RunKarveloCli({"--restore", "--include", kWithStylesheets, root.path()});
  EXPECT_EQ(restore.exit_code, 0) << restore.err;
  EXPECT_NE(restore.out.find("Ergebnis: 5 wiederhergestellt, 2 unverändert, 0 fehlgeschlagen."),
            std::string::npos)
      << restore.out;
  EXPECT_EQ(Read(root, kSite), kSite);
  for (const auto& [name, bytes] : kSite) {
    const fs::path path(name);
    const std::string backup = (path.parent_path() / ("backup_" + path.filename().string()));
    EXPECT_EQ(test_support::ReadFile(root / backup), bytes) << backup;
  }
}

struct RestoreErrorCase {
  std::string name;
  std::vector<std::string> args;  // the file names follow
  int exit_code;
  Tree expect;
  std::vector<std::string> err_has;
};
void PrintTo(const RestoreErrorCase& c, std::ostream* os) { *os << c.name; }

class CliRestoreErrors : public testing::TestWithParam<RestoreErrorCase> {};

// a.html has a backup, b.html none, c.html (a FIFO: it cannot be loaded) one.
TEST_P(CliRestoreErrors, ExitCodeFilesAndMessages) {
  const RestoreErrorCase& c = GetParam();
  test_support::TempFolder root(test_support::FastTempBase());
  Make(root,
       {{"a.html", "neu"}, {"backup_a.html", "alt"}, {"b.html", "neu"}, {"backup_c.html", "alt"}});
  ASSERT_EQ(::mkfifo((root / "c.html").c_str(), 0644), 0);
  std::vector<std::string> args = c.args;
  for (const char* name : {"a.html", "b.html", "c.html"}) args.push_back(root / name);
  const CliResult r = RunKarveloCli(args);
  EXPECT_EQ(r.exit_code, c.exit_code) << r.err;
  EXPECT_EQ(Read(root, c.expect), c.expect);
  for (std::string text : c.err_has) {
    for (std::size_t at; (at = text.find("{d}")) != std::string::npos;)
      text.replace(at, 3, root.path());
    EXPECT_NE(r.err.find(text), std::string::npos) << text << "\nerror output:\n" << r.err;
  }
}

std::string NoBackupLine(const std::string& name) {
  return texts::ErrorLine(
      batch::ErrorDisplayText(texts::NoBackupMessage("{d}/" + name, "{d}/backup_" + name)));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CliRestoreErrors,
    testing::Values(
        // Without --keep-going a missing backup stops everything beforehand.
        RestoreErrorCase{.name = "MissingBackupRestoresNothing",
                         .args = {"--restore"},
                         .exit_code = 1,
                         .expect = {{"a.html", "neu"}, {"backup_a.html", "alt"}},
                         .err_has = {NoBackupLine("b.html"), "Nichts wurde wiederhergestellt"}},
        RestoreErrorCase{
            .name = "KeepGoingRestoresTheOthersAndListsEveryFailure",
            .args = {"--restore", "--keep-going"},
            .exit_code = 1,
            .expect = {{"a.html", "alt"}, {"backup_a.html", "alt"}, {"b.html", "neu"}},
            .err_has = {"Fehlgeschlagen (2):\n  " +
                        batch::ErrorDisplayText(texts::NoBackupMessage("{d}/b.html",
                                                                       "{d}/backup_b.html")) +
                        "\n  " +
                        batch::ErrorDisplayText(texts::WithReason(
                            texts::CannotOpenMessage("{d}/c.html"), texts::kNotRegularFile)) +
                        "\n"}},
        RestoreErrorCase{.name = "RestoreWithAnEditIsWrongUsage",
                         .args = {"--restore", "--remove-font"},
                         .exit_code = 2,
                         .expect = {{"a.html", "neu"}},
                         .err_has = {"--restore"}},
        RestoreErrorCase{.name = "OtherPrefix",
                         .args = {"--restore", "--keep-going", "--backup-prefix", "backup_a"},
                         .exit_code = 1,
                         .expect = {{"a.html", "neu"}},
                         .err_has = {texts::ErrorLine(batch::ErrorDisplayText(
                             texts::NoBackupMessage("{d}/a.html", "{d}/backup_aa.html")))}}),
    [](const auto& row) { return row.param.name; });

// --check lists the files the edits would change, one a line and nothing
// else on the output, and exits 1; 0 when none would change; a file that
// cannot be read is a failure (1) with its error line. Nothing is written.
struct CheckCase {
  std::string name;
  std::vector<std::string> args;
  std::vector<std::string> files;  // named after the arguments
  int exit_code;
  std::vector<std::string> listed;  // the whole output, one path a line
  std::string err_has;
};
void PrintTo(const CheckCase& c, std::ostream* os) { *os << c.name; }

class CliCheck : public testing::TestWithParam<CheckCase> {};

TEST_P(CliCheck, ListsChangesAndExits) {
  const CheckCase& c = GetParam();
  test_support::TempFolder root(test_support::FastTempBase());
  Make(root, kSite);
  const auto before = SnapshotTree(root.path());
  std::vector<std::string> args = c.args;
  for (const std::string& file : c.files) args.push_back(root / file);
  const CliResult r = RunKarveloCli(args);
  EXPECT_EQ(r.exit_code, c.exit_code) << r.err;
  std::vector<std::string> listed;
  for (const std::string& file : c.listed) listed.push_back(root / file);
  EXPECT_EQ(r.out, Joined(listed));
  if (!c.err_has.empty()) {
    std::string text = c.err_has;
    text.replace(text.find("{d}"), 3, root.path());
    EXPECT_NE(r.err.find(text), std::string::npos) << r.err;
  }
  EXPECT_EQ(SnapshotTree(root.path()), before);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CliCheck,
    testing::Values(CheckCase{.name = "MatchesExitOne",
                              .args = {"--check", "--remove-font"},
                              .files = {"."},
                              .exit_code = 1,
                              .listed = {"./caf\xe9.html", "./crlf.html", "./latin1.html",
                                         "./unter/seite.php3"}},
                    CheckCase{.name = "NoMatchExitsZero",
                              .args = {"--check", "--remove-align"},
                              .files = {"crlf.html", "leer.html", "ruhig.css"},
                              .exit_code = 0},
                    CheckCase{.name = "UnreadableFileIsAFailure",
                              .args = {"--check", "--keep-going", "--remove-align"},
                              .files = {"fehlt.html", "nul.htm"},
                              .exit_code = 1,
                              .listed = {"nul.htm"},
                              .err_has = texts::ErrorLine(batch::ErrorDisplayText(texts::WithReason(
                                  texts::CannotOpenMessage("{d}/fehlt.html"), ENOENT)))},
                    CheckCase{.name = "WithBackupIsWrongUsage",
                              .args = {"--check", "--backup", "--remove-font"},
                              .files = {"crlf.html"},
                              .exit_code = 2}),
    [](const auto& row) { return row.param.name; });

// --files-from - with -0 takes `find -print0`'s list from standard input,
// names that are not UTF-8 and that hold a newline included.
TEST(CliFilesFrom, NulSeparatedListFromStandardInput) {
  test_support::TempFolder root(test_support::FastTempBase());
  Make(root, kSite);
  test_support::WriteFile(root / "zwei\nzeilen.html", "<FONT>x</FONT>");
  const std::string list = root / "caf\xe9.html" + std::string(1, '\0') + root / "ruhig.css" +
                           std::string(1, '\0') + root / "zwei\nzeilen.html" + std::string(1, '\0');
  const CliResult r = RunKarveloCli({"--files-from", "-", "-0", "--remove-font"}, &list);
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(test_support::ReadFile(root / "caf\xe9.html"), "<P ALIGN=center>\xe9t\xe9</P>");
  EXPECT_EQ(test_support::ReadFile(root / "zwei\nzeilen.html"), "x");
  EXPECT_EQ(test_support::ReadFile(root / "crlf.html"), kSite.at("crlf.html"));
  EXPECT_NE(r.out.find("2 geändert, 1 unverändert"), std::string::npos) << r.out;
}

// One path a line, from a file, with the paths on the command line too.
TEST(CliFilesFrom, LineListFromAFileWithCheck) {
  test_support::TempFolder root(test_support::FastTempBase());
  Make(root, kSite);
  test_support::WriteFile(root / "liste", root / "crlf.html" + "\n\n" + root / "ruhig.css" + "\n");
  const CliResult r = RunKarveloCli(
      {"--check", "--remove-font", "--files-from", root / "liste", root / "latin1.html"});
  EXPECT_EQ(r.exit_code, 1) << r.err;
  EXPECT_EQ(r.out, Joined({root / "latin1.html", root / "crlf.html"}));
  const CliResult missing = RunKarveloCli({"--remove-font", "--files-from", root / "fehlt"});
  EXPECT_EQ(missing.exit_code, 1);
  EXPECT_NE(missing.err.find(texts::CannotOpenMessage(root / "fehlt")), std::string::npos);
}

}  // namespace
}  // namespace test_support
