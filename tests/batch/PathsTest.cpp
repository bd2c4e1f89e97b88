/*
 * Pins the string rules that the batch run and the restore use for paths and messages: splitting a
 * path, judging a backup prefix, closing a folder with a separator, showing invalid UTF-8, and
 * ending an error text. The functions under test get plain strings, so no file needs to exist.
 * Most rules are tables of cases, each fed to one parameterized test body. Tables that depend on
 * the separator are chosen by _WIN32, so a change to path handling has to be run on both
 * platforms.
 */
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "Printable.h"
#include "batch/Platform.h"
#include "batch/Restore.h"
#include "files/Paths.h"
#include "texts/Texts.h"

namespace {

struct SplitCase {
  // Becomes part of the test's name, so it may hold only letters, digits and underscores and must
  // be unique within its table.
  const char* name;
  std::string path;
  std::string dir;
  std::string file;
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// SplitCase.
void PrintTo(const SplitCase& c, std::ostream* os) {
  *os << c.name << " \"" << test_support::Printable(c.path) << '"';
}

class PathSplit : public testing::TestWithParam<SplitCase> {};

TEST_P(PathSplit, FolderPartAndFileName) {
  const auto& c = GetParam();
  EXPECT_EQ(files::ExtractFileDir(c.path), c.dir);
  EXPECT_EQ(files::ExtractFileName(c.path), c.file);
  // Joining the parts must give back every byte. The folder part therefore keeps its separator:
  // "/home/u/" + "a.html", with nothing to insert between them.
  EXPECT_EQ(files::ExtractFileDir(c.path) + files::ExtractFileName(c.path), c.path);
}

#ifndef _WIN32
// Only '/' separates here. "/x/a\b.html" splits after "/x/", because a backslash or colon is an
// ordinary character in a POSIX file name.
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
// The cut comes after the last backslash, slash or colon, whichever is furthest right:
// "C:\x\a:b.html" gives "C:\x\a:" and "b.html". "C:a.html" keeps the bare "C:", since "C:\" would
// name the drive's root instead of its current folder.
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
                    // As `git ls-files` writes paths.
                    SplitCase{"ForwardSlashes", "site/sub/a.html", "site/sub/", "a.html"},
                    SplitCase{"MixedSlashes", "C:\\u/site\\a.html", "C:\\u/site\\", "a.html"},
                    SplitCase{"Empty", "", "", ""}),
    [](const auto& row) { return std::string(row.param.name); });
#endif

// A backup prefix may name a subfolder of the file's folder, never leave it.
struct PrefixCase {
  const char* name;
  std::string prefix;
  bool stays;
};
void PrintTo(const PrefixCase& c, std::ostream* os) {
  *os << c.name << " \"" << test_support::Printable(c.prefix) << '"';
}

class BackupPrefix : public testing::TestWithParam<PrefixCase> {};

TEST_P(BackupPrefix, StaysInTheFilesFolderOrIsRefused) {
  EXPECT_EQ(batch::BackupPrefixStaysInFolder(GetParam().prefix), GetParam().stays)
      << GetParam().prefix;
}

// The prefix is judged by its text, without resolving it. ".." is refused as a whole component, so
// "a/../b" fails although it would resolve to "b" inside the folder, while "..backup" is just a
// name and passes.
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
// Both slashes separate here, and a colon is refused even without one: "C:x" put before a page's
// name would point to another drive's current folder.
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
// The same "..\" that Windows refuses is part of a name here: before "a.html" it gives the single
// file name "..\a.html".
INSTANTIATE_TEST_SUITE_P(Posix, BackupPrefix,
                         testing::Values(PrefixCase{"BackslashIsAName", "..\\", true},
                                         PrefixCase{"ColonIsAName", "x:", true}),
                         [](const auto& row) { return std::string(row.param.name); });
#endif

TEST(EnsureTrailingSeparator, AddsOneSeparatorOnlyWhenMissing) {
  const std::string sep(1, files::kPathSeparator);
  EXPECT_EQ(files::EnsureTrailingSeparator("dir" + sep), "dir" + sep);
  EXPECT_EQ(files::EnsureTrailingSeparator("dir"), "dir" + sep);
  // The root alone is already closed and must not be doubled.
  EXPECT_EQ(files::EnsureTrailingSeparator(sep), sep);
  // Empty stands for "no folder", as in the NoFolder split. A separator added here would turn the
  // current folder into the root.
  EXPECT_EQ(files::EnsureTrailingSeparator(""), "");
}

