// The whole of karvelo-cli behind main(): parse the command line, collect
// the files, stack the file-service decorators, run batch::RunBatch with the
// command line's window and platform sides, and print the summary. Returns
// the exit code (ExitCode in CliOptions.h).
//
//   RunCli({"--dry-run", "--remove-font", "site/"}, {stdout, stderr, stdin, false, false});
#pragma once

#include <cstdio>
#include <string>
#include <vector>

namespace cli {

struct CliStreams {
  std::FILE* out = stdout;
  std::FILE* err = stderr;
  std::FILE* in = stdin;
  bool err_is_terminal = false;  // draw the progress line
  bool in_is_terminal = false;   // with err_is_terminal: questions may be asked
};

// `arguments` without the program name.
int RunCli(const std::vector<std::string>& arguments, const CliStreams& streams);

struct CliOptions;

// The files a run over options.paths takes, in order: the folder rule that
// the window's folder adding shares (batch::CollectNamedPaths with
// options.patterns and options.backup_prefix), each file once by the
// system's identity of it.
std::vector<std::string> CollectRunFiles(const CliOptions& options);

}  // namespace cli
