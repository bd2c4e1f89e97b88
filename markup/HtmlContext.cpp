#include "markup/HtmlContext.h"

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

namespace markup {
namespace {

char Upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - ('a' - 'A')) : c; }

bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

constexpr int kPlaceCount = 7;

// Per place, the bytes at which a scan has to look; every other byte
// neither changes the place nor starts a pattern.
using ByteSet = std::array<bool, 256>;
constexpr std::array<ByteSet, kPlaceCount> MakeInterest() {
  std::array<ByteSet, kPlaceCount> sets{};
  for (auto& set : sets) {
    set[static_cast<unsigned char>('<')] = true;  // tags, server code, FONT, LINK, HEAD
    set[static_cast<unsigned char>('=')] = true;  // the end of "ALIGN="
  }
  auto mark = [&](HtmlContext::Place p, std::string_view bytes) {
    for (char c : bytes) sets[static_cast<int>(p)][static_cast<unsigned char>(c)] = true;
  };
  mark(HtmlContext::Place::kTag, "\"'> \t\r\n/");
  mark(HtmlContext::Place::kDoubleQuoted, "\"");
  mark(HtmlContext::Place::kSingleQuoted, "'");
  mark(HtmlContext::Place::kComment, "-");
  return sets;
}
constexpr std::array<ByteSet, kPlaceCount> kInterest = MakeInterest();

}  // namespace

bool MatchesFolded(std::string_view text, std::size_t at, std::string_view upper) {
  if (at > text.size() || text.size() - at < upper.size()) return false;
  for (std::size_t k = 0; k < upper.size(); ++k)
    if (Upper(text[at + k]) != upper[k]) return false;
  return true;
}

bool IsNameByte(char c) {
  return IsLetter(c) || (c >= '0' && c <= '9') || c == '-' || c == '_' || c == ':' || c == '.';
}

// The first index at or after `from` of any of the bytes `a`, `b`, `c`, `d`
// in `text`, or its size: eight bytes at a time. The lowest flagged byte of
// a word is always a true match (a borrow only runs to higher bytes).
std::size_t FindAnyOf(std::string_view text, std::size_t from, char a, char b, char c, char d) {
  constexpr std::uint64_t kOnes = 0x0101010101010101u, kHighs = 0x8080808080808080u;
  const auto has = [](std::uint64_t x, char byte) {
    const std::uint64_t y = x ^ (kOnes * static_cast<unsigned char>(byte));
    return (y - kOnes) & ~y & kHighs;
  };
  const char* data = text.data();
  const std::size_t n = text.size();
  for (; from + 8 <= n; from += 8) {
    std::uint64_t x;
    std::memcpy(&x, data + from, 8);
    if constexpr (std::endian::native != std::endian::little) x = __builtin_bswap64(x);
    const std::uint64_t hits = has(x, a) | has(x, b) | has(x, c) | has(x, d);
    if (hits != 0) return from + static_cast<std::size_t>(std::countr_zero(hits)) / 8;
  }
  for (; from < n; ++from) {
    const char byte = data[from];
    if (byte == a || byte == b || byte == c || byte == d) return from;
  }
  return n;
}

std::size_t HtmlContext::Next(std::size_t from) const {
  if (server_end_ != 0) return FindAnyOf(text_, from, '<', '=', '?', '%');
  switch (place_) {
    case Place::kText:
    case Place::kScript:
    case Place::kStyle:
      return FindAnyOf(text_, from, '<', '=', '<', '=');
    case Place::kDoubleQuoted:
      return FindAnyOf(text_, from, '<', '=', '"', '"');
    case Place::kSingleQuoted:
      return FindAnyOf(text_, from, '<', '=', '\'', '\'');
    case Place::kComment:
      return FindAnyOf(text_, from, '<', '=', '-', '-');
    case Place::kTag:
      break;
  }
  const ByteSet& interest = kInterest[static_cast<int>(place_)];
  while (from < text_.size() && !interest[static_cast<unsigned char>(text_[from])]) ++from;
  return from;
}

std::size_t HtmlContext::Step(std::size_t i) {
  const char c = text_[i];
  if (c == '<' && server_end_ == 0 && i + 1 < text_.size() &&
      (text_[i + 1] == '?' || text_[i + 1] == '%')) {
    server_end_ = text_[i + 1];
    return i + 2;
  }
  if (server_end_ != 0) {
    if (c == server_end_ && i + 1 < text_.size() && text_[i + 1] == '>') {
      server_end_ = 0;
      return i + 2;
    }
    return i + 1;
  }
  switch (place_) {
    case Place::kText:
      return FromText(i);
    case Place::kTag:
      return InTag(i);
    case Place::kDoubleQuoted:
      if (c == '"') place_ = Place::kTag;
      return i + 1;
    case Place::kSingleQuoted:
      if (c == '\'') place_ = Place::kTag;
      return i + 1;
    case Place::kComment:
      if (MatchesFolded(text_, i, "-->")) {
        place_ = Place::kText;
        return i + 3;
      }
      return i + 1;
    case Place::kScript:
    case Place::kStyle: {
      const std::string_view end = place_ == Place::kScript ? "</SCRIPT" : "</STYLE";
      if (MatchesFolded(text_, i, end)) EnterTag(i, /*closing=*/true);
      return i + 1;
    }
  }
  return i + 1;
}

std::size_t HtmlContext::FromText(std::size_t i) {
  if (text_[i] != '<') return i + 1;
  if (MatchesFolded(text_, i, "<!--")) {
    place_ = Place::kComment;
    return i + 4;
  }
  const std::size_t next = i + 1;
  if (next < text_.size() &&
      (IsLetter(text_[next]) || text_[next] == '!' ||
       (text_[next] == '/' && next + 1 < text_.size() && IsLetter(text_[next + 1])))) {
    EnterTag(i, text_[next] == '/');
  }
  return i + 1;
}

void HtmlContext::EnterTag(std::size_t lt, bool closing) {
  place_ = Place::kTag;
  after_equals_ = false;
  tag_kind_ = TagKind::kOther;
  if (closing) return;
  const auto ends_name = [this](std::size_t at) {
    return at >= text_.size() || !IsNameByte(text_[at]);
  };
  if (MatchesFolded(text_, lt, "<SCRIPT") && ends_name(lt + 7)) tag_kind_ = TagKind::kScript;
  if (MatchesFolded(text_, lt, "<STYLE") && ends_name(lt + 6)) tag_kind_ = TagKind::kStyle;
  if (MatchesFolded(text_, lt, "<FONT")) tag_kind_ = TagKind::kFont;
}

std::size_t HtmlContext::InTag(std::size_t i) {
  switch (text_[i]) {
    case '>':
      place_ = tag_kind_ == TagKind::kScript  ? Place::kScript
               : tag_kind_ == TagKind::kStyle ? Place::kStyle
                                              : Place::kText;
      return i + 1;
    case '"':
    case '\'':
      if (after_equals_) place_ = text_[i] == '"' ? Place::kDoubleQuoted : Place::kSingleQuoted;
      after_equals_ = false;
      return i + 1;
    case '=':
      after_equals_ = true;
      return i + 1;
    case ' ':
    case '\t':
    case '\r':
    case '\n':
      return i + 1;
    default:
      after_equals_ = false;
      return i + 1;
  }
}

}  // namespace markup
