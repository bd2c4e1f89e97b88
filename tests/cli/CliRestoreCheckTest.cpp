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

// A run with backups, then two more runs with other edits and hrefs, then a
// restore, gives back every file byte for byte; the backups stay, and in the
// folder walk they are not restored themselves.
TEST(CliRestore, RunsThenRestoreGiveBackEveryByte) {
  test_support::TempFolder root(test_support::FastTempBase());
  Make(root, kSite);
  const std::vector<std::vector<std::string>> runs = {
      {"--backup", "--remove-font", "--remove-align"},
      {"--add-stylesheet", "neu.css"},
      {"--remove-stylesheet", "--add-stylesheet", "b\xc3\xbc/zwei.css"}};
  for (std::vector<std::string> args : runs) {
    args.insert(args.end(), {"--include", kWithStylesheets, root.path()});
    const CliResult run = RunKarveloCli(args);
    ASSERT_EQ(run.exit_code, 0) << run.err;
  }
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
  EXPECT_NE(dry.out.find("Probelauf: 5 würden wiederhergestellt"), std::string::npos) << dry.out;
  EXPECT_EQ(SnapshotTree(root.path()), before);

  const CliResult restore =
      RunKarveloCli({"--restore", "--include", kWithStylesheets, root.path()});
  EXPECT_EQ(restore.exit_code, 0) << restore.err;
  EXPECT_NE(restore.out.find("Ergebnis: 5 wiederhergestellt"), std::string::npos) << restore.out;
  EXPECT_EQ(Read(root, kSite), kSite);
  for (const auto& [name, bytes] : kSite) {
    const fs::path path(name);
    const std::string backup = (path.parent_path() / ("backup_" + path.filename().string()));
    if (fs::exists(root / backup)) {
      EXPECT_EQ(test_support::ReadFile(root / backup), bytes) << backup;
    }
  }
}

// An old site's page and a 1999 copy that an earlier webmaster left under
// the backup's name: the run cannot make its backup, goes on, and edits the
// page. The restore then leaves the page alone and names it, the dry run
// says the same; only --force puts the old copy back.
TEST(CliRestore, AnUnrelatedOlderCopyIsNotPutOverThePage) {
  test_support::TempFolder root(test_support::FastTempBase());
  const std::string page_2003 = "<HTML><HEAD></HEAD><FONT size=2>Preise 2003: 12 Euro</FONT>\n";
  const std::string copy_1999 = "<HTML><HEAD></HEAD>Preise 1999: 20 DM\n";
  Make(root, {{"preise.htm", page_2003}, {"backup_preise.htm", copy_1999}});
  const CliResult run =
      RunKarveloCli({"--backup", "--on-backup-error=continue", "--remove-font", root.path()});
  ASSERT_EQ(run.exit_code, 0) << run.err;
  const std::string edited = test_support::ReadFile(root / "preise.htm");
  ASSERT_NE(edited, page_2003);
  const std::string named = texts::WarningLine(batch::ErrorDisplayText(
      texts::ChangedOtherwiseMessage(root / "preise.htm", root / "backup_preise.htm")));

  const auto before = SnapshotTree(root.path());
  const CliResult dry = RunKarveloCli({"--restore", "--dry-run", "--diff", root.path()});
  EXPECT_EQ(dry.exit_code, 1) << dry.err;
  EXPECT_NE(dry.err.find(named), std::string::npos) << dry.err;
  EXPECT_EQ(dry.out.find("würde geändert"), std::string::npos) << dry.out;
  EXPECT_EQ(SnapshotTree(root.path()), before);

  const CliResult restore = RunKarveloCli({"--restore", root.path()});
  EXPECT_EQ(restore.exit_code, 1) << restore.err;
  EXPECT_NE(restore.err.find(named), std::string::npos) << restore.err;
  EXPECT_NE(restore.out.find("Ergebnis: 0 wiederhergestellt, 0 unverändert, 1 anders geändert "
                             "(belassen), 0 fehlgeschlagen."),
            std::string::npos)
      << restore.out;
  EXPECT_EQ(test_support::ReadFile(root / "preise.htm"), edited);

  const CliResult forced = RunKarveloCli({"--restore", "--force", root.path()});
  EXPECT_EQ(forced.exit_code, 0) << forced.err;
  EXPECT_EQ(test_support::ReadFile(root / "preise.htm"), copy_1999);
  EXPECT_EQ(test_support::ReadFile(root / "backup_preise.htm"), copy_1999);
  // --force belongs to --restore alone.
  EXPECT_EQ(RunKarveloCli({"--force", "--remove-font", root.path()}).exit_code, 2);
}

