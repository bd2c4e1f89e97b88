// A text's bytes as a test shows them, in a failure message or a table case's
// PrintTo: printable ASCII as it is, every other byte (and the backslash) as
// \xHH.
//   Printable("a\xC3\xA4\\") == "a\\xc3\\xa4\\x5c"
#pragma once

#include <string>
#include <string_view>

namespace test_support {

inline std::string Printable(std::string_view s) {
  std::string out;
  for (unsigned char c : s) {
    if (c >= 0x20 && c < 0x7F && c != '\\') {
      out += static_cast<char>(c);
    } else {
      static const char* hex = "0123456789abcdef";
      out += "\\x";
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}

}  // namespace test_support
