/*
 * Prints and counts each path before forwarding its replacement, so a path counts even if the
 * replacement then throws.
 */
#include "cli/CliCheck.h"

namespace cli {

void ListChangedFileService::ReplaceContents(const std::string& path, std::string_view contents) {
  ++count_;
  if (nul_terminated_) {
    console_.OutNulTerminated(path);
  } else {
    console_.Out(path);
  }
  inner().ReplaceContents(path, contents);
}

}  // namespace cli
