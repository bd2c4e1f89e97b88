#include "markup/RestoreCheck.h"

namespace markup {

bool IsEditResultOf(std::string_view backup, std::string_view current) {
  return backup == current;
}

}  // namespace markup