#ifdef _WIN32
// A backup of a page named with '/' lies beside the page, and a folder that
// already ends in either slash (or a drive's colon) gets no second one.
TEST(EnsureTrailingSeparator, TakesEitherSlashOnWindows) {
  EXPECT_EQ(files::EnsureTrailingSeparator("site/"), "site/");
  // A backslash after the colon would change the meaning from the drive's current folder to its
  // root.
  EXPECT_EQ(files::EnsureTrailingSeparator("C:"), "C:");
  // The prefix goes between the two parts of the split: "site/" + "backup_" + "a.html".
  EXPECT_EQ(batch::BackupPathOf("site/a.html", "backup_"), "site/backup_a.html");
  EXPECT_EQ(batch::BackupPathOf("C:/w/site/a.html", "old\\"), "C:/w/site/old\\a.html");
}
#endif

struct EscapeCase {
  const char* name;
  std::string path, shown;
};
// Prints the name alone, as the path may hold invalid UTF-8 or a NUL.
void PrintTo(const EscapeCase& c, std::ostream* os) { *os << c.name; }

class EscapeInvalid : public testing::TestWithParam<EscapeCase> {};

TEST_P(EscapeInvalid, ShowsEveryInvalidByteAsItsCode) {
  EXPECT_EQ(files::EscapeInvalidUtf8(GetParam().path), GetParam().shown);
}

// Each byte of a bad sequence gets its own code, so the surrogate ED A0 80 shows as three. C0 AF
// is an overlong form of '/' and must not pass as valid. The NUL case gives its length, 3, because
// a plain literal would end after "a".
INSTANTIATE_TEST_SUITE_P(
    Cases, EscapeInvalid,
    testing::Values(EscapeCase{"Ascii", "/d/a.html", "/d/a.html"},
                    EscapeCase{"ValidUmlautsStay", "gr\xC3\xBC\xC3\x9F.html",
                               "gr\xC3\xBC\xC3\x9F.html"},
                    EscapeCase{"FourByteLetterStays", "\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},
                    EscapeCase{"LoneHighByte", "a\xFF.html", "a\\xFF.html"},
                    EscapeCase{"Latin1Umlaut", "gr\xFCn", "gr\\xFCn"},
                    EscapeCase{"CutSequenceAtTheEnd", "a\xC3", "a\\xC3"},
                    EscapeCase{"OverlongSlash", "\xC0\xAF", "\\xC0\\xAF"},
                    EscapeCase{"Surrogate", "\xED\xA0\x80", "\\xED\\xA0\\x80"},
                    EscapeCase{"NulStays", std::string("a\0b", 3), std::string("a\0b", 3)}),
    [](const auto& row) { return std::string(row.param.name); });

// The last byte decides: a full stop is added only if that byte is greater than '.' (0x2E). So '/'
// (0x2F) gets one and '-' (0x2D) does not.
TEST(ErrorDisplayText, AppendsFullStopAfterCharactersAboveIt) {
  EXPECT_EQ(batch::ErrorDisplayText(texts::kStreamWriteError),
            std::string(texts::kStreamWriteError) + ".");
  EXPECT_EQ(batch::ErrorDisplayText(texts::kFinished), texts::kFinished);
  EXPECT_EQ(batch::ErrorDisplayText("a-"), "a-");  // '-' is below '.'
  EXPECT_EQ(batch::ErrorDisplayText("a/"), "a/.");
  // The text ends in byte 0xB6. Compared as a signed char it would be negative, thus below '.',
  // and the full stop would be lost.
  EXPECT_EQ(batch::ErrorDisplayText("Datei /x/\xC3\xB6"),
            "Datei /x/\xC3\xB6.");  // high bytes count as above
  // There is no last byte to look at, so the text stays empty.
  EXPECT_EQ(batch::ErrorDisplayText(""), "");
}

}  // namespace
