// karvelo-cli: the batch run of Karvelo for scripts and pipelines.
#include <signal.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "cli/CliRun.h"
#include "cli/CliSeams.h"

int main(int argc, char** argv) {
  // The first SIGINT or SIGTERM ends the run after the file in hand; a second
  // one ends the program at once (no file is ever half written).
  struct sigaction action {};
  action.sa_handler = [](int) { cli::RequestEnd(); };
  action.sa_flags = SA_RESTART | SA_RESETHAND;
  sigemptyset(&action.sa_mask);
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);

  const std::vector<std::string> arguments(argv + 1, argv + argc);
  return cli::RunCli(arguments, {.out = stdout,
                                 .err = stderr,
                                 .in = stdin,
                                 .err_is_terminal = ::isatty(STDERR_FILENO) == 1,
                                 .in_is_terminal = ::isatty(STDIN_FILENO) == 1});
}
