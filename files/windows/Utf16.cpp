/*
 * Converts in two passes, one that measures and one that fills a string of that size, and builds
 * the path form on top. SystemPath starts with ToUtf16, so invalid text leaves it empty at the
 * first length check.
 */
#ifdef _WIN32

#include "files/windows/Utf16.h"

#include <windows.h>

#include <climits>

namespace files {

std::wstring ToUtf16(std::string_view text) {
  // The API counts in int and takes a length of 0 for an error, so both cases are settled here.
  if (text.empty() || text.size() > INT_MAX) return {};
  const int length = static_cast<int>(text.size());
  const int size =
      MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(), length, nullptr, 0);
  if (size <= 0) return {};
  std::wstring wide(static_cast<std::size_t>(size), L'\0');
  if (MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(), length, wide.data(), size) !=
      size)
    return {};
  return wide;
}

std::string ToUtf8(std::wstring_view text) {
  if (text.empty() || text.size() > INT_MAX) return {};
  const int length = static_cast<int>(text.size());
  const int size =
      WideCharToMultiByte(CP_UTF8, 0, text.data(), length, nullptr, 0, nullptr, nullptr);
  if (size <= 0) return {};
  std::string narrow(static_cast<std::size_t>(size), '\0');
  if (WideCharToMultiByte(CP_UTF8, 0, text.data(), length, narrow.data(), size, nullptr, nullptr) !=
      size)
    return {};
  return narrow;
}

std::wstring SystemPath(const std::string& text) {
  std::wstring wide = ToUtf16(text);
  if (wide.size() < kClassicPathLimit || wide.starts_with(L"\\\\?\\")) return wide;
  const DWORD size = GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
  if (size == 0) return wide;
  std::wstring full(size, L'\0');
  const DWORD got = GetFullPathNameW(wide.c_str(), size, full.data(), nullptr);
  // The measuring call counts the terminating null, this one does not: 300 characters give size
  // 301 and got 300. A got of size or more means that the path no longer fits.
  if (got == 0 || got >= size) return wide;
  full.resize(got);
  // The two leading backslashes give way to the prefix: \\server\share\a becomes
  // \\?\UNC\server\share\a.
  if (full.starts_with(L"\\\\")) return L"\\\\?\\UNC\\" + full.substr(2);
  return L"\\\\?\\" + full;
}

}  // namespace files

#endif  // _WIN32
