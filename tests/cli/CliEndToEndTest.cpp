// End-to-end tests of karvelo-cli: each case builds a small tree, runs the
// real program on it and checks its exit code, its output and the tree
// afterwards.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/xattr.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "CliProcess.h"
#include "FileHelpers.h"
#include "batch/Platform.h"
#include "karvelo/BuildInfo.h"
#include "texts/Texts.h"

namespace test_support {
namespace {

using Files = std::vector<std::pair<std::string, std::string>>;

// Contents with a special meaning in Files.
const std::string kFolder = "<folder>";
// The builder compares this with the whole content, so it makes a FIFO only when nothing else
// stands in the string. An ordinary page must not consist of exactly this text.
const std::string kFifo = "<fifo>";
// It has a meaning only in `expect`. The loop that builds the tree has no branch for it, so in
// `files` it would be written as the plain text of a file.
const std::string kMissing = "<missing>";  // also what ReadFile gives for no file
const std::string kLinkTo = "<link>";      // followed by the link's target

// Holds one target for each removing edit (a stylesheet link, an ALIGN, a FONT pair) and a HEAD
// for the adding one. The CRLF line ends are part of the comparison: the expected pages below keep
// them, so an edit that turned them into LF would fail.
const std::string kPage =
    "<HTML><HEAD><LINK rel=\"stylesheet\" href=\"alt.css\"><TITLE>T</TITLE></HEAD>\r\n"
    "<P ALIGN=center><FONT face=\"Arial\">Hallo</FONT></P>\r\n";
// The opening and the closing FONT tag both go, and the text between them stays. The pages below
// spell out the expected bytes by hand rather than derive them from kPage, so a change to kPage
// must be carried into each of them.
const std::string kPageNoFont =
    "<HTML><HEAD><LINK rel=\"stylesheet\" href=\"alt.css\"><TITLE>T</TITLE></HEAD>\r\n"
    "<P ALIGN=center>Hallo</P>\r\n";
// Only the attribute itself is cut, not the blank before it: "<P ALIGN=center>" becomes "<P >".
// The tests compare bytes, so that blank has to stay in the expectation.
const std::string kPageNoAlign =
    "<HTML><HEAD><LINK rel=\"stylesheet\" href=\"alt.css\"><TITLE>T</TITLE></HEAD>\r\n"
    "<P ><FONT face=\"Arial\">Hallo</FONT></P>\r\n";
// The whole LINK tag goes and leaves no gap, so TITLE follows directly on HEAD.
const std::string kPageNoLink =
    "<HTML><HEAD><TITLE>T</TITLE></HEAD>\r\n"
    "<P ALIGN=center><FONT face=\"Arial\">Hallo</FONT></P>\r\n";
// The new link goes right behind <HEAD>, ahead of the link that is already there. It is framed by
// "\n\r", LF before CR, unlike the "\r\n" line ends of the page itself, and those two bytes must
// not be swapped when this text is edited.
const std::string kPageAdded =
    "<HTML><HEAD>\n\r<link rel=\"stylesheet\" href=\"neu.css\">\n\r"
    "<LINK rel=\"stylesheet\" href=\"alt.css\"><TITLE>T</TITLE></HEAD>\r\n"
    "<P ALIGN=center><FONT face=\"Arial\">Hallo</FONT></P>\r\n";
// Here alt.css is gone while neu.css stays, although the case that uses this page names
// --add-stylesheet before --remove-stylesheet. The result thus shows a fixed order of the edits
// that does not follow the order of the options.
const std::string kPageAll =
    "<HTML><HEAD>\n\r<link rel=\"stylesheet\" href=\"neu.css\">\n\r<TITLE>T</TITLE></HEAD>\r\n"
    "<P >Hallo</P>\r\n";
// Has no FONT, no ALIGN, no stylesheet link and no HEAD, so all four edits leave it as it is.
// Cases use it to get a file that counts as unchanged, and adding one of these to it would break
// their counts.
const std::string kPlain = "<P>nichts zu tun</P>\n";

// One row of the table below. The rows use designated initializers, so they must name the fields
// in the order of their declaration. A field that is left out asks for nothing more than its
// default: an empty list checks nothing, but the exit code is compared in each case and must then
// be 0.
struct CliCase {
  // Becomes the last part of the test's name, so googletest needs it to be unique among the rows
  // and made of letters, digits and underscores only.
  std::string name;
  // Names are relative to the tree's folder, and entries are made in the order given. Parent
  // folders need no entry of their own, and a link may come before its target.
  Files files;                    // the tree before the run
  std::vector<std::string> args;  // "{d}" stands for the tree's folder
  // The rows expect 0 for a finished run, 1 when a path could not be processed, 2 for wrong usage,
  // which leaves the tree alone, and 3 when a failed backup stops the run before the edits.
  int exit_code = 0;
  // Only the names listed here are read. A stray extra file goes unnoticed unless the row names it
  // with kMissing or sets `untouched`.
  Files expect;  // contents afterwards (kMissing: no such file)
  // Pieces that must occur somewhere in standard output or standard error. A piece with several
  // lines also checks that these lines follow one another directly and in that order.
  std::vector<std::string> out_has, err_has;
  std::vector<std::string> out_lacks;  // texts the output must not hold
  bool untouched = false;              // the whole tree as before, times and inodes included
  // The default is a control character that stands for "not set". An empty string could not serve
  // for that, because the row QuietPrintsNothing asks for exactly empty output.
  std::string out_is = "\x01";         // the whole output, when set
};

// googletest finds this through the namespace of CliCase and prints a row by its name. Without it,
// the report would show the raw bytes of the struct.
std::ostream& operator<<(std::ostream& os, const CliCase& c) { return os << c.name; }

class CliEndToEnd : public testing::TestWithParam<CliCase> {};

std::string Substitute(std::string text, const std::string& folder) {
  for (std::size_t at; (at = text.find("{d}")) != std::string::npos;) text.replace(at, 3, folder);
  return text;
}

// Runs one row: builds the tree, sets its times back, takes a snapshot, runs the program, and then
// compares exit code, contents, output and, when asked, the whole tree. Setup steps use ASSERT
// because the run would mean nothing on a half-built tree. Most checks after the run use EXPECT,
// so that one failing run reports all its differences together.
TEST_P(CliEndToEnd, TreeOutputAndExitCode) {
  const CliCase& c = GetParam();
  test_support::TempFolder tree(test_support::FastTempBase());
  for (const auto& [name, content] : c.files) {
    const std::string path = tree / name;
    // Lets a row name a deep file such as s/b/d/e.php3 without listing s, s/b and s/b/d first.
    fs::create_directories(fs::path(path).parent_path());
    // The special contents are told apart before anything is written. Whatever matches none of
    // them falls through to the last branch and becomes a regular file with those bytes.
    if (content == kFolder) {
      fs::create_directories(path);
    } else if (content == kFifo) {
      // Nothing ever writes to this FIFO. A blocking open for reading would wait without end, so
      // the FIFO rows can finish only if the program turns the file down without waiting for data.
      ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0);
    } else if (content.starts_with(kLinkTo)) {
      // symlink() does not look at its target, which is what makes the rows with dangling links
      // possible and lets a link be made before the file it leads to.
      ASSERT_EQ(::symlink(content.substr(kLinkTo.size()).c_str(), path.c_str()), 0);
    } else {
      test_support::WriteFile(path, content);
    }
  }
  // Times in the past, so that any change shows even within one clock tick.
  const timespec past[2] = {{1000000000, 0}, {1000000000, 0}};
  // AT_SYMLINK_NOFOLLOW sets the times of a link itself. Without it the call would fail on a
  // dangling link, which would keep its present times, and on other links it would set the
  // target's times instead.
  for (const auto& [relative, state] : SnapshotTree(tree.path()))
    ::utimensat(AT_FDCWD, (tree / relative).c_str(), past, AT_SYMLINK_NOFOLLOW);
  // Has to come after the times are set back. A snapshot taken earlier would hold the times of
  // creation, and the `untouched` rows would then fail on trees the program left alone.
  const auto before = SnapshotTree(tree.path());

