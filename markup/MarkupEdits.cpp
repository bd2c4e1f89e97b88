#include "markup/MarkupEdits.h"

#include <cstddef>
#include <cstring>
#include <functional>
#include <string>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

// One byte test of a candidate scan: the byte at `offset` from the candidate,
// OR-ed with `fold`, equals `value`. With fold 0x20 and a lower-case letter
// as value this accepts exactly that letter in both cases (no other byte,
// high bytes included, ORs to a lower-case ASCII letter).
struct Probe {
  std::size_t offset;
  unsigned char value;
  unsigned char fold;
};

constexpr Probe Letter(std::size_t offset, char upper) {
  return {offset, static_cast<unsigned char>(upper | 0x20), 0x20};
}
constexpr Probe Exact(std::size_t offset, char c) { return {offset, static_cast<unsigned char>(c), 0}; }

// Three probes that every match of a pattern passes and that few other
// positions pass; a candidate is then compared with the whole pattern.
template <Probe A, Probe B, Probe C>
struct Probes {
  static bool Pass(const char* q, Probe t) {
    return (static_cast<unsigned char>(q[t.offset]) | t.fold) == t.value;
  }
  static bool At(const char* q) { return Pass(q, A) && Pass(q, B) && Pass(q, C); }

#if defined(__SSE2__)
  static __m128i Test(const char* q, Probe t) {
    const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(q + t.offset));
    const __m128i folded = t.fold != 0 ? _mm_or_si128(x, _mm_set1_epi8(static_cast<char>(t.fold))) : x;
    return _mm_cmpeq_epi8(folded, _mm_set1_epi8(static_cast<char>(t.value)));
  }
  // Bit i set when the candidate q + i passes all three probes.
  static unsigned Hits16(const char* q) {
    return static_cast<unsigned>(_mm_movemask_epi8(_mm_and_si128(_mm_and_si128(Test(q, A), Test(q, B)), Test(q, C))));
  }
#endif
};

// The in-place compaction of one pass: text[0, w) is kept, text[r, n) is the
// rest not yet examined, and the current text of the literal scheme is kept
// followed by rest. Bytes move forward at most once per pass.
class Compactor {
 public:
  explicit Compactor(std::string& text) : text_(text), d(text.data()), n(text.size()) {}

  // Moves the rest's bytes behind the kept text up to the first candidate
  // start in [r, stop) and returns true with r on it; false when there is
  // none before stop (the bytes from r on then stay for Finish). The caller
  // keeps every probe offset of a candidate before stop inside the text.
  template <class P>
  bool KeepUntilCandidate(std::size_t stop) {
#if defined(__SSE2__)
    if (w == r) {
      // Nothing removed yet: only look.
      while (r + 32 <= stop) {
        const unsigned hits = P::Hits16(d + r) | (P::Hits16(d + r + 16) << 16);
        if (hits != 0) {
          r += static_cast<std::size_t>(__builtin_ctz(hits));
          w = r;
          return true;
        }
        r += 32;
      }
      w = r;
    } else {
      // Copy whole 32-byte blocks; the block is loaded before it is stored
      // and w < r, so no unread byte is overwritten.
      while (r + 32 <= stop) {
        const __m128i b0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + r));
        const __m128i b1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + r + 16));
        const unsigned hits = P::Hits16(d + r) | (P::Hits16(d + r + 16) << 16);
        if (hits == 0) {
          _mm_storeu_si128(reinterpret_cast<__m128i*>(d + w), b0);
          _mm_storeu_si128(reinterpret_cast<__m128i*>(d + w + 16), b1);
          w += 32;
          r += 32;
          continue;
        }
        const std::size_t j = static_cast<std::size_t>(__builtin_ctz(hits));
        if (r - w >= 32) {
          // The whole block fits in the gap; its bytes past j are dead.
          _mm_storeu_si128(reinterpret_cast<__m128i*>(d + w), b0);
          _mm_storeu_si128(reinterpret_cast<__m128i*>(d + w + 16), b1);
        } else {
          std::memmove(d + w, d + r, j);
        }
        w += j;
        r += j;
        return true;
      }
    }
#endif
    for (; r < stop; ++r, ++w) {
      if (P::At(d + r)) return true;
      d[w] = d[r];
    }
    return false;
  }

  // Keeps the byte at r (a candidate that was no match).
  void KeepOne() { d[w++] = d[r++]; }

  // Closes the gap: moves the rest behind the kept text and sets the length.
  void Finish() {
    if (w == r) return;
    std::memmove(d + w, d + r, n - r);
    text_.resize(w + (n - r));
  }

 private:
  std::string& text_;

 public:
  char* const d;
  const std::size_t n;
  std::size_t w = 0;
  std::size_t r = 0;
};

// Moves c.r to the leftmost match of `pattern` in the rest, keeping the bytes
// before it; false when the rest holds none.
template <class P>
bool KeepUntilMatch(Compactor& c, std::string_view pattern) {
  if (c.n - c.r < pattern.size()) return false;
  const std::size_t stop = c.n - pattern.size() + 1;
  while (c.KeepUntilCandidate<P>(stop)) {
    if (EqualsFolded(c.d + c.r, pattern)) return true;
    c.KeepOne();
  }
  return false;
}

