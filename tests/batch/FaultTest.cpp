// Fails every system call of a real batch run once, one run per call, and
// checks that no file is ever lost: each listed file holds its old or its new
// content whole with its own permission bits, each backup is whole with those
// bits or absent, and no temporary file is left unless the user was told,
// and then the next run removes it. Runs on the memory
// filesystem where there is one: this is about the order of the steps, not
// about the disk.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "FileHelpers.h"
#include "RecordingFakes.h"
#include "batch/BatchRun.h"
#include "files/posix/PosixFileService.h"
#include "files/posix/SystemCalls.h"
#include "texts/Texts.h"

namespace {

using test_support::ReadFile;
using test_support::TempFolder;
using test_support::WriteFile;

// Records every call as "Kind path-or-fd" and fails the one with number
// `fail_at` (counting from 0): -1 with errno EIO, ENOSPC for a write.
class FailingCalls : public files::SystemCalls {
 public:
  explicit FailingCalls(long fail_at) : fail_at_(fail_at) {}
  std::vector<std::string> trace;

  int OpenRead(const std::string& p) override {
    return Step("OpenRead", p) ? -1 : SystemCalls::OpenRead(p);
  }
  int OpenReadAt(int d, const std::string& n) override {
    return Step("OpenReadAt", d, n) ? -1 : SystemCalls::OpenReadAt(d, n);
  }
  int OpenFolder(const std::string& p) override {
    return Step("OpenFolder", p) ? -1 : SystemCalls::OpenFolder(p);
  }
  int CreateLockedAt(int d, const std::string& n, mode_t m) override {
    return Step("CreateLockedAt", d, n) ? -1 : SystemCalls::CreateLockedAt(d, n, m);
  }
  int CreateUnnamedAt(int d, mode_t m) override {
    return Step("CreateUnnamedAt", d, "") ? -1 : SystemCalls::CreateUnnamedAt(d, m);
  }
  int NameAt(int fd, int d, const std::string& n) override {
    return Step("NameAt", d, n) ? -1 : SystemCalls::NameAt(fd, d, n);
  }
  int TryLock(int fd) override { return Step("TryLock", fd) ? -1 : SystemCalls::TryLock(fd); }
  ssize_t Read(int fd, void* b, std::size_t n) override {
    return Step("Read", fd) ? -1 : SystemCalls::Read(fd, b, n);
  }
  ssize_t Write(int fd, const void* d, std::size_t n) override {
    if (Step("Write", fd)) {
      errno = ENOSPC;
      return -1;
    }
    return SystemCalls::Write(fd, d, n);
  }
  int Fsync(int fd) override { return Step("Fsync", fd) ? -1 : SystemCalls::Fsync(fd); }
  int SyncWholeFilesystem(int fd) override {
    return Step("SyncWholeFilesystem", fd) ? -1 : SystemCalls::SyncWholeFilesystem(fd);
  }
  int Close(int fd) override {
    // The descriptor is released even when close reports a failure.
    const int result = SystemCalls::Close(fd);
    return Step("Close", fd) ? -1 : result;
  }
  int Fstat(int fd, struct stat& st) override {
    return Step("Fstat", fd) ? -1 : SystemCalls::Fstat(fd, st);
  }
  int FstatAt(int d, const std::string& n, struct stat& st) override {
    return Step("FstatAt", d, n) ? -1 : SystemCalls::FstatAt(d, n, st);
  }
  int Fchmod(int fd, mode_t m) override {
    return Step("Fchmod", fd) ? -1 : SystemCalls::Fchmod(fd, m);
  }
  int Fchown(int fd, uid_t u, gid_t g) override {
    return Step("Fchown", fd) ? -1 : SystemCalls::Fchown(fd, u, g);
  }
  int CopyTimes(int fd, const struct stat& st) override {
    return Step("CopyTimes", fd) ? -1 : SystemCalls::CopyTimes(fd, st);
  }
  ssize_t ListXattrs(int fd, char* l, std::size_t n) override {
    return Step("ListXattrs", fd) ? -1 : SystemCalls::ListXattrs(fd, l, n);
  }
  ssize_t GetXattr(int fd, const char* a, void* v, std::size_t n) override {
    return Step("GetXattr", fd) ? -1 : SystemCalls::GetXattr(fd, a, v, n);
  }
  int SetXattr(int fd, const char* a, const void* v, std::size_t n) override {
    return Step("SetXattr", fd) ? -1 : SystemCalls::SetXattr(fd, a, v, n);
  }
  int RemoveXattr(int fd, const char* a) override {
    return Step("RemoveXattr", fd) ? -1 : SystemCalls::RemoveXattr(fd, a);
  }
  int GetFlags(int fd, int& f) override {
    return Step("GetFlags", fd) ? -1 : SystemCalls::GetFlags(fd, f);
  }
  int SetFlags(int fd, int f) override {
    return Step("SetFlags", fd) ? -1 : SystemCalls::SetFlags(fd, f);
  }
  int AccessWriteAt(int d, const std::string& n) override {
    return Step("AccessWriteAt", d, n) ? -1 : SystemCalls::AccessWriteAt(d, n);
  }
  std::string Realpath(const std::string& p) override {
    return Step("Realpath", p) ? std::string() : SystemCalls::Realpath(p);
  }
  bool ListFolder(int d, std::vector<std::string>& names) override {
    return Step("ListFolder", d, "") ? false : SystemCalls::ListFolder(d, names);
  }
  int RenameAt(int d, const std::string& f, const std::string& t) override {
    return Step("RenameAt", d, t) ? -1 : SystemCalls::RenameAt(d, f, t);
  }
  int RenameNoReplaceAt(int d, const std::string& f, const std::string& t) override {
    return Step("RenameNoReplaceAt", d, t) ? -1 : SystemCalls::RenameNoReplaceAt(d, f, t);
  }
  int ExchangeAt(int d, const std::string& a, const std::string& b) override {
    return Step("ExchangeAt", d, b) ? -1 : SystemCalls::ExchangeAt(d, a, b);
  }
  ssize_t GetEntryXattr(const std::string& p, const char* a, void* v, std::size_t n) override {
    return Step("GetEntryXattr", p) ? -1 : SystemCalls::GetEntryXattr(p, a, v, n);
  }
  int LinkAt(int d, const std::string& e, const std::string& n) override {
    return Step("LinkAt", d, n) ? -1 : SystemCalls::LinkAt(d, e, n);
  }
  int UnlinkAt(int d, const std::string& n) override {
    return Step("UnlinkAt", d, n) ? -1 : SystemCalls::UnlinkAt(d, n);
  }

