// Collecting a folder's files on real files: nested folders, links, byte
// order. Uses POSIX calls (mkdir, symlink) and the memory filesystem: Linux
// only; the pattern rules are tested on every system in FileCollectionTest.
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "FileHelpers.h"
#include "batch/FileCollection.h"

namespace batch {
namespace {

// Builds small file trees in a temporary folder and checks which files CollectFiles and
// CollectNamedPaths pick from them, in what order, and which links or backups they report apart.
// The fixture supplies the folder and full paths. Plain tests call CollectFiles directly with a
// pattern list and, in one case, a link mode. The folder rule is table driven: a RuleCase
// describes a tree, the paths named and the lists expected, and one parameterized test builds the
// tree, makes a single call and compares the results.
class CollectFilesTest : public ::testing::Test {
 protected:
  std::string Path(const std::string& relative) const { return folder_ / relative; }
  test_support::TempFolder folder_{test_support::FastTempBase()};
  // Copied from folder_, so it has to stay declared after it: members are initialized in
  // declaration order.
  const std::string root_ = folder_.path();
};

// Expected paths are in byte order of the whole path, folders mixed in with files:
// "sub/deeper/x.php3" comes before "sub/link.htm" because 'd' is less than 'l'. The \xe9 byte is
// not valid UTF-8 on its own, so a name has to come back byte for byte.
TEST_F(CollectFilesTest, NestedFolderSortedFilteredAndLinksToFoldersNotFollowed) {
  // mkdir makes one level only, so the parent comes first; ASSERT ends the test here rather than
  // letting later steps fail for want of the folder.
  ASSERT_EQ(::mkdir(Path("sub").c_str(), 0755), 0);
  ASSERT_EQ(::mkdir(Path("sub/deeper").c_str(), 0755), 0);
  for (const char* name : {"b.HTML", "a.htm", "notes.txt", "sub/z.css", "sub/deeper/x.php3",
                           "sub/readme", "caf\xe9.html"})
    test_support::WriteFile(Path(name), "x");
  // A loop back to the root and a link to a matching file.
  ASSERT_EQ(::symlink(root_.c_str(), Path("sub/loop").c_str()), 0);
  ASSERT_EQ(::symlink(Path("a.htm").c_str(), Path("sub/link.htm").c_str()), 0);

  // notes.txt and sub/readme match no default pattern, while b.HTML matches despite its capitals.
  // Had sub/loop been followed, the same files would show up again under sub/loop/.
  const CollectedFiles got = CollectFiles(root_, DefaultFilePatterns());
  EXPECT_EQ(got.files, (std::vector<std::string>{Path("a.htm"), Path("b.HTML"),
                                                 Path("caf\xe9.html"), Path("sub/deeper/x.php3"),
                                                 Path("sub/link.htm"), Path("sub/z.css")}));
  // A link to a folder is passed over silently; it does not count as something that could not be
  // read.
  EXPECT_TRUE(got.unreadable.empty());
}

// Patterns and existence matter only for what is found inside a folder. A path that is not a
// folder comes back as the single entry.
TEST_F(CollectFilesTest, NonFolderPathsAreOneEntryWhateverTheirName) {
  test_support::WriteFile(Path("notes.txt"), "x");
  EXPECT_EQ(CollectFiles(Path("notes.txt"), DefaultFilePatterns()).files,
            std::vector<std::string>{Path("notes.txt")});
  // This name would match a pattern but no such file exists; the path is still returned, not
  // dropped.
  EXPECT_EQ(CollectFiles(Path("missing.html"), DefaultFilePatterns()).files,
            std::vector<std::string>{Path("missing.html")});
}

// The list passed in is used alone, not added to the defaults: a.htm, which the defaults would
// take, is absent from the result.
TEST_F(CollectFilesTest, OtherPatternsReplaceTheDefault) {
  test_support::WriteFile(Path("a.htm"), "x");
  test_support::WriteFile(Path("b.shtml"), "x");
  EXPECT_EQ(CollectFiles(root_, {"*.shtml"}).files, std::vector<std::string>{Path("b.shtml")});
}

}  // namespace
}  // namespace batch

