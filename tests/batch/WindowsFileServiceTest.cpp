// The Windows file services on real files (run under Wine in CI), alone and
// in whole runs: refused backups, unreadable and unwritable files, files held
// open by another handle, files another program changes between load and
// replacement, two services on one file, the system's reasons, and names
// that are not ASCII.
#include <windows.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "PortableFileHelpers.h"
#include "RealRun.h"
#include "RecordingFakes.h"
#include "batch/BatchRun.h"
#include "batch/FileCollection.h"
#include "batch/Restore.h"
#include "files/FileService.h"
#include "files/Paths.h"
#include "files/windows/Utf16.h"
#include "files/windows/WindowsErrors.h"
#include "texts/Texts.h"

namespace {

using test_support::kLink;
using test_support::ReadFile;
using test_support::RealRun;
using test_support::TempFolder;
using test_support::TemporaryFilesIn;
using test_support::WriteFile;

// The direct Win32 calls in these tests use the wide variants, so a name reaches the system
// without a detour through the ANSI code page.
std::wstring Wide(const std::string& path) { return test_support::NativePath(path).wstring(); }

// A handle on a file held by the test, as another program would hold it,
// closed when the test no longer needs it.
class HeldOpen {
 public:
  // `share` is what others may still do while the handle is open; 0 refuses them reading, writing
  // and deleting. The file must exist already, because OPEN_EXISTING creates nothing.
  HeldOpen(const std::string& path, DWORD share)
      : handle_(CreateFileW(Wide(path).c_str(), GENERIC_READ | GENERIC_WRITE, share, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr)) {
    // Throwing from the constructor means the destructor does not run, so CloseHandle gets only
    // handles that were really opened.
    if (handle_ == INVALID_HANDLE_VALUE) throw std::runtime_error("cannot hold " + path);
  }
  // A copy would close the same handle a second time. This is also why Holds keeps its entries
  // behind unique_ptr.
  HeldOpen(const HeldOpen&) = delete;
  HeldOpen& operator=(const HeldOpen&) = delete;
  ~HeldOpen() { CloseHandle(handle_); }

 private:
  HANDLE handle_;
};

// The handles a case asks for, opened only once the test has read what the
// files hold before.
class Holds {
 public:
  // Only notes the wish. An exclusive handle opened here would already shut out the test's own
  // read of the old content.
  void Add(const std::string& path, DWORD share) { wanted_.push_back({path, share}); }
  // Comes after the test has read the old content and before the call under test. If one file
  // cannot be held, HeldOpen throws and the test fails rather than running without the obstacle.
  void OpenAll() {
    for (const auto& [path, share] : wanted_)
      held_.push_back(std::make_unique<HeldOpen>(path, share));
  }
  // Must come before the test reads the files again, since a handle with share mode 0 would refuse
  // that read as well.
  void CloseAll() { held_.clear(); }

