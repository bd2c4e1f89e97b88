// The POSIX file services on real files, with failures that hold for root.
// A replacement is in place once CommitPending (or SyncFolders) returns.
#include <signal.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "FileHelpers.h"
#include "RecordingFakes.h"
#include "batch/Restore.h"
#include "files/FileService.h"
#include "files/posix/PosixFileService.h"
#include "texts/Texts.h"

namespace {

using test_support::ReadFile;
using test_support::TempFolder;
using test_support::TemporaryFilesIn;
using test_support::WriteFile;

// Runs clean-up actions (unmount, clear attributes, restore limits) in
// reverse order, also when an assertion failed.
class CleanUps {
 public:
  // Also runs when an assertion or a skip returns from the test body early. An action must not
  // throw, because an exception leaving a destructor ends the program.
  ~CleanUps() {
    for (auto it = actions_.rbegin(); it != actions_.rend(); ++it) (*it)();
  }
  void Add(std::function<void()> action) { actions_.push_back(std::move(action)); }

 private:
  std::vector<std::function<void()>> actions_;
};

// A memory filesystem of `size` mounted at `folder`; false where mounting is
// not allowed here.
bool MountTmpfs(const std::string& folder, const char* options, CleanUps& cleanups) {
  if (::mount("tmpfs", folder.c_str(), "tmpfs", 0, options) != 0) return false;
  // The folder is captured by value because the action runs after this function has returned.
  // MNT_DETACH takes the mount out of the tree at once, even while a descriptor on it is still
  // open, so the folder can be removed afterwards.
  cleanups.Add([folder] { ::umount2(folder.c_str(), MNT_DETACH); });
  return true;
}

// Uses lstat, so a link reports its own type and not that of its target. The struct starts zeroed,
// so a missing path gives 0, which is neither a link nor a regular file.
mode_t ModeOf(const std::string& path) {
  struct stat st {};
  ::lstat(path.c_str(), &st);
  return st.st_mode;
}

class PosixFiles : public testing::Test {
 protected:
  TempFolder dir;
  std::unique_ptr<files::FileService> files = files::MakeSystemFileService();
};

// Loading many files whose replacement never comes (a dry run, files left
// unchanged) keeps no descriptor of the earlier ones open.
TEST_F(PosixFiles, LoadsWithoutReplacementDoNotRunOutOfDescriptors) {
  for (int i = 0; i < 200; ++i) WriteFile(dir / ("f" + std::to_string(i) + ".html"), "x");
  struct rlimit old_limit;
  ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &old_limit), 0);
  struct rlimit limit = old_limit;
  limit.rlim_cur = 64;
  ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &limit), 0);
  int loaded = 0;
  for (int i = 0; i < 200; ++i) {
    try {
      if (files->ReadWholeFile(dir / ("f" + std::to_string(i) + ".html"), 0) == "x") ++loaded;
    } catch (const files::FileError&) {
    }
  }
  ::setrlimit(RLIMIT_NOFILE, &old_limit);
  EXPECT_EQ(loaded, 200);
}

// ---- Files a folder walk listed as regular files ----

// A listed page swapped for a link is refused without following the link;
// a link listed as a link, or named directly, is still followed.
TEST_F(PosixFiles, ListedRegularFileThatIsALinkNowIsRefused) {
  WriteFile(dir / "notes.txt", "geheim");
  WriteFile(dir / "b.html", "b");
  ::symlink("notes.txt", (dir / "a.html").c_str());
  ::symlink("b.html", (dir / "l.html").c_str());
  files->SetListedRegularFiles(std::make_shared<const files::FileService::PathSet>(
      files::FileService::PathSet{dir / "a.html", dir / "b.html"}));

  try {
    (void)files->ReadWholeFile(dir / "a.html", 0);
    ADD_FAILURE() << "the link was followed";
  } catch (const files::FileError& e) {
    EXPECT_EQ(e.what(), texts::LinkSinceListedMessage(dir / "a.html"));
    EXPECT_EQ(e.path(), dir / "a.html");
  }
  EXPECT_THROW(files->ReplaceContents(dir / "a.html", "neu"), files::FileError);
  files->CommitPending();
  EXPECT_EQ(ReadFile(dir / "notes.txt"), "geheim");

  EXPECT_EQ(files->ReadWholeFile(dir / "b.html", 0), "b");
  EXPECT_EQ(files->ReadWholeFile(dir / "l.html", 0), "b");
  files->ReplaceContents(dir / "l.html", "neu");
  files->CommitPending();
  EXPECT_EQ(ReadFile(dir / "b.html"), "neu");
}

// ---- Backup copies ----

TEST_F(PosixFiles, CopyIsWholeWithModeAndModificationTime) {
  std::string content(300 * 1024, 'x');  // more than one copy buffer
  // A zero byte near the start exposes a copy that treats the content as a C string and would stop
  // after five bytes.
  content[5] = '\0';
  WriteFile(dir / "a.html", content);
  ::chmod((dir / "a.html").c_str(), 0640);
  // A time far in the past cannot be mistaken for the moment the copy was made. It is set after
  // the file has been written, since a write would move it to now.
  const struct timeval old_times[2] = {{1000000000, 0}, {1000000000, 0}};
  ::utimes((dir / "a.html").c_str(), old_times);

  ASSERT_TRUE(files->CopyWithoutOverwrite(dir / "a.html", dir / "backup_a.html"));
  EXPECT_EQ(ReadFile(dir / "backup_a.html"), content);
  // The mask drops the file type bits that lstat returns along with the permissions.
  EXPECT_EQ(ModeOf(dir / "backup_a.html") & 07777, 0640u);
  struct stat st {};
  ::stat((dir / "backup_a.html").c_str(), &st);
  EXPECT_EQ(st.st_mtim.tv_sec, 1000000000);
  EXPECT_TRUE(TemporaryFilesIn(dir.path()).empty());
}

TEST_F(PosixFiles, CopyIntoExistingSubfolder) {
  WriteFile(dir / "a.html", "a");
  test_support::fs::create_directory(dir / "alt");
  ASSERT_TRUE(files->CopyWithoutOverwrite(dir / "a.html", dir / "alt/a.html"));
  EXPECT_EQ(ReadFile(dir / "alt/a.html"), "a");
}

// One way to make a backup copy impossible. `arrange` runs once "a.html" exists with the content
// "neu"; a case can add what stands in the way, or do nothing where the names alone suffice.
struct RefusedCopy {
  const char* name;
  std::function<void(const TempFolder&)> arrange;
  std::string source, target;  // names in the folder
};
// gtest finds this overload through the argument's namespace and prints the case's name in a
// failure instead of the raw bytes of the struct. The other PrintTo functions below serve the same
// end.
void PrintTo(const RefusedCopy& c, std::ostream* os) { *os << c.name; }

// Joins the fixture with a parameter interface, so each row of the table gets its own folder and
// service.
class CopyRefusal : public PosixFiles, public testing::WithParamInterface<RefusedCopy> {};

TEST_P(CopyRefusal, FailsAndChangesNothing) {
  const RefusedCopy& c = GetParam();
  WriteFile(dir / "a.html", "neu");
  c.arrange(dir);
  const std::string target = dir / c.target;
  struct stat before {};
  // lstat does not follow links, so a dangling link at the target counts as existing. With stat it
  // would look absent, and the check afterwards could not tell whether the link had survived.
  const bool existed = ::lstat(target.c_str(), &before) == 0;
  // ReadFile gives "<missing>" for whatever cannot be opened. An absent target and a dangling link
  // thus compare equal before and after, and the lstat calls tell the two apart.
  const std::string old_content = ReadFile(target);

  EXPECT_FALSE(files->CopyWithoutOverwrite(dir / c.source, target));
  struct stat after {};
  EXPECT_EQ(::lstat(target.c_str(), &after) == 0, existed);
  EXPECT_EQ(ReadFile(target), old_content);
  if (existed) {
    // Equal content is not enough: the same inode number shows that no other file with the same
    // text was renamed into place.
    EXPECT_EQ(after.st_ino, before.st_ino);
  }
  EXPECT_TRUE(TemporaryFilesIn(dir.path()).empty());
}

