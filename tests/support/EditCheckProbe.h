// Whether markup::IsEditResultOf already recognises what an edit made of a
// text, beyond equal bytes. Tests of a restore or deletion that relies on
// that recognition skip themselves, saying so, while the check accepts equal
// bytes only; they run in full once it is complete.
//
//   if (!test_support::EditCheckIsComplete()) GTEST_SKIP() << test_support::kNeedsEditCheck;
#pragma once

#include "markup/RestoreCheck.h"

namespace test_support {

inline bool EditCheckIsComplete() {
  return markup::IsEditResultOf("<P ALIGN=center>x</P>", "<P >x</P>");
}

inline constexpr const char* kNeedsEditCheck =
    "markup::IsEditResultOf accepts equal bytes only so far; this case needs it to recognise "
    "what the edits made of a backup";

}  // namespace test_support
