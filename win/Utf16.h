// Text at the boundary of the Windows API: the programs keep UTF-8 inside and
// hand UTF-16 to the wide (W) functions, as paths, arguments and captions.
// A text that is not valid UTF-8 converts to an empty text rather than to
// one with replacement characters, which as a path could name another file.
//
//   ToUtf16("Übersicht.html") == L"Übersicht.html"
//   ToUtf8(L"Übersicht.html") == "Übersicht.html"
#pragma once

#include <string>
#include <string_view>

namespace win {

std::wstring ToUtf16(std::string_view text);
std::string ToUtf8(std::wstring_view text);

}  // namespace win
