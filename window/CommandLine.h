// What the window program's arguments ask for: `karvelo FILE|FOLDER...`
// starts with those entries in the list (added as a drop adds them);
// `--help` and `--version` print and end; `--` makes every later argument a
// path; any other option ("-x", "--rekursiv") is refused, with exit code 2.
// A lone "-" is a path.
//
//   ParseCommandLine({"site", "a.html"}, "1.1.0")  -> Run, paths {"site", "a.html"}
//   ParseCommandLine({"--version"}, "1.1.0")       -> Version, "Karvelo 1.1.0\n"
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace window {

struct CommandLine {
  enum class Action { Run, Help, Version, Refuse };
  Action action = Action::Run;
  std::vector<std::string> paths;  // for Run, as given
  std::string message;             // for Help, Version and Refuse: the text to print
};

// `arguments` without the program's name (bytes as the system passed them,
// UTF-8 on Windows); `version` is the program's full version.
CommandLine ParseCommandLine(const std::vector<std::string>& arguments, std::string_view version);

}  // namespace window