// The first three rows have something at the target already, the fourth lacks the target's folder,
// and the last three have no regular file as source. The FIFO has no writer, so a plain blocking
// open would hang the test instead of failing.
INSTANTIATE_TEST_SUITE_P(
    Posix, CopyRefusal,
    testing::Values(
        RefusedCopy{"ExistingBackup",
                    [](const TempFolder& d) { WriteFile(d / "backup_a.html", "alt"); }, "a.html",
                    "backup_a.html"},
        RefusedCopy{
            "BackupIsDanglingLink",
            [](const TempFolder& d) { ::symlink("nirgends", (d / "backup_a.html").c_str()); },
            "a.html", "backup_a.html"},
        RefusedCopy{"EmptyPrefixCopyOntoItself", [](const TempFolder&) {}, "a.html", "a.html"},
        RefusedCopy{"MissingSubfolderInPrefix", [](const TempFolder&) {}, "a.html", "alt/a.html"},
        RefusedCopy{"MissingSource", [](const TempFolder&) {}, "b.html", "backup_b.html"},
        RefusedCopy{"FolderAsSource",
                    [](const TempFolder& d) { ::mkdir((d / "f.html").c_str(), 0755); }, "f.html",
                    "backup_f.html"},
        RefusedCopy{"FifoAsSource",
                    [](const TempFolder& d) { ::mkfifo((d / "p.html").c_str(), 0644); }, "p.html",
                    "backup_p.html"}),
    [](const auto& row) { return std::string(row.param.name); });

// Creates a file at the backup path while the copy is under way.
class BackupAppears : public files::SystemCalls {
 public:
  // Has to be set before the copy starts, as the override writes to this path.
  std::string target;
  // The foreign file appears just before the copy's own temporary is created. A check for an
  // existing backup made earlier has then passed already, so the final step of giving the copy its
  // name has to refuse an existing target by itself.
  int CreateLockedAt(int dir, const std::string& name, mode_t mode) override {
    WriteFile(target, "fremd");
    return SystemCalls::CreateLockedAt(dir, name, mode);
  }
};

TEST_F(PosixFiles, BackupAppearingDuringTheCopyIsNotOverwritten) {
  WriteFile(dir / "a.html", "neu");
  BackupAppears calls;
  calls.target = dir / "backup_a.html";
  auto racing = files::MakePosixFileService(calls);
  EXPECT_FALSE(racing->CopyWithoutOverwrite(dir / "a.html", calls.target));
  EXPECT_EQ(ReadFile(calls.target), "fremd");
  EXPECT_TRUE(TemporaryFilesIn(dir.path()).empty());
}

// ---- Loading ----

TEST_F(PosixFiles, LoadReadsEveryByteThroughALinkWithSpareRoom) {
  // The length is given because the content holds a zero byte, at which the plain constructor
  // would stop. The six bytes also include a CR LF pair and 0xFF, so a conversion of line ends or
  // characters would show.
  const std::string content("a\0b\r\n\xff", 6);
  WriteFile(dir / "a.html", content);
  ::symlink("a.html", (dir / "l.html").c_str());
  const std::string text = files->ReadWholeFile(dir / "l.html", 100);
  EXPECT_EQ(text, content);
  // The second argument asks for spare capacity beyond the content: 6 bytes read and 100 asked for
  // means room for at least 106, so that later insertions need not move the text.
  EXPECT_GE(text.capacity(), content.size() + 100);
  EXPECT_EQ(files->ReadWholeFile(dir / "a.html", 0), content);
}

struct UnopenableCase {
  const char* name;
  std::function<std::string(const TempFolder&)> arrange;  // returns the path
};
void PrintTo(const UnopenableCase& c, std::ostream* os) { *os << c.name; }

class Unopenable : public PosixFiles, public testing::WithParamInterface<UnopenableCase> {};

TEST_P(Unopenable, FailsAtOnceWithOpenMessage) {
  const std::string path = GetParam().arrange(dir);
  try {
    files->ReadWholeFile(path, 0);
    ADD_FAILURE() << "no error for " << path;
  } catch (const files::FileError& e) {
    EXPECT_EQ(std::string(e.what()), texts::CannotOpenMessage(path));
  }
}

// /dev/null can be opened and reads as empty, so an open that succeeds is not enough; that row
// passes only if the service looks at the type of what it opened.
INSTANTIATE_TEST_SUITE_P(
    Posix, Unopenable,
    testing::Values(UnopenableCase{"Missing", [](const TempFolder& d) { return d / "fehlt.html"; }},
                    UnopenableCase{"Folder",
                                   [](const TempFolder& d) {
                                     ::mkdir((d / "f.html").c_str(), 0755);
                                     return d / "f.html";
                                   }},
                    UnopenableCase{"FifoWithoutWriter",
                                   [](const TempFolder& d) {
                                     ::mkfifo((d / "p.html").c_str(), 0644);
                                     return d / "p.html";
                                   }},
                    UnopenableCase{"Device",
                                   [](const TempFolder&) { return std::string("/dev/null"); }},
                    UnopenableCase{"DanglingLink",
                                   [](const TempFolder& d) {
                                     ::symlink("nirgends.html", (d / "l.html").c_str());
                                     return d / "l.html";
                                   }}),
    [](const auto& row) { return std::string(row.param.name); });

// Reports a size that differs from what the file holds by `delta` bytes, as
// when the file shrinks or grows between taking its size and reading it.
class SizeChanges : public files::SystemCalls {
 public:
  explicit SizeChanges(off_t delta) : delta_(delta) {}
  int Fstat(int fd, struct stat& st) override {
    const int result = SystemCalls::Fstat(fd, st);
    // Only the reported size is changed, the file itself is left alone. For a file of 100 bytes, a
    // delta of 10 reports 110 and a delta of -10 reports 90.
    st.st_size += delta_;
    return result;
  }

 private:
  off_t delta_;
};

class SizeChangeWhileLoading : public PosixFiles, public testing::WithParamInterface<off_t> {};

TEST_P(SizeChangeWhileLoading, GivesReadError) {
  WriteFile(dir / "a.html", std::string(100, 'a'));
  SizeChanges calls(GetParam());
  auto lying = files::MakePosixFileService(calls);
  try {
    lying->ReadWholeFile(dir / "a.html", 0);
    ADD_FAILURE() << "no error";
  } catch (const files::FileError& e) {
    EXPECT_EQ(std::string(e.what()), texts::kStreamReadError);
  }
}

INSTANTIATE_TEST_SUITE_P(Posix, SizeChangeWhileLoading, testing::Values(10, -10),
                         [](const auto& row) {
                           // The names describe the file as the reader sees it. Told 110 bytes and
                           // finding 100, it sees a file that shrank; told 90 and finding more,
                           // one that grew.
                           return std::string(row.param > 0 ? "Shrank" : "Grew");
                         });

// ---- Replacing ----

TEST_F(PosixFiles, ReplaceKeepsModeOwnerAndGroup) {
  if (::geteuid() != 0) GTEST_SKIP() << "giving a file another owner needs root";
  const std::string path = dir / "a.html";
  WriteFile(path, "alt");
  ASSERT_EQ(::chown(path.c_str(), 1234, 5678), 0);
  // The mode is set after the owner because Linux clears the set-group-ID bit of an executable
  // file on chown. In the other order the file would start with 0754 and the check for 02754 would
  // fail.
  ASSERT_EQ(::chmod(path.c_str(), 02754), 0);
  // ReplaceContents only prepares the new content; the file changes with the commit that follows.
  // The explicit length of 4 keeps the zero byte at the end of the text.
  files->ReplaceContents(path, std::string("neu\0", 4));
  files->CommitPending();
  EXPECT_EQ(ReadFile(path), std::string("neu\0", 4));
  struct stat st {};
  ASSERT_EQ(::lstat(path.c_str(), &st), 0);
  EXPECT_TRUE(S_ISREG(st.st_mode));
  EXPECT_EQ(st.st_mode & 07777, 02754u);
  EXPECT_EQ(st.st_uid, 1234u);
  EXPECT_EQ(st.st_gid, 5678u);
  EXPECT_TRUE(TemporaryFilesIn(dir.path()).empty());
}

