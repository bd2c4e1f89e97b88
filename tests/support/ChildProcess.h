// Programs that a test or a benchmark starts beside itself (POSIX): the
// child's standard streams from or into files, the folder it starts in, and
// how it ended.
//
//   const pid_t pid = StartProgram(KARVELO_CLI, {"--dry-run", folder}, {.output = out_path});
//   ...
//   if (WaitForChild(pid).ExitCode() == 0) ...
//   RunProgram("patch", {"-p1"}, {.output = log, .error_to_output = true, .search_path = true});
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/types.h>
#include <sys/wait.h>

#include <string>
#include <vector>

extern char** environ;

namespace test_support {

// How a child starts. An empty name leaves that stream (or the folder) this
// process's; output files are made or emptied.
struct ChildStart {
  std::string input;             // the file standard input reads
  bool close_input = false;      // standard input closed: the child's first new descriptor is 0
  std::string output;            // the file standard output writes
  std::string error;             // the file standard error writes
  bool error_to_output = false;  // standard error goes where standard output goes
  std::string folder;            // the folder the child starts in
  bool search_path = false;      // `program` is looked for along PATH
};

// How a child ended: its wait status and what it used.
struct ChildEnd {
  bool waited = false;  // false: it never started
  int status = 0;       // as waitpid gives it
  rusage usage{};
  // The exit code, or -1 when it did not start or did not exit normally.
  int ExitCode() const { return waited && WIFEXITED(status) ? WEXITSTATUS(status) : -1; }
};

// Starts `program` with `arguments` after its own name (argv[0]); the child's
// id, or -1 when it could not start.
inline pid_t StartProgram(const std::string& program, const std::vector<std::string>& arguments,
                          const ChildStart& start = {}) {
  std::vector<std::string> args = {program};
  args.insert(args.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  const int written = O_WRONLY | O_CREAT | O_TRUNC;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (start.close_input) posix_spawn_file_actions_addclose(&actions, 0);
  else if (!start.input.empty())
    posix_spawn_file_actions_addopen(&actions, 0, start.input.c_str(), O_RDONLY, 0);
  if (!start.output.empty())
    posix_spawn_file_actions_addopen(&actions, 1, start.output.c_str(), written, 0600);
  if (start.error_to_output) posix_spawn_file_actions_adddup2(&actions, 1, 2);
  else if (!start.error.empty())
    posix_spawn_file_actions_addopen(&actions, 2, start.error.c_str(), written, 0600);
  // Last, so that the files above are named from this process's folder.
  if (!start.folder.empty()) posix_spawn_file_actions_addchdir_np(&actions, start.folder.c_str());
  pid_t pid = -1;
  const int failed =
      start.search_path
          ? ::posix_spawnp(&pid, program.c_str(), &actions, nullptr, argv.data(), environ)
          : ::posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  return failed ? -1 : pid;
}

// Waits until the child `pid` ends (nothing to wait for when it is -1).
inline ChildEnd WaitForChild(pid_t pid) {
  ChildEnd end;
  end.waited = pid > 0 && ::wait4(pid, &end.status, 0, &end.usage) == pid;
  return end;
}

// Starts `program` and waits until it ends.
inline ChildEnd RunProgram(const std::string& program, const std::vector<std::string>& arguments,
                           const ChildStart& start = {}) {
  return WaitForChild(StartProgram(program, arguments, start));
}

}  // namespace test_support
