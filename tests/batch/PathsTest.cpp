#include <string>

#include <gtest/gtest.h>

#include "batch/Paths.h"
#include "batch/Platform.h"
#include "texts/Texts.h"

namespace {

struct SplitCase {
  const char* name;
  std::string path;
  std::string dir;
  std::string file;
};

class PathSplit : public testing::TestWithParam<SplitCase> {};

TEST_P(PathSplit, FolderPartAndFileName) {
  const auto& c = GetParam();
  EXPECT_EQ(batch::ExtractFileDir(c.path), c.dir);
  EXPECT_EQ(batch::ExtractFileName(c.path), c.file);
  EXPECT_EQ(batch::ExtractFileDir(c.path) + batch::ExtractFileName(c.path), c.path);
}

#ifndef _WIN32
INSTANTIATE_TEST_SUITE_P(
    Posix, PathSplit,
    testing::Values(SplitCase{"FullPath", "/home/u/a.html", "/home/u/", "a.html"},
                    SplitCase{"Root", "/a.html", "/", "a.html"},
                    SplitCase{"NoFolder", "a.html", "", "a.html"},
                    SplitCase{"TrailingSlash", "/home/u/", "/home/u/", ""},
                    SplitCase{"BackslashIsAName", "/x/a\\b.html", "/x/", "a\\b.html"},
                    SplitCase{"ColonIsAName", "/x/c:b.html", "/x/", "c:b.html"},
                    SplitCase{"Empty", "", "", ""}),
    [](const auto& row) { return std::string(row.param.name); });
#else
INSTANTIATE_TEST_SUITE_P(
    Windows, PathSplit,
    testing::Values(SplitCase{"FullPath", "C:\\Users\\u\\a.html", "C:\\Users\\u\\", "a.html"},
                    SplitCase{"Root", "C:\\a.html", "C:\\", "a.html"},
                    SplitCase{"DriveRelative", "C:a.html", "C:", "a.html"},
                    SplitCase{"Share", "\\\\srv\\web\\a.html", "\\\\srv\\web\\", "a.html"},
                    SplitCase{"NoFolder", "a.html", "", "a.html"},
                    SplitCase{"TrailingBackslash", "C:\\u\\", "C:\\u\\", ""},
                    SplitCase{"ColonAfterLastBackslash", "C:\\x\\a:b.html", "C:\\x\\a:", "b.html"},
                    SplitCase{"NonAsciiUtf8", "C:\\gr\xC3\xBCn\\\xC3\xA4.html", "C:\\gr\xC3\xBCn\\",
                              "\xC3\xA4.html"},
                    SplitCase{"Empty", "", "", ""}),
    [](const auto& row) { return std::string(row.param.name); });
#endif

// A backup prefix may name a subfolder of the file's folder, never leave it.
struct PrefixCase {
  const char* name;
  std::string prefix;
  bool stays;
};

class BackupPrefix : public testing::TestWithParam<PrefixCase> {};

TEST_P(BackupPrefix, StaysInTheFilesFolderOrIsRefused) {
  EXPECT_EQ(batch::BackupPrefixStaysInFolder(GetParam().prefix), GetParam().stays)
      << GetParam().prefix;
}

INSTANTIATE_TEST_SUITE_P(Everywhere, BackupPrefix,
                         testing::Values(PrefixCase{"Default", "backup_", true},
                                         PrefixCase{"Empty", "", true},
                                         PrefixCase{"Subfolder", "sub/", true},
                                         PrefixCase{"SubfolderAndName", "alt/neu/backup_", true},
                                         PrefixCase{"DotsInsideAName", "..backup", true},
                                         PrefixCase{"CurrentFolder", "./x_", true},
                                         PrefixCase{"Absolute", "/tmp/", false},
                                         PrefixCase{"Parent", "../", false},
                                         PrefixCase{"TwoUp", "../../x", false},
                                         PrefixCase{"ParentInTheMiddle", "a/../b", false},
                                         PrefixCase{"ParentAtTheEnd", "a/..", false}),
                         [](const auto& row) { return std::string(row.param.name); });

#ifdef _WIN32
INSTANTIATE_TEST_SUITE_P(
    Windows, BackupPrefix,
    testing::Values(PrefixCase{"BackslashSubfolder", "sub\\", true},
                    PrefixCase{"BackslashParent", "..\\", false},
                    PrefixCase{"BackslashParentInTheMiddle", "a\\..\\b", false},
                    PrefixCase{"LeadingBackslash", "\\x", false},
                    PrefixCase{"Drive", "C:\\tmp\\", false},
                    PrefixCase{"DriveRelative", "C:x", false}, PrefixCase{"Stream", "x:", false}),
    [](const auto& row) { return std::string(row.param.name); });
#else
INSTANTIATE_TEST_SUITE_P(Posix, BackupPrefix,
                         testing::Values(PrefixCase{"BackslashIsAName", "..\\", true},
                                         PrefixCase{"ColonIsAName", "x:", true}),
                         [](const auto& row) { return std::string(row.param.name); });
#endif

TEST(EnsureTrailingSeparator, AddsOneSeparatorOnlyWhenMissing) {
  const std::string sep(1, batch::kPathSeparator);
  EXPECT_EQ(batch::EnsureTrailingSeparator("dir" + sep), "dir" + sep);
  EXPECT_EQ(batch::EnsureTrailingSeparator("dir"), "dir" + sep);
  EXPECT_EQ(batch::EnsureTrailingSeparator(sep), sep);
  EXPECT_EQ(batch::EnsureTrailingSeparator(""), "");
}

TEST(ErrorDisplayText, AppendsFullStopAfterCharactersAboveIt) {
  EXPECT_EQ(batch::ErrorDisplayText(texts::kStreamWriteError),
            std::string(texts::kStreamWriteError) + ".");
  EXPECT_EQ(batch::ErrorDisplayText(texts::kFinished), texts::kFinished);
  EXPECT_EQ(batch::ErrorDisplayText("a-"), "a-");  // '-' is below '.'
  EXPECT_EQ(batch::ErrorDisplayText("a/"), "a/.");
  EXPECT_EQ(batch::ErrorDisplayText("Datei /x/\xC3\xB6"),
            "Datei /x/\xC3\xB6.");  // high bytes count as above
  EXPECT_EQ(batch::ErrorDisplayText(""), "");
}

}  // namespace