// First byte in [from, end) equal to x or y, or nullptr.
inline const char* FindEither(const char* from, const char* end, char x, char y) {
#if defined(__SSE2__)
  const __m128i vx = _mm_set1_epi8(x);
  const __m128i vy = _mm_set1_epi8(y);
  while (end - from >= 16) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
    const unsigned m = static_cast<unsigned>(
        _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(v, vx), _mm_cmpeq_epi8(v, vy))));
    if (m != 0) return from + __builtin_ctz(m);
    from += 16;
  }
#endif
  for (; from < end; ++from) {
    if (*from == x || *from == y) return from;
  }
  return nullptr;
}

// The '>' that ends a tag whose walk starts at `from` (quote state outside),
// or nullptr when the text ends first. Double quotes toggle the state; a '>'
// inside quotes is passed over.
const char* FindTagEnd(const char* from, const char* end) {
  for (;;) {
    const char* c = FindEither(from, end, '>', '"');
    if (c == nullptr || *c == '>') return c;
    const void* close = std::memchr(c + 1, '"', static_cast<std::size_t>(end - c - 1));
    if (close == nullptr) return nullptr;
    from = static_cast<const char*>(close) + 1;
  }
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

constexpr std::string_view kFontOpen = "<FONT";
constexpr std::string_view kFontClose = "</FONT>";
constexpr std::string_view kAlign = "ALIGN=";
constexpr std::string_view kLink = "<LINK";
constexpr std::string_view kStylesheet = "REL=\"STYLESHEET\"";
constexpr std::string_view kHead = "<HEAD>";

using FontOpenProbes = Probes<Exact(0, '<'), Letter(1, 'F'), Letter(2, 'O')>;
using FontCloseProbes = Probes<Exact(0, '<'), Exact(1, '/'), Letter(2, 'F')>;
using AlignProbes = Probes<Letter(0, 'A'), Letter(4, 'N'), Exact(5, '=')>;
using LinkProbes = Probes<Exact(0, '<'), Letter(1, 'L'), Letter(2, 'I')>;
using HeadProbes = Probes<Exact(0, '<'), Letter(1, 'H'), Exact(5, '>')>;

// Leftmost match of `pattern` in the text, or nullptr. Nothing moves: no
// byte is removed, so the kept text and the rest stay joined.
template <class P>
const char* Find(std::string& text, std::string_view pattern) {
  Compactor c(text);
  return KeepUntilMatch<P>(c, pattern) ? c.d + c.r : nullptr;
}

// Opening tags: repeat "find the leftmost <FONT, walk to its '>', delete".
// After a deletion a new "<FONT" can only start in the last four kept bytes
// (the kept text held no match before) and its walk runs on over the rest.
// An unclosed tag ends the pass with the text from its '<' on unchanged.
void RemoveOpeningFontTags(std::string& text) {
  Compactor c(text);
  for (;;) {
    std::size_t tagRest = 0;  // where the walk starts
    std::size_t k = c.r > c.w ? LeftmostAcrossSeam(c.d, c.w, c.r, c.n, kFontOpen) : 0;
    if (k != 0) {
      tagRest = c.r + (kFontOpen.size() - k);
    } else if (KeepUntilMatch<FontOpenProbes>(c, kFontOpen)) {
      tagRest = c.r + kFontOpen.size();
    } else {
      break;
    }
    const char* gt = FindTagEnd(c.d + tagRest, c.d + c.n);
    if (gt == nullptr) break;
    c.w -= k;
    c.r = static_cast<std::size_t>(gt - c.d) + 1;
  }
  c.Finish();
}

// Closing tags: repeat "find the leftmost </FONT>, delete it"; a deletion can
// join a new one from the last six kept bytes and the rest.
void RemoveClosingFontTags(std::string& text) {
  Compactor c(text);
  const std::size_t m = kFontClose.size();
  for (;;) {
    const std::size_t k = c.r > c.w ? LeftmostAcrossSeam(c.d, c.w, c.r, c.n, kFontClose) : 0;
    if (k != 0) {
      c.w -= k;
      c.r += m - k;
    } else if (KeepUntilMatch<FontCloseProbes>(c, kFontClose)) {
      c.r += m;
    } else {
      break;
    }
  }
  c.Finish();
}

// The space or '>' that ends a value starting at `from`, or `end`.
inline const char* FindValueEnd(const char* from, const char* end) {
  const char* stop = FindEither(from, end, ' ', '>');
  return stop == nullptr ? end : stop;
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
  Compactor c(text);
  while (KeepUntilMatch<AlignProbes>(c, kAlign)) {
    c.r = static_cast<std::size_t>(FindValueEnd(c.d + c.r + kAlign.size(), c.d + c.n) - c.d);
  }
  c.Finish();
}

void RemoveStylesheetLink(std::string& text) {
  const char* d = text.data();
  const char* end = d + text.size();
  const char* lt = Find<LinkProbes>(text, kLink);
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
  const char* lt = Find<HeadProbes>(text, kHead);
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
