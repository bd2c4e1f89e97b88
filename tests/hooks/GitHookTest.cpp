// The check before a commit, tools/git-hooks/pre-commit (KARVELO_GIT_HOOK),
// on temporary git repositories with the real karvelo-cli (KARVELO_CLI): as
// a plain git hook it checks the staged content, not the work tree, and
// names each page that would change with the command that fixes it; the
// pre-commit framework runs it through .pre-commit-hooks.yaml.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "PortableFileHelpers.h"

namespace {

using test_support::ReadFile;
using test_support::TempFolder;
using test_support::WriteFile;

const std::string kBadPage = "<P><FONT SIZE=2>alt</FONT></P>\n";
const std::string kCleanPage = "<P>alt</P>\n";

// Quotes a word for sh.
std::string Quoted(const std::string& word) {
  std::string quoted = "'";
  for (char c : word) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

struct Shell {
  int exit_code = -1;
  std::string output;  // standard output and error together
};

// A repository in a temporary folder, with git configured for it alone.
class Repository {
 public:
  Repository() {
    WriteFile(folder_ / "gitconfig", "[user]\n\tname = Anna\n\temail = anna@example.org\n");
    EXPECT_EQ(Run("git init -q .").exit_code, 0);
  }

  // Runs `script` with sh in the repository, in a clean git environment.
  Shell Run(const std::string& script) const {
    WriteFile(folder_ / "script.sh",
              "export HOME=" + Quoted(folder_.path()) +
                  " GIT_CONFIG_NOSYSTEM=1 GIT_CONFIG_GLOBAL=" + Quoted(folder_ / "gitconfig") +
                  " KARVELO_CLI=" + Quoted(KARVELO_CLI) +
                  " PRE_COMMIT_HOME=" + Quoted(folder_ / "cache") + "\ncd " + Quoted(path_) +
                  " || exit 99\n" + script + "\n");
    const std::string command =
        "sh " + Quoted(folder_ / "script.sh") + " >" + Quoted(folder_ / "output") + " 2>&1";
    const int status = std::system(command.c_str());
    Shell shell;
    if (WIFEXITED(status)) shell.exit_code = WEXITSTATUS(status);
    shell.output = ReadFile(folder_ / "output");
    return shell;
  }

  Shell Hook() const { return Run(Quoted(KARVELO_GIT_HOOK)); }

  void Write(const std::string& name, const std::string& content) const {
    const std::string path = path_ + "/" + name;
    test_support::fs::create_directories(test_support::NativePath(path).parent_path());
    WriteFile(path, content);
  }
  void Stage(const std::string& name, const std::string& content) const {
    Write(name, content);
    ASSERT_EQ(Run("git add -- " + Quoted(name)).exit_code, 0);
  }
  std::string Content(const std::string& name) const { return ReadFile(path_ + "/" + name); }

 private:
  TempFolder folder_;
  std::string path_ = [this] {
    const std::string repo = folder_ / "repo";
    test_support::fs::create_directory(test_support::NativePath(repo));
    return repo;
  }();
};

// The command the hook's message gives after "fix with", or empty.
std::string FixCommand(const std::string& output) {
  const std::string start = std::string("  ") + KARVELO_CLI + " ";
  const auto at = output.find(start);
  if (at == std::string::npos) return "";
  return output.substr(at + 2, output.find('\n', at) - at - 2);
}

using Files = std::vector<std::pair<std::string, std::string>>;

struct HookCase {
  const char* name;
  Files staged;
  Files unstaged;  // written into the work tree after staging
  int exit_code;
  std::vector<std::string> named;  // the pages the message names, in order
  std::string options = "";        // git config karvelo.checkOptions
};
void PrintTo(const HookCase& c, std::ostream* os) { *os << c.name; }

class PlainHook : public testing::TestWithParam<HookCase> {};

TEST_P(PlainHook, ChecksTheStagedPagesAndNamesTheFix) {
  const HookCase& c = GetParam();
  Repository repo;
  if (!c.options.empty()) {
    ASSERT_EQ(repo.Run("git config karvelo.checkOptions " + Quoted(c.options)).exit_code, 0);
  }
  for (const auto& [name, content] : c.staged) repo.Stage(name, content);
  for (const auto& [name, content] : c.unstaged) repo.Write(name, content);

  const Shell hook = repo.Hook();
  EXPECT_EQ(hook.exit_code, c.exit_code) << hook.output;
  std::string quoted;
  for (const std::string& name : c.named) quoted += " " + Quoted(name);
  if (c.named.empty()) {
    EXPECT_EQ(FixCommand(hook.output), "") << hook.output;
    return;
  }
  for (const std::string& name : c.named)
    EXPECT_NE(hook.output.find("\n  " + name + "\n"), std::string::npos) << name << hook.output;
  const std::string fix = FixCommand(hook.output);
  EXPECT_NE(fix.find(" --" + quoted + " && git add --" + quoted), std::string::npos) << fix;

  // The printed command fixes the pages and stages them: the hook passes.
  ASSERT_EQ(repo.Run(fix).exit_code, 0) << fix;
  const Shell again = repo.Hook();
  EXPECT_EQ(again.exit_code, 0) << again.output;
}

INSTANTIATE_TEST_SUITE_P(
    Hook, PlainHook,
    testing::Values(
        HookCase{"StagedPageThatWouldChangeFails",
                 {{"a.html", kBadPage}, {"b.html", kCleanPage}},
                 {},
                 1,
                 {"a.html"}},
        HookCase{
            "StagedCleanPagesPass", {{"a.html", kCleanPage}, {"b.htm", kCleanPage}}, {}, 0, {}},
        HookCase{"UnstagedChangeThatWouldChangeDoesNotCount",
                 {{"a.html", kCleanPage}},
                 {{"a.html", kBadPage}},
                 0,
                 {}},
        HookCase{"UnstagedFixDoesNotCount",
                 {{"a.html", kBadPage}},
                 {{"a.html", kCleanPage}},
                 1,
                 {"a.html"}},
        HookCase{"PagesInFoldersWithOddNamesAndUpperCaseEndings",
                 {{"alt site/it's.html", kBadPage},
                  {"Über/INDEX.HTM", kBadPage},
                  {"alt site/ok.php3", kCleanPage}},
                 {},
                 1,
                 {"alt site/it's.html", "Über/INDEX.HTM"}},
        HookCase{
            "OtherFilesAreNotChecked", {{"notes.txt", kBadPage}, {"a.css", kBadPage}}, {}, 0, {}},
        HookCase{"NothingStagedPasses", {}, {{"a.html", kBadPage}}, 0, {}},
        HookCase{"EditsFromGitConfig",
                 {{"font.html", kBadPage}, {"align.html", "<P ALIGN=center>x</P>\n"}},
                 {},
                 1,
                 {"align.html"},
                 "--remove-align"}),
    [](const auto& row) { return std::string(row.param.name); });

// Through git itself: the hook refuses the commit and keeps HEAD where it was.
TEST(GitHook, RefusesTheCommitUntilThePagesAreFixed) {
  Repository repo;
  ASSERT_EQ(repo.Run("mkdir -p hooks && cp " + Quoted(KARVELO_GIT_HOOK) +
                     " hooks/pre-commit && git config core.hooksPath hooks")
                .exit_code,
            0);
  repo.Stage("a.html", kBadPage);
  const Shell refused = repo.Run("git commit -q -m Seite");
  EXPECT_NE(refused.exit_code, 0) << refused.output;
  EXPECT_NE(repo.Run("git rev-parse -q --verify HEAD").exit_code, 0);

  ASSERT_EQ(repo.Run(FixCommand(refused.output)).exit_code, 0) << refused.output;
  EXPECT_EQ(repo.Content("a.html"), kCleanPage);
  const Shell done = repo.Run("git commit -q -m Seite");
  EXPECT_EQ(done.exit_code, 0) << done.output;
  EXPECT_EQ(repo.Run("git show HEAD:a.html").output, kCleanPage);
}

// The pre-commit framework, from this source tree's .pre-commit-hooks.yaml.
TEST(PreCommitFramework, TryRepoChecksTheStagedPages) {
  Repository repo;
  if (repo.Run("command -v pre-commit").exit_code != 0)
    GTEST_SKIP() << "the pre-commit framework is not installed (Debian package pre-commit)";
  if (repo.Run("git -C " + Quoted(KARVELO_SOURCE_DIR) + " rev-parse --verify HEAD").exit_code != 0)
    GTEST_SKIP() << "the source tree is not a git repository, which try-repo needs";
  const std::string try_repo =
      "pre-commit try-repo " + Quoted(KARVELO_SOURCE_DIR) + " karvelo-check";
  repo.Stage("a.html", kBadPage);
  repo.Stage("b.html", kCleanPage);
  repo.Write("b.html", kBadPage);  // not staged: set aside by the framework

  const Shell failed = repo.Run(try_repo);
  EXPECT_EQ(failed.exit_code, 1) << failed.output;
  EXPECT_NE(failed.output.find("\n  a.html\n"), std::string::npos) << failed.output;
  EXPECT_EQ(failed.output.find("\n  b.html\n"), std::string::npos) << failed.output;
  EXPECT_EQ(repo.Content("b.html"), kBadPage);

  repo.Stage("a.html", kCleanPage);
  const Shell passed = repo.Run(try_repo);
  EXPECT_EQ(passed.exit_code, 0) << passed.output;
}

}  // namespace