namespace batch {
namespace {

// Links as karvelo-cli takes them (LinkTargets::Check) and as the window
// takes them (the default): only the first leaves out links that lead
// nowhere or to a file no pattern matches.
TEST_F(CollectFilesTest, CheckedLinksNeedAnExistingMatchingTarget) {
  ASSERT_EQ(::mkdir(Path("sub").c_str(), 0755), 0);
  test_support::WriteFile(Path("a.html"), "x");
  test_support::WriteFile(Path("notes.txt"), "x");
  // Each pair is link name, then target. A relative target is resolved from the folder holding the
  // link, so "../a.html" in sub reaches the a.html in the root. chain.htm needs two steps to get
  // there, and loop.html points at itself and never resolves.
  const std::vector<std::pair<const char*, const char*>> links = {
      {"good.htm", "a.html"},      {"chain.htm", "good.htm"},  {"other.html", "notes.txt"},
      {"dead.html", "weg.html"},   {"loop.html", "loop.html"}, {"folder.html", "sub"},
      {"sub/up.php3", "../a.html"}};
  // symlink stores the target text without looking it up, which is what lets the dead and the
  // looping link be created.
  for (const auto& [link, target] : links) ASSERT_EQ(::symlink(target, Path(link).c_str()), 0);

  // Links are listed under their own names and not merged by target: chain.htm, good.htm and
  // sub/up.php3 all lead to a.html, yet each is an entry. folder.html leads to a folder and
  // appears in none of the three lists.
  const CollectedFiles checked = CollectFiles(root_, PagePatterns(), {}, LinkTargets::Check);
  EXPECT_EQ(checked.files, (std::vector<std::string>{Path("a.html"), Path("chain.htm"),
                                                     Path("good.htm"), Path("sub/up.php3")}));
  EXPECT_EQ(checked.dangling_links,
            (std::vector<std::string>{Path("dead.html"), Path("loop.html")}));
  // The link's own name matches a pattern; it lands here because the name of its target,
  // notes.txt, does not.
  EXPECT_EQ(checked.links_to_other_files, std::vector<std::string>{Path("other.html")});

  // Without the check, dead.html, loop.html and other.html are taken by name alone. folder.html is
  // still left out, since it leads to a folder.
  const CollectedFiles listed = CollectFiles(root_, PagePatterns());
  EXPECT_EQ(listed.files,
            (std::vector<std::string>{Path("a.html"), Path("chain.htm"), Path("dead.html"),
                                      Path("good.htm"), Path("loop.html"), Path("other.html"),
                                      Path("sub/up.php3")}));
  EXPECT_TRUE(listed.dangling_links.empty());
}

// ---- The folder rule of the window and the command (CollectNamedPaths) ----

struct RuleCase {
  // Also becomes the suffix of the test's name, so it must be unique among the cases and use only
  // characters GoogleTest accepts there.
  const char* name;
  // The tree under the test's folder: a file with content "x", or with
  // "->target" a symbolic link to target.
  std::vector<std::pair<std::string, std::string>> tree;
  // The order counts: entries follow the order in which the paths are named.
  std::vector<std::string> named;  // relative; "" is the test's folder itself
  std::string prefix;
  std::vector<std::string> entries;         // relative, in order
  // A subset of entries in the same order. An entry that is a link is not repeated here.
  std::vector<std::string> listed_regular;  // the entries a walk found as regular files
  std::vector<std::string> backups;
  std::vector<std::pair<std::string, std::string>> outside;  // link, target
  std::vector<std::string> dangling;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in RuleCase's namespace;
// failures then show the case name instead of a dump of bytes.
void PrintTo(const RuleCase& c, std::ostream* os) { *os << c.name; }

// WithParamInterface adds only the parameter. TestWithParam would bring in a second
// ::testing::Test base beside the one from CollectFilesTest.
class FolderRuleTest : public CollectFilesTest, public ::testing::WithParamInterface<RuleCase> {};

// A list that a case leaves unset is empty, and the test then demands that the result be empty
// too.
TEST_P(FolderRuleTest, EntriesAndWhatIsLeftOut) {
  const RuleCase& c = GetParam();
  for (const auto& [name, content] : c.tree) {
    const std::string path = Path(name);
    // Entries may come in any order and share folders: missing parents are made, and ones that
    // exist are no error.
    test_support::fs::create_directories(test_support::fs::path(path).parent_path());
    if (content.starts_with("->")) {
      // The text after "->" is stored as it stands, so "->../a.html" in s/sub points to s/a.html.
      // The target may be created by a later entry.
      ASSERT_EQ(::symlink(content.substr(2).c_str(), path.c_str()), 0) << name;
    } else {
      test_support::WriteFile(path, content);
    }
  }
  const auto paths = [&](const std::vector<std::string>& relative) {
    std::vector<std::string> full;
    for (const std::string& name : relative) full.push_back(name.empty() ? root_ : Path(name));
    return full;
  };
  // Targets are canonical paths, so the test's folder is too.
  const std::string real_root = test_support::fs::canonical(root_).string();
  std::vector<std::pair<std::string, std::string>> outside;
  // Only the target gets the canonical root; the link keeps the path by which the walk reached it.
  for (const auto& [link, target] : c.outside)
    outside.emplace_back(Path(link), real_root + "/" + target);

  const NamedPathFiles got = CollectNamedPaths(paths(c.named), {.backup_prefix = c.prefix});

  std::vector<std::string> entries, listed_regular;
  // Splits the entries into two path lists, so that one comparison checks order and the other
  // checks which entries carry the flag.
  for (const NamedPathEntry& entry : got.entries) {
    entries.push_back(entry.path);
    if (entry.listed_regular) listed_regular.push_back(entry.path);
  }
  EXPECT_EQ(entries, paths(c.entries));
  EXPECT_EQ(listed_regular, paths(c.listed_regular));
  EXPECT_EQ(got.backups_left_out, paths(c.backups));
  EXPECT_EQ(got.links_outside, outside);
  EXPECT_EQ(got.dangling_links, paths(c.dangling));
  EXPECT_TRUE(got.unreadable.empty());
}

// backup_finish.html stays an entry because no finish.html lies beside it, while
// backup_backup_a.html has backup_a.html beside it and is left out. A file reached twice is taken
// once: naming s/l.html before s leaves deep/a.php3 out, since the link already stands for it.
// t2/c.html exists only so that the folder t2 does, without which "../t2/../t/b.html" would not
// resolve. Naming s/sub before s puts s/sub/b.html ahead of s/a.html.
INSTANTIATE_TEST_SUITE_P(
    Cases, FolderRuleTest,
    ::testing::Values(
        RuleCase{.name = "PagesOnlyWhateverTheCase",
                 .tree = {{"s/a.htm", "x"},
                          {"s/b.HTML", "x"},
                          {"s/c.php3", "x"},
                          {"s/d.css", "x"},
                          {"s/e.txt", "x"}},
                 .named = {"s"},
                 .entries = {"s/a.htm", "s/b.HTML", "s/c.php3"},
                 .listed_regular = {"s/a.htm", "s/b.HTML", "s/c.php3"}},
        RuleCase{.name = "BackupsBesideTheirPageAreLeftOutAndCounted",
                 .tree = {{"s/a.html", "x"},
                          {"s/backup_a.html", "x"},
                          {"s/backup_backup_a.html", "x"},
                          {"s/sub/b.htm", "x"},
                          {"s/sub/backup_b.htm", "x"},
                          {"s/backup_finish.html", "x"}},
                 .named = {"s"},
                 .prefix = "backup_",
                 .entries = {"s/a.html", "s/backup_finish.html", "s/sub/b.htm"},
                 .listed_regular = {"s/a.html", "s/backup_finish.html", "s/sub/b.htm"},
                 .backups = {"s/backup_a.html", "s/backup_backup_a.html", "s/sub/backup_b.htm"}},
        RuleCase{.name = "TheWindowsCurrentPrefixDecides",
                 .tree = {{"s/a.html", "x"}, {"s/backup_a.html", "x"}, {"s/alt-a.html", "x"}},
                 .named = {"s"},
                 .prefix = "alt-",
                 .entries = {"s/a.html", "s/backup_a.html"},
                 .listed_regular = {"s/a.html", "s/backup_a.html"},
                 .backups = {"s/alt-a.html"}},
        RuleCase{.name = "PrefixWithASubfolder",
                 .tree = {{"s/a.html", "x"}, {"s/alt/a.html", "x"}, {"s/alt/neu.html", "x"}},
                 .named = {"s"},
                 .prefix = "alt/",
                 .entries = {"s/a.html", "s/alt/neu.html"},
                 .listed_regular = {"s/a.html", "s/alt/neu.html"},
                 .backups = {"s/alt/a.html"}},
        RuleCase{.name = "NoPrefixLeavesNothingOut",
                 .tree = {{"s/a.html", "x"}, {"s/backup_a.html", "x"}},
                 .named = {"s"},
                 .entries = {"s/a.html", "s/backup_a.html"},
                 .listed_regular = {"s/a.html", "s/backup_a.html"}},
        RuleCase{
            .name = "LinkInsideToInsideIsTakenOnce",
            .tree = {{"s/a.html", "x"}, {"s/sub/l.html", "->../a.html"}, {"s/z.htm", "->a.html"}},
            .named = {"s"},
            .entries = {"s/a.html"},
            .listed_regular = {"s/a.html"}},
        RuleCase{.name = "LinkInsideToAPageNotOtherwiseListed",
                 .tree = {{"s/deep/a.php3", "x"}, {"s/l.html", "->deep/a.php3"}},
                 .named = {"s/l.html", "s"},
                 .entries = {"s/l.html"}},
        RuleCase{.name = "LinkInsideToAFileOutsideIsSkippedWithItsTarget",
                 .tree = {{"s/a.html", "x"},
                          {"s/l.html", "->../t/b.html"},
                          {"t/b.html", "x"},
                          {"t2/c.html", "x"},
                          {"s/via.html", "->../t2/../t/b.html"}},
                 .named = {"s"},
                 .entries = {"s/a.html"},
                 .listed_regular = {"s/a.html"},
                 .outside = {{"s/l.html", "t/b.html"}, {"s/via.html", "t/b.html"}}},
        RuleCase{.name = "LinkThroughALinkedFolderIsResolvedFirst",
                 .tree = {{"s/a.html", "x"},
                          {"t/b.html", "x"},
                          {"s/door", "->../t"},
                          {"s/l.html", "->door/b.html"}},
                 .named = {"s"},
                 .entries = {"s/a.html"},
                 .listed_regular = {"s/a.html"},
                 .outside = {{"s/l.html", "t/b.html"}}},
        RuleCase{.name = "LinkIntoAnotherNamedFolderIsInside",
                 .tree = {{"s/l.html", "->../t/b.html"}, {"t/b.html", "x"}},
                 .named = {"s", "t"},
                 .entries = {"s/l.html"}},
        RuleCase{.name = "FolderNamedAsALinkCountsByItsTarget",
                 .tree = {{"real/a.html", "x"}, {"site", "->real"}, {"real/l.html", "->a.html"}},
                 .named = {"site"},
                 .entries = {"site/a.html"},
                 .listed_regular = {"site/a.html"}},
        RuleCase{
            .name = "DirectlyNamedLinkIsTakenWhereverItLeads",
            .tree = {{"s/a.html", "x"}, {"s/l.html", "->../t/notes.txt"}, {"t/notes.txt", "x"}},
            .named = {"s/l.html"},
            .entries = {"s/l.html"}},
        RuleCase{.name = "DanglingLinkIsNoted",
                 .tree = {{"s/a.html", "x"}, {"s/weg.html", "->fehlt.html"}},
                 .named = {"s"},
                 .entries = {"s/a.html"},
                 .listed_regular = {"s/a.html"},
                 .dangling = {"s/weg.html"}},
        RuleCase{.name = "NestedAndRepeatedFoldersAreReadOnce",
                 .tree = {{"s/a.html", "x"}, {"s/sub/b.html", "x"}},
                 .named = {"s/sub", "s", "s/./sub"},
                 .entries = {"s/sub/b.html", "s/a.html"},
                 .listed_regular = {"s/sub/b.html", "s/a.html"}}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(CollectFilesTest, PagePatternsLeaveStylesheetsOut) {
  for (const char* name : {"a.htm", "b.HTML", "c.php3", "d.css"})
    test_support::WriteFile(Path(name), "x");
  EXPECT_EQ(CollectFiles(root_, PagePatterns()).files,
            (std::vector<std::string>{Path("a.htm"), Path("b.HTML"), Path("c.php3")}));
  // All four files, so d.css is what separates the two pattern lists.
  EXPECT_EQ(CollectFiles(root_, DefaultFilePatterns()).files.size(), 4u);
}

}  // namespace
}  // namespace batch
