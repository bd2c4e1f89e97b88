// The POSIX file services on real files, with failures that hold for root.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "FileHelpers.h"
#include "batch/FileService.h"
#include "batch/PosixFileService.h"
#include "batch/Texts.h"

namespace {

using batch_test::ReadFile;
using batch_test::TemporaryFilesIn;
using batch_test::TempFolder;
using batch_test::WriteFile;

// Runs clean-up actions (unmount, clear attributes, restore limits) in
// reverse order, also when an assertion failed.
class CleanUps {
 public:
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
  cleanups.Add([folder] { ::umount2(folder.c_str(), MNT_DETACH); });
  return true;
}

mode_t ModeOf(const std::string& path) {
  struct stat st {};
  ::lstat(path.c_str(), &st);
  return st.st_mode;
}

class PosixFiles : public testing::Test {
 protected:
  TempFolder dir;
  std::unique_ptr<batch::FileService> files = batch::MakeSystemFileService();
};

// ---- Backup copies ----

TEST_F(PosixFiles, CopyIsWholeWithModeAndModificationTime) {
  std::string content(300 * 1024, 'x');  // more than one copy buffer
  content[5] = '\0';
  WriteFile(dir / "a.html", content);
  ::chmod((dir / "a.html").c_str(), 0640);
  const struct timeval old_times[2] = {{1000000000, 0}, {1000000000, 0}};
  ::utimes((dir / "a.html").c_str(), old_times);

  ASSERT_TRUE(files->CopyWithoutOverwrite(dir / "a.html", dir / "backup_a.html"));
  EXPECT_EQ(ReadFile(dir / "backup_a.html"), content);
  EXPECT_EQ(ModeOf(dir / "backup_a.html") & 07777, 0640u);
  struct stat st {};
  ::stat((dir / "backup_a.html").c_str(), &st);
  EXPECT_EQ(st.st_mtim.tv_sec, 1000000000);
  EXPECT_TRUE(TemporaryFilesIn(dir.path()).empty());
}

TEST_F(PosixFiles, CopyIntoExistingSubfolder) {
  WriteFile(dir / "a.html", "a");
  batch_test::fs::create_directory(dir / "alt");
  ASSERT_TRUE(files->CopyWithoutOverwrite(dir / "a.html", dir / "alt/a.html"));
  EXPECT_EQ(ReadFile(dir / "alt/a.html"), "a");
}

struct RefusedCopy {
  const char* name;
  std::function<void(const TempFolder&)> arrange;
  std::string source, target;  // names in the folder
};
void PrintTo(const RefusedCopy& c, std::ostream* os) { *os << c.name; }

class CopyRefusal : public PosixFiles, public testing::WithParamInterface<RefusedCopy> {};

TEST_P(CopyRefusal, FailsAndChangesNothing) {
  const RefusedCopy& c = GetParam();
  WriteFile(dir / "a.html", "neu");
  c.arrange(dir);
  const std::string target = dir / c.target;
  struct stat before {};
  const bool existed = ::lstat(target.c_str(), &before) == 0;
  const std::string old_content = ReadFile(target);

  EXPECT_FALSE(files->CopyWithoutOverwrite(dir / c.source, target));
  struct stat after {};
  EXPECT_EQ(::lstat(target.c_str(), &after) == 0, existed);
  EXPECT_EQ(ReadFile(target), old_content);
  if (existed) {
    EXPECT_EQ(after.st_ino, before.st_ino);
  }
  EXPECT_TRUE(TemporaryFilesIn(dir.path()).empty());
}

INSTANTIATE_TEST_SUITE_P(
    Posix, CopyRefusal,
    testing::Values(
        RefusedCopy{"ExistingBackup",
                    [](const TempFolder& d) { WriteFile(d / "backup_a.html", "alt"); }, "a.html",
                    "backup_a.html"},
        RefusedCopy{"BackupIsDanglingLink",
                    [](const TempFolder& d) {
                      ::symlink("nirgends", (d / "backup_a.html").c_str());
                    },
                    "a.html", "backup_a.html"},
        RefusedCopy{"EmptyPrefixCopyOntoItself", [](const TempFolder&) {}, "a.html", "a.html"},
        RefusedCopy{"MissingSubfolderInPrefix", [](const TempFolder&) {}, "a.html",
                    "alt/a.html"},
        RefusedCopy{"MissingSource", [](const TempFolder&) {}, "b.html", "backup_b.html"},
        RefusedCopy{"FolderAsSource",
                    [](const TempFolder& d) { ::mkdir((d / "f.html").c_str(), 0755); }, "f.html",
                    "backup_f.html"},
        RefusedCopy{"FifoAsSource",
                    [](const TempFolder& d) { ::mkfifo((d / "p.html").c_str(), 0644); },
                    "p.html", "backup_p.html"}),
    [](const auto& info) { return std::string(info.param.name); });

// Creates a file at the backup path while the copy is under way.
class BackupAppears : public batch::SystemCalls {
 public:
  std::string target;
  int CreateExclusive(const std::string& path, mode_t mode) override {
    WriteFile(target, "fremd");
    return SystemCalls::CreateExclusive(path, mode);
  }
};

TEST_F(PosixFiles, BackupAppearingDuringTheCopyIsNotOverwritten) {
  WriteFile(dir / "a.html", "neu");
  BackupAppears calls;
  calls.target = dir / "backup_a.html";
  auto racing = batch::MakePosixFileService(calls);
  EXPECT_FALSE(racing->CopyWithoutOverwrite(dir / "a.html", calls.target));
  EXPECT_EQ(ReadFile(calls.target), "fremd");
  EXPECT_TRUE(TemporaryFilesIn(dir.path()).empty());
}

// ---- Loading ----

TEST_F(PosixFiles, LoadReadsEveryByteThroughALinkWithSpareRoom) {
  const std::string content("a\0b\r\n\xff", 6);
  WriteFile(dir / "a.html", content);
  ::symlink("a.html", (dir / "l.html").c_str());
  const std::string text = files->ReadWholeFile(dir / "l.html", 100);
  EXPECT_EQ(text, content);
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
  } catch (const batch::FileError& e) {
    EXPECT_EQ(std::string(e.what()), batch::texts::CannotOpenMessage(path));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Posix, Unopenable,
    testing::Values(
        UnopenableCase{"Missing", [](const TempFolder& d) { return d / "fehlt.html"; }},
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
        UnopenableCase{"Device", [](const TempFolder&) { return std::string("/dev/null"); }},
        UnopenableCase{"DanglingLink",
                       [](const TempFolder& d) {
                         ::symlink("nirgends.html", (d / "l.html").c_str());
                         return d / "l.html";
                       }}),
    [](const auto& info) { return std::string(info.param.name); });

// Reports a size that differs from what the file holds by `delta` bytes, as
// when the file shrinks or grows between taking its size and reading it.
class SizeChanges : public batch::SystemCalls {
 public:
  explicit SizeChanges(off_t delta) : delta_(delta) {}
  int Fstat(int fd, struct stat& st) override {
    const int result = SystemCalls::Fstat(fd, st);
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
  auto lying = batch::MakePosixFileService(calls);
  try {
    lying->ReadWholeFile(dir / "a.html", 0);
    ADD_FAILURE() << "no error";
  } catch (const batch::FileError& e) {
    EXPECT_EQ(std::string(e.what()), batch::texts::kStreamReadError);
  }
}

INSTANTIATE_TEST_SUITE_P(Posix, SizeChangeWhileLoading, testing::Values(10, -10),
                         [](const auto& info) {
                           return std::string(info.param > 0 ? "Shrank" : "Grew");
                         });

// ---- Replacing ----

TEST_F(PosixFiles, ReplaceKeepsModeOwnerAndGroup) {
  if (::geteuid() != 0) GTEST_SKIP() << "giving a file another owner needs root";
  const std::string path = dir / "a.html";
  WriteFile(path, "alt");
  ASSERT_EQ(::chown(path.c_str(), 1234, 5678), 0);
  ASSERT_EQ(::chmod(path.c_str(), 02754), 0);
  files->ReplaceContents(path, std::string("neu\0", 4));
  EXPECT_EQ(ReadFile(path), std::string("neu\0", 4));
  struct stat st {};
  ASSERT_EQ(::lstat(path.c_str(), &st), 0);
  EXPECT_TRUE(S_ISREG(st.st_mode));
  EXPECT_EQ(st.st_mode & 07777, 02754u);
  EXPECT_EQ(st.st_uid, 1234u);
  EXPECT_EQ(st.st_gid, 5678u);
  EXPECT_TRUE(TemporaryFilesIn(dir.path()).empty());
}

TEST_F(PosixFiles, ReplaceThroughLinkRewritesTargetAndKeepsLink) {
  batch_test::fs::create_directory(dir / "sub");
  WriteFile(dir / "real.html", "alt");
  ::symlink("../real.html", (dir / "sub/l.html").c_str());
  files->ReplaceContents(dir / "sub/l.html", "neu");
  EXPECT_TRUE(S_ISLNK(ModeOf(dir / "sub/l.html")));
  EXPECT_EQ(ReadFile(dir / "real.html"), "neu");
  EXPECT_TRUE(TemporaryFilesIn(dir.path()).empty());
  EXPECT_TRUE(TemporaryFilesIn(dir / "sub").empty());
}

TEST_F(PosixFiles, ReplaceWithNothingLeavesEmptyFile) {
  WriteFile(dir / "a.html", "alt");
  files->ReplaceContents(dir / "a.html", "");
  EXPECT_EQ(ReadFile(dir / "a.html"), "");
}

// Each case makes the replacement of a 8 KiB file by 256 KiB fail; it returns
// the file's path, or empty to skip where the machine does not allow the
// condition.
struct FailedReplace {
  const char* name;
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
  if (path.empty()) GTEST_SKIP() << c.name << " is not possible on this machine";
  std::string expected = c.message;
  if (auto at = expected.find("%s"); at != std::string::npos) expected.replace(at, 2, path);

