/*
 * Sorts the arguments in one pass from left to right. The first --help or --version ends the pass
 * and wins even over an option refused before it, whereas a refusal is noted and the scan goes on.
 */
#include "window/CommandLine.h"

#include "batch/Texts.h"

namespace window {
namespace {

constexpr char kHelp[] =
    "Aufruf: karvelo [DATEI|ORDNER]...\n"
    "Bereinigt HTML-Dateien. Die genannten Dateien stehen beim Start in der Liste;\n"
    "ein Ordner bringt alle Dateien darunter mit, die zu *.htm, *.html, *.php3 oder\n"
    "*.css passen (Verknüpfungen auf Ordner werden nicht verfolgt).\n"
    "\n"
    "  --help     diese Hilfe zeigen\n"
    "  --version  die Version zeigen\n"
    "  --         alle weiteren Angaben sind Dateien oder Ordner\n";

}  // namespace

CommandLine ParseCommandLine(const std::vector<std::string>& arguments, std::string_view version) {
  CommandLine line;
  bool options = true;
  for (const std::string& argument : arguments) {
    if (options && argument == "--") {
      // The "--" itself is dropped; a second one is then an ordinary path.
      options = false;
    } else if (options && argument == "--help") {
      return {CommandLine::Action::Help, {}, kHelp};
    } else if (options && argument == "--version") {
      return {CommandLine::Action::Version,
              {},
              std::string(batch::texts::kProgramName) + " " + std::string(version) + "\n"};
    } else if (options && argument.size() > 1 && argument.front() == '-') {
      // The message names the first unknown option; later ones do not replace it.
      if (line.action != CommandLine::Action::Refuse) {
        line.action = CommandLine::Action::Refuse;
        line.message =
            "karvelo: unbekannte Option " + argument + "\n(karvelo --help zeigt die Aufrufform)\n";
      }
    } else {
      line.paths.push_back(argument);
    }
  }
  // Paths were gathered before and after the refused option, so they are dropped here in one
  // place.
  if (line.action == CommandLine::Action::Refuse) line.paths.clear();
  return line;
}

}  // namespace window
