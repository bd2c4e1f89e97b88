#include "markup/MarkupEdits.h"

#include <cstddef>
#include <cstring>
#include <functional>
#include <string>
#include <string_view>

namespace markup {
namespace {

// All edits compact the text in place: text[0, w) is the kept output,
// text[r, n) the rest that has not been examined yet, and the current text of
// the literal scheme is kept + rest. Bytes move at most once per pass.

// ASCII-only upper case: bytes 0x80..0xFF and everything outside a..z stay.
inline unsigned char Upper(unsigned char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<unsigned char>(c - ('a' - 'A')) : c;
}

// True when the bytes at p, upper-cased, equal `pattern` (which is upper case).
inline bool EqualsFolded(const char* p, std::string_view pattern) {
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    if (Upper(static_cast<unsigned char>(p[i])) != static_cast<unsigned char>(pattern[i])) {
      return false;
    }
  }
  return true;
}

// Leftmost start in [from, end) of `pattern` (upper case, beginning with '<'),
// or nullptr. Jumps from '<' to '<'.
const char* FindTag(const char* from, const char* end, std::string_view pattern) {
  const std::size_t m = pattern.size();
  while (static_cast<std::size_t>(end - from) >= m) {
    const void* hit = std::memchr(from, '<', static_cast<std::size_t>(end - from) - m + 1);
    if (hit == nullptr) return nullptr;
    const char* lt = static_cast<const char*>(hit);
    if (EqualsFolded(lt + 1, pattern.substr(1))) return lt;
    from = lt + 1;
  }
  return nullptr;
}

// The '>' that ends a tag whose walk starts at `from` (quote state outside),
// or nullptr when the text ends first. Double quotes toggle the state; a '>'
// inside quotes is passed over.
const char* FindTagEnd(const char* from, const char* end) {
  while (from < end) {
    const char c = *from;
    if (c == '>') return from;
    if (c == '"') {
      const void* close = std::memchr(from + 1, '"', static_cast<std::size_t>(end - from - 1));
      if (close == nullptr) return nullptr;
      from = static_cast<const char*>(close);
    }
    ++from;
  }
  return nullptr;
}

// True when a match of `pattern` starts k bytes before the seam, that is
// kept[w-k, w) followed by rest[r, ...) spells it.
inline bool MatchesAcrossSeam(const char* d, std::size_t w, std::size_t k, std::size_t r,
                              std::size_t n, std::string_view pattern) {
  if (n - r < pattern.size() - k) return false;
  return EqualsFolded(d + w - k, pattern.substr(0, k)) && EqualsFolded(d + r, pattern.substr(k));
}

// Size of the part of a match that lies in kept text, for the leftmost match
// that crosses the seam between kept[0, w) and rest[r, n); 0 when none does.
// Only the last pattern.size()-1 kept bytes can start one: the kept text
// itself holds no match.
inline std::size_t LeftmostAcrossSeam(const char* d, std::size_t w, std::size_t r, std::size_t n,
                                      std::string_view pattern) {
  const std::size_t most = pattern.size() - 1 < w ? pattern.size() - 1 : w;
  for (std::size_t k = most; k >= 1; --k) {
    if (MatchesAcrossSeam(d, w, k, r, n, pattern)) return k;
  }
  return 0;
}

// Closes the gap: moves the rest behind the kept text and sets the length.
void Finish(std::string& text, std::size_t w, std::size_t r) {
  const std::size_t n = text.size();
  if (w == r) return;
  std::memmove(text.data() + w, text.data() + r, n - r);
  text.resize(w + (n - r));
}

constexpr std::string_view kFontOpen = "<FONT";
constexpr std::string_view kFontClose = "</FONT>";
constexpr std::string_view kAlign = "ALIGN=";
constexpr std::string_view kLink = "<LINK";
constexpr std::string_view kStylesheet = "REL=\"STYLESHEET\"";
constexpr std::string_view kHead = "<HEAD>";

// Opening tags: repeat "find the leftmost <FONT, walk to its '>', delete".
// After a deletion a new "<FONT" can only start in the last four kept bytes
// (the kept text held no match before) and its walk runs on over the rest.
// An unclosed tag ends the pass with the text from its '<' on unchanged.
void RemoveOpeningFontTags(std::string& text) {
  char* d = text.data();
  const std::size_t n = text.size();
  std::size_t w = 0;
  std::size_t r = 0;
  for (;;) {
    if (r > w) {
      const std::size_t k = LeftmostAcrossSeam(d, w, r, n, kFontOpen);
      if (k != 0) {
        const char* gt = FindTagEnd(d + r + (kFontOpen.size() - k), d + n);
        if (gt == nullptr) break;
        w -= k;
        r = static_cast<std::size_t>(gt - d) + 1;
        continue;
      }
    }
    const char* lt = FindTag(d + r, d + n, kFontOpen);
    if (lt == nullptr) break;
    const char* gt = FindTagEnd(lt + kFontOpen.size(), d + n);
    const std::size_t q = static_cast<std::size_t>(lt - d);
    if (gt == nullptr) break;
    if (w != r) std::memmove(d + w, d + r, q - r);
    w += q - r;
    r = static_cast<std::size_t>(gt - d) + 1;
  }
  Finish(text, w, r);
}

// Closing tags: repeat "find the leftmost </FONT>, delete it"; a deletion can
// join a new one from the last six kept bytes and the rest.
void RemoveClosingFontTags(std::string& text) {
  char* d = text.data();
  const std::size_t n = text.size();
  const std::size_t m = kFontClose.size();
  std::size_t w = 0;
  std::size_t r = 0;
  for (;;) {
    if (r > w) {
      const std::size_t k = LeftmostAcrossSeam(d, w, r, n, kFontClose);
      if (k != 0) {
        w -= k;
        r += m - k;
        continue;
      }
    }
    const char* lt = FindTag(d + r, d + n, kFontClose);
    if (lt == nullptr) break;
    const std::size_t q = static_cast<std::size_t>(lt - d);
    if (w != r) std::memmove(d + w, d + r, q - r);
    w += q - r;
    r = q + m;
  }
  Finish(text, w, r);
}

// Leftmost "ALIGN=" in [from, end), found by jumping from '=' to '='.
const char* FindAlign(const char* from, const char* end) {
  const std::size_t m = kAlign.size();
  if (static_cast<std::size_t>(end - from) < m) return nullptr;
  const char* scan = from + (m - 1);
  while (scan < end) {
    const void* hit = std::memchr(scan, '=', static_cast<std::size_t>(end - scan));
    if (hit == nullptr) return nullptr;
    const char* eq = static_cast<const char*>(hit);
    if (EqualsFolded(eq - (m - 1), kAlign.substr(0, m - 1))) return eq - (m - 1);
    scan = eq + 1;
  }
  return nullptr;
}

// The space or '>' that ends a value starting at `from`, or `end`.
const char* FindValueEnd(const char* from, const char* end) {
  for (; from < end; ++from) {
    if (*from == ' ' || *from == '>') return from;
  }
  return end;
}

}  // namespace

