#include "markup/HtmlContext.h"

#include <bit>

#include "markup/ByteMasks.h"

namespace markup {
namespace {

char Upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - ('a' - 'A')) : c; }

bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

bool OpensServerCode(std::string_view text, std::size_t lt) {
  return lt + 1 < text.size() && (text[lt + 1] == '?' || text[lt + 1] == '%');
}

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

const HtmlContext::Masks& HtmlContext::MasksAt(std::size_t base) {
  if (base == masks_base_) return masks_;
  const ByteBlock block(text_, base);
  masks_.lt = block.Of('<');
  masks_.gt = block.Of('>');
  masks_.double_quote = block.Of('"');
  masks_.apostrophe = block.Of('\'');
  masks_.equals = block.Of('=');
  masks_.slash = block.Of('/');
  // A '<' whose next byte, maybe the first of the next block, is '?' or '%'.
  const std::uint64_t marks = block.Of('?') | block.Of('%');
  const std::size_t after = base + kMaskBlock;
  const bool mark_after = after < text_.size() && (text_[after] == '?' || text_[after] == '%');
  masks_.server_open = masks_.lt & ((marks >> 1) | (std::uint64_t{mark_after} << 63));
  masks_base_ = base;
  return masks_;
}

// The bytes at which the current place can change; every other byte leaves
// it as it is.
std::uint64_t HtmlContext::Events(const Masks& m) const {
  if (server_end_ != 0) return m.gt;  // the '>' of "?>" or "%>"
  switch (place_) {
    case Place::kText:
    case Place::kScript:
    case Place::kStyle:
      return m.lt;
    case Place::kTag:
      // A quote or '/' only matters right after an '='.
      return m.lt | m.gt | m.equals |
             (after_equals_ ? m.double_quote | m.apostrophe | m.slash : std::uint64_t{0});
    case Place::kDoubleQuoted:
      return m.double_quote | m.server_open;
    case Place::kSingleQuoted:
      return m.apostrophe | m.server_open;
    case Place::kComment:
      return m.gt | m.server_open;  // the '>' of "-->"
  }
  return m.lt;
}

std::size_t HtmlContext::Next(std::size_t from) {
  const std::size_t n = text_.size();
  if (from >= n) return n;
  std::size_t base = from & ~(kMaskBlock - 1);
  std::uint64_t events = Events(MasksAt(base)) & (~std::uint64_t{0} << (from - base));
  while (events == 0) {
    base += kMaskBlock;
    if (base >= n) return n;
    events = Events(MasksAt(base));
  }
  return base + static_cast<std::size_t>(std::countr_zero(events));
}

void HtmlContext::ReadUpTo(std::size_t at) {
  std::size_t i = read_to_;
  while ((i = Next(i)) < at) i = Step(i);
  read_to_ = i;
}

std::size_t HtmlContext::Step(std::size_t i) {
  const char c = text_[i];
  if (server_end_ != 0) {
    // "?>" or "%>", its first byte read after the opening.
    if (c == '>' && i > resumed_ && text_[i - 1] == server_end_) {
      server_end_ = 0;
      resumed_ = i + 1;
    }
    return i + 1;
  }
  if (c == '<' && OpensServerCode(text_, i)) {
    server_end_ = text_[i + 1];
    resumed_ = i + 2;
    return i + 2;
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
      // "-->", its first byte read after the opening.
      if (c == '>' && i >= resumed_ + 2 && text_[i - 1] == '-' && text_[i - 2] == '-')
        place_ = Place::kText;
      return i + 1;
    case Place::kScript:
    case Place::kStyle: {
      const std::string_view end = place_ == Place::kScript ? "</SCRIPT" : "</STYLE";
      if (c == '<' && MatchesFolded(text_, i, end)) EnterTag(i, /*closing=*/true);
      return i + 1;
    }
  }
  return i + 1;
}

std::size_t HtmlContext::FromText(std::size_t i) {
  if (text_[i] != '<') return i + 1;
  if (MatchesFolded(text_, i, "<!--")) {
    place_ = Place::kComment;
    resumed_ = i + 4;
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
  switch (Upper(text_[lt + 1])) {
    case 'S':
      if (MatchesFolded(text_, lt, "<SCRIPT") && ends_name(lt + 7)) tag_kind_ = TagKind::kScript;
      if (MatchesFolded(text_, lt, "<STYLE") && ends_name(lt + 6)) tag_kind_ = TagKind::kStyle;
      break;
    case 'F':
      if (MatchesFolded(text_, lt, "<FONT")) tag_kind_ = TagKind::kFont;
      break;
    default:
      break;
  }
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
    default:  // '/' and '<'
      after_equals_ = false;
      return i + 1;
  }
}

}  // namespace markup
