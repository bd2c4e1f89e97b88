/*
 * Counts and prints a path before forwarding, so failed replacements count too.
 */
#include "cli/CliCheck.h"

namespace cli {

void ListChangedFileService::ReplaceContents(const std::string& path, std::string_view contents) {
  ++count_;
  console_.Out(path);
  inner().ReplaceContents(path, contents);
}

}  // namespace cli