 private:
  std::vector<std::pair<std::string, DWORD>> wanted_;
  std::vector<std::unique_ptr<HeldOpen>> held_;
};

// Sharing is checked in both directions: a newcomer must also tolerate the access that an existing
// handle has. A handle that shares everything can therefore still be the reason another open
// fails.
constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// For a path that does not exist this gives INVALID_FILE_ATTRIBUTES, in which every bit is set, so
// testing a single bit means something only for a file that is there.
DWORD AttributesOf(const std::string& path) { return GetFileAttributesW(Wide(path).c_str()); }

// The new bits are added to those the file has, because SetFileAttributesW replaces the whole set.
// For a missing file the combined value is invalid, the call fails and this throws.
void AddAttributes(const std::string& path, DWORD attributes) {
  if (!SetFileAttributesW(Wide(path).c_str(), AttributesOf(path) | attributes))
    throw std::runtime_error("cannot set attributes of " + path);
}

// Wine keeps the hidden attribute in an extended attribute of the file, which
// not every Linux filesystem has.
bool KeepsHidden(const std::string& path) {
  // Asked about a file that was just given the attribute: false then means that the filesystem
  // dropped it, and the test leaves out its check of the hidden bit.
  return (AttributesOf(path) & FILE_ATTRIBUTE_HIDDEN) != 0;
}

// CreateDirectoryW makes only the last folder of the path, so the parents must exist. Deep paths
// are therefore built one level at a time in the tests below.
void MakeFolder(const std::string& path) {
  if (!CreateDirectoryW(Wide(path).c_str(), nullptr))
    throw std::runtime_error("cannot make " + path);
}

const std::string kUmlauts = "\xC3\xA4\xC3\xB6\xC3\xBC\xC3\x9F";  // äöüß
const std::string kEuro = "\xE2\x82\xAC";                         // €
const std::string kTokyo = "\xE6\x9D\xB1\xE4\xBA\xAC";            // 東京

class WindowsFiles : public testing::Test {
 protected:
  // Declared before the service and so destroyed after it: the folder outlives the object that
  // works on the files in it.
  TempFolder dir;
  std::unique_ptr<files::FileService> files = files::MakeSystemFileService();
};

// ---- Backup copies ----

TEST_F(WindowsFiles, CopyIsWholeAndTakesTheReadOnlyAndHiddenAttributes) {
  // The explicit length 10 keeps the NUL at the start, where a plain literal would end. NUL, a
  // byte that is not UTF-8 and a line end show up any handling as text, and the 300000 characters
  // behind them any copy that stops early.
  const std::string content = std::string("\0<HEAD>\xFF\r\n", 10) + std::string(300000, 'x');
  WriteFile(dir / "a.html", content);
  // Set only after the content is written, because a read-only file can no longer be opened for
  // writing.
  AddAttributes(dir / "a.html", FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN);

  ASSERT_TRUE(files->CopyWithoutOverwrite(dir / "a.html", dir / "backup_a.html"));
  EXPECT_EQ(ReadFile(dir / "backup_a.html"), content);
  EXPECT_EQ(ReadFile(dir / "a.html"), content);
  const DWORD copied = AttributesOf(dir / "backup_a.html");
  EXPECT_TRUE(copied & FILE_ATTRIBUTE_READONLY);
  // The copy can be asked for the hidden bit only where the source itself kept it.
  if (KeepsHidden(dir / "a.html")) {
    EXPECT_TRUE(copied & FILE_ATTRIBUTE_HIDDEN);
  }
  EXPECT_TRUE(TemporaryFilesIn(dir.path()).empty());
}

// Whether files in `dir` can have alternate data streams (NTFS; not Wine on
// a Linux filesystem, which makes a file named "probe:s" of one).
bool KeepsStreams(const TempFolder& dir) {
  // The base file has to exist first: the probe then tries to add a stream to it and looks at what
  // came of that.
  WriteFile(dir / "probe", "");
  const std::wstring stream = Wide(dir / "probe") + L":s";
  HANDLE handle = CreateFileW(stream.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
  // A successful open is not proof yet, since a filesystem without streams may simply take the
  // colon as part of a file name.
  bool keeps = handle != INVALID_HANDLE_VALUE;
  if (keeps) CloseHandle(handle);
  WIN32_FIND_DATAW entry;
  // The search goes through folder entries, and a real stream is not one. If the name is found, it
  // was created as a file of its own, so it is deleted and the answer becomes false.
  HANDLE search = FindFirstFileW(stream.c_str(), &entry);
  if (search != INVALID_HANDLE_VALUE) {
    FindClose(search);
    DeleteFileW(stream.c_str());
    keeps = false;
  }
  // Removes the probe, and with it any stream it has, so that later listings of the folder show
  // only the test's own files.
  DeleteFileW(Wide(dir / "probe").c_str());
  return keeps;
}

// The names in `dir`.
std::vector<std::string> NamesIn(const TempFolder& dir) {
  // Unlike the helper of the same name in test_support, this takes the folder object. The narrow
  // string() gives ASCII names unchanged, and its one caller has no others.
  std::vector<std::string> names;
  for (const auto& entry :
       std::filesystem::directory_iterator(test_support::NativePath(dir.path())))
    names.push_back(entry.path().filename().string());
  // A directory iterator promises no order, so the names are sorted before they are compared with
  // a fixed list.
  std::sort(names.begin(), names.end());
  return names;
}

// A backup copy carries the mark in a stream of its own where the filesystem
// has streams, and is made unmarked (with no other name beside it) where it
// has none; a replacement is a new file, never marked.
TEST_F(WindowsFiles, BackupCopyIsMarkedAndAReplacementNeverIs) {
  const bool streams = KeepsStreams(dir);
  WriteFile(dir / "a.html", "alt");
  ASSERT_TRUE(files->CopyWithoutOverwrite(dir / "a.html", dir / "backup_a.html"));
  // Where the filesystem has no streams, an attempt to write the mark could leave a third file
  // with a colon in its name; the exact list rules that out.
  EXPECT_EQ(NamesIn(dir), (std::vector<std::string>{"a.html", "backup_a.html"}));
  EXPECT_EQ(ReadFile(dir / "backup_a.html"), "alt");
  // The expected answer is what the probe found, so the same line demands a mark on one filesystem
  // and its absence on another.
  EXPECT_EQ(files->IsMarkedBackup(dir / "backup_a.html"), streams);
  EXPECT_FALSE(files->IsMarkedBackup(dir / "a.html"));
  // A missing file counts as unmarked and raises no error.
  EXPECT_FALSE(files->IsMarkedBackup(dir / "fehlt.html"));
  (void)files->ReadWholeFile(dir / "backup_a.html", 0);
  // The marked copy itself is loaded and replaced here. Its mark belongs to the old file, and the
  // new file that takes over the name does not inherit it.
  files->ReplaceContents(dir / "backup_a.html", "neu");
  EXPECT_FALSE(files->IsMarkedBackup(dir / "backup_a.html"));
  // Comes last on purpose of order: the checks above have already run, and the skip only reports
  // that no marked copy could be seen on this filesystem.
  if (!streams) GTEST_SKIP() << "no alternate data streams here: copies are unmarked";
}

// One way a backup can be refused. `arrange` runs when a.html already holds "neu" and may add
// files, folders or wishes for handles; it stays empty where the two names alone are the reason.
struct RefusedCopy {
  const char* name;
  std::function<void(const TempFolder&, Holds&)> arrange;
  std::string source;  // names in the folder
  std::string target;
};
void PrintTo(const RefusedCopy& c, std::ostream* os) { *os << c.name; }

// The fixture already derives from testing::Test, so the parameter comes in through
// WithParamInterface. TestWithParam would bring in a second Test base.
class WindowsRefusedCopy : public WindowsFiles, public testing::WithParamInterface<RefusedCopy> {};

// Refusal is reported by the return value, not by an exception. The rest of the test shows that
// neither the target nor a.html changed and that no half-made copy stayed behind.
TEST_P(WindowsRefusedCopy, FailsAndChangesNothing) {
  const RefusedCopy& c = GetParam();
  WriteFile(dir / "a.html", "neu");
  Holds holds;
  c.arrange(dir, holds);
  // Taken after `arrange`, so one comparison before and after covers a target that is an existing
  // backup and one that is not there at all.
  const std::string target_before = ReadFile(dir / c.target);
  holds.OpenAll();

  EXPECT_FALSE(files->CopyWithoutOverwrite(dir / c.source, dir / c.target));
  holds.CloseAll();
  EXPECT_EQ(ReadFile(dir / c.target), target_before);
  // Also matters in the row that copies a.html onto itself, where a copy that emptied its target
  // first would destroy the source.
  EXPECT_EQ(ReadFile(dir / "a.html"), "neu");
  EXPECT_TRUE(TemporaryFilesIn(dir.path()).empty());
}

// The rows cover a target that is taken (by a file, a read-only file, a folder or the source
// itself), a target folder that is missing, and a source that is missing, a folder or held by
// someone else. The missing subfolder must not be created to make the copy succeed.
INSTANTIATE_TEST_SUITE_P(
    Cases, WindowsRefusedCopy,
    testing::Values(
        RefusedCopy{"ExistingBackupIsNeverOverwritten",
                    [](const TempFolder& d, Holds&) { WriteFile(d / "backup_a.html", "alt"); },
                    "a.html", "backup_a.html"},
        RefusedCopy{"ExistingReadOnlyBackup",
                    [](const TempFolder& d, Holds&) {
                      WriteFile(d / "backup_a.html", "alt");
                      // The attribute has to follow the write, which it would otherwise prevent.
                      AddAttributes(d / "backup_a.html", FILE_ATTRIBUTE_READONLY);
                    },
                    "a.html", "backup_a.html"},
        RefusedCopy{"EmptyPrefixCopyOntoItself", [](const TempFolder&, Holds&) {}, "a.html",
                    "a.html"},
        RefusedCopy{"MissingSubfolderInPrefix", [](const TempFolder&, Holds&) {}, "a.html",
                    "sub\\backup_a.html"},
        RefusedCopy{"MissingSource", [](const TempFolder&, Holds&) {}, "b.html", "backup_b.html"},
        RefusedCopy{"FolderAsSource", [](const TempFolder& d, Holds&) { MakeFolder(d / "f.html"); },
                    "f.html", "backup_f.html"},
        RefusedCopy{"FolderAtTarget",
                    [](const TempFolder& d, Holds&) { MakeFolder(d / "backup_a.html"); }, "a.html",
                    "backup_a.html"},
        RefusedCopy{"SourceHeldOpenWithoutSharing",
                    [](const TempFolder& d, Holds& h) { h.Add(d / "a.html", 0); }, "a.html",
                    "backup_a.html"}),
    [](const auto& row) { return std::string(row.param.name); });

// ---- Loading ----

TEST_F(WindowsFiles, LoadGivesEveryByteWithRoomToSpare) {
  // The first literal is 12 bytes long and ends in 0x1A, which the C runtime takes for the end of
  // a file in text mode. "rest" behind it proves that loading goes on, to 16 bytes in all.
  const std::string content = std::string("\0<FONT>\x80\xFF\r\n\x1A", 12) + "rest";
  WriteFile(dir / "a.html", content);
  const std::string text = files->ReadWholeFile(dir / "a.html", 4096);
  EXPECT_EQ(text, content);
  // The second argument asks for spare room beyond the content: 16 bytes and 4096 more make a
  // capacity of at least 4112, so the text can grow by that much without moving.
  EXPECT_GE(text.capacity(), content.size() + 4096);
  // The service still holds the file from the first load, and this must not get in the way of its
  // own second load.
  EXPECT_EQ(files->ReadWholeFile(dir / "a.html", 0), content) << "the file is released";
}

// A reason for loading to fail. `arrange` returns the path because the rows do not share one: some
// name files that are never made.
struct UnopenableCase {
  const char* name;
  std::function<std::string(const TempFolder&, Holds&)> arrange;  // returns the path
  int error_number;  // the reason karvelo-cli.exe gives
};
void PrintTo(const UnopenableCase& c, std::ostream* os) { *os << c.name; }

class WindowsUnopenable : public WindowsFiles,
                          public testing::WithParamInterface<UnopenableCase> {};

// The exception must carry the message, the path as it was passed in and an errno value, from
// which the text of the reason is made.
TEST_P(WindowsUnopenable, ThrowsCannotOpenAndLeavesTheFile) {
  Holds holds;
  const std::string path = GetParam().arrange(dir, holds);
  // Read before the handles open, since in one row the handle shares nothing and would block this
  // read too.
  const std::string before = ReadFile(path);
  holds.OpenAll();
  try {
    files->ReadWholeFile(path, 0);
    // Not FAIL(), which would return at once and leave out the comparison of the file below.
    ADD_FAILURE() << "no error for " << path;
  } catch (const files::FileError& e) {
    EXPECT_EQ(std::string(e.what()), texts::CannotOpenMessage(path));
    EXPECT_EQ(e.path(), path);
    EXPECT_EQ(e.error_number(), GetParam().error_number) << texts::SystemReason(e.error_number());
  }
  holds.CloseAll();
  EXPECT_EQ(ReadFile(path), before);
}

// The long row asks for a single name of 305 characters. The folder row expects EISDIR, although
// ERROR_ACCESS_DENIED converts to EACCES in the test further down: a folder is told apart from a
// file without permission.
INSTANTIATE_TEST_SUITE_P(
    Cases, WindowsUnopenable,
    testing::Values(
        UnopenableCase{"Missing", [](const TempFolder& d, Holds&) { return d / "fehlt.html"; },
                       ENOENT},
        UnopenableCase{"MissingFolder",
                       [](const TempFolder& d, Holds&) { return d / "fehlt\\a.html"; }, ENOENT},
        UnopenableCase{
            "NameLongerThan255Characters",
            [](const TempFolder& d, Holds&) { return d / (std::string(300, 'n') + ".html"); },
            ENAMETOOLONG},
        UnopenableCase{"Folder",
                       [](const TempFolder& d, Holds&) {
                         MakeFolder(d / "f.html");
                         return d / "f.html";
                       },
                       EISDIR},
        UnopenableCase{"HeldOpenWithoutSharing",
                       [](const TempFolder& d, Holds& h) {
                         WriteFile(d / "a.html", "<HEAD>");
                         h.Add(d / "a.html", 0);
                         return d / "a.html";
                       },
                       EBUSY},
        // Loading refuses to share writing, so an open
        // handle that writes makes it fail, also one that
        // would share everything.
        UnopenableCase{"HeldOpenForWritingSharingEverything",
                       [](const TempFolder& d, Holds& h) {
                         WriteFile(d / "a.html", "<HEAD>");
                         // The handle from HeldOpen has write access, and that alone makes this
                         // row fail; its share mode allows everything.
                         h.Add(d / "a.html", kShareAll);
                         return d / "a.html";
                       },
                       EBUSY}),
    [](const auto& row) { return std::string(row.param.name); });

// ---- Replacing ----

TEST_F(WindowsFiles, ReplaceWritesTheNewContentAndKeepsHiddenAttribute) {
  // The old text is longer than the new one, so writing over it in place without shortening the
  // file would leave its tail visible.
  WriteFile(dir / "a.html", "old and longer than the new");
  AddAttributes(dir / "a.html", FILE_ATTRIBUTE_HIDDEN);
  const bool hidden = KeepsHidden(dir / "a.html");
  // Three bytes with a NUL in the middle: the content must be taken by its length and not up to
  // the first NUL.
  files->ReplaceContents(dir / "a.html", std::string("n\0w", 3));
  // Called after a replacement, as a run may do; the content and the attribute must be the same
  // afterwards.
  files->SyncFolders();
  EXPECT_EQ(ReadFile(dir / "a.html"), std::string("n\0w", 3));
  if (hidden) {
    EXPECT_TRUE(KeepsHidden(dir / "a.html"));
  }
  EXPECT_TRUE(TemporaryFilesIn(dir.path()).empty());

  // Empty content is a valid replacement and leaves a file of zero bytes.
  files->ReplaceContents(dir / "a.html", "");
  EXPECT_EQ(ReadFile(dir / "a.html"), "");
}

// A reason for replacing to fail; as with the loading cases, `arrange` prepares the folder and
// returns the path to be replaced.
struct ReplaceFailure {
  const char* name;
  std::function<std::string(const TempFolder&, Holds&)> arrange;  // returns the path
  int error_number;  // the reason karvelo-cli.exe gives
};
void PrintTo(const ReplaceFailure& c, std::ostream* os) { *os << c.name; }

class WindowsReplaceFailure : public WindowsFiles,
                              public testing::WithParamInterface<ReplaceFailure> {};

// Nothing is loaded first, so the service has no earlier state to compare with. The error has to
// be "cannot create", not the "changed since load" of the later test.
TEST_P(WindowsReplaceFailure, ThrowsCannotCreateAndKeepsTheOldContent) {
  Holds holds;
  const std::string path = GetParam().arrange(dir, holds);
  // The reference for the comparison at the end; it is taken while no handle is open yet.
  const std::string before = ReadFile(path);
  holds.OpenAll();
  try {
    files->ReplaceContents(path, "new content");
    ADD_FAILURE() << "no error for " << path;
  } catch (const files::FileError& e) {
    EXPECT_EQ(std::string(e.what()), texts::CannotCreateMessage(path));
    EXPECT_EQ(e.path(), path);
    EXPECT_EQ(e.error_number(), GetParam().error_number) << texts::SystemReason(e.error_number());
  }
  holds.CloseAll();
  EXPECT_EQ(ReadFile(path), before);
  // A failure may come after the new content has been written to a temporary file, which then has
  // to be removed again.
  EXPECT_TRUE(TemporaryFilesIn(dir.path()).empty());
}

// Two rows show that replacing needs a file to replace: neither a missing file nor a missing
// folder is created. The read-only row must fail although the folder itself would allow a new file
// to be moved over the name.
INSTANTIATE_TEST_SUITE_P(
    Cases, WindowsReplaceFailure,
    testing::Values(ReplaceFailure{"ReadOnlyFile",
                                   [](const TempFolder& d, Holds&) {
                                     WriteFile(d / "a.html", "old");
                                     // Written first, then protected; the other order would make
                                     // the write itself fail.
                                     AddAttributes(d / "a.html", FILE_ATTRIBUTE_READONLY);
                                     return d / "a.html";
                                   },
                                   EACCES},
                    ReplaceFailure{"FolderAtThePath",
                                   [](const TempFolder& d, Holds&) {
                                     MakeFolder(d / "f.html");
                                     return d / "f.html";
                                   },
                                   EISDIR},
                    ReplaceFailure{"MissingFileIsNotCreated",
                                   [](const TempFolder& d, Holds&) { return d / "fehlt.html"; },
                                   ENOENT},
                    ReplaceFailure{"MissingFolder",
                                   [](const TempFolder& d, Holds&) { return d / "sub\\a.html"; },
                                   ENOENT},
                    // Another program reads it and forbids deleting or renaming.
                    ReplaceFailure{"HeldOpenWithoutDeleteSharing",
                                   [](const TempFolder& d, Holds& h) {
                                     WriteFile(d / "a.html", "old");
                                     // Reading and writing are shared, deleting is not. Putting
                                     // another file in place of this one needs that permission, so
                                     // it fails with a sharing violation, reported as EBUSY.
                                     h.Add(d / "a.html", FILE_SHARE_READ | FILE_SHARE_WRITE);
                                     return d / "a.html";
                                   },
                                   EBUSY}),
    [](const auto& row) { return std::string(row.param.name); });

// ---- Between load and replacement ----

// Opens `path` as another program's save would: for writing, sharing all.
HANDLE OpenForSaving(const std::string& path) {
  // Since it shares everything itself, a refusal can come only from how others hold the file. The
  // caller has to check for INVALID_HANDLE_VALUE and close the handle.
  return CreateFileW(Wide(path).c_str(), GENERIC_WRITE, kShareAll, nullptr, OPEN_EXISTING,
                     FILE_ATTRIBUTE_NORMAL, nullptr);
}

// Loading leaves the file open without write sharing, and this lasts until the replacement.
// Between the two calls another program can read the file but not write to it, so the text in
// memory stays the text on disk.
TEST_F(WindowsFiles, AnotherProgramCannotSaveALoadedFileUntilItIsReplaced) {
  WriteFile(dir / "a.html", "<FONT>alt</FONT>");
  ASSERT_EQ(files->ReadWholeFile(dir / "a.html", 0), "<FONT>alt</FONT>");

  HANDLE writer = OpenForSaving(dir / "a.html");
  EXPECT_EQ(writer, INVALID_HANDLE_VALUE) << "a save while Karvelo holds the file";
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
  // Needed only if the expectation above failed: a writer left open could disturb the replacement
  // that follows.
  if (writer != INVALID_HANDLE_VALUE) CloseHandle(writer);
  EXPECT_EQ(ReadFile(dir / "a.html"), "<FONT>alt</FONT>") << "readers may share it";

  files->ReplaceContents(dir / "a.html", "neu");
  // The same attempt as before now succeeds, because the handle belonged to the old file and the
  // new one is free.
  writer = OpenForSaving(dir / "a.html");
  EXPECT_NE(writer, INVALID_HANDLE_VALUE) << "the new file is not held";
  if (writer != INVALID_HANDLE_VALUE) CloseHandle(writer);
  EXPECT_EQ(ReadFile(dir / "a.html"), "neu");
  EXPECT_TRUE(TemporaryFilesIn(dir.path()).empty());
}

// A loaded file that is not replaced (unchanged, or the run ends) is let go
// when the run commits, and when the next file is loaded.
TEST_F(WindowsFiles, CommitAndTheNextLoadLetTheLoadedFileGo) {
  WriteFile(dir / "a.html", "a");
  WriteFile(dir / "b.html", "b");
  (void)files->ReadWholeFile(dir / "a.html", 0);
  (void)files->ReadWholeFile(dir / "b.html", 0);
  // Tried before CommitPending is called, so only the loading of b.html can have released a.html.
  HANDLE writer = OpenForSaving(dir / "a.html");
  EXPECT_NE(writer, INVALID_HANDLE_VALUE);
  if (writer != INVALID_HANDLE_VALUE) CloseHandle(writer);
  // b.html was the last file loaded and is still held here; no further load follows, so the commit
  // has to release it.
  files->CommitPending();
  writer = OpenForSaving(dir / "b.html");
  EXPECT_NE(writer, INVALID_HANDLE_VALUE);
  if (writer != INVALID_HANDLE_VALUE) CloseHandle(writer);
}

// A change made between load and replacement. Rows that write to the file in place need `let_go`,
// because the service's handle would refuse them; the rename row leaves it false to show that a
// held file can still lose its name.
struct ChangeAfterLoad {
  const char* name;
  bool let_go;  // the service lets the file go (CommitPending) before the change
  // Changes dir/a.html as another program would; `before` is what it held.
  std::function<void(const TempFolder&)> change;
};
void PrintTo(const ChangeAfterLoad& c, std::ostream* os) { *os << c.name; }

class WindowsChangeAfterLoad : public WindowsFiles,
                               public testing::WithParamInterface<ChangeAfterLoad> {};

// The service must remember what it loaded even after it has let the file go, compare that with
// what the path names now, and give up with an error of its own kind. Whatever the other program
// saved has to survive.
TEST_P(WindowsChangeAfterLoad, IsNeverOverwritten) {
  const ChangeAfterLoad& c = GetParam();
  WriteFile(dir / "a.html", "<FONT>alt</FONT>");
  ASSERT_EQ(files->ReadWholeFile(dir / "a.html", 0), "<FONT>alt</FONT>");
  if (c.let_go) files->CommitPending();
  c.change(dir);
  // One row deletes the file, so there may be nothing to read, now or after the attempt.
  const bool present = GetFileAttributesW(Wide(dir / "a.html").c_str()) != INVALID_FILE_ATTRIBUTES;
  const std::string changed = present ? ReadFile(dir / "a.html") : std::string();
  try {
    files->ReplaceContents(dir / "a.html", "alt");
    ADD_FAILURE() << "replaced a changed file";
  } catch (const files::FileError& e) {
    // The text differs from the "cannot create" of the other failures, so the user learns that the
    // file was changed meanwhile.
    EXPECT_EQ(std::string(e.what()), texts::ChangedSinceLoadMessage(dir / "a.html"));
    EXPECT_EQ(e.path(), dir / "a.html");
  }
  if (present) {
    EXPECT_EQ(ReadFile(dir / "a.html"), changed);
  }
  EXPECT_TRUE(TemporaryFilesIn(dir.path()).empty());
}

// Writes beside the file and then moves the result over it, as many editors save. The path stays
// the same but names a new file, even when the bytes are equal; saved.tmp is gone after the move.
void SaveByRename(const TempFolder& d, const std::string& contents) {
  WriteFile(d / "saved.tmp", contents);
  if (!MoveFileExW(Wide(d / "saved.tmp").c_str(), Wide(d / "a.html").c_str(),
                   MOVEFILE_REPLACE_EXISTING))
    throw std::runtime_error("cannot save by rename");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WindowsChangeAfterLoad,
    testing::Values(
        ChangeAfterLoad{"AppendedInPlace", true,
                        [](const TempFolder& d) {
                          HANDLE h = OpenForSaving(d / "a.html");
                          ASSERT_NE(h, INVALID_HANDLE_VALUE);
                          // Moves to the end before writing: the 16 bytes loaded become 22, so the
                          // size alone gives the change away.
                          SetFilePointer(h, 0, nullptr, FILE_END);
                          DWORD written = 0;
                          ::WriteFile(h, "<P>neu", 6, &written, nullptr);
                          CloseHandle(h);
                        }},
        // The same size: only the last write time tells.
        ChangeAfterLoad{"OverwrittenInPlaceWithTheSameSize", true,
                        [](const TempFolder& d) {
                          // The system clock advances in steps of roughly 16 ms. Without the pause
                          // the second write could get the same time as the first, and nothing
                          // would distinguish the two states.
                          Sleep(20);
                          HANDLE h = OpenForSaving(d / "a.html");
                          ASSERT_NE(h, INVALID_HANDLE_VALUE);
                          // The pointer is still at the start, so 16 bytes replace 16 bytes: "alt"
                          // becomes "neu" and the length stays.
                          DWORD written = 0;
                          ::WriteFile(h, "<FONT>neu</FONT>", 16, &written, nullptr);
                          CloseHandle(h);
                        }},
        ChangeAfterLoad{"SavedByRenameWithTheSameBytes", true,
                        [](const TempFolder& d) { SaveByRename(d, "<FONT>alt</FONT>"); }},
        ChangeAfterLoad{"Deleted", true,
                        [](const TempFolder& d) { DeleteFileW(Wide(d / "a.html").c_str()); }},
        // Held, the file may still be renamed (delete sharing), as an editor
        // that keeps the old file as its backup does before it writes anew.
        ChangeAfterLoad{"RenamedAwayWhileHeldAndWrittenAnew", false,
                        [](const TempFolder& d) {
                          // Works without `let_go` because the service's handle shares deleting,
                          // which includes renaming.
                          ASSERT_TRUE(
                              MoveFileW(Wide(d / "a.html").c_str(), Wide(d / "a.html~").c_str()));
                          // From here on the service's handle refers to a.html~ while the path
                          // names a new file. Checking only the held file would miss this.
                          WriteFile(d / "a.html", "<FONT>neu</FONT>");
                        }}),
    [](const auto& row) { return std::string(row.param.name); });

// Two runs on one file: the second cannot load it while the first holds it,
// and loads the first one's result afterwards.
TEST_F(WindowsFiles, SecondServiceCannotLoadAFileTheFirstHolds) {
  WriteFile(dir / "a.html", "alt");
  // Two services in one process conflict like two programs would, since share modes apply to each
  // handle and not to each process.
  const std::unique_ptr<files::FileService> other = files::MakeSystemFileService();
  ASSERT_EQ(files->ReadWholeFile(dir / "a.html", 0), "alt");
  try {
    (void)other->ReadWholeFile(dir / "a.html", 0);
    ADD_FAILURE() << "both hold the file";
  } catch (const files::FileError& e) {
    EXPECT_EQ(std::string(e.what()), texts::CannotOpenMessage(dir / "a.html"));
    EXPECT_EQ(e.error_number(), EBUSY);
  }
  // Ends the first service's hold on the file, which is what lets the second one load it next.
  files->ReplaceContents(dir / "a.html", "eins");
  EXPECT_EQ(other->ReadWholeFile(dir / "a.html", 0), "eins");
  // The second service compares with what it loaded itself, "eins", and so does not take the first
  // one's replacement for a foreign change.
  other->ReplaceContents(dir / "a.html", "eins zwei");
  EXPECT_EQ(ReadFile(dir / "a.html"), "eins zwei");
}

// Paths as `git ls-files` writes them: every step stays in the file's folder.
TEST_F(WindowsFiles, ForwardSlashesSeparateFolders) {
  MakeFolder(dir / "site");
  // The temporary folder's path is respelled with '/' throughout, while the helpers go on using
  // '\\'. Both spellings must lead to the same file.
  std::string slashed = dir.path();
  std::replace(slashed.begin(), slashed.end(), '\\', '/');
  const std::string page = slashed + "/site/a.html";
  WriteFile(dir / "site\\a.html", "alt");
  // The prefix has to go in front of the last step of the path, after a '/' as well as after a
  // '\\'.
  ASSERT_TRUE(files->CopyWithoutOverwrite(page, batch::BackupPathOf(page, "backup_")));
  EXPECT_EQ(files->ReadWholeFile(page, 0), "alt");
  files->ReplaceContents(page, "neu");
  EXPECT_EQ(ReadFile(dir / "site\\a.html"), "neu");
  EXPECT_EQ(ReadFile(dir / "site\\backup_a.html"), "alt");
  // The upper folder holds nothing but "site": neither a backup nor a temporary file ended up one
  // level too high.
  EXPECT_EQ(test_support::NamesIn(dir.path()), std::vector<std::string>{"site"});
}

// Every code a file operation can give has a German reason, not a number.
TEST(WindowsErrors, EveryCodeHasAGermanReason) {
  // Windows keeps its system error codes below 16000. The loop also passes numbers that stand for
  // no error, and these too must convert to something that has a text.
  for (unsigned long code = 1; code < 16000; ++code) {
    const std::string reason = texts::SystemReason(files::ErrnoFromWindowsError(code));
    // ASSERT stops at the first code without a text, where EXPECT could report thousands of them.
    ASSERT_FALSE(reason.starts_with("Systemfehler")) << code << ": " << reason;
  }
  // The test cases above count on these pairs, for example EBUSY for a file held by someone else
  // and ENAMETOOLONG for a name of 305 characters.
  EXPECT_EQ(files::ErrnoFromWindowsError(ERROR_SHARING_VIOLATION), EBUSY);
  EXPECT_EQ(files::ErrnoFromWindowsError(ERROR_FILENAME_EXCED_RANGE), ENAMETOOLONG);
  EXPECT_EQ(files::ErrnoFromWindowsError(ERROR_DISK_FULL), ENOSPC);
  EXPECT_EQ(files::ErrnoFromWindowsError(ERROR_INVALID_HANDLE), EBADF);
  EXPECT_EQ(files::ErrnoFromWindowsError(ERROR_ACCESS_DENIED), EACCES);
}

// The one conversion of the Windows programs: UTF-8 to UTF-16 and back, and
// a path in the form the wide API takes, behind \\?\ from the classic limit
// on (made whole, with '\\' and without "." and ".."), behind \\?\UNC\ for
// a share; a text that is not UTF-8 converts to nothing.
struct Conversion {
  const char* name;
  std::string utf8;
  // Left empty for a text that is not UTF-8; the test takes this as the sign that there is nothing
  // to convert back.
  std::wstring path;  // SystemPath(utf8)
};

void PrintTo(const Conversion& c, std::ostream* out) { *out << c.name; }

class Utf16Conversion : public testing::TestWithParam<Conversion> {};

TEST_P(Utf16Conversion, GivesTheSystemsPathAndRoundTrips) {
  const Conversion& c = GetParam();
  EXPECT_EQ(files::SystemPath(c.utf8), c.path);
  // The round trip uses the plain conversion, not SystemPath, whose long form would not convert
  // back to the text given.
  const std::wstring wide = files::ToUtf16(c.utf8);
  if (c.path.empty()) {
    EXPECT_EQ(wide, L"");
  } else {
    EXPECT_EQ(files::ToUtf8(wide), c.utf8);
  }
}

// Together with "C:\\" this makes 247 characters, the longest path here that stays as it is. One
// more character makes 248, and the long form begins.
const std::string k244(244, 'x');
const std::wstring kWide244(244, L'x');
const std::string k300(300, 'y');
const std::wstring kWide300(300, L'y');

// The length that counts is the one given: the path with ".." has 315 characters and gets the long
// form, although only 11 characters remain once it is made whole. A path already in long form gets
// no second prefix. The literal for the umlaut is split because the "be" after \x9C would
// otherwise be read as more hex digits.
INSTANTIATE_TEST_SUITE_P(
    Cases, Utf16Conversion,
    testing::Values(Conversion{"ShortPathAsItStands", "C:\\w\\a.html", L"C:\\w\\a.html"},
                    Conversion{"ShortPathKeepsItsSlashes", "C:/w/a.html", L"C:/w/a.html"},
                    Conversion{"NonAsciiName",
                               "C:\\w\\\xC3\x9C"
                               "bersicht.html",
                               L"C:\\w\\\u00DCbersicht.html"},
                    Conversion{"NotUtf8NamesNothing", "C:\\w\\a\xFF.html", L""},
                    Conversion{"OneBelowTheLimit", "C:\\" + k244, L"C:\\" + kWide244},
                    Conversion{"AtTheLimit", "C:\\" + k244 + "z", L"\\\\?\\C:\\" + kWide244 + L"z"},
                    Conversion{"LongPathMadeWhole", "C:/w/" + k300 + "/../a.html",
                               L"\\\\?\\C:\\w\\a.html"},
                    Conversion{"LongShare", "\\\\server\\share\\" + k300,
                               L"\\\\?\\UNC\\server\\share\\" + kWide300},
                    Conversion{"LongFormAlready", "\\\\?\\C:\\" + k300, L"\\\\?\\C:\\" + kWide300}),
    [](const auto& row) { return std::string(row.param.name); });

// A path longer than the classic limit is handed to the system in its long
// form (behind \\?\), also with '/' and "..": it is found, and the temporary
// lies beside it.
TEST_F(WindowsFiles, PathsLongerThan260CharactersAreFilesLikeOthers) {
  std::string folder = dir.path();
  // Each round adds 41 characters, so the path passes the limit while every single name stays
  // short. Each level is made before the next one needs it as its parent.
  while (folder.size() < 300) {
    folder += "\\" + std::string(40, 'x');
    MakeFolder(folder);
  }
  // Leaves the last folder through ".." and enters it again by name, so this long spelling leads
  // to the very file written on the next line.
  std::string page = folder + "/../" + files::ExtractFileName(folder) + "/a.html";
  WriteFile(folder + "\\a.html", "alt");
  EXPECT_EQ(files->ReadWholeFile(page, 0), "alt");
  files->ReplaceContents(page, "neu");
  EXPECT_EQ(ReadFile(folder + "\\a.html"), "neu");
  // The test's own helpers stop at the classic limit: list in the long form.
  std::vector<std::wstring> names;
  WIN32_FIND_DATAW entry;
  HANDLE search = FindFirstFileW((L"\\\\?\\" + Wide(folder) + L"\\*").c_str(), &entry);
  ASSERT_NE(search, INVALID_HANDLE_VALUE);
  do {
    // Leaves out "." and "..", which the search returns as folders.
    if (!(entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) names.push_back(entry.cFileName);
  } while (FindNextFileW(search, &entry));
  FindClose(search);
  EXPECT_EQ(names, std::vector<std::wstring>{L"a.html"});
}

// A path that is not UTF-8 must not fall back to a name with U+FFFD in it,
// which could be another file.
TEST_F(WindowsFiles, InvalidUtf8NameNeverReachesTheLookalikeFile) {
  // The name is U+FFFD written in UTF-8, the character a lenient conversion puts in place of a bad
  // byte. Asking for "\xFF.html" would then open this file.
  WriteFile(dir / "\xEF\xBF\xBD.html", "other");
  try {
    files->ReadWholeFile(dir / "\xFF.html", 0);
    ADD_FAILURE() << "no error";
  } catch (const files::FileError& e) {
    // The message spells the bad byte as the four characters \xFF, so it can be shown, while
    // path() below gives the raw byte back unchanged.
    EXPECT_EQ(std::string(e.what()), texts::CannotOpenMessage(dir / "\\xFF.html"));
    EXPECT_EQ(e.path(), dir / "\xFF.html");
    EXPECT_EQ(e.error_number(), EILSEQ);
  }
  EXPECT_THROW(files->ReplaceContents(dir / "\xFF.html", "new"), files::FileError);
  // The source exists and can be read, so the target's name is the only reason to refuse.
  EXPECT_FALSE(files->CopyWithoutOverwrite(dir / "\xEF\xBF\xBD.html", dir / "\xFF.html"));
  EXPECT_EQ(ReadFile(dir / "\xEF\xBF\xBD.html"), "other");
  // No file was added under a replacement name either, neither a backup nor a temporary.
  EXPECT_EQ(test_support::NamesIn(dir.path()), std::vector<std::string>{"\xEF\xBF\xBD.html"});
}

// ---- Names that are not ASCII ----

TEST_F(WindowsFiles, NonAsciiNamesAreTheNamesOnDisk) {
  // Letters of two and of three bytes with spaces between them; any step that went through a code
  // page would be likely to lose some of them.
  const std::string name = kUmlauts + " " + kEuro + " " + kTokyo + ".html";
  WriteFile(dir / name, "<HEAD>alt");
  ASSERT_TRUE(files->CopyWithoutOverwrite(dir / name, dir / ("backup_" + name)));
  EXPECT_EQ(files->ReadWholeFile(dir / name, 0), "<HEAD>alt");
  files->ReplaceContents(dir / name, "<HEAD>neu");

  // Sorting compares bytes, and 'b' comes before the first byte of the umlauts, so the backup is
  // listed first.
  std::vector<std::string> names = test_support::NamesIn(dir.path());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"backup_" + name, name}));
  EXPECT_EQ(ReadFile(dir / name), "<HEAD>neu");
  EXPECT_EQ(ReadFile(dir / ("backup_" + name)), "<HEAD>alt");
}

