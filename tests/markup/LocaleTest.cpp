// The edits fold ASCII letters only, whatever the process locale. Under
// Turkish ISO-8859-9 the C library maps 'i' to 0xDD and 0xFD to 'I', and under
// Latin-1 it folds 0xE0..0xFE, so an edit that used toupper would go wrong.
#include <unistd.h>

#include <cctype>
#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "markup/MarkupEdits.h"

namespace {

using namespace std::string_literals;

// Where locales that are not installed are built for this process.
std::filesystem::path LocaleDir() {
  return std::filesystem::temp_directory_path() / ("karvelo-locale-" + std::to_string(getpid()));
}

// Sets LC_ALL to `name`; when it is not installed, builds it with localedef
// into LocaleDir() and names that folder by LOCPATH. False when neither works.
bool UseLocale(const std::string& name, const std::string& source, const std::string& charmap) {
  if (std::setlocale(LC_ALL, name.c_str()) != nullptr) return true;
  const auto dir = LocaleDir();
  std::filesystem::create_directories(dir);
  const std::string command = "localedef -i " + source + " -f " + charmap + " " +
                              (dir / name).string() + " >/dev/null 2>&1";
  if (std::system(command.c_str()) != 0 && !std::filesystem::exists(dir / name)) return false;
  setenv("LOCPATH", dir.c_str(), 1);
  return std::setlocale(LC_ALL, name.c_str()) != nullptr;
}

class LocaleTest : public testing::Test {
 protected:
  void TearDown() override {
    std::setlocale(LC_ALL, "C");
    unsetenv("LOCPATH");
    std::error_code ignored;
    std::filesystem::remove_all(LocaleDir(), ignored);
  }
};

TEST_F(LocaleTest, TurkishLocaleDoesNotChangeMatching) {
  if (!UseLocale("tr_TR.ISO-8859-9", "tr_TR", "ISO-8859-9"))
    GTEST_SKIP() << "no Turkish ISO-8859-9 locale";
  ASSERT_EQ(std::toupper('i'), 0xDD) << "locale does not fold as expected";

  std::string text = "<p align=x><P AL\xFDGN=y><lInk rel=\"stylesheet\">"s;
  markup::RemoveAlignAttributes(text);
  markup::RemoveStylesheetLink(text);
  EXPECT_EQ(text, "<p ><P AL\xFDGN=y>"s);

  std::string head = "<h\xFD\x41\x44><HEAD>"s;
  markup::InsertStylesheetLink(head, "a");
  EXPECT_EQ(head, "<h\xFD\x41\x44><HEAD>\n\r<link rel=\"stylesheet\" href=\"a\">\n\r"s);
}

TEST_F(LocaleTest, Latin1LocaleLeavesHighBytesUnmatched) {
  if (!UseLocale("de_DE.ISO-8859-1", "de_DE", "ISO-8859-1")) GTEST_SKIP() << "no Latin-1 locale";
  ASSERT_EQ(std::toupper(0xE9), 0xC9) << "locale does not fold as expected";

  // Every letter of every pattern replaced by each high byte in turn.
  for (int c = 0xE0; c <= 0xFF; ++c) {
    const char h = static_cast<char>(c);
    std::string text = "<"s + h + "ONT><F" + h + "NT></FON" + h + ">" + h + "LIGN= " + "<LIN" + h +
                       " rel=\"stylesheet\"><HEA" + h + ">";
    const std::string before = text;
    markup::RemoveFontTags(text);
    markup::RemoveAlignAttributes(text);
    markup::RemoveStylesheetLink(text);
    markup::InsertStylesheetLink(text, "a");
    EXPECT_EQ(text, before) << "byte 0x" << std::hex << c;
  }
  std::string font = "<font>\xE9</FONT>"s;
  markup::RemoveFontTags(font);
  EXPECT_EQ(font, "\xE9"s);
}

}  // namespace