// A rename onto the link's own path would put a regular file where the link was and leave the
// target with its old content. Both folders are searched for leftovers, since the link and its
// target lie in different ones.
TEST_F(PosixFiles, ReplaceThroughLinkRewritesTargetAndKeepsLink) {
  test_support::fs::create_directory(dir / "sub");
  WriteFile(dir / "real.html", "alt");
  ::symlink("../real.html", (dir / "sub/l.html").c_str());
  files->ReplaceContents(dir / "sub/l.html", "neu");
  files->CommitPending();
  EXPECT_TRUE(S_ISLNK(ModeOf(dir / "sub/l.html")));
  EXPECT_EQ(ReadFile(dir / "real.html"), "neu");
  EXPECT_TRUE(TemporaryFilesIn(dir.path()).empty());
  EXPECT_TRUE(TemporaryFilesIn(dir / "sub").empty());
}

TEST_F(PosixFiles, ReplaceWithNothingLeavesEmptyFile) {
  WriteFile(dir / "a.html", "alt");
  // With no bytes to write the replacement must still go through, not be taken for nothing to do.
  files->ReplaceContents(dir / "a.html", "");
  files->CommitPending();
  EXPECT_EQ(ReadFile(dir / "a.html"), "");
}

// Each case makes the replacement of a 8 KiB file by 256 KiB fail; it returns
// the file's path, or empty to skip where the machine does not allow the
// condition.
struct FailedReplace {
  const char* name;
  // Gets the CleanUps so that it can register the undoing of each condition it sets up. That
  // matters even when it then returns an empty path, because the test skips but the actions still
  // run.
  std::function<std::string(const TempFolder&, CleanUps&)> arrange;
  std::string message;  // "%s" stands for the path
};
void PrintTo(const FailedReplace& c, std::ostream* os) { *os << c.name; }

class ReplaceFailure : public PosixFiles, public testing::WithParamInterface<FailedReplace> {};

TEST_P(ReplaceFailure, KeepsOldContentAndLeavesNoTemporaryFile) {
  const FailedReplace& c = GetParam();
  const std::string old_content(8 * 1024, 'o');
  CleanUps cleanups;
  const std::string path = c.arrange(dir, cleanups);
  if (path.empty())
    GTEST_SKIP() << c.name << " is not possible on this machine: " << std::strerror(errno)
                 << (::geteuid() != 0 ? " (a mount or the immutable attribute needs root)" : "");
  std::string expected = c.message;
  if (auto at = expected.find("%s"); at != std::string::npos) expected.replace(at, 2, path);

  try {
    files->ReplaceContents(path, std::string(256 * 1024, 'n'));
    files->CommitPending();
    ADD_FAILURE() << "no error";
  } catch (const files::FileError& e) {
    EXPECT_EQ(std::string(e.what()), expected);
  }
  EXPECT_EQ(ReadFile(path), old_content);
  EXPECT_TRUE(TemporaryFilesIn(test_support::fs::path(path).parent_path().string()).empty());
}

// The content must stay equal to `old_content` in the test above, which compares the file with it
// after the failure.
std::string Prepared(const std::string& path) {
  WriteFile(path, std::string(8 * 1024, 'o'));
  return path;
}

INSTANTIATE_TEST_SUITE_P(
    Posix, ReplaceFailure,
    testing::Values(FailedReplace{"ImmutableFile",
                                  [](const TempFolder& d, CleanUps& c) -> std::string {
                                    const std::string path = Prepared(d / "a.html");
                                    // The attribute comes after the file has been written, as an
                                    // immutable file refuses writing, renaming and replacing even
                                    // for root. This is what makes the failure hold whoever runs
                                    // the test.
                                    if (!test_support::SetImmutable(path, true)) return "";
                                    c.Add([path] { test_support::SetImmutable(path, false); });
                                    return path;
                                  },
                                  texts::CannotCreateMessage("%s")},
                    FailedReplace{"ReadOnlyMount",
                                  [](const TempFolder& d, CleanUps& c) -> std::string {
                                    const std::string mnt = d / "ro";
                                    ::mkdir(mnt.c_str(), 0755);
                                    if (!MountTmpfs(mnt, "size=1m", c)) return "";
                                    const std::string path = Prepared(mnt + "/a.html");
                                    // Mounted writable first and made read-only afterwards,
                                    // because the old file has to be created in between. If the
                                    // remount fails the case is skipped, and the action added by
                                    // MountTmpfs still unmounts the folder.
                                    if (::mount(nullptr, mnt.c_str(), nullptr,
                                                MS_REMOUNT | MS_RDONLY, nullptr) != 0)
                                      return "";
                                    return path;
                                  },
                                  texts::CannotCreateMessage("%s")},
                    FailedReplace{"DiskFull",
                                  [](const TempFolder& d, CleanUps& c) -> std::string {
                                    const std::string mnt = d / "full";
                                    ::mkdir(mnt.c_str(), 0755);
                                    if (!MountTmpfs(mnt, "size=64k", c)) return "";
                                    return Prepared(mnt + "/a.html");
                                  },
                                  std::string(texts::kStreamWriteError)},
                    FailedReplace{"FileSizeLimit",
                                  [](const TempFolder& d, CleanUps& c) -> std::string {
                                    const std::string path = Prepared(d / "a.html");
                                    struct rlimit old_limit {};
                                    ::getrlimit(RLIMIT_FSIZE, &old_limit);
                                    struct rlimit limit = old_limit;
                                    limit.rlim_cur = 64 * 1024;
                                    // By default the signal for exceeding the file size limit
                                    // kills the process. Ignored, it lets the write fail with an
                                    // error code, which the service can then report.
                                    auto old_handler = ::signal(SIGXFSZ, SIG_IGN);
                                    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) return "";
                                    // The old limit and handler are captured by value, since these
                                    // locals are gone when the action runs. Both settings belong
                                    // to the whole process and would affect the tests that follow.
                                    c.Add([old_limit, old_handler] {
                                      ::setrlimit(RLIMIT_FSIZE, &old_limit);
                                      ::signal(SIGXFSZ, old_handler);
                                    });
                                    return path;
                                  },
                                  std::string(texts::kStreamWriteError)}),
    [](const auto& row) { return std::string(row.param.name); });

}  // namespace

// ---- Making a group durable ----

// Follows every temporary file from its creation to its rename and fails
// the test where a file gets its real name before its content is durable,
// or where a folder holds an unsynced rename once SyncFolders returns.
// Syncs of a whole filesystem can be made to fail as on a write error.
class DurabilityWatch : public files::SystemCalls {
 public:
  explicit DurabilityWatch(bool whole_fails) : whole_fails_(whole_fails) {}

  int CreateUnnamedAt(int dir, mode_t mode) override {
    return Track(SystemCalls::CreateUnnamedAt(dir, mode), "");
  }
  int CreateLockedAt(int dir, const std::string& name, mode_t mode) override {
    return Track(SystemCalls::CreateLockedAt(dir, name, mode), name);
  }
  int NameAt(int fd, int dir, const std::string& name) override {
    const int result = SystemCalls::NameAt(fd, dir, name);
    const std::lock_guard lock(mutex_);
    if (result == 0 && file_of_fd_.count(fd)) file_of_name_[name] = file_of_fd_[fd];
    return result;
  }
  ssize_t Write(int fd, const void* data, std::size_t size) override {
    const ssize_t result = SystemCalls::Write(fd, data, size);
    const std::lock_guard lock(mutex_);
    if (file_of_fd_.count(fd)) durable_[file_of_fd_[fd]] = false;
    return result;
  }
  int Fsync(int fd) override {
    const int result = SystemCalls::Fsync(fd);
    const std::lock_guard lock(mutex_);
    if (result == 0 && file_of_fd_.count(fd)) durable_[file_of_fd_[fd]] = true;
    if (result == 0 && folders_.count(fd)) unsynced_renames_ = 0;
    return result;
  }
  int SyncWholeFilesystem(int fd) override {
    if (whole_fails_) {
      errno = EIO;
      return -1;
    }
    const int result = SystemCalls::SyncWholeFilesystem(fd);
    const std::lock_guard lock(mutex_);
    if (result == 0) {
      for (auto& [file, durable] : durable_) durable = true;
      unsynced_renames_ = 0;
    }
    return result;
  }
  int OpenFolder(const std::string& path) override {
    const int fd = SystemCalls::OpenFolder(path);
    const std::lock_guard lock(mutex_);
    if (fd >= 0) folders_.insert(fd);
    return fd;
  }
  int Close(int fd) override {
    {
      const std::lock_guard lock(mutex_);
      file_of_fd_.erase(fd);
      folders_.erase(fd);
    }
    return SystemCalls::Close(fd);
  }
  int RenameAt(int dir, const std::string& from, const std::string& to) override {
    {
      const std::lock_guard lock(mutex_);
      const auto file = file_of_name_.find(from);
      if (file == file_of_name_.end() || !durable_[file->second]) early_names_.push_back(to);
      ++renames_;
      ++unsynced_renames_;
    }
    return SystemCalls::RenameAt(dir, from, to);
  }
  // The swap that puts a temporary in place where the filesystem can swap.
  int ExchangeAt(int dir, const std::string& from, const std::string& to) override {
    {
      const std::lock_guard lock(mutex_);
      const auto file = file_of_name_.find(from);
      if (file == file_of_name_.end() || !durable_[file->second]) early_names_.push_back(to);
      ++renames_;
      ++unsynced_renames_;
    }
    return SystemCalls::ExchangeAt(dir, from, to);
  }

