// The href's encoding: characters outside ASCII percent-encoded as UTF-8,
// every ASCII byte kept as typed.
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "Printable.h"
#include "markup/HrefEncoding.h"

namespace {

struct HrefCase {
  const char* name;
  std::string typed;
  std::string written;
};
void PrintTo(const HrefCase& c, std::ostream* os) {
  *os << c.name << " \"" << test_support::Printable(c.typed) << '"';
}

class HrefEncodingTest : public ::testing::TestWithParam<HrefCase> {};

TEST_P(HrefEncodingTest, EncodesOnlyBytesOutsideAscii) {
  EXPECT_EQ(markup::PercentEncodeNonAscii(GetParam().typed), GetParam().written);
}

INSTANTIATE_TEST_SUITE_P(
    Table, HrefEncodingTest,
    ::testing::Values(HrefCase{"Empty", "", ""},
                      HrefCase{"PlainAsciiUnchanged", "css/stylesheet.css", "css/stylesheet.css"},
                      HrefCase{"TwoByteCharacter", "\xC3\xA4.css", "%C3%A4.css"},           // ä
                      HrefCase{"ThreeByteCharacter", "\xE2\x82\xAC.css", "%E2%82%AC.css"},  // €
                      HrefCase{"FourByteCharacter", "\xF0\x9F\x98\x80.css", "%F0%9F%98%80.css"},
                      HrefCase{"MixedKeepsAsciiBetween", "/st\xC3\xBCle/gro\xC3\x9F.css",
                               "/st%C3%BCle/gro%C3%9F.css"},
                      // Already encoded by the user: left alone, not encoded twice.
                      HrefCase{"PercentAndEscapesKept", "a%20b%C3%A4.css", "a%20b%C3%A4.css"},
                      HrefCase{"BlanksQuotesAndAngleBracketsKept", " a\"b<c>.css ",
                               " a\"b<c>.css "},
                      HrefCase{"ControlAndDeleteBytesKept", std::string("a\x01\x7F", 3) + "b",
                               std::string("a\x01\x7F", 3) + "b"},
                      HrefCase{"NulByteKept", std::string("a\0b", 3), std::string("a\0b", 3)},
                      // Not UTF-8 (a Latin-1 "é"): encoded byte for byte all the same.
                      HrefCase{"InvalidUtf8ByteEncoded", "caf\xE9.css", "caf%E9.css"},
                      HrefCase{"HighestByte", "\xFF", "%FF"}),
    [](const ::testing::TestParamInfo<HrefCase>& row) { return row.param.name; });

}  // namespace
