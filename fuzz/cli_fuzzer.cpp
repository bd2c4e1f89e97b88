// Fuzzes karvelo-cli's command line and its --files-from lists. The input is
// the arguments, each ended by a NUL byte, then an empty argument, then the
// bytes of a list on standard input:
//   "--check\0--files-from\0-\0--remove-font\0\0a.html\nb.html\r\n"
// Every input must give a parse without a crash whose verdict keeps its
// meaning: a usage error has a German text and exit code 2, help and version
// exit 0, an empty "--opt=" never takes the next argument, a list's names are
// never empty and, one a line, never end in CR. Runs that write nothing
// (--check, --dry-run) over relative paths are run in full, in a small folder
// of pages made at the start, and must end with 0 or 1. Any fault aborts.
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "cli/CliOptions.h"
#include "cli/CliRun.h"
#include "cli/PathList.h"

namespace {

[[noreturn]] void Fail(const char* what) {
  std::fprintf(stderr, "cli fuzzer: %s\n", what);
  std::abort();
}

// The working folder of libFuzzer (its corpus paths are relative to it) and
// the sandbox, a folder of a few pages that is the working folder of every
// run of the command.
int home_folder = -1;
int sandbox_folder = -1;

void MakeSandbox() {
  if (sandbox_folder >= 0) return;
  char folder[] = "/tmp/karvelo-cli-fuzz-XXXXXX";
  home_folder = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (home_folder < 0 || ::mkdtemp(folder) == nullptr || ::chdir(folder) != 0)
    Fail("no sandbox folder");
  sandbox_folder = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  const auto write = [](const char* name, const char* text) {
    std::FILE* file = std::fopen(name, "wb");
    if (file == nullptr) Fail("cannot write the sandbox");
    std::fputs(text, file);
    std::fclose(file);
  };
  ::mkdir("s", 0755);
  write("a.html", "<HTML><HEAD><LINK rel=stylesheet href=x.css></HEAD><FONT>x</FONT></HTML>\n");
  write("s/b.htm", "<P ALIGN=center>b</P>\n");
  write("s/backup_b.htm", "<P>b</P>\n");
  write("liste", "a.html\r\ns/b.htm\n");
  static const std::string kept(folder);
  std::atexit([] {
    std::error_code ignored;
    std::filesystem::remove_all(kept, ignored);
  });
  if (sandbox_folder < 0 || ::fchdir(home_folder) != 0) Fail("no sandbox folder");
}

// Whether a run over `path` stays in the sandbox: relative and without "..".
bool StaysInside(std::string_view path) {
  if (path.empty() || path.front() == '/' || path.front() == '~') return false;
  return path.find("..") == std::string_view::npos;
}

bool IsValueOf(const std::string& argument, std::string_view option) {
  return argument.size() == option.size() + 1 && argument.starts_with(option) &&
         argument.back() == '=';
}

void CheckList(std::string_view list, bool null_separated) {
  std::vector<std::string> paths;
  cli::SplitPathList(list, null_separated, paths);
  for (const std::string& path : paths) {
    if (path.empty()) Fail("an empty name from a list");
    if (path.find(null_separated ? '\0' : '\n') != std::string::npos)
      Fail("a name holds its separator");
    if (!null_separated && path.back() == '\r') Fail("a name ends in CR");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  MakeSandbox();
  std::string_view input(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> arguments;
  while (!input.empty() && arguments.size() < 32) {
    const std::size_t end = input.find('\0');
    if (end == 0) {
      input.remove_prefix(1);
      break;
    }
    arguments.emplace_back(input.substr(0, end));
    if (end == std::string_view::npos) {
      input = {};
      break;
    }
    input.remove_prefix(end + 1);
  }
  const std::string_view list = input;
  CheckList(list, false);
  CheckList(list, true);

  const cli::ParsedCommandLine parsed = cli::ParseCommandLine(arguments);
  // Help is asked for by --help or by -h, alone or among other short options.
  bool help = false;
  for (const std::string& argument : arguments) {
    if (argument == "--") break;
    help = help || argument == "--help" ||
           (!argument.starts_with("--") && argument.starts_with("-") &&
            argument.find('h') != std::string::npos);
  }
  if (parsed.action == cli::CommandLineAction::UsageError && parsed.error.empty())
    Fail("a usage error without a text");
  if (parsed.action == cli::CommandLineAction::Help && !help) Fail("help nobody asked for");
  if (parsed.action == cli::CommandLineAction::Run) {
    for (std::size_t i = 0; i < arguments.size() && arguments[i] != "--"; ++i) {
      if (IsValueOf(arguments[i], "--files-from")) Fail("an empty list name was taken");
      if (IsValueOf(arguments[i], "--add-stylesheet") && !parsed.options.href.empty())
        Fail("an empty href took another value");
      if (IsValueOf(arguments[i], "--backup-prefix") && !parsed.options.backup_prefix.empty())
        Fail("an empty prefix took another value");
    }
    for (const std::string& path : parsed.options.paths)
      if (path.empty()) Fail("an empty path was taken");
  }

  // The exit code of the whole command, where it can run without writing
  // and without leaving the sandbox.
  const cli::CliOptions& options = parsed.options;
  bool runs = parsed.action != cli::CommandLineAction::Run ||
              ((options.check || options.dry_run) && !options.backup);
  if (parsed.action == cli::CommandLineAction::Run) {
    for (const std::string& path : options.paths) runs = runs && StaysInside(path);
    if (!options.files_from.empty() && options.files_from != "-")
      runs = runs && StaysInside(options.files_from);
    if (options.files_from == "-") {
      std::vector<std::string> listed;
      cli::SplitPathList(list, options.null_separated, listed);
      for (const std::string& path : listed) runs = runs && StaysInside(path);
    }
  }
  if (!runs) return 0;
  static std::FILE* sink = std::fopen("/dev/null", "wb");
  std::string list_copy(list);
  std::FILE* in = list_copy.empty() ? std::fopen("/dev/null", "rb")
                                    : ::fmemopen(list_copy.data(), list_copy.size(), "rb");
  if (sink == nullptr || in == nullptr) Fail("no streams");
  if (::fchdir(sandbox_folder) != 0) Fail("cannot enter the sandbox");
  const int code = cli::RunCli(arguments, {.out = sink, .err = sink, .in = in});
  if (::fchdir(home_folder) != 0) Fail("cannot leave the sandbox");
  std::fclose(in);
  switch (parsed.action) {
    case cli::CommandLineAction::UsageError:
      if (code != cli::kExitUsage) Fail("a usage error did not exit with 2");
      break;
    case cli::CommandLineAction::Help:
    case cli::CommandLineAction::Version:
      if (code != cli::kExitDone) Fail("help or version did not exit with 0");
      break;
    case cli::CommandLineAction::Run:
      if (code != cli::kExitDone && code != cli::kExitFileFailed &&
          !(code == cli::kExitUsage && !options.AnyEdit() && !options.restore))
        Fail("a run that writes nothing ended with another exit code than 0 or 1");
      break;
  }
  return 0;
}