  std::vector<std::string> args;
  // The program gets full paths, so the result does not depend on the folder the tests are started
  // in.
  for (const std::string& arg : c.args) args.push_back(Substitute(arg, tree.path()));
  const CliResult r = RunKarveloCli(args);

  // The message carries both outputs, since a wrong exit code can seldom be explained without
  // them.
  EXPECT_EQ(r.exit_code, c.exit_code) << "out:\n" << r.out << "err:\n" << r.err;
  // ReadFile gives kMissing for an absent file, so this one comparison covers both wrong contents
  // and files that must not be there, such as backup_b.html after a run that had no reason to copy
  // b.html.
  for (const auto& [name, content] : c.expect)
    EXPECT_EQ(test_support::ReadFile(tree / name), content) << name;
  for (const std::string& text : c.out_has)
    EXPECT_NE(r.out.find(Substitute(text, tree.path())), std::string::npos)
        << "missing in output: " << text << "\noutput:\n"
        << r.out;
  // Kept apart from the search in standard output, so a note or an error that lands in the wrong
  // stream fails the row.
  for (const std::string& text : c.err_has)
    EXPECT_NE(r.err.find(Substitute(text, tree.path())), std::string::npos)
        << "missing in error output: " << text << "\nerror output:\n"
        << r.err;
  // For texts whose presence would be wrong although the rest fits, such as the line for a
  // finished run after a dry run.
  for (const std::string& text : c.out_lacks)
    EXPECT_EQ(r.out.find(Substitute(text, tree.path())), std::string::npos)
        << "unexpected in output: " << text << "\noutput:\n"
        << r.out;
  if (c.out_is != "\x01") {
    EXPECT_EQ(r.out, Substitute(c.out_is, tree.path()));
  }
  // Compares in both directions: what was there must still be there in the same state, and nothing
  // may have been added. A file rewritten with the same bytes fails too, because its time or inode
  // differs.
  if (c.untouched) {
    const auto after = SnapshotTree(tree.path());
    EXPECT_EQ(after.size(), before.size());
    for (const auto& [name, state] : before) {
      const auto found = after.find(name);
      // ASSERT rather than EXPECT, because the next line dereferences `found`, which must not
      // happen with end().
      ASSERT_NE(found, after.end()) << name << " is gone";
      EXPECT_EQ(found->second, state) << name;
    }
    // The comparison of the sizes tells only that something was added. This loop names it, for
    // example a backup or a temporary file left behind.
    for (const auto& [name, state] : after) EXPECT_TRUE(before.count(name)) << name << " is new";
  }
}

// Twenty pages s/p00.html ... s/p19.html with `content`, and with
// `dangling_link`, s/p10k.html in their midst, a link to a missing file.
Files TwentyPages(const std::string& content, bool fifo = false) {
  Files files;
  for (int i = 0; i < 20; ++i) {
    // The padding to two digits makes the order by name the same as the order by number: 7 gives
    // s/p07.html and 12 gives s/p12.html.
    const std::string name = "s/p" + std::string(i < 10 ? "0" : "") + std::to_string(i) + ".html";
    files.emplace_back(name, content);
  }
  // By name it sorts between s/p10.html and s/p11.html, because '.' comes before 'k', so the entry
  // that fails has good pages on both sides. The row that uses it leaves the flag off for its
  // expectation, which keeps the FIFO out of the files read back after the run.
  if (fifo) files.emplace_back("s/p10k.html", kFifo);
  return files;
}

// The line end belongs to the text, so a search for it fails if anything follows the message on
// the same line.
const std::string kSummaryAllDone = std::string(texts::kAllDone) + "\n";
// The message for a file that cannot be opened, as shown, with the
// system's reason.
std::string CannotOpen(const std::string& path, int reason) {
  // `reason` is an errno value such as ENOENT, or texts::kNotRegularFile. The rows pass paths that
  // still begin with "{d}", and the real folder is put in only after the message is built. This
  // works as long as building the message leaves "{d}" unchanged.
  return batch::ErrorDisplayText(texts::WithReason(texts::CannotOpenMessage(path), reason));
}

// googletest builds the rows while it is being initialized in main(), when the constants above are
// ready. The function at the end turns the field `name` into the test's name, as in
// Cases/CliEndToEnd.TreeOutputAndExitCode/RemoveFont. Expected messages come mostly from the
// program's own texts, so a new wording there needs no change here. The counts in the summaries
// are typed out and must follow the row's files: two pages with FONT and one kPlain give "2
// geändert, 1 unverändert".
INSTANTIATE_TEST_SUITE_P(
    Cases, CliEndToEnd,
    testing::Values(
        // ---- each edit, and all in their fixed order ----
        CliCase{.name = "RemoveFont",
                .files = {{"a.html", kPage}},
                .args = {"--remove-font", "{d}/a.html"},
                .expect = {{"a.html", kPageNoFont}},
                .out_has = {kSummaryAllDone, "1 geändert, 0 unverändert"}},
        CliCase{.name = "RemoveAlign",
                .files = {{"a.html", kPage}},
                .args = {"--remove-align", "{d}/a.html"},
                .expect = {{"a.html", kPageNoAlign}}},
        CliCase{.name = "RemoveStylesheet",
                .files = {{"a.html", kPage}},
                .args = {"--remove-stylesheet", "{d}/a.html"},
                .expect = {{"a.html", kPageNoLink}}},
        CliCase{.name = "AddStylesheet",
                .files = {{"a.html", kPage}},
                .args = {"--add-stylesheet", "neu.css", "{d}/a.html"},
                .expect = {{"a.html", kPageAdded}}},
        CliCase{.name = "AllFourInTheirOrder",
                .files = {{"a.html", kPage}},
                .args = {"--add-stylesheet=neu.css", "--remove-stylesheet", "--remove-align",
                         "--remove-font", "{d}/a.html"},
                .expect = {{"a.html", kPageAll}}},
        // ---- folders, patterns, lists ----
        CliCase{.name = "FolderGivesPagesAtAnyDepthButNoStylesheets",
                .files = {{"s/a.HTM", kPage},
                          {"s/b/c.css", kPage},
                          {"s/b/d/e.php3", kPage},
                          {"s/f.txt", kPage},
                          {"s/g.html5", kPage}},
                .args = {"--remove-font", "{d}/s"},
                .expect = {{"s/a.HTM", kPageNoFont},
                           {"s/b/c.css", kPage},
                           {"s/b/d/e.php3", kPageNoFont},
                           {"s/f.txt", kPage},
                           {"s/g.html5", kPage}},
                .out_has = {"2 geändert"}},
        CliCase{.name = "StylesheetsComeInThroughInclude",
                .files = {{"s/a.html", kPage}, {"s/c.css", "td[align=right] { }\n"}},
                .args = {"--include", "*.html,*.css", "--remove-align", "{d}/s"},
                .expect = {{"s/a.html", kPageNoAlign}, {"s/c.css", "td[ { }\n"}}},
        CliCase{
            .name = "IncludeReplacesThePatterns",
            .files = {{"s/a.htm", kPage}, {"s/b.TXT", kPage}, {"s/c.shtml", kPage}},
            .args = {"--include", "*.txt,*.sht?l", "--remove-font", "{d}/s"},
            .expect = {{"s/a.htm", kPage}, {"s/b.TXT", kPageNoFont}, {"s/c.shtml", kPageNoFont}}},
        CliCase{.name = "IncludeWithoutAPatternIsWrongUsage",
                .files = {{"s/a.htm", kPage}},
                .args = {"--include", ",", "--remove-font", "{d}/s"},
                .exit_code = 2,
                .err_has = {"--include"},
                .untouched = true},
        CliCase{.name = "FileNamedTwiceIsEditedOnce",
                .files = {{"a.html", kPage}},
                .args = {"--add-stylesheet", "neu.css", "{d}/a.html", "{d}/./a.html", "{d}"},
                .expect = {{"a.html", kPageAdded}}},
        CliCase{.name = "NestedAndRepeatedFoldersEditEachFileOnce",
                .files = {{"s/a.html", kPage}, {"s/b/c.html", kPage}},
                .args = {"--add-stylesheet", "neu.css", "{d}/s/b", "{d}/s", "{d}/./s/"},
                .expect = {{"s/a.html", kPageAdded}, {"s/b/c.html", kPageAdded}},
                .out_has = {"2 geändert"}},
        CliCase{.name = "LinkAndItsTargetInFoldersAreEditedOnce",
                .files = {{"s/a.html", kPage}, {"t/l.html", kLinkTo + "../s/a.html"}},
                .args = {"--add-stylesheet", "neu.css", "{d}/t", "{d}/s"},
                .expect = {{"s/a.html", kPageAdded}},
                .out_has = {"1 geändert"}},
        CliCase{.name = "FolderNamedLikeAFileIsEntered",
                .files = {{"s/x.html/inner.htm", kPage}},
                .args = {"--remove-font", "{d}/s"},
                .expect = {{"s/x.html/inner.htm", kPageNoFont}}},
        CliCase{
            .name = "EarlierBackupsInFoldersAreLeftOutAndNamed",
            .files = {{"s/a.html", kPage},
                      {"s/backup_a.html", kPage},
                      {"s/b/c.htm", kPage},
                      {"s/b/backup_c.htm", kPage}},
            .args = {"--remove-font", "{d}/s"},
            .expect = {{"s/a.html", kPageNoFont},
                       {"s/backup_a.html", kPage},
                       {"s/b/backup_c.htm", kPage}},
            .err_has = {texts::NoteLine(texts::BackupLeftOutNote("{d}/s/b/backup_c.htm")) + "\n" +
                        texts::NoteLine(texts::BackupLeftOutNote("{d}/s/backup_a.html")) + "\n"}},
        CliCase{.name = "QuietCountsTheBackupsLeftOut",
                .files = {{"s/a.html", kPage}, {"s/backup_a.html", kPage}},
                .args = {"-q", "--remove-font", "{d}/s"},
                .expect = {{"s/a.html", kPageNoFont}, {"s/backup_a.html", kPage}},
                .err_has = {texts::NoteLine(texts::BackupsLeftOutCount(1, "backup_")) + "\n"}},
        CliCase{.name = "PageNamedLikeABackupWithoutItsOriginalIsAPage",
                .files = {{"s/c3ref/backup_finish.html", kPage}},
                .args = {"--remove-font", "{d}/s"},
                .expect = {{"s/c3ref/backup_finish.html", kPageNoFont}},
                .out_has = {"1 geändert"}},
        // ---- links in folders ----
        CliCase{.name = "DanglingLinkIsPassedOverWithANote",
                .files = {{"s/a.html", kPage},
                          {"s/b.css", kLinkTo + "weg.css"},
                          {"s/b.html", kLinkTo + "weg.html"},
                          {"s/c.html", kPage}},
                .args = {"--remove-font", "{d}/s"},
                .expect = {{"s/a.html", kPageNoFont}, {"s/c.html", kPageNoFont}},
                .out_has = {"2 geändert, 0 unverändert (nicht neu geschrieben), 0 fehlgeschlagen"},
                .err_has = {texts::NoteLine(texts::DanglingLinkNote("{d}/s/b.html")) + "\n"}},
        CliCase{.name = "LinkIsFollowedOnlyToAMatchingFile",
                .files = {{"s/notes.txt", kPage},
                          {"s/page.html", kLinkTo + "notes.txt"},
                          {"s/other.htm", kLinkTo + "sub/real.php3"},
                          {"s/sub/real.php3", kPlain + kPage}},
                .args = {"--verbose", "--remove-font", "{d}/s"},
                .expect = {{"s/notes.txt", kPage}, {"s/sub/real.php3", kPlain + kPageNoFont}},
                .out_has = {"1 geändert"},
                .err_has = {texts::NoteLine(texts::LinkToOtherFileNote("{d}/s/page.html"))}},
        CliCase{.name = "LinkOutOfTheNamedFolderIsSkippedWithANote",
                .files = {{"de/a.html", kPage},
                          {"de/neg.html", kLinkTo + "../en/neg.html"},
                          {"en/neg.html", kPage}},
                .args = {"--remove-font", "{d}/de/"},
                .expect = {{"de/a.html", kPageNoFont}, {"en/neg.html", kPage}},
                .out_has = {"1 geändert"},
                .err_has = {texts::NoteLine(texts::LinkOutsideNote("{d}/de/neg.html",
                                                                   "{d}/en/neg.html")) +
                            "\n"}},
        CliCase{.name = "LinkIntoAnotherNamedFolderIsTaken",
                .files = {{"de/neg.html", kLinkTo + "../en/neg.html"}, {"en/neg.html", kPage}},
                .args = {"--remove-font", "{d}/de", "{d}/en"},
                .expect = {{"en/neg.html", kPageNoFont}},
                .out_has = {"1 geändert"}},
        CliCase{.name = "LinkNamedDirectlyIsTakenWhereverItLeads",
                .files = {{"de/neg.html", kLinkTo + "../en/neg.html"}, {"en/neg.html", kPage}},
                .args = {"--remove-font", "{d}/de/neg.html"},
                .expect = {{"en/neg.html", kPageNoFont}},
                .out_has = {"1 geändert"}},
        // ---- backup prefixes that would leave the file's folder ----
        CliCase{.name = "PrefixClimbingOutIsRefused",
                .files = {{"s/a.html", kPage}},
                .args = {"--backup", "--backup-prefix", "../../x", "--remove-font", "{d}/s"},
                .exit_code = 2,
                .err_has = {texts::UnsafeBackupPrefixMessage("../../x")},
                .untouched = true},
        CliCase{.name = "AbsolutePrefixIsRefused",
                .files = {{"s/a.html", kPage}},
                .args = {"--backup", "--backup-prefix=/tmp/", "--remove-font", "{d}/s"},
                .exit_code = 2,
                .err_has = {texts::UnsafeBackupPrefixMessage("/tmp/")},
                .untouched = true},
        CliCase{.name = "PrefixWithParentInTheMiddleIsRefused",
                .files = {{"s/a.html", kPage}},
                .args = {"--backup", "--backup-prefix", "a/../b", "--remove-font", "{d}/s"},
                .exit_code = 2,
                .untouched = true},
        CliCase{.name = "RestoreWithAPrefixOutOfTheFolderIsRefused",
                .files = {{"site/a.html", kPage}, {"site/sub/a.html", kPlain}},
                .args = {"--restore", "--backup-prefix", "../", "{d}/site/sub/a.html"},
                .exit_code = 2,
                .err_has = {texts::UnsafeBackupPrefixMessage("../")},
                .untouched = true},
        CliCase{.name = "PrefixNamingASubfolderIsTaken",
                .files = {{"s/a.html", kPage}, {"s/alt", kFolder}},
                .args = {"--backup", "--backup-prefix", "alt/", "--remove-font", "{d}/s"},
                .expect = {{"s/a.html", kPageNoFont}, {"s/alt/a.html", kPage}}},
        CliCase{.name = "BackupsInTheSubfolderOfThePrefixAreLeftOut",
                .files = {{"s/a.html", kPageNoFont}, {"s/alt/a.html", kPage}},
                .args = {"--backup-prefix", "alt/", "--remove-font", "{d}/s"},
                .out_has = {"0 geändert, 1 unverändert"},
                .err_has = {texts::NoteLine(texts::BackupLeftOutNote("{d}/s/alt/a.html"))},
                .untouched = true},
        // ---- backups and the question after failed copies ----
        CliCase{.name = "BackupCopiesOnlyTheFilesTheRunChanges",
                .files = {{"s/a.html", kPage}, {"s/b.html", kPlain}, {"s/c.htm", kPage}},
                .args = {"--backup", "--remove-font", "{d}/s"},
                .expect = {{"s/a.html", kPageNoFont},
                           {"s/backup_a.html", kPage},
                           {"s/b.html", kPlain},
                           {"s/backup_b.html", kMissing},
                           {"s/c.htm", kPageNoFont},
                           {"s/backup_c.htm", kPage}},
                .out_has = {std::string(texts::kAllDone),
                            "2 geändert, 1 unverändert (nicht neu geschrieben), 0 fehlgeschlagen"}},
        CliCase{.name = "BackupWithRewriteAllCopiesEveryFile",
                .files = {{"s/a.html", kPage}, {"s/b.html", kPlain}},
                .args = {"--backup", "--rewrite-all", "--remove-font", "{d}/s"},
                .expect = {{"s/a.html", kPageNoFont},
                           {"s/backup_a.html", kPage},
                           {"s/b.html", kPlain},
                           {"s/backup_b.html", kPlain}},
                .out_has = {"2 neu geschrieben"}},
        CliCase{.name = "BackupOfNothingToChangeCopiesNothing",
                .files = {{"s/a.html", kPlain}, {"s/b.htm", kPageNoFont}},
                .args = {"--backup", "--remove-font", "{d}/s"},
                .out_has = {std::string(texts::kAllDone) + "\n",
                            "0 geändert, 2 unverändert (nicht neu geschrieben)"},
                .untouched = true},
        CliCase{.name = "ExistingBackupOfAnUnchangedFileIsNoFailure",
                .files = {{"a.html", kPage}, {"b.html", kPlain}, {"backup_b.html", "alt"}},
                .args = {"--backup", "--remove-font", "{d}/a.html", "{d}/b.html"},
                .expect = {{"a.html", kPageNoFont},
                           {"backup_a.html", kPage},
                           {"b.html", kPlain},
                           {"backup_b.html", "alt"}},
                .out_has = {"1 geändert, 1 unverändert"}},
        CliCase{.name = "FailedBackupOfAChangedFileStopsBeforeAnyEdit",
                .files = {{"a.html", kPage},
                          {"b.html", kPlain},
                          {"c.html", kPage},
                          {"backup_c.html", "alt"}},
                .args = {"--backup", "--on-backup-error=stop", "--remove-font", "{d}/a.html",
                         "{d}/b.html", "{d}/c.html"},
                .exit_code = 3,
                .expect = {{"a.html", kPage},
                           {"backup_a.html", kPage},
                           {"backup_b.html", kMissing},
                           {"c.html", kPage},
                           {"backup_c.html", "alt"}},
                .err_has = {texts::ErrorLine(texts::BackupFailedMessage("{d}/backup_c.html"))}},
        CliCase{.name = "BackupKeepsTheOldContent",
                .files = {{"a.html", kPage}},
                .args = {"--backup", "--remove-font", "{d}/a.html"},
                .expect = {{"a.html", kPageNoFont}, {"backup_a.html", kPage}}},
        CliCase{.name = "BackupPrefix",
                .files = {{"a.html", kPage}},
                .args = {"--backup", "--backup-prefix", "alt-", "--remove-font", "{d}/a.html"},
                .expect = {{"a.html", kPageNoFont},
                           {"alt-a.html", kPage},
                           {"backup_a.html", kMissing}}},
        CliCase{.name = "FailedBackupStopsWithoutATerminal",
                .files = {{"a.html", kPage}, {"backup_a.html", "alt"}},
                .args = {"--backup", "--remove-font", "{d}/a.html"},
                .exit_code = 3,
                .err_has = {texts::ErrorLine(texts::BackupFailedMessage("{d}/backup_a.html")),
                            std::string(texts::kBackupErrorsContinue) + " Nein"},
                .untouched = true},
        CliCase{.name = "FailedBackupStop",
                .files = {{"a.html", kPage}, {"b.html", kPage}, {"backup_b.html", "alt"}},
                .args = {"--backup", "--on-backup-error=stop", "--remove-font", "{d}/a.html",
                         "{d}/b.html"},
                .exit_code = 3,
                .expect = {{"a.html", kPage},
                           {"backup_a.html", kPage},
                           {"b.html", kPage},
                           {"backup_b.html", "alt"}}},
        CliCase{
            .name = "FailedBackupContinue",
            .files = {{"a.html", kPage}, {"backup_a.html", "alt"}},
            .args = {"--backup", "--on-backup-error", "continue", "--remove-font", "{d}/a.html"},
            .expect = {{"a.html", kPageNoFont}, {"backup_a.html", "alt"}},
            .err_has = {std::string(texts::kBackupErrorsContinue) + " Ja"}},
        CliCase{.name = "OnBackupErrorNeedsBackup",
                .files = {{"a.html", kPage}},
                .args = {"--on-backup-error=stop", "--remove-font", "{d}/a.html"},
                .exit_code = 2,
                .untouched = true},
        CliCase{.name = "OnBackupErrorTakesOnlyStopOrContinue",
                .files = {{"a.html", kPage}},
                .args = {"--backup", "--on-backup-error=maybe", "--remove-font", "{d}/a.html"},
                .exit_code = 2,
                .err_has = {texts::OptionBadValueMessage("--on-backup-error", "stop, continue")},
                .untouched = true},
        // ---- dry run, diff, unchanged files ----
        // A killed run's temporary file stays too: only a real run clears it.
        CliCase{.name = "DryRunTouchesNothing",
                .files = {{"s/a.html", kPage},
                          {"s/.a.html.karvelo-tmp-Q3xk9Z", "halb"},
                          {"s/b/c.htm", kPlain},
                          {"s/d.css", kPage}},
                .args = {"--dry-run", "--remove-font", "--remove-align", "--remove-stylesheet",
                         "--add-stylesheet", "neu.css", "{d}/s"},
                .out_has = {"würde geändert: {d}/s/a.html (" + std::to_string(kPage.size()) +
                                " -> " + std::to_string(kPageAll.size()) + " Bytes)\n",
                            "Probelauf: 1 würde geändert, 1 unverändert, 0 fehlgeschlagen; "
                            "nichts wurde geschrieben.\n"},
                .out_lacks = {std::string(texts::kAllDone)},
                .untouched = true},
        CliCase{.name = "DryRunWithBackupIsRefused",
                .files = {{"a.html", kPage}},
                .args = {"--dry-run", "--backup", "--remove-font", "{d}/a.html"},
                .exit_code = 2,
                .err_has = {std::string(texts::kDryRunWithBackup)},
                .untouched = true},
        CliCase{.name = "DiffShowsEachChange",
                .files = {{"a.html", "<P>eins</P>\n<P ALIGN=left>zwei</P>\n<P>drei</P>\n"},
                          {"b.html", kPlain}},
                .args = {"--dry-run", "--diff", "--remove-align", "{d}/a.html", "{d}/b.html"},
                .out_has = {"--- {d}/a.html\n+++ {d}/a.html\n@@ -1,3 +1,3 @@\n <P>eins</P>\n"
                            "-<P ALIGN=left>zwei</P>\n+<P >zwei</P>\n <P>drei</P>\n"},
                .untouched = true},
        CliCase{.name = "DiffNamesALinkedFileByItsTargetAndQuotesOddNames",
                .files = {{"s/a b.html", "<P ALIGN=left>x</P>\n"},
                          {"t/l.html", kLinkTo + "../s/a b.html"}},
                .args = {"--dry-run", "--diff", "--remove-align", "{d}/t/l.html"},
                .out_has = {"--- \"{d}/s/a b.html\"\n+++ \"{d}/s/a b.html\"\n@@ -1 +1 @@\n"},
                .untouched = true},
        CliCase{.name = "DiffInARealRun",
                .files = {{"a.html", "<P ALIGN=left>x</P>"}},
                .args = {"--diff", "--remove-align", "{d}/a.html"},
                .expect = {{"a.html", "<P >x</P>"}},
                .out_has = {"-<P ALIGN=left>x</P>\n\\ No newline at end of file\n+<P >x</P>\n"}},
        CliCase{.name = "UnchangedFilesAreNotRewritten",
                .files = {{"s/a.html", kPlain}, {"s/b.htm", kPageNoFont}},
                .args = {"--remove-font", "{d}/s"},
                .out_has = {"0 geändert, 2 unverändert (nicht neu geschrieben)"},
                .untouched = true},
        // ---- errors and exit codes ----
        CliCase{.name = "NoEditIsTheWindowsWarning",
                .files = {{"a.html", kPage}},
                .args = {"--backup", "{d}/a.html"},
                .exit_code = 2,
                .err_has = {texts::WarningLine(texts::kNoActionSelected) + "\n"},
                .untouched = true},
        CliCase{.name = "UnknownOption",
                .files = {{"a.html", kPage}},
                .args = {"--remove-fonts", "{d}/a.html"},
                .exit_code = 2,
                .err_has = {"unbekannte Option", "karvelo-cli --help"},
                .untouched = true},
        CliCase{.name = "NoPath",
                .args = {"--remove-font"},
                .exit_code = 2,
                .err_has = {"kein PFAD angegeben"}},
        CliCase{.name = "AddStylesheetWithoutHref", .args = {"--add-stylesheet"}, .exit_code = 2},
        CliCase{.name = "MissingPathEndsTheRun",
                .files = {{"a.html", kPage}, {"c.html", kPage}},
                .args = {"--remove-font", "{d}/a.html", "{d}/b.html", "{d}/c.html"},
                .exit_code = 1,
                .expect = {{"a.html", kPageNoFont}, {"c.html", kPage}},
                .out_has = {"1 fehlgeschlagen"},
                .err_has = {texts::ErrorLine(CannotOpen("{d}/b.html", ENOENT)) + "\n"}},
        CliCase{.name = "MissingFolderIsCalledAFolder",
                .files = {{"a.html", kPage}},
                .args = {"--remove-font", "{d}/weg/", "{d}/a.html"},
                .exit_code = 1,
                .err_has = {texts::ErrorLine(batch::ErrorDisplayText(texts::WithReason(
                                texts::FolderUnreadableMessage("{d}/weg/"), ENOENT))) +
                            "\n"},
                .untouched = true},
        CliCase{.name = "KeepGoingListsEveryFailure",
                .files = {{"a.html", kPage}, {"c.html", kPage}},
                .args = {"--keep-going", "--remove-font", "{d}/b.html", "{d}/a.html", "{d}/x.html",
                         "{d}/c.html"},
                .exit_code = 1,
                .expect = {{"a.html", kPageNoFont}, {"c.html", kPageNoFont}},
                .out_has = {"2 geändert, 0 unverändert (nicht neu geschrieben), 2 fehlgeschlagen"},
                .err_has = {"Fehlgeschlagen (2):\n  " + CannotOpen("{d}/b.html", ENOENT) + "\n  " +
                            CannotOpen("{d}/x.html", ENOENT) + "\n"}},
        CliCase{.name = "KeepGoingPastAFifoAmidAGroup",
                .files = TwentyPages(kPage, true),
                .args = {"--keep-going", "--remove-font", "{d}/s"},
                .exit_code = 1,
                .expect = TwentyPages(kPageNoFont),
                .out_has = {"20 geändert, 0 unverändert (nicht neu geschrieben), 1 fehlgeschlagen"},
                .err_has = {"Fehlgeschlagen (1):\n  " +
                            CannotOpen("{d}/s/p10k.html", texts::kNotRegularFile) + "\n"}},
        CliCase{.name = "FifoFailsAtOnce",
                .files = {{"a.html", kPage}, {"p.html", kFifo}},
                .args = {"--keep-going", "--remove-font", "{d}/p.html", "{d}/a.html"},
                .exit_code = 1,
                .expect = {{"a.html", kPageNoFont}},
                .err_has = {CannotOpen("{d}/p.html", texts::kNotRegularFile)}},
        CliCase{.name = "FifoInAFolderFailsToo",
                .files = {{"s/p.html", kFifo}},
                .args = {"--remove-font", "{d}/s"},
                .exit_code = 1,
                .err_has = {CannotOpen("{d}/s/p.html", texts::kNotRegularFile)},
                .untouched = true},
        CliCase{.name = "FileGivenAsAFolder",
                .files = {{"a.html", kPage}},
                .args = {"--remove-font", "{d}/a.html/"},
                .exit_code = 1,
                .err_has = {CannotOpen("{d}/a.html/", ENOTDIR)},
                .untouched = true},
        CliCase{.name = "EmptyFolderIsNothingToDo",
                .files = {{"s/leer.txt", kPage}},
                .args = {"--remove-font", "{d}/s"},
                .untouched = true},
        // ---- help, version, quiet ----
        CliCase{.name = "Help",
                .args = {"--help"},
                .out_has = {"Aufruf: karvelo-cli [OPTIONEN] PFAD...",
                            "--on-backup-error=stop|continue", "Exit-Codes:"}},
        CliCase{.name = "HelpWinsOverAFault",
                .args = {"--bogus", "-h"},
                .out_has = {"Aufruf: karvelo-cli"}},
        CliCase{.name = "Version",
                .args = {"--version"},
                .out_is = std::string("karvelo-cli ") + build_info::kVersion + "\n"},
        CliCase{.name = "QuietPrintsNothing",
                .files = {{"a.html", kPage}},
                .args = {"-q", "--remove-font", "{d}/a.html"},
                .expect = {{"a.html", kPageNoFont}},
                .out_is = ""}),
    [](const testing::TestParamInfo<CliCase>& row) { return row.param.name; });

// --rewrite-all gives the window's behaviour back: every file is written
// anew (a new inode: the new content is renamed into place), changed or not.
TEST(CliRewriteAll, RewritesUnchangedFiles) {
  // A test of its own rather than a row of the table, since a row has no way to ask that an inode
  // must differ.
  test_support::TempFolder tree(test_support::FastTempBase());
  // The page has no FONT, so the edit finds nothing to do. Without --rewrite-all such a file keeps
  // its inode, as the row UnchangedFilesAreNotRewritten checks.
  test_support::WriteFile(tree / "a.html", kPlain);
  const auto before = SnapshotTree(tree.path());
  const CliResult r = RunKarveloCli({"--rewrite-all", "--remove-font", tree / "a.html"});
  EXPECT_EQ(r.exit_code, 0) << r.err;
  const auto after = SnapshotTree(tree.path());
  // The same bytes as before: being written anew must not alter a page that the edit does not
  // touch.
  EXPECT_EQ(after.at("a.html").bytes, kPlain);
  // The old file still exists while the new one is written beside it, so the two cannot share an
  // inode number. A different number therefore proves the replacement, where equal bytes and a
  // coarse clock might not.
  EXPECT_NE(after.at("a.html").inode, before.at("a.html").inode);
  // With this option the summary has one count of written files instead of the split into changed
  // and unchanged, so an unchanged page counts as 1 here.
  EXPECT_NE(r.out.find("Ergebnis: 1 neu geschrieben, 0 fehlgeschlagen."), std::string::npos)
      << r.out;
}

// A page deleted after its backup was made leaves the backup alone in the
// folder, where the folder rule no longer tells it from a page; the next run
// over the folder leaves it as it is and says so, naming it.
TEST(CliMarkedBackups, BackupOfADeletedPageIsLeftAlone) {
  test_support::TempFolder tree(test_support::FastTempBase());
  fs::create_directories(tree / "s");
  // Two pages with different parts: a.html is deleted later so that its backup stands alone, while
  // b.html stays and shows that the second run still does its work.
  test_support::WriteFile(tree / "s/a.html", kPage);
  test_support::WriteFile(tree / "s/b.html", kPage);
  // This run has to make the backup itself. A file that the test wrote under that name would lack
  // the attribute that the rest of the test depends on.
  const CliResult backed_up = RunKarveloCli({"--backup", "--remove-font", tree / "s"});
  ASSERT_EQ(backed_up.exit_code, 0) << backed_up.err;
  const std::string backup = tree / "s/backup_a.html";
  char value[8];
  // Only the presence of the attribute counts, and its value is not looked at. Where it cannot be
  // read, the program has nothing left by which to know the lone backup, so the rest of the test
  // could not hold and is skipped.
  if (::getxattr(backup.c_str(), "user.karvelo.backup", value, sizeof value) < 0)
    GTEST_SKIP() << "no user attributes here";
  // From here on backup_a.html has no a.html beside it. By name alone it would now count as a
  // page, as in the row PageNamedLikeABackupWithoutItsOriginalIsAPage.
  ASSERT_EQ(::unlink((tree / "s/a.html").c_str()), 0);

  // A different edit from the first run's. The backup still holds an ALIGN and so does b.html, so
  // the edit would show in either file if it were applied.
  const CliResult r = RunKarveloCli({"--remove-align", tree / "s"});
  EXPECT_EQ(r.exit_code, 0) << r.err;
  // The backup was copied before the first edit, so it must equal the full page, with both its
  // FONT and its ALIGN.
  EXPECT_EQ(test_support::ReadFile(backup), kPage);
  // The expected warning lists only this one path. The file backup_b.html still has its page
  // beside it and is left out by the ordinary folder rule. The exit code stays 0, so this is a
  // warning and not a failure.
  EXPECT_NE(r.err.find(texts::WarningLine(texts::MarkedBackupsMessage({backup}))),
            std::string::npos)
      << r.err;
  // Guards against a run that leaves the backup alone merely because it edits nothing at all.
  EXPECT_EQ(test_support::ReadFile(tree / "s/b.html").find("ALIGN"), std::string::npos);
}

// Two karvelo-cli runs at once on one page with different edits, 40 rounds:
// each run either applies its edit or fails with the message that another
// run holds the page or saved it since its load; no edit is lost.
TEST(CliTwoRuns, OnOnePageLoseNoEdit) {
  test_support::TempFolder tree(test_support::FastTempBase());
  const std::string page = tree / "a.html";
  // `lost` counts edits that were reported as done but are not in the page, and it must stay 0.
  // `left` counts the runs that gave up, which is allowed and serves only the final message.
  int lost = 0, left = 0;
  // Whether the two runs overlap, and at which step, depends on timing. One round could pass by
  // luck, so the race is tried again and again.
  for (int round = 0; round < 40; ++round) {
    // Starts each round with both marks in place. Otherwise an edit made in an earlier round would
    // hide that this round's edit was lost.
    test_support::WriteFile(page, "<FONT face=x><P ALIGN=center>x</P></FONT>\n");
    CliResult font, align;
    // The lambda holds references to `page` and `align`, so both must outlive the thread. Nothing
    // between here and join() may leave the block, because destroying a thread that is still
    // joinable ends the whole test program.
    std::thread other([&] { align = RunKarveloCli({"--remove-align", page}); });
    font = RunKarveloCli({"--remove-font", page});
    // Both runs must have ended before the page is read, and `align` may be read only after the
    // join, since the other thread writes it.
    other.join();
    const std::string now = test_support::ReadFile(page);
    // The marker is the text that the run had to remove. If both succeed, the page ends as "<P
    // >x</P>". If only the first does, it is "<P ALIGN=center>x</P>", where FONT is gone and ALIGN
    // rightly stays.
    for (const auto& [run, edit_marker] : {std::pair{&font, "FONT"}, std::pair{&align, "ALIGN"}}) {
      if (run->exit_code == 0) {
        // Exit code 0 promises that the edit is in the final page. Suppose both runs load the
        // page, the first saves it without FONT, and the second then saves its older copy without
        // ALIGN: FONT is back although the first run reported success, and this counts as one
        // loss.
        if (now.find(edit_marker) != std::string::npos) ++lost;
        continue;
      }
      ++left;
      // A run that gives up must report a failed file, not wrong usage or a stop over backups,
      // which have the codes 2 and 3.
      EXPECT_EQ(run->exit_code, 1) << run->err;
      // Either message will do, because timing decides which one appears: the other run may still
      // hold the page, or it may have saved it after this run loaded it.
      const bool told = run->err.find(texts::InUseByAnotherRunMessage(page)) != std::string::npos ||
                        run->err.find(texts::ChangedSinceLoadMessage(page)) != std::string::npos;
      EXPECT_TRUE(told) << run->err;
    }
  }
  // There is no limit on `left`, since the number of collisions varies with the machine. It is
  // printed to show how often the runs really met.
  EXPECT_EQ(lost, 0) << left << " runs left the page";
}

}  // namespace
}  // namespace test_support
