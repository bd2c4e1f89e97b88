// karvelo-cli on a terminal: the backup question is asked and answered there,
// and a progress line is drawn on the error stream. The program runs on a
// pseudo-terminal that the test reads and types into.
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "FileHelpers.h"
#include "texts/Texts.h"

namespace test_support {
namespace {

struct TerminalRun {
  int exit_code = -1;
  std::string screen;  // everything the program wrote to the terminal
};

// Reads from `fd` until `until` appears in `screen` (empty: until the end),
// at most five seconds.
bool ReadUntil(int fd, std::string& screen, const std::string& until) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (until.empty() || screen.find(until) == std::string::npos) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, 100) <= 0) continue;
    char buffer[4096];
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got <= 0) return until.empty();  // EIO once the program has ended
    screen.append(buffer, static_cast<std::size_t>(got));
  }
  return true;
}

// Runs karvelo-cli on a terminal; types `answer` once `prompt` shows, after
// sending it `signal` when that is not 0.
TerminalRun RunOnTerminal(std::vector<std::string> args, const std::string& prompt,
                          const std::string& answer, int signal = 0) {
  args.insert(args.begin(), KARVELO_CLI);
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  int master = -1;
  const pid_t pid = ::forkpty(&master, nullptr, nullptr, nullptr);
  if (pid == 0) {
    ::execv(KARVELO_CLI, argv.data());
    ::_exit(127);
  }
  TerminalRun run;
  if (pid < 0) return run;
  if (!prompt.empty() && ReadUntil(master, run.screen, prompt)) {
    if (signal != 0) ::kill(pid, signal);
    (void)!::write(master, answer.data(), answer.size());
  }
  ReadUntil(master, run.screen, "");
  int status = 0;
  ::waitpid(pid, &status, 0);
  ::close(master);
  if (WIFEXITED(status)) run.exit_code = WEXITSTATUS(status);
  return run;
}

const std::string kPage = "<P><FONT size=2>x</FONT></P>";

struct AnswerCase {
  std::string name;
  std::string typed;
  int exit_code;
  std::string content_after;
};
void PrintTo(const AnswerCase& c, std::ostream* os) { *os << c.name; }

class BackupQuestionOnTerminal : public testing::TestWithParam<AnswerCase> {};

TEST_P(BackupQuestionOnTerminal, AnswerDecides) {
  test_support::TempFolder tree(test_support::FastTempBase());
  test_support::WriteFile(tree / "a.html", kPage);
  test_support::WriteFile(tree / "backup_a.html", "alt");
  const TerminalRun run = RunOnTerminal({"--backup", "--remove-font", tree / "a.html"},
                                        "Trotzdem fortfahren ? [j/n] ", GetParam().typed);
  EXPECT_EQ(run.exit_code, GetParam().exit_code) << run.screen;
  EXPECT_EQ(test_support::ReadFile(tree / "a.html"), GetParam().content_after);
  EXPECT_EQ(test_support::ReadFile(tree / "backup_a.html"), "alt");
}

INSTANTIATE_TEST_SUITE_P(Answers, BackupQuestionOnTerminal,
                         testing::Values(AnswerCase{"Ja", "j\n", 0, "<P>x</P>"},
                                         AnswerCase{"Nein", "n\n", 3, kPage},
                                         AnswerCase{"EmptyLine", "\n", 3, kPage},
                                         AnswerCase{"EndOfInput", "\x04", 3, kPage}),
                         [](const auto& row) { return row.param.name; });

// SIGTERM or Ctrl+C ends the run after the step in hand: sent while the
// question waits, it lets no file be edited even after "j".
TEST(EndRequestOnTerminal, SignalStopsTheRunBeforeTheNextFile) {
  test_support::TempFolder tree(test_support::FastTempBase());
  test_support::WriteFile(tree / "a.html", kPage);
  test_support::WriteFile(tree / "backup_a.html", "alt");
  const TerminalRun run = RunOnTerminal({"--backup", "--remove-font", tree / "a.html"},
                                        "Trotzdem fortfahren ? [j/n] ", "j\n", SIGTERM);
  EXPECT_EQ(run.exit_code, 1) << run.screen;
  EXPECT_EQ(test_support::ReadFile(tree / "a.html"), kPage);
  EXPECT_NE(run.screen.find("Abgebrochen: der Lauf wurde unterbrochen."), std::string::npos)
      << run.screen;
}

TEST(ProgressOnTerminal, LineIsDrawnAndClearedUnlessQuiet) {
  test_support::TempFolder tree(test_support::FastTempBase());
  test_support::WriteFile(tree / "a.html", kPage);
  const TerminalRun run = RunOnTerminal({"--remove-font", tree / "a.html"}, "", "");
  EXPECT_EQ(run.exit_code, 0) << run.screen;
  EXPECT_NE(run.screen.find("\r\x1b[K[1/1] " + texts::LoadingText("a.html")), std::string::npos)
      << run.screen;
  // The line is cleared before the closing lines, which stand on their own.
  EXPECT_NE(run.screen.find("\r\x1b[K" + std::string(texts::kAllDone)), std::string::npos)
      << run.screen;

  test_support::WriteFile(tree / "a.html", kPage);
  const TerminalRun quiet = RunOnTerminal({"-q", "--remove-font", tree / "a.html"}, "", "");
  EXPECT_EQ(quiet.exit_code, 0);
  EXPECT_EQ(quiet.screen, "");
}

}  // namespace
}  // namespace test_support