void RemoveFontTags(std::string& text) {
  RemoveOpeningFontTags(text);
  RemoveClosingFontTags(text);
}

// A deletion leaves the rest starting at a space, a '>' or the end of the
// text, none of which can continue an "ALIGN=" begun in the kept text, so no
// match is ever joined and one forward scan gives the literal result.
void RemoveAlignAttributes(std::string& text) {
  char* d = text.data();
  const std::size_t n = text.size();
  std::size_t w = 0;
  std::size_t r = 0;
  for (;;) {
    const char* a = FindAlign(d + r, d + n);
    if (a == nullptr) break;
    const std::size_t q = static_cast<std::size_t>(a - d);
    if (w != r) std::memmove(d + w, d + r, q - r);
    w += q - r;
    r = static_cast<std::size_t>(FindValueEnd(a + kAlign.size(), d + n) - d);
  }
  Finish(text, w, r);
}

void RemoveStylesheetLink(std::string& text) {
  const char* d = text.data();
  const char* end = d + text.size();
  const char* lt = FindTag(d, end, kLink);
  if (lt == nullptr) return;
  const char* rest = lt + kLink.size();
  const char* gt = FindTagEnd(rest, end);
  if (gt == nullptr) return;
  // Search the tag's rest (through its '>') without copying it.
  const std::size_t len = static_cast<std::size_t>(gt - rest) + 1;
  bool stylesheet = false;
  for (std::size_t i = 0; i + kStylesheet.size() <= len; ++i) {
    if (EqualsFolded(rest + i, kStylesheet)) {
      stylesheet = true;
      break;
    }
  }
  if (stylesheet) text.erase(static_cast<std::size_t>(lt - d), static_cast<std::size_t>(gt - lt) + 1);
}

void InsertStylesheetLink(std::string& text, std::string_view href) {
  const char* lt = FindTag(text.data(), text.data() + text.size(), kHead);
  if (lt == nullptr) return;
  const std::size_t at = static_cast<std::size_t>(lt - text.data()) + kHead.size();

  constexpr std::size_t hole = StylesheetLinkFormat.find("%s");
  static_assert(hole != std::string_view::npos);
  constexpr std::string_view before = StylesheetLinkFormat.substr(0, hole);
  constexpr std::string_view after = StylesheetLinkFormat.substr(hole + 2);

  // An href that points into the text itself would move with it.
  std::string own;
  const std::less<const char*> less;
  if (!href.empty() && !less(href.data(), text.data()) &&
      less(href.data(), text.data() + text.size())) {
    own.assign(href);
    href = own;
  }

  text.insert(at, before.size() + href.size() + after.size(), '\0');
  char* p = text.data() + at;
  std::memcpy(p, before.data(), before.size());
  p += before.size();
  if (!href.empty()) std::memcpy(p, href.data(), href.size());
  p += href.size();
  std::memcpy(p, after.data(), after.size());
}

}  // namespace markup