// In a folder restore a file without a backup is counted, not an error; a
// file named on its own without one stays an error.
TEST(CliRestore, FolderFilesWithoutBackupAreCountedNamedOnesFail) {
  test_support::TempFolder root(test_support::FastTempBase());
  Make(root, {{"a.html", "gleich"}, {"backup_a.html", "gleich"}, {"ohne.html", "x"}});
  const CliResult folder = RunKarveloCli({"--restore", root.path()});
  EXPECT_EQ(folder.exit_code, 0) << folder.err;
  EXPECT_NE(folder.out.find("Ergebnis: 0 wiederhergestellt, 1 unverändert, 1 ohne "
                            "Sicherheitskopie, 0 fehlgeschlagen."),
            std::string::npos)
      << folder.out;
  const CliResult named = RunKarveloCli({"--restore", root / "ohne.html"});
  EXPECT_EQ(named.exit_code, 1);
  EXPECT_NE(named.err.find(texts::NoBackupMessage(root / "ohne.html", root / "backup_ohne.html")),
            std::string::npos)
      << named.err;
}

// --delete-backups removes exactly the backups whose pages are what the
// edits made of them (here: left as they were); an unrelated older backup_
// file stays and is named, a page named backup_finish.html without a
// finish.html is a page and is never touched.
TEST(CliDeleteBackups, RemovesOnlyBackupsThatLoseNothing) {
  test_support::TempFolder root(test_support::FastTempBase());
  const Tree tree = {{"a.html", "<P>a</P>"},
                     {"backup_a.html", "<P>a</P>"},
                     {"preise.htm", "<P>2003</P>"},
                     {"backup_preise.htm", "<P>1999</P>"},
                     {"c3ref/backup_finish.html", "<P>finish</P>"},
                     {"c3ref/b.html", ""},
                     {"c3ref/backup_b.html", ""}};
  Make(root, tree);
  const auto before = SnapshotTree(root.path());
  const CliResult dry = RunKarveloCli({"--delete-backups", "--dry-run", root.path()});
  EXPECT_EQ(dry.exit_code, 0) << dry.err;
  EXPECT_NE(dry.out.find(texts::WouldDeleteLine(root / "backup_a.html")), std::string::npos)
      << dry.out;
  EXPECT_EQ(SnapshotTree(root.path()), before);

  const CliResult r = RunKarveloCli({"--delete-backups", root.path()});
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_NE(r.err.find(texts::NoteLine(batch::ErrorDisplayText(
                texts::BackupKeptChangedMessage(root / "backup_preise.htm", root / "preise.htm")))),
            std::string::npos)
      << r.err;
  EXPECT_NE(r.out.find("Ergebnis: 2 Sicherheitskopien gelöscht, 1 behalten"), std::string::npos)
      << r.out;
  Tree left = tree;
  left.erase("backup_a.html");
  left.erase("c3ref/backup_b.html");
  EXPECT_EQ(Read(root, left), left);
  EXPECT_FALSE(fs::exists(root / "backup_a.html"));
  EXPECT_FALSE(fs::exists(root / "c3ref/backup_b.html"));
  // With an edit it is wrong usage.
  EXPECT_EQ(RunKarveloCli({"--delete-backups", "--remove-font", root.path()}).exit_code, 2);
}

