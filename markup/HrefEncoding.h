// The href as it goes into a page: every byte of 0x80 or above, that is
// every byte of a character outside ASCII in the UTF-8 text the user typed,
// becomes "%" and two upper-case hex digits (percent-encoded UTF-8, RFC 3986),
// so that the link works whatever encoding the page itself is in. ASCII bytes
// stay exactly as typed, '%', blanks and quotes included: the user may have
// encoded a character already, and the href is otherwise used as given.
// Bytes that are not valid UTF-8 are encoded one by one all the same.
//
//   PercentEncodeNonAscii("stylesheet.css")   -> "stylesheet.css"
//   PercentEncodeNonAscii("\xC3\xA4.css")     -> "%C3%A4.css"   ("ä.css" typed)
//   PercentEncodeNonAscii("a%20b.css")        -> "a%20b.css"
#pragma once

#include <string>
#include <string_view>

namespace markup {

std::string PercentEncodeNonAscii(std::string_view href);

}  // namespace markup