 private:
  bool Step(const char* kind, const std::string& what) {
    trace.push_back(std::string(kind) + " " + what);
    if (static_cast<long>(trace.size()) - 1 != fail_at_) return false;
    errno = EIO;
    return true;
  }
  bool Step(const char* kind, int fd) { return Step(kind, "fd " + std::to_string(fd)); }
  bool Step(const char* kind, int dir, const std::string& name) {
    return Step(kind, "fd " + std::to_string(dir) + " " + name);
  }
  long fail_at_;
};

// Permission bits of every file of the batch, which each copy and each
// replacement must keep.
constexpr mode_t kMode = 0640;

mode_t ModeOf(const std::string& path) {
  struct stat st {};
  ::stat(path.c_str(), &st);
  return st.st_mode & 07777;
}

// Three entries, the last a link to a file beside it; backups and all edits.
struct Batch {
  TempFolder dir{test_support::FastTempBase()};
  std::vector<std::string> names = {"a.html", "b.htm", "l.html"};
  std::map<std::string, std::string> old_content;

  Batch() {
    old_content["a.html"] = "<HTML><HEAD><FONT size=2>a</FONT></HEAD><P ALIGN=left>";
    old_content["b.htm"] = std::string("<head>\0<LINK rel=\"stylesheet\" href=\"x\">b", 41);
    old_content["l.html"] = "<HEAD>ziel";
    WriteFile(dir / "a.html", old_content["a.html"]);
    WriteFile(dir / "b.htm", old_content["b.htm"]);
    WriteFile(dir / "c.html", old_content["l.html"]);
    for (const char* name : {"a.html", "b.htm", "c.html"}) ::chmod((dir / name).c_str(), kMode);
    ::symlink("c.html", (dir / "l.html").c_str());
  }

