/*
 * Counts the bytes to encode first, then builds the result in a single allocation.
 */
#include "markup/HrefEncoding.h"

#include <cstddef>

namespace markup {

std::string PercentEncodeNonAscii(std::string_view href) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::size_t high = 0;
  for (const char c : href) high += static_cast<unsigned char>(c) >= 0x80 ? 1 : 0;
  std::string out;
  // Each encoded byte grows from one to three: "ä.css" has 6 bytes, two of them high, giving 10.
  out.reserve(href.size() + 2 * high);
  for (const char c : href) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x80) {
      out.push_back(c);
    } else {
      out.push_back('%');
      out.push_back(kHex[byte >> 4]);
      out.push_back(kHex[byte & 0x0F]);
    }
  }
  return out;
}

}  // namespace markup
