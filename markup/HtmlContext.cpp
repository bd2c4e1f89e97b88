/*
 * Tracks what a byte of a page stands in: running text, a tag, a quoted value, a comment, script
 * or style content, with server code laid over any of these. Bit masks of one block of bytes,
 * filtered by the current state, pick out the next byte that can change the place, and a step
 * carries the state over it. ReadUpTo drives this to an offset and keeps state and masks for the
 * next call, so offsets must be asked for in rising order.
 */
#include "markup/HtmlContext.h"

#include <bit>

namespace markup {
namespace {

char Upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - ('a' - 'A')) : c; }

bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

}  // namespace

bool MatchesFolded(std::string_view text, std::size_t at, std::string_view upper) {
  // Testing `at` first keeps the subtraction from wrapping. Only `text` is folded, so `upper` must
  // hold no lower-case letter.
  if (at > text.size() || text.size() - at < upper.size()) return false;
  for (std::size_t k = 0; k < upper.size(); ++k)
    if (Upper(text[at + k]) != upper[k]) return false;
  return true;
}

bool IsNameByte(char c) {
  return IsLetter(c) || (c >= '0' && c <= '9') || c == '-' || c == '_' || c == ':' || c == '.';
}

HtmlContext::HtmlContext(std::string_view text)
    : text_(text), masks_of_(kernels::Selected().contextMasks) {}

// The bytes at which the place can change; every other byte leaves it as it
// is.
#if defined(__GNUC__)
[[gnu::always_inline]]
#endif
inline std::uint64_t
HtmlContext::Events(const State& s, const Masks& m) {
  if (s.server_end != 0) return m.gt;  // the '>' of "?>" or "%>"
  switch (s.place) {
    case Place::kText:
    case Place::kScript:
    case Place::kStyle:
      return m.lt;
    case Place::kTag:
      // A quote or '/' only matters right after an '='.
      return m.lt | m.gt | m.equals |
             (s.after_equals ? m.double_quote | m.apostrophe | m.slash : std::uint64_t{0});
    // A '<' may open server code anywhere.
    case Place::kDoubleQuoted:
      return m.double_quote | m.lt;
    case Place::kSingleQuoted:
      return m.apostrophe | m.lt;
    case Place::kComment:
      return m.gt | m.lt;  // the '>' of "-->"
  }
  return m.lt;
}

namespace {

using Place = HtmlContext::Place;
using TagKind = HtmlContext::TagKind;

// The kind of the opening tag at `lt`.
TagKind KindOfTag(std::string_view text, std::size_t lt) {
  const auto ends_name = [text](std::size_t at) {
    return at >= text.size() || !IsNameByte(text[at]);
  };
  // Reads the byte after `lt` unchecked: the caller has made sure there is one.
  switch (Upper(text[lt + 1])) {
    case 'S':
      if (MatchesFolded(text, lt, "<SCRIPT") && ends_name(lt + 7)) return TagKind::kScript;
      if (MatchesFolded(text, lt, "<STYLE") && ends_name(lt + 6)) return TagKind::kStyle;
      return TagKind::kOther;
    case 'F':
      // No test for the name's end, as the FONT edit takes anything that begins with "<FONT".
      return MatchesFolded(text, lt, "<FONT") ? TagKind::kFont : TagKind::kOther;
    default:
      return TagKind::kOther;
  }
}

}  // namespace