  // Runs the batch over `calls`; returns the recorded conversation. With
  // `go_on`, the service hands each commit failure over and goes on (as for
  // karvelo-cli --keep-going); each is logged as "Failed(message)".
  test_support::Log Run(files::SystemCalls& calls, bool go_on = false) {
    test_support::Log log;
    test_support::RecordingWindow window(log);
    test_support::RecordingPlatform platform(log);
    for (const auto& name : names) window.files.push_back(dir / name);
    window.edits = markup::EditSet::All();
    window.backup = true;
    platform.answers = {batch::MessageAnswer::Yes};
    files::CommitFailureHandler on_failure;
    if (go_on) {
      on_failure = [&log](const files::FileError& e) {
        log.push_back("Failed(" + std::string(e.what()) + ")");
      };
    }
    auto files = files::MakePosixFileService(calls, files::StaleTemporaries::Remove, on_failure);
    batch::RunBatch(window, platform, *files);
    return log;
  }
};

bool Contains(const test_support::Log& log, const std::string& part) {
  for (const auto& line : log)
    if (line.find(part) != std::string::npos) return true;
  return false;
}

// Whether the run stops at the first failed file or goes on past it.
class FaultInEveryFileStep : public testing::TestWithParam<bool> {};

TEST_P(FaultInEveryFileStep, NoFileIsLostAndNoTemporaryFileLeft) {
  const bool go_on = GetParam();
  std::map<std::string, std::string> new_content;
  std::vector<std::string> reference_trace;
  {
    Batch clean;
    FailingCalls calls(-1);
    const auto log = clean.Run(calls, go_on);
    ASSERT_TRUE(Contains(log, std::string(texts::kAllDone))) << testing::PrintToString(log);
    for (const auto& name : clean.names) {
      new_content[name] = ReadFile(clean.dir / name);
      ASSERT_NE(new_content[name], clean.old_content[name]) << name;
    }
    reference_trace = calls.trace;
  }
  // The steps whose failure must reach the user, as a copy failure or as the
  // error that ends the run.
  const std::set<std::string> reported = {
      "OpenRead", "OpenReadAt", "CreateLockedAt", "CreateUnnamedAt", "NameAt",    "Read",
      "Write",    "Fsync",      "Fchmod",         "RenameAt",        "ExchangeAt"};

  for (long k = 0; k < static_cast<long>(reference_trace.size()); ++k) {
    SCOPED_TRACE("failing call " + std::to_string(k) + ": " + reference_trace[k]);
    Batch batch;
    FailingCalls calls(k);
    const auto log = batch.Run(calls, go_on);

    for (const auto& name : batch.names) {
      const std::string now = ReadFile(batch.dir / name);
      EXPECT_TRUE(now == batch.old_content[name] || now == new_content[name])
          << name << " holds " << testing::PrintToString(now);
      EXPECT_EQ(ModeOf(batch.dir / name), kMode) << name;
      const std::string backup = ReadFile(batch.dir / ("backup_" + name));
      EXPECT_TRUE(backup == "<missing>" || backup == batch.old_content[name])
          << "backup of " << name << " holds " << testing::PrintToString(backup);
      if (backup != "<missing>") {
        EXPECT_EQ(ModeOf(batch.dir / ("backup_" + name)), kMode) << "backup of " << name;
      }
    }
    struct stat st {};
    EXPECT_EQ(::lstat((batch.dir / "l.html").c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    // A temporary file stays only when its removal failed, and then the
    // user is told; the next run over the files removes it.
    if (!Contains(log, "kann nicht gelöscht werden")) {
      EXPECT_EQ(test_support::TemporaryFilesIn(batch.dir.path()), std::vector<std::string>{});
    }
    FailingCalls no_failure(-1);
    batch.Run(no_failure);
    EXPECT_EQ(test_support::TemporaryFilesIn(batch.dir.path()), std::vector<std::string>{});

    const std::string kind = reference_trace[k].substr(0, reference_trace[k].find(' '));
    if (reported.count(kind)) {
      EXPECT_TRUE(Contains(log, "ShowError(") || Contains(log, "Failed(") ||
                  Contains(log, std::string(texts::kBackupFailedPrefix)))
          << testing::PrintToString(log);
    }
    // The inputs come back and the cursor is restored however the run ends.
    const auto enable = std::find(log.rbegin(), log.rend(), "EnableInputs(true)");
    EXPECT_NE(enable, log.rend());
    EXPECT_TRUE(Contains(log, "BusyCursor(false)"));
  }
}

INSTANTIATE_TEST_SUITE_P(Runs, FaultInEveryFileStep, testing::Values(false, true),
                         [](const auto& row) { return row.param ? "GoingOn" : "Stopping"; });

}  // namespace
