// The file-service decorators of karvelo-cli against a recording fake, and
// the command line's parsing.
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "CapturedStream.h"
#include "RecordingFakes.h"
#include "batch/Platform.h"
#include "cli/CliFileServices.h"
#include "cli/CliOptions.h"
#include "cli/Console.h"
#include "cli/ReadAheadFileService.h"
#include "files/FileService.h"
#include "texts/Texts.h"

namespace test_support {
namespace {

using cli::ChangeFilterFileService;
using cli::DryRunFileService;
using cli::KeepGoingFileService;
using cli::RunTally;

// A console whose output streams go to memory files, never to a terminal.
class ConsoleFixture : public testing::Test {
 protected:
  ConsoleFixture() : console_(out_.file(), err_.file(), stdin, {}) {}
  std::string Out() { return out_.Text(); }
  std::string Err() { return err_.Text(); }

  test_support::CapturedStream out_, err_;
  cli::Console console_;
  Log log_;
  MemoryFileService fake_{log_};
  RunTally tally_;
  // What the change filter reads back from "disk" for a text of unchanged
  // length: the fake's file.
  ChangeFilterFileService::ContentsCheck holds_ = [this](const std::string& path,
                                                         std::string_view contents) {
    const auto file = fake_.files.find(path);
    return file != fake_.files.end() && file->second == contents;
  };
};

using KeepGoing = ConsoleFixture;

// The decorator must remember that the load of /b failed: the empty text it hands back looks like
// an ordinary result, and writing it would create or empty the file.
TEST_F(KeepGoing, FailedLoadIsListedAndItsReplacementDropped) {
  fake_.files = {{"/a", "x"}};
  fake_.read_throws = {{"/b", texts::CannotOpenMessage("/b")}};
  KeepGoingFileService service(fake_, console_, tally_);
  EXPECT_EQ(service.ReadWholeFile("/b", 0), "");
  service.ReplaceContents("/b", "");  // what the run does next with the empty text
  EXPECT_EQ(service.ReadWholeFile("/a", 0), "x");
  service.ReplaceContents("/a", "y");
  // The fake logs the attempt to read /b even though it throws. What matters is the absence of a
  // Replace(/b) entry between the two reads.
  EXPECT_EQ(log_, (Log{"Read(/b)", "Read(/a)", "Replace(/a)"}));
  EXPECT_EQ(fake_.files.at("/a"), "y");
  EXPECT_EQ(fake_.files.count("/b"), 0u);
  ASSERT_EQ(tally_.failures.size(), 1u);
  const std::string shown = batch::ErrorDisplayText(texts::CannotOpenMessage("/b"));
  EXPECT_EQ(tally_.failures[0].second, shown);
  // Exactly one error line: the dropped replacement of /b must not report the same failure a
  // second time.
  EXPECT_EQ(Err(), texts::ErrorLine(shown) + "\n");
}

TEST_F(KeepGoing, FailedReplacementIsListedAndTheNextFileStillWritten) {
  fake_.files = {{"/a", "x"}, {"/b", "x"}};
  // Here the load succeeds and only the write throws, so the failure has to be caught in
  // ReplaceContents, and the path recorded in the tally is the one being replaced.
  fake_.replace_throws = {{"/a", std::string(texts::kStreamWriteError)}};
  KeepGoingFileService service(fake_, console_, tally_);
  service.ReadWholeFile("/a", 0);
  service.ReplaceContents("/a", "y");
  service.ReadWholeFile("/b", 0);
  service.ReplaceContents("/b", "y");
  EXPECT_EQ(fake_.files.at("/b"), "y");
  ASSERT_EQ(tally_.failures.size(), 1u);
  EXPECT_EQ(tally_.failures[0].first, "/a");
  EXPECT_EQ(tally_.failures[0].second, batch::ErrorDisplayText(texts::kStreamWriteError));
}

// Replacements stay grouped (nothing is committed per file); a file that
// fails in the group's commit is shown and listed alone, and the files after
// it in the group are still written.
TEST_F(KeepGoing, HeldBackReplacementFailsAloneAndTheRestOfTheGroupIsWritten) {
  fake_.files = {{"/a", "x"}, {"/b", "x"}, {"/c", "x"}};
  fake_.defer = true;
  fake_.commit_throws = {{"/b", std::string(texts::kStreamWriteError)}};
  fake_.on_commit_failure = KeepGoingFileService::CommitFailureReporter(console_, tally_);
  KeepGoingFileService service(fake_, console_, tally_);
  for (const char* path : {"/a", "/b", "/c"}) {
    service.ReadWholeFile(path, 0);
    service.ReplaceContents(path, "y");
  }
  EXPECT_EQ(std::count_if(log_.begin(), log_.end(),
                          [](const std::string& entry) { return entry.rfind("Commit(", 0) == 0; }),
            0);
  service.CommitPending();
  EXPECT_EQ(fake_.files.at("/a"), "y");
  EXPECT_EQ(fake_.files.at("/b"), "x");
  EXPECT_EQ(fake_.files.at("/c"), "y");
  ASSERT_EQ(tally_.failures.size(), 1u);
  EXPECT_EQ(tally_.failures[0].first, "/b");
  // The system's error names no file; the line does.
  const std::string shown =
      batch::ErrorDisplayText(texts::FileStepError("/b", texts::kStreamWriteError));
  EXPECT_EQ(tally_.failures[0].second, shown);
  EXPECT_EQ(Err(), texts::ErrorLine(shown) + "\n");
}

TEST_F(KeepGoing, CopiesAndSyncsPassThrough) {
  fake_.files = {{"/a", "x"}};
  KeepGoingFileService service(fake_, console_, tally_);
  EXPECT_TRUE(service.CopyWithoutOverwrite("/a", "/b"));
  // The target now exists, so the copy is refused. The false result reaches the caller unchanged,
  // and the log below shows that both attempts went to the inner service.
  EXPECT_FALSE(service.CopyWithoutOverwrite("/a", "/b"));
  service.SyncFolders();
  EXPECT_EQ(log_, (Log{"Copy(/a -> /b)", "Copy(/a -> /b)", "SyncFolders"}));
}

using ChangeFilter = ConsoleFixture;

TEST_F(ChangeFilter, UnchangedTextIsNotWrittenChangedTextIs) {
  fake_.files = {{"/a", "abc"}, {"/b", "abc"}, {"/c", "abc"}};
  ChangeFilterFileService service(fake_, {.skip_unchanged = true}, console_, tally_, holds_);
  service.ReadWholeFile("/a", 0);
  service.ReplaceContents("/a", "abc");
  service.ReadWholeFile("/b", 0);
  service.ReplaceContents("/b", "abd");  // same size, other bytes
  service.ReadWholeFile("/c", 0);
  service.ReplaceContents("/c", "ab");
  EXPECT_EQ(log_, (Log{"Read(/a)", "Read(/b)", "Replace(/b)", "Read(/c)", "Replace(/c)"}));
  EXPECT_EQ(fake_.files.at("/b"), "abd");
  EXPECT_EQ(fake_.files.at("/c"), "ab");
  EXPECT_EQ(tally_.changed, 2);
  EXPECT_EQ(tally_.unchanged, 1);
  EXPECT_EQ(Out(), "");
}

// A large text is not kept: a new length says changed, an equal one is
// looked up on "disk" (here the fake's file), so the file is held only once.
TEST_F(ChangeFilter, LargeTextOfEqualLengthIsComparedWithTheFile) {
  const std::string big(5u << 20, 'a');
  std::string other = big;
  other.back() = 'b';
  fake_.files = {{"/same", big}, {"/other", big}, {"/shorter", big}};
  int lookups = 0;
  ChangeFilterFileService service(fake_, {.skip_unchanged = true}, console_, tally_,
                                  [&](const std::string& path, std::string_view contents) {
                                    ++lookups;
                                    return holds_(path, contents);
                                  });
  service.ReadWholeFile("/same", 0);
  service.ReplaceContents("/same", big);
  service.ReadWholeFile("/other", 0);
  service.ReplaceContents("/other", other);
  service.ReadWholeFile("/shorter", 0);
  service.ReplaceContents("/shorter", std::string_view(big).substr(1));
  EXPECT_EQ(lookups, 2);  // the shorter text needs none
  EXPECT_EQ(log_, (Log{"Read(/same)", "Read(/other)", "Replace(/other)", "Read(/shorter)",
                       "Replace(/shorter)"}));
  EXPECT_EQ(tally_.changed, 2);
  EXPECT_EQ(tally_.unchanged, 1);
}

TEST_F(ChangeFilter, RewriteAllWritesEveryFile) {
  fake_.files = {{"/a", "abc"}};
  ChangeFilterFileService service(fake_, {.skip_unchanged = false}, console_, tally_, holds_);
  service.ReadWholeFile("/a", 0);
  service.ReplaceContents("/a", "abc");
  EXPECT_EQ(log_, (Log{"Read(/a)", "Replace(/a)"}));
  EXPECT_EQ(tally_.rewritten, 1);
}

TEST_F(ChangeFilter, ReplacementOfAnotherPathThanTheLoadedOneIsWritten) {
  fake_.files = {{"/a", "abc"}};
  ChangeFilterFileService service(fake_, {.skip_unchanged = true}, console_, tally_, holds_);
  service.ReadWholeFile("/a", 0);
  service.ReplaceContents("/z", "abc");
  service.ReplaceContents("/a", "abc");  // the load was used up by the other path
  EXPECT_EQ(log_, (Log{"Read(/a)", "Replace(/z)", "Replace(/a)"}));
  EXPECT_EQ(fake_.files.at("/z"), "abc");
}

TEST_F(ChangeFilter, FailedLoadLeavesNothingToCompareWith) {
  fake_.files = {{"/a", "abc"}};
  fake_.read_throws = {{"/b", texts::CannotOpenMessage("/b")}};
  ChangeFilterFileService service(fake_, {.skip_unchanged = true}, console_, tally_, holds_);
  service.ReadWholeFile("/a", 0);
  EXPECT_THROW(service.ReadWholeFile("/b", 0), files::FileError);
  service.ReplaceContents("/a", "abc");  // not compared against a stale load: written
  EXPECT_EQ(log_.back(), "Replace(/a)");
}

TEST_F(ChangeFilter, DryRunListsChangedFilesWithTheirSizes) {
  fake_.files = {{"/a", "abcdef"}, {"/b", "x"}};
  ChangeFilterFileService service(fake_, {.skip_unchanged = true, .dry_run = true}, console_,
                                  tally_, holds_);
  service.ReadWholeFile("/a", 0);
  service.ReplaceContents("/a", "abc");
  service.ReadWholeFile("/b", 0);
  service.ReplaceContents("/b", "x");
  EXPECT_EQ(Out(), "würde geändert: /a (6 -> 3 Bytes)\n");
}

// ---- Reading ahead ----

// Texts made from their paths; "fail" paths throw, "big" paths are larger
// than everything the service reads ahead may hold. Each instance counts
// what it read, for the service that reads outside the order.
class MadeUpFiles : public files::FileService {
 public:
  explicit MadeUpFiles(std::atomic<int>& reads) : reads_(reads) {}
  static std::string TextOf(const std::string& path) {
    return path.find("big") != std::string::npos
               ? std::string(cli::ReadAheadFileService::kAheadBytes + 1, 'b')
               : "<P>" + path;
  }
  bool CopyWithoutOverwrite(const std::string&, const std::string&) override { return false; }
  std::string ReadWholeFile(const std::string& path, std::size_t) override {
    ++reads_;
    if (path.find("fail") != std::string::npos)
      throw files::FileError(texts::CannotOpenMessage(path), path);
    return TextOf(path);
  }
  void ReplaceContents(const std::string&, std::string_view) override {}
  void CommitPending() override {}
  void SyncFolders() override {}