  try {
    files->ReplaceContents(path, std::string(256 * 1024, 'n'));
    ADD_FAILURE() << "no error";
  } catch (const batch::FileError& e) {
    EXPECT_EQ(std::string(e.what()), expected);
  }
  EXPECT_EQ(ReadFile(path), old_content);
  EXPECT_TRUE(TemporaryFilesIn(batch_test::fs::path(path).parent_path().string()).empty());
}

std::string Prepared(const std::string& path) {
  WriteFile(path, std::string(8 * 1024, 'o'));
  return path;
}

INSTANTIATE_TEST_SUITE_P(
    Posix, ReplaceFailure,
    testing::Values(
        FailedReplace{"ImmutableFile",
                      [](const TempFolder& d, CleanUps& c) -> std::string {
                        const std::string path = Prepared(d / "a.html");
                        if (!batch_test::SetImmutable(path, true)) return "";
                        c.Add([path] { batch_test::SetImmutable(path, false); });
                        return path;
                      },
                      batch::texts::CannotCreateMessage("%s")},
        FailedReplace{"ReadOnlyMount",
                      [](const TempFolder& d, CleanUps& c) -> std::string {
                        const std::string mnt = d / "ro";
                        ::mkdir(mnt.c_str(), 0755);
                        if (!MountTmpfs(mnt, "size=1m", c)) return "";
                        const std::string path = Prepared(mnt + "/a.html");
                        if (::mount(nullptr, mnt.c_str(), nullptr, MS_REMOUNT | MS_RDONLY,
                                    nullptr) != 0)
                          return "";
                        return path;
                      },
                      batch::texts::CannotCreateMessage("%s")},
        FailedReplace{"DiskFull",
                      [](const TempFolder& d, CleanUps& c) -> std::string {
                        const std::string mnt = d / "full";
                        ::mkdir(mnt.c_str(), 0755);
                        if (!MountTmpfs(mnt, "size=64k", c)) return "";
                        return Prepared(mnt + "/a.html");
                      },
                      std::string(batch::texts::kStreamWriteError)},
        FailedReplace{"FileSizeLimit",
                      [](const TempFolder& d, CleanUps& c) -> std::string {
                        const std::string path = Prepared(d / "a.html");
                        struct rlimit old_limit {};
                        ::getrlimit(RLIMIT_FSIZE, &old_limit);
                        struct rlimit limit = old_limit;
                        limit.rlim_cur = 64 * 1024;
                        auto old_handler = ::signal(SIGXFSZ, SIG_IGN);
                        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) return "";
                        c.Add([old_limit, old_handler] {
                          ::setrlimit(RLIMIT_FSIZE, &old_limit);
                          ::signal(SIGXFSZ, old_handler);
                        });
                        return path;
                      },
                      std::string(batch::texts::kStreamWriteError)}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