// A page deleted after its backup was made: an unmarked backup does not
// bring it back on its own (it is named), --force does, with the backup's
// permission bits and every byte; a backup that is a link is never followed.
TEST(CliRestore, DeletedPageComesBackOnlyFromAMarkedBackupOrWithForce) {
  test_support::TempFolder root(test_support::FastTempBase());
  const std::string old_page("<P>\r\n\0alt\xe9</P>", 14);
  Make(root, {{"backup_a.html", old_page}, {"b.html", "neu"}, {"ziel.html", "geheim"}});
  ASSERT_EQ(::chmod((root / "backup_a.html").c_str(), 0640), 0);
  fs::create_symlink("ziel.html", fs::path(root / "backup_b.html"));

  const CliResult plain = RunKarveloCli({"--restore", "--keep-going", root / "a.html"});
  EXPECT_EQ(plain.exit_code, 1);
  EXPECT_NE(
      plain.err.find(texts::PageMissingUnmarkedMessage(root / "a.html", root / "backup_a.html")),
      std::string::npos)
      << plain.err;
  EXPECT_FALSE(fs::exists(fs::path(root / "a.html")));

  const CliResult forced = RunKarveloCli({"--restore", "--force", root / "a.html"});
  EXPECT_EQ(forced.exit_code, 0) << forced.err;
  EXPECT_EQ(test_support::ReadFile(root / "a.html"), old_page);
  struct stat st {};
  ASSERT_EQ(::stat((root / "a.html").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);

  const CliResult link = RunKarveloCli({"--restore", "--force", root / "b.html"});
  EXPECT_EQ(link.exit_code, 1);
  EXPECT_NE(link.err.find(texts::BackupIsLinkMessage(root / "backup_b.html")), std::string::npos)
      << link.err;
  EXPECT_EQ(test_support::ReadFile(root / "b.html"), "neu");
  const CliResult remove = RunKarveloCli({"--delete-backups", root / "b.html"});
  EXPECT_EQ(remove.exit_code, 0) << remove.err;
  EXPECT_TRUE(fs::is_symlink(fs::path(root / "backup_b.html")));
  EXPECT_EQ(test_support::ReadFile(root / "ziel.html"), "geheim");
}

// The backups a real run made are deleted after it; nothing else.
TEST(CliDeleteBackups, RemovesTheBackupsOfARun) {
  test_support::TempFolder root(test_support::FastTempBase());
  Make(root, kSite);
  Make(root, {{"preise.htm", "<FONT>2003</FONT>"},
              {"backup_preise.htm", "1999"},
              {"unter/backup_finish.html", "<P>finish</P>"}});
  const CliResult run = RunKarveloCli(
      {"--backup", "--on-backup-error=continue", "--remove-font", "--remove-align", root.path()});
  ASSERT_EQ(run.exit_code, 0) << run.err;
  const auto made = SnapshotTree(root.path());
  const CliResult r = RunKarveloCli({"--delete-backups", root.path()});
  EXPECT_EQ(r.exit_code, 0) << r.err;
  for (const char* name : {"backup_crlf.html", "backup_nul.htm", "backup_latin1.html",
                           "backup_caf\xe9.html", "unter/backup_seite.php3"})
    EXPECT_FALSE(fs::exists(root / name)) << name;
  for (const char* name :
       {"backup_preise.htm", "unter/backup_finish.html", "preise.htm", "crlf.html", "caf\xe9.html"})
    EXPECT_TRUE(fs::exists(root / name)) << name;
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
  // a.html is what removing the FONT tags made of its backup.
  Make(root, {{"a.html", "alt"},
              {"backup_a.html", "<FONT>alt</FONT>"},
              {"b.html", "neu"},
              {"backup_c.html", "alt"}});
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
                         .expect = {{"a.html", "alt"}, {"backup_a.html", "<FONT>alt</FONT>"}},
                         .err_has = {NoBackupLine("b.html"), "Nichts wurde wiederhergestellt"}},
        RestoreErrorCase{
            .name = "KeepGoingRestoresTheOthersAndListsEveryFailure",
            .args = {"--restore", "--keep-going"},
            .exit_code = 1,
            .expect = {{"a.html", "<FONT>alt</FONT>"},
                       {"backup_a.html", "<FONT>alt</FONT>"},
                       {"b.html", "neu"}},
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
                         .expect = {{"a.html", "alt"}},
                         .err_has = {"--restore"}},
        RestoreErrorCase{.name = "OtherPrefix",
                         .args = {"--restore", "--keep-going", "--backup-prefix", "backup_a"},
                         .exit_code = 1,
                         .expect = {{"a.html", "alt"}},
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
  EXPECT_NE(
      missing.err.find(texts::WithReason(texts::PathListUnreadableMessage(root / "fehlt"), ENOENT)),
      std::string::npos)
      << missing.err;
}

}  // namespace
}  // namespace test_support
