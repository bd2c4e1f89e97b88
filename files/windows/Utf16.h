// Text at the boundary of the Windows API, the one conversion of the Windows
// programs: they keep UTF-8 inside (paths too) and hand UTF-16 to the wide
// (W) functions, as paths, arguments and captions. A text that is not valid
// UTF-8 converts to an empty text rather than to one with replacement
// characters, which as a path could name another file. A path also takes
// the \\?\ form, which has no length limit, once it is long.
//   ToUtf16("Übersicht.html")            -> L"Übersicht.html"
//   ToUtf8(L"Übersicht.html")            -> "Übersicht.html"
//   SystemPath("C:\\w\\a.html")          -> L"C:\\w\\a.html"
//   SystemPath("C:/w/<300 chars>/a.html") -> L"\\\\?\\C:\\w\\<300 chars>\\a.html"
//   SystemPath("a\xFF.html")             -> L"" (no file has that name)
#pragma once

#ifdef _WIN32

#include <cstddef>
#include <string>
#include <string_view>

namespace files {

// The UTF-16 form of a UTF-8 text; empty (which the API refuses as a path)
// when `text` is not valid UTF-8.
std::wstring ToUtf16(std::string_view text);

// The UTF-8 form of a text or name the system gave; empty when it has none.
std::string ToUtf8(std::wstring_view text);

// Paths from this length on take the \\?\ form, which has no such limit: a
// folder's path must leave room for an 8.3 name below MAX_PATH (260).
inline constexpr std::size_t kClassicPathLimit = 260 - 12;

// The path to hand to the wide API: ToUtf16(text), and for a path of
// kClassicPathLimit characters or more its full form behind \\?\ (behind
// \\?\UNC for a share), in which the system takes every name as it stands,
// so '/' becomes '\\' and "." and ".." are resolved first.
std::wstring SystemPath(const std::string& text);

}  // namespace files

#endif  // _WIN32