  // The getters read without taking the lock, so call them when the service has no work under way,
  // as after SyncFolders has returned.
  std::vector<std::string> early_names() const { return early_names_; }
  int renames() const { return renames_; }
  int unsynced_renames() const { return unsynced_renames_; }

 private:
  int Track(int fd, const std::string& name) {
    const std::lock_guard lock(mutex_);
    if (fd < 0) return fd;
    // Files get running numbers because a descriptor's number is reused after Close. Keyed by
    // descriptor, the state of a closed temporary would mix with that of the next one.
    const int file = next_file_++;
    file_of_fd_[fd] = file;
    durable_[file] = false;
    if (!name.empty()) file_of_name_[name] = file;
    return fd;
  }

  const bool whole_fails_;
  std::mutex mutex_;
  int next_file_ = 0;
  std::map<int, int> file_of_fd_;            // open temporaries
  std::map<std::string, int> file_of_name_;  // named temporaries
  // Keeps its entry when the descriptor is closed, as file_of_name_ does. A temporary closed
  // before its rename can therefore still be judged by its name.
  std::map<int, bool> durable_;              // per temporary
  std::set<int> folders_;
  std::vector<std::string> early_names_;  // renamed while not durable
  int renames_ = 0, unsynced_renames_ = 0;
};

struct GroupSync {
  const char* name;
  int files;
  bool whole_fails;
};
void PrintTo(const GroupSync& c, std::ostream* os) { *os << c.name; }

class GroupDurability : public PosixFiles, public testing::WithParamInterface<GroupSync> {};

