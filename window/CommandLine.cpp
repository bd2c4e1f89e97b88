#include "window/CommandLine.h"

#include "texts/Texts.h"

namespace window {

CommandLine ParseCommandLine(const std::vector<std::string>& arguments, std::string_view version) {
  CommandLine line;
  bool options = true;
  for (const std::string& argument : arguments) {
    if (options && argument == "--") {
      options = false;
    } else if (options && argument == "--help") {
      return {CommandLine::Action::Help, {}, std::string(texts::kWindowHelp)};
    } else if (options && argument == "--version") {
      return {CommandLine::Action::Version,
              {},
              std::string(texts::kProgramName) + " " + std::string(version) + "\n"};
    } else if (options && argument.size() > 1 && argument.front() == '-') {
      if (line.action != CommandLine::Action::Refuse) {
        line.action = CommandLine::Action::Refuse;
        line.message = texts::WindowUnknownOptionMessage(argument);
      }
    } else {
      line.paths.push_back(argument);
    }
  }
  if (line.action == CommandLine::Action::Refuse) line.paths.clear();
  return line;
}

}  // namespace window
