// Whether a file's current content is what Karvelo's own edits can have made
// of its backup, so that restoring the backup undoes only Karvelo's work.
//
// IsEditResultOf(backup, current) is true exactly when `current` is `backup`
// byte for byte, or the result of one or more runs over `backup`, each run
// applying any subset of the four edits in their fixed order (FONT tags,
// ALIGN attributes, the first stylesheet link, the inserted stylesheet line)
// with any href. Every other content, such as a page edited by hand after
// the run or an unrelated older file, gives false.
//
//   IsEditResultOf("<P ALIGN=center>x</P>", "<P >x</P>")      -> true
//   IsEditResultOf("<P ALIGN=center>x</P>", "<P >y</P>")      -> false
#pragma once

#include <string_view>

namespace markup {

bool IsEditResultOf(std::string_view backup, std::string_view current);

}  // namespace markup
