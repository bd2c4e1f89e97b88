// The Windows build has no diff yet: the command line refuses --diff before
// a run starts, so this is reached only by a caller that skips that check.
#include "batch/Texts.h"
#include "cli/UnifiedDiff.h"

namespace cli {

std::string WriteUnifiedDiff(std::FILE*, std::string_view, std::string_view, std::string_view) {
  return std::string(batch::texts::kDiffUnavailable);
}

}  // namespace cli