// Small and large groups, with the whole filesystem's sync working or
// failing: every file is replaced, each one's new content is durable before
// the rename gives it the file's name, and the renames are durable once
// SyncFolders returns.
TEST_P(GroupDurability, EveryFileDurableBeforeItsRename) {
  const GroupSync& c = GetParam();
  DurabilityWatch calls(c.whole_fails);
  {
    auto service = files::MakePosixFileService(calls);
    for (int i = 0; i < c.files; ++i) {
      const std::string path = dir / ("f" + std::to_string(i) + ".html");
      WriteFile(path, "alt");
      ASSERT_EQ(service->ReadWholeFile(path, 0), "alt");
      service->ReplaceContents(path, "neu" + std::to_string(i));
    }
    service->SyncFolders();
    EXPECT_EQ(calls.unsynced_renames(), 0);
  }
  for (int i = 0; i < c.files; ++i)
    EXPECT_EQ(ReadFile(dir / ("f" + std::to_string(i) + ".html")), "neu" + std::to_string(i));
  EXPECT_TRUE(TemporaryFilesIn(dir.path()).empty());
  EXPECT_EQ(calls.renames(), c.files);
  EXPECT_EQ(calls.early_names(), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Posix, GroupDurability,
                         testing::Values(GroupSync{"OneFile", 1, false},
                                         GroupSync{"FewFiles", 5, false},
                                         GroupSync{"ManyFiles", 300, false},
                                         GroupSync{"ManyFilesFilesystemSyncFails", 300, true}),
                         [](const auto& row) { return std::string(row.param.name); });

// ---- Another program at work between loading and replacing ----

// Runs `other` (another program's work on the listed file) once, at the
// moment the new content is on disk under its temporary name and the rename
// is next: the latest moment such a change can come.
class OtherProgramBeforeRename : public files::SystemCalls {
 public:
  std::function<void()> other;
  int Fsync(int fd) override { return AfterThat(SystemCalls::Fsync(fd)); }
  int SyncWholeFilesystem(int fd) override {
    return AfterThat(SystemCalls::SyncWholeFilesystem(fd));
  }

 private:
  // The real sync has already run when this is called, so the change comes after the new content
  // is on disk.
  int AfterThat(int result) {
    // The function is taken out before it runs, so later syncs, such as the one for the folder,
    // find it empty and do not repeat the change.
    if (other) std::exchange(other, nullptr)();
    return result;
  }
};

struct ConcurrentChange {
  const char* name;
  // Changes the file at `path` in `dir`; returns what `path` must then hold.
  std::function<std::string(const TempFolder& dir, const std::string& path)> change;
  bool through_link;  // the entry is a link to "real.html"
};
void PrintTo(const ConcurrentChange& c, std::ostream* os) { *os << c.name; }

class ChangedSinceLoad : public PosixFiles, public testing::WithParamInterface<ConcurrentChange> {};

// Loads a.html (or a link to real.html), lets the other program make
// `c`'s change where `Calls` lets it in, and expects the replacement to be
// refused with that program's save kept and nothing else touched.
template <typename Calls>
void ExpectChangeRefusedAndKept(const TempFolder& dir, const ConcurrentChange& c) {
  std::string path = dir / "a.html";
  if (c.through_link) {
    WriteFile(dir / "real.html", "alt");
    ::symlink("real.html", path.c_str());
  } else {
    WriteFile(path, "alt");
  }
  WriteFile(dir / "geheim.html", "geheim");
  Calls calls;
  auto service = files::MakePosixFileService(calls);
  ASSERT_EQ(service->ReadWholeFile(path, 0), "alt");
  std::string expected;
  calls.other = [&] { expected = c.change(dir, path); };
  try {
    service->ReplaceContents(path, "neu");
    service->SyncFolders();
    ADD_FAILURE() << "no error";
  } catch (const files::FileError& e) {
    EXPECT_EQ(std::string(e.what()), files::ChangedSinceLoadMessage(path));
    EXPECT_EQ(e.path(), path);
  }
  EXPECT_EQ(ReadFile(path), expected);
  EXPECT_EQ(ReadFile(dir / "geheim.html"), "geheim");
  EXPECT_TRUE(TemporaryFilesIn(dir.path()).empty());
}

TEST_P(ChangedSinceLoad, RefusesAndKeepsTheOtherProgramsSave) {
  ExpectChangeRefusedAndKept<OtherProgramBeforeRename>(dir, GetParam());
}

// The other program's changes; the last one only before the final check.
const ConcurrentChange kChanges[] = {
    ConcurrentChange{"AppendedInPlace",
                     [](const TempFolder&, const std::string& p) {
                       std::ofstream(p, std::ios::app) << "+";
                       return std::string("alt+");
                     },
                     false},
    ConcurrentChange{"SavedByRename",
                     [](const TempFolder& d, const std::string& p) {
                       WriteFile(d / ".a.html.swp", "gespeichert");
                       ::rename((d / ".a.html.swp").c_str(), p.c_str());
                       return std::string("gespeichert");
                     },
                     false},
    ConcurrentChange{"SwappedForLink",
                     [](const TempFolder& d, const std::string& p) {
                       ::unlink(p.c_str());
                       ::symlink((d / "geheim.html").c_str(), p.c_str());
                       return std::string("geheim");
                     },
                     false},
    ConcurrentChange{"LinkTargetSavedByRename",
                     [](const TempFolder& d, const std::string&) {
                       WriteFile(d / ".real.swp", "gespeichert");
                       ::rename((d / ".real.swp").c_str(), (d / "real.html").c_str());
                       return std::string("gespeichert");
                     },
                     true},
    ConcurrentChange{"LinkRedirected",
                     [](const TempFolder&, const std::string& p) {
                       ::unlink(p.c_str());
                       ::symlink("geheim.html", p.c_str());
                       return std::string("geheim");
                     },
                     true}};

INSTANTIATE_TEST_SUITE_P(Posix, ChangedSinceLoad, testing::ValuesIn(kChanges),
                         [](const auto& row) { return std::string(row.param.name); });

// Runs `other` once, right before the swap that puts the new content in
// place: after the last check that the file is as loaded, where only the
// look at what the swap took out can see the change.
class OtherProgramBeforeSwap : public files::SystemCalls {
 public:
  std::function<void()> other;
  int ExchangeAt(int dir, const std::string& a, const std::string& b) override {
    if (other) std::exchange(other, nullptr)();
    return SystemCalls::ExchangeAt(dir, a, b);
  }
};

class ChangedRightBeforeTheSwap : public PosixFiles,
                                  public testing::WithParamInterface<ConcurrentChange> {};

TEST_P(ChangedRightBeforeTheSwap, IsSwappedBackAndRefused) {
  ExpectChangeRefusedAndKept<OtherProgramBeforeSwap>(dir, GetParam());
}

// A link redirected right before the swap is not among them: the swap
// replaces the file the link named at the load, which nobody changed.
INSTANTIATE_TEST_SUITE_P(Posix, ChangedRightBeforeTheSwap,
                         testing::ValuesIn(std::begin(kChanges), std::end(kChanges) - 1),
                         [](const auto& row) { return std::string(row.param.name); });

// Where the filesystem cannot swap names, the replacement is renamed into
// place after its check, and the folder is not asked to swap again.
class NoSwap : public files::SystemCalls {
 public:
  int swaps = 0, renames = 0;
  int ExchangeAt(int, const std::string&, const std::string&) override {
    ++swaps;
    errno = EINVAL;
    return -1;
  }
  int RenameAt(int dir, const std::string& from, const std::string& to) override {
    ++renames;
    return SystemCalls::RenameAt(dir, from, to);
  }
};

TEST_F(PosixFiles, WithoutSwapsTheCheckComesRightBeforeARename) {
  NoSwap calls;
  auto service = files::MakePosixFileService(calls);
  for (const char* name : {"a.html", "b.html", "c.html"}) {
    WriteFile(dir / name, "alt");
    (void)service->ReadWholeFile(dir / name, 0);
    service->ReplaceContents(dir / name, "neu");
  }
  service->SyncFolders();
  for (const char* name : {"a.html", "b.html", "c.html"}) EXPECT_EQ(ReadFile(dir / name), "neu");
  EXPECT_EQ(calls.swaps, 1);
  EXPECT_EQ(calls.renames, 3);
  EXPECT_TRUE(TemporaryFilesIn(dir.path()).empty());
}

TEST_F(PosixFiles, ChangeBetweenLoadAndReplaceIsRefusedBeforeWriting) {
  const std::string path = dir / "a.html";
  WriteFile(path, "alt");
  ASSERT_EQ(files->ReadWholeFile(path, 0), "alt");
  WriteFile(path, "anders");
  EXPECT_THROW(files->ReplaceContents(path, "neu"), files::FileError);
  EXPECT_EQ(ReadFile(path), "anders");
  EXPECT_TRUE(TemporaryFilesIn(dir.path()).empty());
}

// ---- What the file had ----

// An access ACL in the kernel's extended attribute form: owner rw, named
// user 4321 rw, owning group r, mask rw, others nothing (mode 0660).
std::string NamedUserAcl() {
  std::string acl;
  // Appends the value with its lowest byte first, whatever the byte order of the machine: 4321 is
  // 0x10E1 and becomes E1 10 00 00.
  auto put32 = [&acl](uint32_t v) {
    for (int i = 0; i < 4; ++i) acl += static_cast<char>((v >> (8 * i)) & 0xff);
  };
  // An entry takes 8 bytes: two for the tag, two for the permissions, four for the id. With the 4
  // bytes of the version in front, the five entries below make 44 bytes.
  auto entry = [&](uint16_t tag, uint16_t perm, uint32_t id) {
    acl += static_cast<char>(tag & 0xff);
    acl += static_cast<char>(tag >> 8);
    acl += static_cast<char>(perm & 0xff);
    acl += static_cast<char>(perm >> 8);
    put32(id);
  };
  put32(2);                    // version
  // Only the named user has a real id; the other entries carry the value for "none". The entries
  // must stay in ascending order of tag, or the kernel rejects the list.
  entry(0x01, 6, 0xffffffff);  // owner
  entry(0x02, 6, 4321);        // named user
  entry(0x04, 4, 0xffffffff);  // owning group
  entry(0x10, 6, 0xffffffff);  // mask
  entry(0x20, 0, 0xffffffff);  // others
  return acl;
}

std::string Xattr(const std::string& path, const char* name) {
  char value[1024];
  const ssize_t size = ::getxattr(path.c_str(), name, value, sizeof value);
  return size < 0 ? "<none>" : std::string(value, static_cast<std::size_t>(size));
}

bool SetXattr(const std::string& path, const char* name, const std::string& value) {
  return ::setxattr(path.c_str(), name, value.data(), value.size(), 0) == 0;
}

int Flags(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  int flags = 0;
  // Yields -1 when the file cannot be opened or the filesystem has no such flags, so test for a
  // negative value before using the bits.
  if (fd < 0 || ::ioctl(fd, FS_IOC_GETFLAGS, &flags) != 0) flags = -1;
  if (fd >= 0) ::close(fd);
  return flags;
}

TEST_F(PosixFiles, ReplaceKeepsAclExtendedAttributesAndFlags) {
  const std::string path = dir / "a.html";
  WriteFile(path, "alt");
  ASSERT_EQ(::chmod(path.c_str(), 0660), 0);
  if (!SetXattr(path, "system.posix_acl_access", NamedUserAcl()) ||
      !SetXattr(path, "user.karvelo", "wert"))
    GTEST_SKIP() << "no ACLs or user attributes here";
  const int flags = Flags(path);
  // The flag is optional: where it cannot be set, just its check below is left out and the rest of
  // the test still counts.
  const bool with_flags = flags >= 0 && test_support::SetFlags(path, flags | FS_NODUMP_FL);

  files->ReplaceContents(path, "neu");
  files->CommitPending();
  EXPECT_EQ(ReadFile(path), "neu");
  // The mode alone would not reveal a lost ACL. With an ACL the group bits show the mask, here rw,
  // while the owning group may only read; 0660 without the ACL would let that group write.
  EXPECT_EQ(Xattr(path, "system.posix_acl_access"), NamedUserAcl());
  EXPECT_EQ(Xattr(path, "user.karvelo"), "wert");
  EXPECT_EQ(ModeOf(path) & 07777, 0660u);
  if (with_flags) {
    EXPECT_NE(Flags(path) & FS_NODUMP_FL, 0);
  }
}

TEST_F(PosixFiles, ReplaceDoesNotTakeTheFoldersDefaultAcl) {
  const std::string path = dir / "a.html";
  WriteFile(path, "alt");
  ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
  std::string default_acl = NamedUserAcl();
  // Set after a.html was written, so that file has no ACL of its own. A temporary created in the
  // folder from now on inherits this one, and user 4321 would gain access to the replaced file if
  // it were not removed.
  if (!SetXattr(dir.path(), "system.posix_acl_default", default_acl))
    GTEST_SKIP() << "no ACLs here";
  files->ReplaceContents(path, "neu");
  files->CommitPending();
  EXPECT_EQ(Xattr(path, "system.posix_acl_access"), "<none>");
  EXPECT_EQ(ModeOf(path) & 07777, 0640u);
}

// Behaves as for a user who is not root: a change of owner is refused.
class NotRoot : public files::SystemCalls {
 public:
  int Fchown(int fd, uid_t owner, gid_t group) override {
    // An owner of -1 means "leave as it is". Such a call changes just the group and goes through
    // to the real one.
    if (owner != static_cast<uid_t>(-1)) {
      errno = EPERM;
      return -1;
    }
    return SystemCalls::Fchown(fd, owner, group);
  }
};

TEST_F(PosixFiles, GroupIsKeptWhenOnlyTheOwnerCannotBeSet) {
  const std::string path = dir / "a.html";
  WriteFile(path, "alt");
  if (::chown(path.c_str(), ::geteuid(), 5678) != 0)
    GTEST_SKIP() << "giving a file a group its owner is not in needs root";
  ASSERT_EQ(::chmod(path.c_str(), 0664), 0);
  NotRoot calls;
  auto service = files::MakePosixFileService(calls);
  service->ReplaceContents(path, "neu");
  service->CommitPending();
  EXPECT_EQ(ReadFile(path), "neu");
  struct stat st {};
  ::stat(path.c_str(), &st);
  EXPECT_EQ(st.st_gid, 5678u);
  EXPECT_EQ(st.st_mode & 07777, 0664u);
}

// A new file that cannot take extended attributes (ENOTSUP).
class NoXattrsOnNewFiles : public files::SystemCalls {
 public:
  int SetXattr(int, const char*, const void*, std::size_t) override {
    errno = ENOTSUP;
    return -1;
  }
};

// Names the system calls a case runs with. The table is built before any test runs, so it holds
// this choice and the test creates the object.
enum class Seam { Plain, NotRoot, NoXattrsOnNewFiles };

struct KeptAsItWas {
  const char* name;
  // Prepares `path` (content "alt") so that replacing it must be refused;
  // false to skip where the machine does not allow it.
  std::function<bool(const TempFolder&, const std::string& path)> arrange;
  Seam seam;
  // A function and not a finished text, because the message contains the path, which has a random
  // part and is known only inside the test.
  std::string (*message)(std::string_view path);
};
void PrintTo(const KeptAsItWas& c, std::ostream* os) { *os << c.name; }

class RefusedReplace : public PosixFiles, public testing::WithParamInterface<KeptAsItWas> {};

TEST_P(RefusedReplace, KeepsFileWhole) {
  const KeptAsItWas& c = GetParam();
  const std::string path = dir / "a.html";
  WriteFile(path, "alt");
  if (!c.arrange(dir, path))
    GTEST_SKIP() << c.name << " cannot be arranged here: " << std::strerror(errno)
                 << (c.seam == Seam::NotRoot ? " (giving a file another owner needs root)" : "");
  struct stat before {};
  ::lstat(path.c_str(), &before);
  NotRoot not_root;
  NoXattrsOnNewFiles no_xattrs;
  files::SystemCalls plain;
  auto service = files::MakePosixFileService(c.seam == Seam::NotRoot              ? not_root
                                             : c.seam == Seam::NoXattrsOnNewFiles ? no_xattrs
                                                                                  : plain);
  try {
    service->ReplaceContents(path, "neu");
    service->CommitPending();
    ADD_FAILURE() << "no error";
  } catch (const files::FileError& e) {
    EXPECT_EQ(std::string(e.what()), c.message(path));
  }
  struct stat after {};
  ::lstat(path.c_str(), &after);
  EXPECT_EQ(after.st_ino, before.st_ino);
  EXPECT_EQ(ReadFile(path), "alt");
  EXPECT_TRUE(TemporaryFilesIn(dir.path()).empty());
}

INSTANTIATE_TEST_SUITE_P(
    Posix, RefusedReplace,
    testing::Values(KeptAsItWas{"HardLinked",
                                [](const TempFolder& d, const std::string& p) {
                                  return ::link(p.c_str(), (d / "zweiter.html").c_str()) == 0;
                                },
                                Seam::Plain, files::HardLinkedMessage},
                    KeptAsItWas{"OwnedByAnotherUserAsNonRoot",
                                [](const TempFolder&, const std::string& p) {
                                  return ::chown(p.c_str(), 1234, 5678) == 0 &&
                                         ::chmod(p.c_str(), 0664) == 0;
                                },
                                Seam::NotRoot, files::MetadataNotKeptMessage},
                    KeptAsItWas{"AttributeTheNewFileCannotTake",
                                [](const TempFolder&, const std::string& p) {
                                  return SetXattr(p, "user.karvelo", "x");
                                },
                                Seam::NoXattrsOnNewFiles, files::MetadataNotKeptMessage}),
    [](const auto& row) { return std::string(row.param.name); });

// ---- Links and folders ----

TEST_F(PosixFiles, ForeignLinkInStickyFolderIsNotFollowed) {
  const std::string shared = dir / "geteilt";
  ASSERT_EQ(::mkdir(shared.c_str(), 0777), 0);
  ASSERT_EQ(::chmod(shared.c_str(), 01777), 0);
  WriteFile(dir / "nur-root.html", "geheim");
  ::chmod((dir / "nur-root.html").c_str(), 0600);
  const std::string link = shared + "/a.html";
  ASSERT_EQ(::symlink((dir / "nur-root.html").c_str(), link.c_str()), 0);
  if (::geteuid() == 1234 || ::lchown(link.c_str(), 1234, 1234) != 0)
    GTEST_SKIP() << "giving the link another owner needs root";

  for (int replace = 0; replace < 2; ++replace) {
    try {
      if (replace) {
        files->ReplaceContents(link, "neu");
      } else {
        files->ReadWholeFile(link, 0);
      }
      ADD_FAILURE() << "no error";
    } catch (const files::FileError& e) {
      EXPECT_EQ(std::string(e.what()), files::ForeignLinkMessage(link));
    }
  }
  EXPECT_EQ(ReadFile(dir / "nur-root.html"), "geheim");
  // The same link owned by the folder's owner is followed.
  ASSERT_EQ(::lchown(link.c_str(), ::geteuid(), ::getegid()), 0);
  EXPECT_EQ(files->ReadWholeFile(link, 0), "geheim");
}

TEST_F(PosixFiles, FolderSwappedForLinkAfterLoadingIsNotFollowed) {
  test_support::fs::create_directory(dir / "sub");
  test_support::fs::create_directory(dir / "anderer");
  WriteFile(dir / "sub/a.html", "alt");
  WriteFile(dir / "anderer/a.html", "fremd");
  const std::string path = dir / "sub/a.html";
  ASSERT_EQ(files->ReadWholeFile(path, 0), "alt");
  ASSERT_EQ(::rename((dir / "sub").c_str(), (dir / "verschoben").c_str()), 0);
  // From here on the same path leads to anderer/a.html, while the loaded file lies in
  // "verschoben". The replacement reaches the right one only if the service holds on to the folder
  // from the load instead of resolving the path again.
  ASSERT_EQ(::symlink("anderer", (dir / "sub").c_str()), 0);

  files->ReplaceContents(path, "neu");
  files->SyncFolders();
  // The file that was read gets the new content, wherever its folder went.
  EXPECT_EQ(ReadFile(dir / "verschoben/a.html"), "neu");
  EXPECT_EQ(ReadFile(dir / "anderer/a.html"), "fremd");
}

// ---- What every error says ----

// Fails the first call of `kind` ("Read", "Write", "FileSync", "FolderSync",
// "Swap") with `error`; a swap that fails is not retried as a rename.
class FailsOnce : public files::SystemCalls {
 public:
  FailsOnce(std::string kind, int error) : kind_(std::move(kind)), error_(error) {}
  ssize_t Read(int fd, void* buffer, std::size_t size) override {
    return Fail("Read") ? -1 : SystemCalls::Read(fd, buffer, size);
  }
  ssize_t Write(int fd, const void* data, std::size_t size) override {
    return Fail("Write") ? -1 : SystemCalls::Write(fd, data, size);
  }
  int Fsync(int fd) override {
    struct stat st {};
    SystemCalls::Fstat(fd, st);
    return Fail(S_ISDIR(st.st_mode) ? "FolderSync" : "FileSync") ? -1 : SystemCalls::Fsync(fd);
  }
  int ExchangeAt(int dir, const std::string& a, const std::string& b) override {
    return Fail("Swap") ? -1 : SystemCalls::ExchangeAt(dir, a, b);
  }

 private:
  bool Fail(const char* kind) {
    if (kind_ != kind) return false;
    kind_.clear();
    errno = error_;
    return true;
  }
  std::string kind_;
  int error_;
};

struct ErrorReason {
  const char* name;
  const char* failing;  // the FailsOnce kind
  int error;
  std::string message;  // with "{f}" for the file's path, "{d}" for its folder's
  bool about_folder;    // the error is about the folder, not the file
};
void PrintTo(const ErrorReason& c, std::ostream* os) { *os << c.name; }

class ErrorNamesFileAndReason : public PosixFiles,
                                public testing::WithParamInterface<ErrorReason> {};

TEST_P(ErrorNamesFileAndReason, PathAndErrorNumberAreSet) {
  const ErrorReason& c = GetParam();
  const std::string path = dir / "a.html";
  WriteFile(path, "alt");
  FailsOnce calls(c.failing, c.error);
  auto service = files::MakePosixFileService(calls);
  try {
    (void)service->ReadWholeFile(path, 0);
    service->ReplaceContents(path, "neu");
    service->SyncFolders();
    ADD_FAILURE() << "no error";
  } catch (const files::FileError& e) {
    std::string message = c.message;
    if (auto at = message.find("{f}"); at != std::string::npos) message.replace(at, 3, path);
    EXPECT_EQ(std::string(e.what()), message);
    EXPECT_EQ(e.path(), c.about_folder ? dir.path() + "/" : path);
    EXPECT_EQ(e.error_number(), c.error);
  }
  // Only a failed folder sync comes after the rename.
  EXPECT_EQ(ReadFile(path), c.about_folder ? "neu" : "alt");
}

INSTANTIATE_TEST_SUITE_P(
    Posix, ErrorNamesFileAndReason,
    testing::Values(
        ErrorReason{"ReadFails", "Read", EIO, std::string(texts::kStreamReadError), false},
        ErrorReason{"WriteFails", "Write", ENOSPC, std::string(texts::kStreamWriteError), false},
        ErrorReason{"FileSyncFails", "FileSync", EIO, std::string(texts::kStreamWriteError), false},
        ErrorReason{"SwapFails", "Swap", EACCES, files::CannotCreateMessage("{f}"), false},
        ErrorReason{"FolderSyncFails", "FolderSync", EIO, std::string(texts::kStreamWriteError),
                    true}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(PosixFiles, FileGrowingWhileReadIsNamedWithItsReason) {
  const std::string path = dir / "a.html";
  WriteFile(path, "alt");
  SizeChanges calls(-1);
  auto service = files::MakePosixFileService(calls);
  try {
    (void)service->ReadWholeFile(path, 0);
    ADD_FAILURE() << "no error";
  } catch (const files::FileError& e) {
    EXPECT_EQ(e.path(), path);
    EXPECT_EQ(e.error_number(), texts::kChangedWhileReading);
  }
}

#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
// A sparse file of a terabyte does not fit in memory: its load fails with
// the file's name and the reason, and the run could go on with the next.
TEST_F(PosixFiles, FileTooLargeForMemoryIsNamedWithItsReason) {
  const std::string path = dir / "a.html";
  WriteFile(path, "");
  if (::truncate(path.c_str(), off_t{1} << 40) != 0) GTEST_SKIP() << "no sparse terabyte here";
  // Whatever the system's overcommit policy, a terabyte is not granted.
  struct rlimit old_limit {};
  ASSERT_EQ(::getrlimit(RLIMIT_AS, &old_limit), 0);
  CleanUps cleanups;
  cleanups.Add([old_limit] { ::setrlimit(RLIMIT_AS, &old_limit); });
  struct rlimit limit = old_limit;
  limit.rlim_cur = std::min<rlim_t>(old_limit.rlim_max, rlim_t{64} << 30);
  ASSERT_EQ(::setrlimit(RLIMIT_AS, &limit), 0);
  try {
    (void)files->ReadWholeFile(path, 0);
    ADD_FAILURE() << "no error";
  } catch (const files::FileError& e) {
    EXPECT_EQ(std::string(e.what()), texts::kStreamReadError);
    EXPECT_EQ(e.path(), path);
    EXPECT_EQ(e.error_number(), ENOMEM);
  }
}
#endif

// ---- Backup marks ----

constexpr char kMark[] = "user.karvelo.backup";

// Whether files in `dir` can hold user extended attributes.
bool UserXattrsIn(const TempFolder& dir) {
  const std::string probe = dir / "probe";
  WriteFile(probe, "");
  const bool can = SetXattr(probe, "user.probe", "1");
  ::unlink(probe.c_str());
  return can;
}

TEST_F(PosixFiles, BackupCopyCarriesTheMarkBesideTheSourcesAttributes) {
  if (!UserXattrsIn(dir)) GTEST_SKIP() << "no user attributes here";
  const std::string page = dir / "a.html", backup = dir / "backup_a.html";
  WriteFile(page, "alt");
  ASSERT_TRUE(SetXattr(page, "user.note", "bleibt"));
  ASSERT_TRUE(files->CopyWithoutOverwrite(page, backup));
  EXPECT_TRUE(files->IsMarkedBackup(backup));
  EXPECT_EQ(Xattr(backup, kMark), "1");
  EXPECT_EQ(Xattr(backup, "user.note"), "bleibt");
  EXPECT_FALSE(files->IsMarkedBackup(page));
  // A copy of a backup is marked as its own, not as a carried attribute.
  ASSERT_TRUE(files->CopyWithoutOverwrite(backup, dir / "backup_backup_a.html"));
  EXPECT_TRUE(files->IsMarkedBackup(dir / "backup_backup_a.html"));
}

// A file that carries the mark (such as a backup copied back by hand) loses
// it when Karvelo replaces its content, keeping its other attributes; a
// restore writes a backup's content into a page without marking the page.
TEST_F(PosixFiles, ReplacementAndRestoreNeverMarkThePage) {
  if (!UserXattrsIn(dir)) GTEST_SKIP() << "no user attributes here";
  const std::string page = dir / "a.html", backup = dir / "backup_a.html";
  // The new content is what the FONT edit makes of the old, so the restore
  // takes the backup.
  WriteFile(page, "<FONT>alt</FONT>");
  ASSERT_TRUE(files->CopyWithoutOverwrite(page, backup));
  ASSERT_TRUE(SetXattr(page, kMark, "1"));
  ASSERT_TRUE(SetXattr(page, "user.note", "bleibt"));
  files->ReadWholeFile(page, 0);
  files->ReplaceContents(page, "alt");
  files->SyncFolders();
  EXPECT_EQ(ReadFile(page), "alt");
  EXPECT_FALSE(files->IsMarkedBackup(page));
  EXPECT_EQ(Xattr(page, "user.note"), "bleibt");

  test_support::Log log;
  test_support::RecordingWindow window(log);
  test_support::RecordingPlatform platform(log);
  const auto result =
      batch::RestoreFiles(window, platform, *files, {{page, backup, batch::EntryKind::kFile}}, {});
  EXPECT_EQ(result.restored, 1);
  EXPECT_EQ(ReadFile(page), "<FONT>alt</FONT>");
  EXPECT_FALSE(files->IsMarkedBackup(page));
  EXPECT_TRUE(files->IsMarkedBackup(backup));
}

struct MarkLookup {
  const char* name;
  // Makes what the lookup is about in `dir`; returns its path.
  std::function<std::string(const TempFolder& dir)> arrange;
  bool marked;
};
void PrintTo(const MarkLookup& c, std::ostream* os) { *os << c.name; }

class MarkedBackup : public PosixFiles, public testing::WithParamInterface<MarkLookup> {};

TEST_P(MarkedBackup, IsTheEntryItselfMarked) {
  if (!UserXattrsIn(dir)) GTEST_SKIP() << "no user attributes here";
  WriteFile(dir / "a.html", "alt");
  ASSERT_TRUE(files->CopyWithoutOverwrite(dir / "a.html", dir / "backup_a.html"));
  EXPECT_EQ(files->IsMarkedBackup(GetParam().arrange(dir)), GetParam().marked);
}

INSTANTIATE_TEST_SUITE_P(
    Posix, MarkedBackup,
    testing::Values(
        MarkLookup{"BackupCopy", [](const TempFolder& d) { return d / "backup_a.html"; }, true},
        MarkLookup{"Page", [](const TempFolder& d) { return d / "a.html"; }, false},
        MarkLookup{"LinkToBackupCopy",
                   [](const TempFolder& d) {
                     ::symlink("backup_a.html", (d / "l.html").c_str());
                     return d / "l.html";
                   },
                   false},
        MarkLookup{"Missing", [](const TempFolder& d) { return d / "fehlt.html"; }, false},
        MarkLookup{"EmptyPath", [](const TempFolder&) { return std::string(); }, false}),
    [](const auto& row) { return std::string(row.param.name); });

// Setting the backup mark fails with `error`.
class MarkRefused : public files::SystemCalls {
 public:
  explicit MarkRefused(int error) : error_(error) {}
  int SetXattr(int fd, const char* name, const void* value, std::size_t size) override {
    if (std::string(name) != kMark) return SystemCalls::SetXattr(fd, name, value, size);
    errno = error_;
    return -1;
  }

 private:
  int error_;
};

struct RefusedMark {
  const char* name;
  int error;
  bool copied;  // the copy is made (unmarked) all the same
};
void PrintTo(const RefusedMark& c, std::ostream* os) { *os << c.name; }

class BackupMarkRefused : public PosixFiles, public testing::WithParamInterface<RefusedMark> {};

TEST_P(BackupMarkRefused, CopyIsMadeUnmarkedOnlyWhereMarksCannotBeKept) {
  const RefusedMark& c = GetParam();
  MarkRefused calls(c.error);
  auto service = files::MakePosixFileService(calls);
  WriteFile(dir / "a.html", "alt");
  EXPECT_EQ(service->CopyWithoutOverwrite(dir / "a.html", dir / "backup_a.html"), c.copied);
  EXPECT_EQ(ReadFile(dir / "backup_a.html"), c.copied ? "alt" : "<missing>");
  EXPECT_FALSE(service->IsMarkedBackup(dir / "backup_a.html"));
  EXPECT_TRUE(TemporaryFilesIn(dir.path()).empty());
}

INSTANTIATE_TEST_SUITE_P(Posix, BackupMarkRefused,
                         testing::Values(RefusedMark{"FilesystemWithoutUserAttributes", ENOTSUP,
                                                     true},
                                         RefusedMark{"WriteError", EIO, false}),
                         [](const auto& row) { return std::string(row.param.name); });

// ---- Temporary files left behind ----

TEST_F(PosixFiles, StaleTemporariesInATouchedFolderGoUnlessALiveRunHoldsThem) {
  WriteFile(dir / "a.html", "alt");
  WriteFile(dir / "b.html", "alt");
  const std::string stale = dir / ".a.html.karvelo-tmp-Abc123";
  const std::string held = dir / ".a.html.karvelo-tmp-Live99";
  const std::string of_backup = dir / ".backup_a.html.karvelo-tmp-Old000";
  const std::string of_other_file = dir / ".b.html.karvelo-tmp-Gone00";
  const std::string similar = dir / ".a.html.karvelo-tmp-toolong";
  for (const auto& p : {stale, held, of_backup, of_other_file, similar}) WriteFile(p, "rest");
  // A live run holds its temporary open and locked.
  const int live = ::open(held.c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(live, 0);
  ASSERT_EQ(::flock(live, LOCK_EX | LOCK_NB), 0);

  ASSERT_TRUE(files->CopyWithoutOverwrite(dir / "a.html", dir / "backup_a.html"));
  files->ReadWholeFile(dir / "a.html", 0);
  files->ReplaceContents(dir / "a.html", "neu");
  files->SyncFolders();
  ::close(live);

  EXPECT_EQ(ReadFile(stale), "<missing>");
  EXPECT_EQ(ReadFile(of_backup), "<missing>");
  EXPECT_EQ(ReadFile(held), "rest");
  EXPECT_EQ(ReadFile(of_other_file), "<missing>");
  EXPECT_EQ(ReadFile(similar), "rest");
  EXPECT_EQ(ReadFile(dir / "a.html"), "neu");
}

// A filesystem with or without unnamed files (O_TMPFILE): CreateUnnamedAt
// fails with `error` unless it is 0, and the calls are counted.
class UnnamedFiles : public files::SystemCalls {
 public:
  explicit UnnamedFiles(int error) : error_(error) {}
  // `named` counts temporaries that are created with a name, not those that get one later through
  // NameAt.
  int unnamed = 0, named = 0;
  int CreateUnnamedAt(int dir, mode_t mode) override {
    ++unnamed;
    if (error_ == 0) return SystemCalls::CreateUnnamedAt(dir, mode);
    errno = error_;
    return -1;
  }
  int CreateLockedAt(int dir, const std::string& name, mode_t mode) override {
    ++named;
    return SystemCalls::CreateLockedAt(dir, name, mode);
  }

 private:
  int error_;
};

struct Unnamed {
  const char* name;
  int error;                // of CreateUnnamedAt; 0: it works
  std::size_t named_early;  // named temporaries while the files are pending
};
void PrintTo(const Unnamed& c, std::ostream* os) { *os << c.name; }

class TemporaryNaming : public PosixFiles, public testing::WithParamInterface<Unnamed> {};

// While replacements wait for their commit, their temporaries have no name
// in the folder (a kill then leaves none of them behind); where the
// filesystem has no unnamed files, each is named when created, and the
// folder is asked only once. Either way every file is replaced and no
// temporary stays.
TEST_P(TemporaryNaming, NamedOnlyForTheRenameWhereTheFilesystemAllows) {
  const Unnamed& c = GetParam();
  UnnamedFiles calls(c.error);
  auto service = files::MakePosixFileService(calls);
  for (int i = 0; i < 5; ++i) {
    const std::string path = dir / ("f" + std::to_string(i) + ".html");
    WriteFile(path, "alt");
    ASSERT_EQ(service->ReadWholeFile(path, 0), "alt");
    service->ReplaceContents(path, "neu" + std::to_string(i));
  }
  EXPECT_EQ(TemporaryFilesIn(dir.path()).size(), c.named_early);
  service->SyncFolders();
  for (int i = 0; i < 5; ++i)
    EXPECT_EQ(ReadFile(dir / ("f" + std::to_string(i) + ".html")), "neu" + std::to_string(i));
  EXPECT_TRUE(TemporaryFilesIn(dir.path()).empty());
  EXPECT_EQ(calls.unnamed, c.error == 0 ? 5 : 1);
  EXPECT_EQ(calls.named, c.error == 0 ? 0 : 5);
}

// The three errors all mean that unnamed files are not to be had. A kernel that does not know the
// flag takes the call for an attempt to open a folder for writing and answers EISDIR.
INSTANTIATE_TEST_SUITE_P(Posix, TemporaryNaming,
                         testing::Values(Unnamed{"UnnamedUntilTheRename", 0, 0},
                                         Unnamed{"NoTmpfileSupport", EOPNOTSUPP, 5},
                                         Unnamed{"OlderKernelSaysFolder", EISDIR, 5},
                                         Unnamed{"FilesystemRefusesTheFlag", EINVAL, 5}),
                         [](const auto& row) { return std::string(row.param.name); });

// Fails every write (disk full) and every removal of a temporary file, on a
// filesystem without unnamed files, where the temporary has its name from
// the start.
class NoRoomNoRemoval : public files::SystemCalls {
 public:
  // Forces the named way, since an unnamed temporary vanishes with its descriptor and would leave
  // nothing that needs removing.
  int CreateUnnamedAt(int, mode_t) override {
    errno = EOPNOTSUPP;
    return -1;
  }
  ssize_t Write(int, const void*, std::size_t) override {
    errno = ENOSPC;
    return -1;
  }
  int UnlinkAt(int, const std::string&) override {
    errno = EIO;
    return -1;
  }
};

TEST_F(PosixFiles, TemporaryThatCannotBeRemovedIsReported) {
  WriteFile(dir / "a.html", "alt");
  NoRoomNoRemoval calls;
  auto service = files::MakePosixFileService(calls);
  try {
    service->ReplaceContents(dir / "a.html", "neu");
    service->CommitPending();
    ADD_FAILURE() << "no error";
  } catch (const files::FileError& e) {
    const auto left = TemporaryFilesIn(dir.path());
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(std::string(e.what()), std::string(files::kWriteErrorMessage) + ". " +
                                         files::LeftoverTemporaryMessage(dir / left[0]));
  }
  EXPECT_EQ(ReadFile(dir / "a.html"), "alt");
  // The next run over the file removes it.
  files->ReadWholeFile(dir / "a.html", 0);
  EXPECT_TRUE(TemporaryFilesIn(dir.path()).empty());
}