 private:
  // Refers to a counter shared by all instances of one test. It is atomic because the instances
  // read on several threads at once.
  std::atomic<int>& reads_;
};

// Must outlive the service that uses its factory, because the factory captures this object and
// every service made refers to its reads counter. The tests therefore declare it before the
// service.
struct ReadAheadCounts {
  std::atomic<int> services{0}, reads{0};
  cli::ReadAheadFileService::Factory Factory() {
    return [this] {
      ++services;
      return std::make_unique<MadeUpFiles>(reads);
    };
  }
};

// For a count of 3: /d/f0.html, /d/f1.html, /d/f2.html. None of these names contains "fail" or
// "big", so each one reads as an ordinary small text unless a test replaces it.
std::vector<std::string> NumberedPaths(int count) {
  std::vector<std::string> paths;
  for (int i = 0; i < count; ++i) paths.push_back("/d/f" + std::to_string(i) + ".html");
  return paths;
}

// Every file in the run's order, errors in their place, also past files too
// big for what may wait (which must not stall the helpers).
TEST(ReadAhead, GivesEachFileInOrderWithItsOwnError) {
  std::vector<std::string> paths = NumberedPaths(200);
  paths[7] = "/d/fail7.html";
  paths[60] = "/d/big60.html";
  paths[61] = "/d/big61.html";
  ReadAheadCounts counts;
  cli::ReadAheadFileService ahead(paths, counts.Factory());
  for (const std::string& path : paths) {
    if (path.find("fail") != std::string::npos) {
      try {
        ahead.ReadWholeFile(path, 0);
        ADD_FAILURE() << "no error for " << path;
      } catch (const files::FileError& e) {
        EXPECT_EQ(e.what(), texts::CannotOpenMessage(path));
        EXPECT_EQ(e.path(), path);
      }
    } else {
      EXPECT_EQ(ahead.ReadWholeFile(path, 0), MadeUpFiles::TextOf(path)) << path;
    }
  }
  EXPECT_EQ(counts.reads, 200);
}

// A path other than the next one is read at once by the caller's own
// service; the files read ahead are still given in order.
TEST(ReadAhead, PathOutOfOrderIsReadDirectly) {
  const std::vector<std::string> paths = NumberedPaths(20);
  ReadAheadCounts counts;
  {
    // The inner scope destroys the service before the counters are compared, so the totals are
    // taken after its work has ended.
    cli::ReadAheadFileService ahead(paths, counts.Factory());
    EXPECT_EQ(ahead.ReadWholeFile(paths[0], 0), MadeUpFiles::TextOf(paths[0]));
    EXPECT_EQ(ahead.ReadWholeFile("/d/other.html", 0), MadeUpFiles::TextOf("/d/other.html"));
    for (std::size_t i = 1; i < paths.size(); ++i)
      EXPECT_EQ(ahead.ReadWholeFile(paths[i], 0), MadeUpFiles::TextOf(paths[i]));
  }
  // The helpers' services and one of the caller's; each of the 20 files was
  // read once, and the other path once.
  EXPECT_EQ(counts.services, static_cast<int>(cli::ReadAheadFileService::kHelpers) + 1);
  EXPECT_EQ(counts.reads, 21);
}

// While the helpers are busy with the next file, the caller reads the files
// no helper has taken yet instead of waiting; the run still gets every file
// in order. Here the helpers' reads wait until the caller has read five
// files itself (or give up after a few seconds, which fails the test).
TEST(ReadAhead, CallerReadsAheadWhileTheHelpersAreBusy) {
  const std::vector<std::string> paths = NumberedPaths(100);
  const std::thread::id caller = std::this_thread::get_id();
  std::atomic<int> caller_reads{0}, helper_reads{0};
  class Gated : public MadeUpFiles {
   public:
    Gated(std::atomic<int>& reads, const std::atomic<int>* gate)
        : MadeUpFiles(reads), gate_(gate) {}
    std::string ReadWholeFile(const std::string& path, std::size_t spare) override {
      while (gate_ && *gate_ < 5 && std::chrono::steady_clock::now() < until_)
        std::this_thread::yield();
      return MadeUpFiles::ReadWholeFile(path, spare);
    }

   private:
    const std::atomic<int>* gate_;
    const std::chrono::steady_clock::time_point until_ =
        std::chrono::steady_clock::now() + std::chrono::seconds(5);
  };
  {
    cli::ReadAheadFileService ahead(paths, [&]() -> std::unique_ptr<files::FileService> {
      if (std::this_thread::get_id() == caller)
        return std::make_unique<Gated>(caller_reads, nullptr);
      return std::make_unique<Gated>(helper_reads, &caller_reads);
    });
    for (const std::string& path : paths)
      ASSERT_EQ(ahead.ReadWholeFile(path, 0), MadeUpFiles::TextOf(path));
  }
  EXPECT_GE(caller_reads, 5);
  EXPECT_EQ(caller_reads + helper_reads, 100);
}

// A run that ends early (an error, Ctrl+C) stops the helpers: they read no
// further than the files that may wait.
TEST(ReadAhead, RunEndingEarlyStopsTheHelpers) {
  const std::vector<std::string> paths = NumberedPaths(10000);
  ReadAheadCounts counts;
  {
    cli::ReadAheadFileService ahead(paths, counts.Factory());
    EXPECT_EQ(ahead.ReadWholeFile(paths[0], 0), MadeUpFiles::TextOf(paths[0]));
  }
  // An upper bound, since timing decides how far the helpers got: the one file handed out, up to
  // kAheadFiles waiting, and one read in progress per helper when the run ends.
  EXPECT_LE(counts.reads, 1 + static_cast<int>(cli::ReadAheadFileService::kAheadFiles +
                                               cli::ReadAheadFileService::kHelpers));
}

TEST(DryRun, WritesNothingAndReadsThrough) {
  Log log;
  MemoryFileService fake(log);
  fake.files = {{"/a", "abc"}};
  DryRunFileService service(fake);
  EXPECT_EQ(service.ReadWholeFile("/a", 0), "abc");
  service.ReplaceContents("/a", "x");
  service.SyncFolders();
  // Neither Replace(/a) nor SyncFolders may appear: both calls end in the decorator.
  EXPECT_EQ(log, (Log{"Read(/a)"}));
  EXPECT_EQ(fake.files.at("/a"), "abc");
}

TEST(DryRun, BackupCopyOnlySaysWhetherItWouldSucceed) {
  Log log;
  MemoryFileService fake(log);
  // The fake holds no files at all, so the answers below can only come from looking at the real
  // folder on disk.
  DryRunFileService service(fake);
  // An array and not a pointer to a literal, because mkdtemp writes the final name over the X
  // characters in place.
  char folder[] = "/tmp/karvelo-cli-dry-XXXXXX";
  ASSERT_NE(::mkdtemp(folder), nullptr);
  const std::string a = std::string(folder) + "/a", b = std::string(folder) + "/b";
  std::FILE* file = std::fopen(a.c_str(), "w");
  ASSERT_NE(file, nullptr);
  std::fclose(file);
  EXPECT_TRUE(service.CopyWithoutOverwrite(a, b));
  EXPECT_FALSE(service.CopyWithoutOverwrite(a, a));                             // target exists
  // Uses b as the missing source, which also relies on the successful answer above not having
  // created it.
  EXPECT_FALSE(service.CopyWithoutOverwrite(b, a + "2"));                       // no source
  EXPECT_FALSE(service.CopyWithoutOverwrite(a, std::string(folder) + "/x/b"));  // no folder
  // The target b is free and its folder exists, so the refusal comes from the source being a
  // folder.
  EXPECT_FALSE(service.CopyWithoutOverwrite(folder, b));                        // not a file
  EXPECT_TRUE(log.empty());
  EXPECT_FALSE(std::ifstream(b).good());
  // rmdir removes only an empty folder, so the file has to go first.
  std::remove(a.c_str());
  ::rmdir(folder);
}

// ---- the command line ----

struct ParseCase {
  // Becomes part of the test's name, so it must be unique among the cases and use only letters,
  // digits and underscores, as GoogleTest demands.
  std::string name;
  std::vector<std::string> args;
  cli::CommandLineAction action;
};
void PrintTo(const ParseCase& c, std::ostream* os) { *os << c.name; }

class Parse : public testing::TestWithParam<ParseCase> {};

TEST_P(Parse, Action) {
  const cli::ParsedCommandLine parsed = cli::ParseCommandLine(GetParam().args);
  EXPECT_EQ(parsed.action, GetParam().action) << parsed.error;
  // A usage error without a message would leave the user with nothing but an exit code, so each
  // such case must also bring a text.
  if (parsed.action == cli::CommandLineAction::UsageError) {
    EXPECT_FALSE(parsed.error.empty());
  }
}

using A = cli::CommandLineAction;
// Several cases work as pairs. "--x" is an unknown option on its own but a path after "--".
// "--remove-font" without a path is an error, yet "-h" before it still gives the help. A backup
// prefix is accepted without "--backup", whereas "--on-backup-error" is not.
INSTANTIATE_TEST_SUITE_P(
    Cases, Parse,
    testing::Values(
        ParseCase{"OneEditOnePath", {"--remove-font", "x"}, A::Run},
        ParseCase{"PathAfterDoubleDash", {"--remove-font", "--", "--x"}, A::Run},
        ParseCase{"NoEditIsForTheRunToWarn", {"x"}, A::Run}, ParseCase{"Help", {"--help"}, A::Help},
        ParseCase{"ShortHelp", {"-h", "--remove-font"}, A::Help},
        ParseCase{"Version", {"--version"}, A::Version},
        ParseCase{"NoPath", {"--remove-font"}, A::UsageError},
        ParseCase{"UnknownOption", {"--x", "a"}, A::UsageError},
        ParseCase{"FlagWithValue", {"--remove-font=yes", "a"}, A::UsageError},
        ParseCase{"PrefixNeedsNoBackup", {"--backup-prefix", "p", "--remove-font", "a"}, A::Run},
        ParseCase{"OnBackupErrorNeedsBackup", {"--on-backup-error=stop", "a"}, A::UsageError},
        ParseCase{"DryRunAndRewriteAllExclude",
                  {"--dry-run", "--rewrite-all", "--remove-font", "a"},
                  A::UsageError},
        ParseCase{"DryRunAndBackupExclude",
                  {"--dry-run", "--backup", "--remove-font", "a"},
                  A::UsageError},
        ParseCase{"Verbose", {"-v", "--remove-font", "a"}, A::Run},
        ParseCase{
            "QuietAndVerboseExclude", {"-q", "--verbose", "--remove-font", "a"}, A::UsageError}),
    [](const testing::TestParamInfo<ParseCase>& row) { return row.param.name; });

TEST(ParseOptions, ValuesArrive) {
  const cli::ParsedCommandLine parsed = cli::ParseCommandLine(
      {"--add-stylesheet", "", "--backup", "--backup-prefix", "alt_", "--on-backup-error",
       "continue", "--include", "*.a,,*.b", "--keep-going", "--diff", "-q", "p1", "p2"});
  ASSERT_EQ(parsed.action, A::Run) << parsed.error;
  const cli::CliOptions& o = parsed.options;
  EXPECT_TRUE(o.edits.Contains(
      markup::Edit::kInsertStylesheet));  // an empty href is a href, as in the window
  EXPECT_EQ(o.href, "");
  EXPECT_TRUE(o.backup);
  EXPECT_EQ(o.backup_prefix, "alt_");
  EXPECT_EQ(o.on_backup_error, cli::BackupErrorAnswer::Continue);
  EXPECT_EQ(o.patterns, (std::vector<std::string>{"*.a", "*.b"}));
  EXPECT_TRUE(o.keep_going && o.diff && o.quiet);
  EXPECT_FALSE(o.edits.Contains(markup::Edit::kRemoveFont) || o.dry_run || o.rewrite_all);
  EXPECT_EQ(o.paths, (std::vector<std::string>{"p1", "p2"}));
}

TEST(ParseOptions, FoldersGiveOnlyPagesByDefault) {
  const cli::ParsedCommandLine parsed = cli::ParseCommandLine({"--remove-font", "site"});
  // Without "--include" these defaults apply, so stylesheets in a folder are left out unless a
  // pattern names them.
  EXPECT_EQ(parsed.options.patterns, (std::vector<std::string>{"*.htm", "*.html", "*.php3"}));
  EXPECT_FALSE(parsed.options.verbose);
}

}  // namespace
}  // namespace test_support