// A name long enough that the temporary name beside it is cut.
TEST_F(WindowsFiles, LongNonAsciiNameIsReplacedThroughACutTemporaryName) {
  // The umlauts take 8 bytes, so 30 rounds give 240 bytes and the ending makes 245. The leading
  // dot, the marker and the six random characters add 20, which goes past the limit of 255 bytes.
  std::string name;
  while (name.size() < 240) name += kUmlauts;
  name += ".html";
  WriteFile(dir / name, "alt");
  files->ReplaceContents(dir / name, "neu");
  EXPECT_EQ(ReadFile(dir / name), "neu");
  // The final name is whole again and alone in the folder: only the temporary name was cut.
  EXPECT_EQ(test_support::NamesIn(dir.path()), std::vector<std::string>{name});
}

// Below the classic path limit the walk reads folders in the long form: the
// files come with the path as spelled, and a folder that cannot be read is
// named with its reason.
TEST_F(WindowsFiles, CollectingGoesPastThe260CharacterLimit) {
  // Starts one folder below the temporary one, so the walk begins at a short path and crosses the
  // limit on its way down.
  std::string folder = dir / "s";
  MakeFolder(folder);
  while (folder.size() < 300) {
    folder += "\\" + std::string(40, 'x');
    MakeFolder(folder);
  }
  MakeFolder(folder + "\\" + kTokyo);
  WriteFile(folder + "\\a.html", "x");
  // Matches none of the default patterns and must be missing from the result.
  WriteFile(folder + "\\notes.txt", "x");
  WriteFile(folder + "\\" + kTokyo + "\\" + kEuro + ".htm", "x");
  const batch::CollectedFiles got = batch::CollectFiles(dir / "s", batch::DefaultFilePatterns());
  // The order counts as well: the folder's own file comes before the one in its subfolder. The
  // paths carry no \\?\, although the folders are read in that form.
  EXPECT_EQ(got.files, (std::vector<std::string>{folder + "\\a.html",
                                                 folder + "\\" + kTokyo + "\\" + kEuro + ".htm"}));
  EXPECT_TRUE(got.unreadable.empty());
  // The question whether a path is a folder must work beyond the limit too, and a file there must
  // not pass for one.
  EXPECT_TRUE(batch::IsFolder(folder));
  EXPECT_FALSE(batch::IsFolder(folder + "\\a.html"));
}