#if defined(__GNUC__)
[[gnu::always_inline]]
#endif
inline std::size_t
HtmlContext::StepIn(State& s, std::string_view text, std::size_t i) {
  // Returns where reading goes on, at least one byte past `i`; `i` must be inside the text.
  const char c = text[i];
  if (s.server_end != 0) {
    // "?>" or "%>", its first byte read after the opening.
    if (c == '>' && i > s.resumed && text[i - 1] == s.server_end) {
      // `place` was left alone, so a quoted value or script that held the server code simply goes
      // on.
      s.server_end = 0;
      s.resumed = i + 1;
    }
    return i + 1;
  }
  if (c == '<' && i + 1 < text.size() && (text[i + 1] == '?' || text[i + 1] == '%')) {
    s.server_end = text[i + 1];
    s.resumed = i + 2;
    return i + 2;
  }
  const auto enter_tag = [&](TagKind kind) {
    s.place = Place::kTag;
    s.after_equals = false;
    s.tag_kind = kind;
  };
  switch (s.place) {
    case Place::kText: {
      if (c != '<' || i + 1 >= text.size()) return i + 1;
      const char next = text[i + 1];
      if (next == '!' && MatchesFolded(text, i, "<!--")) {
        s.place = Place::kComment;
        // With "<!--" at 0, `resumed` is 4, so the closing '>' must be at 6 or later: "<!-->"
        // stays open, "<!---->" closes.
        s.resumed = i + 4;
        return i + 4;
      }
      // A '<' before a blank or digit, as in "a < b", stays text.
      if (IsLetter(next) || next == '!') {
        enter_tag(KindOfTag(text, i));
      } else if (next == '/' && i + 2 < text.size() && IsLetter(text[i + 2])) {
        enter_tag(TagKind::kOther);
      }
      return i + 1;
    }
    case Place::kTag:
      switch (c) {
        case '>':
          s.place = s.tag_kind == TagKind::kScript  ? Place::kScript
                    : s.tag_kind == TagKind::kStyle ? Place::kStyle
                                                    : Place::kText;
          break;
        case '"':
        case '\'':
          // `after_equals` outlives blanks, so the quote in `ALIGN= "left"` still opens a value.
          if (s.after_equals) s.place = c == '"' ? Place::kDoubleQuoted : Place::kSingleQuoted;
          s.after_equals = false;
          break;
        case '=':
          // A quote right after it, the next byte to change the place, read
          // at once.
          if (i + 1 < text.size() && (text[i + 1] == '"' || text[i + 1] == '\'')) {
            s.place = text[i + 1] == '"' ? Place::kDoubleQuoted : Place::kSingleQuoted;
            s.after_equals = false;
            return i + 2;
          }
          s.after_equals = true;
          break;
        default:  // '/' and '<'
          s.after_equals = false;
          break;
      }
      return i + 1;
    case Place::kDoubleQuoted:
      // The tag's kind is kept, so the '>' of `<script src="a">` still leads into the script.
      if (c == '"') s.place = Place::kTag;
      return i + 1;
    case Place::kSingleQuoted:
      if (c == '\'') s.place = Place::kTag;
      return i + 1;
    case Place::kComment:
      // "-->", its first byte read after the opening.
      if (c == '>' && i >= s.resumed + 2 && text[i - 1] == '-' && text[i - 2] == '-')
        s.place = Place::kText;
      return i + 1;
    case Place::kScript:
    case Place::kStyle:
      // The closing tag opens a tag of no kind.
      if (c == '<' && MatchesFolded(text, i, s.place == Place::kScript ? "</SCRIPT" : "</STYLE"))
        enter_tag(TagKind::kOther);
      return i + 1;
  }
  return i + 1;
}

std::size_t HtmlContext::Next(std::size_t from) {
  const std::size_t n = text_.size();
  if (from >= n) return n;
  std::size_t base = from & ~(kernels::kMaskBlock - 1);
  // The masks depend on the block alone, not on the state, so they stay good after a Step.
  if (base != masks_base_) {
    masks_ = masks_of_(text_.data(), text_.size(), base);
    masks_base_ = base;
  }
  // Drops the bytes before `from`: for 70 in blocks of 64, `base` is 64 and the low 6 bits go.
  std::uint64_t events = Events(state_, masks_) & (~std::uint64_t{0} << (from - base));
  while (events == 0) {
    base += kernels::kMaskBlock;
    if (base >= n) return n;
    masks_ = masks_of_(text_.data(), text_.size(), base);
    masks_base_ = base;
    events = Events(state_, masks_);
  }
  return base + static_cast<std::size_t>(std::countr_zero(events));
}

// Does not move `read_to_`, so one object is walked either by Next and Step or by ReadUpTo, not by
// both.
std::size_t HtmlContext::Step(std::size_t i) { return StepIn(state_, text_, i); }

// Next and Step in one loop, with the state and the block's masks held in
// locals.
void HtmlContext::ReadUpTo(std::size_t at) {
  const std::string_view text = text_;
  const std::size_t n = text.size();
  State s = state_;
  std::size_t i = read_to_;
  std::size_t base = i & ~(kernels::kMaskBlock - 1);
  Masks m = base == masks_base_ || base >= n ? masks_ : masks_of_(text.data(), n, base);
  while (i < at && i < n) {
    // A step can also cross the border: "<!--" at 62 goes on at 66.
    if (i - base >= kernels::kMaskBlock) {
      base = i & ~(kernels::kMaskBlock - 1);
      m = masks_of_(text.data(), n, base);
    }
    const std::uint64_t events = Events(s, m) & (~std::uint64_t{0} << (i - base));
    if (events == 0) {
      // May pass `at`, which is harmless: no byte skipped here changes the state.
      i = base + kernels::kMaskBlock;
      continue;
    }
    const std::size_t e = base + static_cast<std::size_t>(std::countr_zero(events));
    // The event at `at` stays unread, so a tag that begins there is judged by what surrounds it.
    if (e >= at) {
      i = e;
      break;
    }
    i = StepIn(s, text, e);
  }
  state_ = s;
  read_to_ = i;
  // Past the end no masks were made for `base`, so the stored pair must stay as it was.
  if (base < n) {
    masks_ = m;
    masks_base_ = base;
  }
}

}  // namespace markup
