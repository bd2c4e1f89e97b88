// Collecting a folder's files on real files: nested folders, links, byte
// order. Uses POSIX calls (mkdir, symlink) and the memory filesystem: Linux
// only; the pattern rules are tested on every system in FileCollectionTest.
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "FileHelpers.h"
#include "batch/FileCollection.h"

namespace batch {
namespace {

class CollectFilesTest : public ::testing::Test {
 protected:
  std::string Path(const std::string& relative) const { return folder_ / relative; }
  test_support::TempFolder folder_{test_support::FastTempBase()};
  const std::string root_ = folder_.path();
};

TEST_F(CollectFilesTest, NestedFolderSortedFilteredAndLinksToFoldersNotFollowed) {
  ASSERT_EQ(::mkdir(Path("sub").c_str(), 0755), 0);
  ASSERT_EQ(::mkdir(Path("sub/deeper").c_str(), 0755), 0);
  for (const char* name : {"b.HTML", "a.htm", "notes.txt", "sub/z.css", "sub/deeper/x.php3",
                           "sub/readme", "caf\xe9.html"})
    test_support::WriteFile(Path(name), "x");
  // A loop back to the root and a link to a matching file.
  ASSERT_EQ(::symlink(root_.c_str(), Path("sub/loop").c_str()), 0);
  ASSERT_EQ(::symlink(Path("a.htm").c_str(), Path("sub/link.htm").c_str()), 0);

  const CollectedFiles got = CollectFiles(root_, DefaultFilePatterns());
  EXPECT_EQ(got.files, (std::vector<std::string>{Path("a.htm"), Path("b.HTML"),
                                                 Path("caf\xe9.html"), Path("sub/deeper/x.php3"),
                                                 Path("sub/link.htm"), Path("sub/z.css")}));
  EXPECT_TRUE(got.unreadable.empty());
}

TEST_F(CollectFilesTest, NonFolderPathsAreOneEntryWhateverTheirName) {
  test_support::WriteFile(Path("notes.txt"), "x");
  EXPECT_EQ(CollectFiles(Path("notes.txt"), DefaultFilePatterns()).files,
            std::vector<std::string>{Path("notes.txt")});
  EXPECT_EQ(CollectFiles(Path("missing.html"), DefaultFilePatterns()).files,
            std::vector<std::string>{Path("missing.html")});
}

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
  const std::vector<std::pair<const char*, const char*>> links = {
      {"good.htm", "a.html"},      {"chain.htm", "good.htm"},  {"other.html", "notes.txt"},
      {"dead.html", "weg.html"},   {"loop.html", "loop.html"}, {"folder.html", "sub"},
      {"sub/up.php3", "../a.html"}};
  for (const auto& [link, target] : links) ASSERT_EQ(::symlink(target, Path(link).c_str()), 0);

  const CollectedFiles checked = CollectFiles(root_, PagePatterns(), {}, LinkTargets::Check);
  EXPECT_EQ(checked.files, (std::vector<std::string>{Path("a.html"), Path("chain.htm"),
                                                     Path("good.htm"), Path("sub/up.php3")}));
  EXPECT_EQ(checked.dangling_links,
            (std::vector<std::string>{Path("dead.html"), Path("loop.html")}));
  EXPECT_EQ(checked.links_to_other_files, std::vector<std::string>{Path("other.html")});

  const CollectedFiles listed = CollectFiles(root_, PagePatterns());
  EXPECT_EQ(listed.files,
            (std::vector<std::string>{Path("a.html"), Path("chain.htm"), Path("dead.html"),
                                      Path("good.htm"), Path("loop.html"), Path("other.html"),
                                      Path("sub/up.php3")}));
  EXPECT_TRUE(listed.dangling_links.empty());
}

TEST_F(CollectFilesTest, PagePatternsLeaveStylesheetsOut) {
  for (const char* name : {"a.htm", "b.HTML", "c.php3", "d.css"})
    test_support::WriteFile(Path(name), "x");
  EXPECT_EQ(CollectFiles(root_, PagePatterns()).files,
            (std::vector<std::string>{Path("a.htm"), Path("b.HTML"), Path("c.php3")}));
  EXPECT_EQ(CollectFiles(root_, DefaultFilePatterns()).files.size(), 4u);
}

}  // namespace
}  // namespace batch