// Folders named in the list are read through the wide API too.
TEST_F(WindowsFiles, CollectingAFolderGivesUtf8PathsWithBackslashes) {
  MakeFolder(dir / kTokyo);
  // The capital ending shows that patterns ignore case, and the .css file that the walk enters a
  // folder whose name is not ASCII. notes.txt is there to be left out.
  const std::vector<std::string> names = {"b.HTML", "notes.txt", kUmlauts + ".htm",
                                          kTokyo + "\\" + kEuro + ".css"};
  for (const std::string& name : names) WriteFile(dir / name, "x");
  const batch::CollectedFiles got = batch::CollectFiles(dir.path(), batch::DefaultFilePatterns());
  EXPECT_EQ(got.files, (std::vector<std::string>{dir / "b.HTML", dir / (kUmlauts + ".htm"),
                                                 dir / (kTokyo + "\\" + kEuro + ".css")}));
  EXPECT_TRUE(got.unreadable.empty());
  EXPECT_TRUE(batch::IsFolder(dir / kTokyo));
  EXPECT_FALSE(batch::IsFolder(dir / "b.HTML"));
}

// ---- Whole runs ----

struct RunFailure {
  const char* name;
  // Makes the second of three files fail; a.html and c.html are ordinary.
  std::function<void(RealRun&, Holds&)> arrange;
  // True only for the read-only file, which can be loaded like any other and fails when it is to
  // be replaced.
  bool at_write;  // fails at "wird geschrieben" rather than at "wird geladen"
};
void PrintTo(const RunFailure& c, std::ostream* os) { *os << c.name; }

class WindowsRunFailure : public testing::TestWithParam<RunFailure> {};

// The failing file sits between two ordinary ones, so one run shows both sides: what was finished
// before the failure stays, and what comes after it is not touched.
TEST_P(WindowsRunFailure, EndsTheRunAtThatFileAndLeavesIt) {
  const RunFailure& c = GetParam();
  RealRun r;
  const std::string failing = r.dir / ("b" + kUmlauts + ".html");
  WriteFile(r.dir / "a.html", "<HEAD>a");
  WriteFile(failing, "<HEAD>b");
  WriteFile(r.dir / "c.html", "<HEAD>c");
  r.window.files = {r.dir / "a.html", failing, r.dir / "c.html"};
  // This edit changes all three files, so an untouched file proves that the run did not get to it
  // or did not succeed with it.
  r.window.edits.Insert(markup::Edit::kInsertStylesheet);
  Holds holds;
  // Runs when the file list is filled, because the rows take the failing path from
  // r.window.files[1].
  c.arrange(r, holds);
  // Read after `arrange`, which may have deleted the file or put a folder in its place, and before
  // any handle is opened.
  const std::string before = ReadFile(failing);
  holds.OpenAll();
  r.Run();
  holds.CloseAll();

  const std::string message =
      c.at_write ? texts::CannotCreateMessage(failing) : texts::CannotOpenMessage(failing);
  // The error is the last thing in the log, so the run did nothing further that is recorded there.
  EXPECT_EQ(r.log.back(), "ShowError(" + batch::ErrorDisplayText(message) + ")");
  const std::string name = "b" + kUmlauts + ".html";
  // The status line still names the file and the step at which the run stopped, and that tells a
  // loading failure from a writing one.
  EXPECT_EQ(r.window.status, c.at_write ? texts::WritingText(name) : texts::LoadingText(name));
  // The first file keeps its new content: a later failure does not undo it.
  EXPECT_EQ(ReadFile(r.dir / "a.html"), "<HEAD>" + kLink + "a");
  EXPECT_EQ(ReadFile(failing), before);
  EXPECT_EQ(ReadFile(r.dir / "c.html"), "<HEAD>c");
  EXPECT_TRUE(TemporaryFilesIn(r.dir.path()).empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WindowsRunFailure,
    testing::Values(
        RunFailure{"HeldOpenWithoutSharing",
                   [](RealRun& r, Holds& h) { h.Add(r.window.files[1], 0); }, false},
        RunFailure{"HeldOpenSharingEverything",
                   [](RealRun& r, Holds& h) { h.Add(r.window.files[1], kShareAll); }, false},
        RunFailure{"Missing",
                   [](RealRun& r, Holds&) { DeleteFileW(Wide(r.window.files[1]).c_str()); }, false},
        RunFailure{"FolderInTheList",
                   [](RealRun& r, Holds&) {
                     // The file has to go first, because a folder cannot be made where a file has
                     // the same name.
                     DeleteFileW(Wide(r.window.files[1]).c_str());
                     MakeFolder(r.window.files[1]);
                   },
                   false},
        RunFailure{
            "ReadOnly",
            [](RealRun& r, Holds&) { AddAttributes(r.window.files[1], FILE_ATTRIBUTE_READONLY); },
            true}),
    [](const auto& row) { return std::string(row.param.name); });

// The second run can refuse only if it finds the first run's backups under exactly the names it
// would use, so these names must come out the same in both runs.
TEST(WindowsRun, SecondRunRefusesEveryBackupOfNonAsciiNames) {
  RealRun r;
  test_support::ExpectSecondRunRefusesEveryBackup(r, {kUmlauts + ".html", kTokyo + ".html"});
}

}  // namespace
