// The code of the scanning passes, included by each translation unit that
// builds one flavour of them (Kernels.h); the vector width follows that
// unit's compiler flags (AVX2, SSE2 or none). Everything here has internal
// linkage, so the flavours never mix, and it uses no standard-library class,
// so no inline library code is compiled with wider flags than the baseline.
//
// Every pass compacts the buffer in place: buf[0, w) is the kept text,
// buf[r, n) the rest not yet examined, and the current text of the literal
// scheme is the kept text followed by the rest. Bytes move forward at most
// once per pass; the walks never go past the end.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#if defined(__AVX2__) || defined(__SSE2__)
#include <immintrin.h>
#endif

#include "markup/Kernels.h"

namespace markup {
namespace {

// --- vectors --------------------------------------------------------------

#if defined(__AVX2__)
#define KARVELO_VECTORS 1
using Vec = __m256i;
constexpr std::size_t kLanes = 32;
inline Vec Load(const char* p) { return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)); }
inline void Store(char* p, Vec v) { _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v); }
inline Vec Splat(unsigned char c) { return _mm256_set1_epi8(static_cast<char>(c)); }
inline Vec Eq(Vec a, Vec b) { return _mm256_cmpeq_epi8(a, b); }
inline Vec Or(Vec a, Vec b) { return _mm256_or_si256(a, b); }
inline Vec And(Vec a, Vec b) { return _mm256_and_si256(a, b); }
inline std::uint64_t Bits(Vec v) { return static_cast<std::uint32_t>(_mm256_movemask_epi8(v)); }
#elif defined(__SSE2__)
#define KARVELO_VECTORS 1
using Vec = __m128i;
constexpr std::size_t kLanes = 16;
inline Vec Load(const char* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }
inline void Store(char* p, Vec v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v); }
inline Vec Splat(unsigned char c) { return _mm_set1_epi8(static_cast<char>(c)); }
inline Vec Eq(Vec a, Vec b) { return _mm_cmpeq_epi8(a, b); }
inline Vec Or(Vec a, Vec b) { return _mm_or_si128(a, b); }
inline Vec And(Vec a, Vec b) { return _mm_and_si128(a, b); }
inline std::uint64_t Bits(Vec v) { return static_cast<std::uint32_t>(_mm_movemask_epi8(v)); }
#endif

#if defined(KARVELO_VECTORS)
// Asks for the bytes 2 KiB ahead of a scan: the passes leave their loop at
// every match, which would otherwise keep few memory reads in flight (1 to
// 4 KiB ahead measured alike; 256 bytes gained little).
constexpr std::size_t kPrefetchDistance = 2048;

inline void Prefetch(const char* p) { _mm_prefetch(p + kPrefetchDistance, _MM_HINT_T0); }
#endif

// --- patterns -------------------------------------------------------------

inline unsigned char Upper(unsigned char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<unsigned char>(c - ('a' - 'A')) : c;
}

// True when the `count` bytes at p, upper-cased, equal upper[0, count).
inline bool EqualsFolded(const char* p, const char* upper, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) {
    if (Upper(static_cast<unsigned char>(p[i])) != static_cast<unsigned char>(upper[i]))
      return false;
  }
  return true;
}

// A pattern in upper case; matching folds ASCII letters only, so a byte of
// 0x80 or above never equals a pattern letter. Patterns of up to eight bytes
// are also held as a little-endian word test: OR-ing 0x20 into a letter's
// byte accepts exactly its two cases.
struct Pattern {
  const char* upper;
  std::size_t size;
  std::uint64_t value = 0;  // the bytes, letters in lower case
  std::uint64_t fold = 0;   // 0x20 at each letter
  std::uint64_t care = 0;   // 0xFF at each byte of the pattern

  constexpr Pattern(const char* u, std::size_t n) : upper(u), size(n) {
    for (std::size_t i = 0; i < n && i < 8; ++i) {
      const auto c = static_cast<unsigned char>(u[i]);
      const bool letter = c >= 'A' && c <= 'Z';
      value |= static_cast<std::uint64_t>(letter ? c | 0x20 : c) << (8 * i);
      fold |= static_cast<std::uint64_t>(letter ? 0x20 : 0) << (8 * i);
      care |= std::uint64_t{0xFF} << (8 * i);
    }
  }

  // True when the pattern stands at p; `end` bounds the readable bytes.
  bool At(const char* p, const char* end) const {
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    if (size <= 8 && end - p >= 8) {
      std::uint64_t x;
      std::memcpy(&x, p, 8);
      return ((x | fold) & care) == value;
    }
#endif
    return EqualsFolded(p, upper, size);
  }
};

constexpr Pattern kFontOpen("<FONT", 5);
constexpr Pattern kFontClose("</FONT>", 7);
constexpr Pattern kAlign("ALIGN=", 6);
constexpr Pattern kLink("<LINK", 5);
constexpr Pattern kStylesheet("REL=\"STYLESHEET\"", 16);
constexpr Pattern kHead("<HEAD>", 6);

// One byte test of a candidate: the byte at `offset` from it, OR-ed with
// `fold`, equals `value`. With fold 0x20 and a lower-case letter as value this
// accepts exactly that letter in either case: no other byte, high bytes
// included, ORs to a lower-case ASCII letter.
struct Probe {
  std::size_t offset;
  unsigned char value;
  unsigned char fold;
};

constexpr Probe Letter(std::size_t offset, char upper) {
  return {offset, static_cast<unsigned char>(upper | 0x20), 0x20};
}
constexpr Probe Exact(std::size_t offset, char c) {
  return {offset, static_cast<unsigned char>(c), 0};
}

// Byte tests that every match of a pattern passes, run on a whole vector of
// places at once; a candidate is then compared with the whole pattern.
template <Probe First, Probe... Rest>
struct Probes {
  static bool Pass(const char* q, Probe t) {
    return (static_cast<unsigned char>(q[t.offset]) | t.fold) == t.value;
  }
  static bool At(const char* q) { return Pass(q, First) && (Pass(q, Rest) && ...); }

#if defined(KARVELO_VECTORS)
  static Vec Test(const char* q, Probe t) {
    const Vec x = Load(q + t.offset);
    return Eq(t.fold != 0 ? Or(x, Splat(t.fold)) : x, Splat(t.value));
  }
  // Bit i set when q + i passes every probe, for one vector of candidates.
  static std::uint64_t Hits(const char* q) {
    Vec m = Test(q, First);
    ((m = And(m, Test(q, Rest))), ...);
    return Bits(m);
  }
  // The same for two vectors.
  static std::uint64_t Hits2(const char* q) { return Hits(q) | (Hits(q + kLanes) << kLanes); }
#endif
};

// Three or four probes per pattern, spread over it so that the densest
// near-misses, runs of a piece of the pattern ("<F<F<F...", "</F</F...",
// "N=N=...", "<L<L...", "<H><H>...", "R=R=..."), make no candidates; rarer
// near-misses are rejected by the whole pattern without leaving the mask.
// The rarest bytes come first for the scalar tail.
using FontOpenProbes = Probes<Exact(0, '<'), Letter(1, 'F'), Letter(4, 'T')>;
using FontCloseProbes = Probes<Exact(1, '/'), Exact(0, '<'), Letter(2, 'F'), Exact(6, '>')>;
using AlignProbes = Probes<Exact(5, '='), Letter(4, 'N'), Letter(0, 'A')>;
using LinkProbes = Probes<Exact(0, '<'), Letter(1, 'L'), Letter(4, 'K')>;
using HeadProbes = Probes<Exact(0, '<'), Letter(1, 'H'), Letter(4, 'D'), Exact(5, '>')>;
using StylesheetProbes = Probes<Exact(3, '='), Exact(4, '"'), Letter(0, 'R')>;

// Leftmost match of `pattern` in [from, end), or nullptr. The probes mark the
// candidates of a block of two vectors at once; a candidate that the whole
// pattern rejects hands over to the next bit of the same mask.
template <class P>
const char* FindMatch(const char* from, const char* end, Pattern pattern) {
  if (static_cast<std::size_t>(end - from) < pattern.size) return nullptr;
  const char* stop = end - pattern.size + 1;
#if defined(KARVELO_VECTORS)
  for (; static_cast<std::size_t>(stop - from) >= 2 * kLanes; from += 2 * kLanes) {
    Prefetch(from);
    for (std::uint64_t hits = P::Hits2(from); hits != 0; hits &= hits - 1) {
      const char* q = from + __builtin_ctzll(hits);
      if (pattern.At(q, end)) return q;
    }
  }
#endif
  for (; from < stop; ++from) {
    if (P::At(from) && pattern.At(from, end)) return from;
  }
  return nullptr;
}

// --- walks ----------------------------------------------------------------

// The '>' that ends a tag whose walk starts at `from` with the quote state
// outside, or nullptr when the text ends first. Each double quote toggles the
// state; a '>' inside quotes is passed over. A vector at a time: its quotes
// and '>' are taken in order from one bit mask.
inline const char* FindTagEnd(const char* from, const char* end) {
  bool inside = false;
#if defined(KARVELO_VECTORS)
  const Vec quote = Splat('"');
  const Vec gt = Splat('>');
  while (static_cast<std::size_t>(end - from) >= kLanes) {
    const Vec v = Load(from);
    const std::uint64_t quotes = Bits(Eq(v, quote));
    const std::uint64_t gts = Bits(Eq(v, gt));
    for (std::uint64_t m = quotes | gts; m != 0; m &= m - 1) {
      const std::uint64_t bit = m & (0 - m);
      if ((gts & bit) == 0) {
        inside = !inside;
      } else if (!inside) {
        return from + __builtin_ctzll(bit);
      }
    }
    from += kLanes;
  }
#endif
  for (; from < end; ++from) {
    if (*from == '"') {
      inside = !inside;
    } else if (*from == '>' && !inside) {
      return from;
    }
  }
  return nullptr;
}

// The space or '>' that ends a value starting at `from`, or `end`.
inline const char* FindValueEnd(const char* from, const char* end) {
#if defined(KARVELO_VECTORS)
  const Vec space = Splat(' ');
  const Vec gt = Splat('>');
  while (static_cast<std::size_t>(end - from) >= kLanes) {
    const Vec v = Load(from);
    const std::uint64_t m = Bits(Or(Eq(v, space), Eq(v, gt)));
    if (m != 0) return from + __builtin_ctzll(m);
    from += kLanes;
  }
#endif
  for (; from < end; ++from) {
    if (*from == ' ' || *from == '>') return from;
  }
  return end;
}

// --- whole blocks (AVX-512) ---------------------------------------------------

#if defined(__AVX512BW__) && defined(__AVX512VBMI2__) && defined(__PCLMUL__) && defined(__BMI2__)
// Where the processor has AVX-512 with byte compression, the passes take the
// text 64 bytes at a time without a branch per match: bit masks mark the
// matches, quotes and ends of a block, additions with carry fill each match's
// span through its end, and the kept bytes are compressed into place. A block
// where the literal scheme could differ from that (a tag that starts inside
// another, a removal after which the next bytes could join a new match with
// the kept text) is left to the byte-wise scan, and so is the end of the text.
#define KARVELO_BLOCKS 1

constexpr std::size_t kBlock = 64;
// Blocks in a row with no match and nothing open after which the block form
// hands back to the byte-wise scan, which skips sparse text faster. Counted
// without a branch: a branch per block on whether it holds a match would
// mispredict all the time on text with a tag every few dozen bytes.
constexpr unsigned kIdleBlocks = 8;
// The byte-wise scan hands over to the blocks only where matches are dense:
// when a match followed the one before it within this many bytes.
constexpr std::size_t kDenseGap = 64;
// Bytes past a block that its tests read.
constexpr std::size_t kBlockLookahead = 8;

inline __m512i LoadBlock(const char* p) { return _mm512_loadu_si512(p); }

inline std::uint64_t BytesEqual(__m512i v, char c) {
  return _mm512_cmpeq_epi8_mask(v, _mm512_set1_epi8(c));
}

// Bit i set where byte i of v is the letter `upper` in either case.
inline std::uint64_t LettersEqual(__m512i v, char upper) {
  return _mm512_cmpeq_epi8_mask(_mm512_or_si512(v, _mm512_set1_epi8(0x20)),
                                _mm512_set1_epi8(static_cast<char>(upper | 0x20)));
}

// Bit i set where byte i of v is `c`, in either case when it is a letter.
template <char c>
inline std::uint64_t BytesMatch(__m512i v) {
  if constexpr (c >= 'A' && c <= 'Z') {
    return LettersEqual(v, c);
  } else {
    return BytesEqual(v, c);
  }
}

// Bit i set where `pattern` starts at p + i; reads p[0, 64 + size - 1).
template <const Pattern& pattern, std::size_t i = 0>
inline std::uint64_t BlockMatches(const char* p) {
  if constexpr (i == pattern.size) {
    return ~std::uint64_t{0};
  } else {
    return BytesMatch<pattern.upper[i]>(LoadBlock(p + i)) & BlockMatches<pattern, i + 1>(p);
  }
}

// Bit i set where p[i + 1] is one of `bytes` (letters in either case).
template <char... bytes>
inline std::uint64_t NextByteIn(const char* p) {
  const __m512i v = LoadBlock(p + 1);
  return (BytesMatch<bytes>(v) | ...);
}

// Bit i is the parity of the set bits of x at and below i.
inline std::uint64_t PrefixXor(std::uint64_t x) {
  const __m128i product = _mm_clmulepi64_si128(_mm_set_epi64x(0, static_cast<long long>(x)),
                                               _mm_set1_epi8(static_cast<char>(0xFF)), 0);
  return static_cast<std::uint64_t>(_mm_cvtsi128_si64(product));
}

// The spans from each bit of `starts` through the first bit of `ends` after
// it, both included; a start inside a span belongs to that span. `carry` in:
// a span runs into bit 0 from before; out: the last span runs past bit 63.
// Adding a start to the all-ones run of non-ends flips it to zeros up to the
// next end, which the exclusive or turns back into the span.
inline std::uint64_t FillSpans(std::uint64_t starts, std::uint64_t ends, bool& carry) {
  const std::uint64_t through = ~ends;
  std::uint64_t sum = 0;
  const bool c1 = __builtin_add_overflow(starts, through, &sum);
  const bool c2 = __builtin_add_overflow(sum, std::uint64_t{carry}, &sum);
  carry = c1 || c2;
  return (sum ^ through) | starts;
}

// Writes the bytes of v whose bit is set in `keep` to dst, in order, and
// nothing past them; returns how many.
inline std::size_t StoreKept(char* dst, __m512i v, std::uint64_t keep) {
  const auto count = static_cast<std::size_t>(__builtin_popcountll(keep));
  _mm512_mask_storeu_epi8(dst, _bzhi_u64(~std::uint64_t{0}, static_cast<unsigned>(count)),
                          _mm512_maskz_compress_epi8(keep, v));
  return count;
}
#endif

// --- masks of the scans that only read -------------------------------------

// The masks of one block for the HTML context; p[0, 64) readable.
inline kernels::ContextMasks ContextMasksAt(const char* p) {
  kernels::ContextMasks m{};
#if defined(KARVELO_BLOCKS)
  const __m512i v = LoadBlock(p);
  m.lt = BytesEqual(v, '<');
  m.gt = BytesEqual(v, '>');
  m.double_quote = BytesEqual(v, '"');
  m.apostrophe = BytesEqual(v, '\'');
  m.equals = BytesEqual(v, '=');
  m.slash = BytesEqual(v, '/');
#elif defined(KARVELO_VECTORS)
  for (std::size_t k = 0; k < kernels::kMaskBlock; k += kLanes) {
    const Vec v = Load(p + k);
    m.lt |= Bits(Eq(v, Splat('<'))) << k;
    m.gt |= Bits(Eq(v, Splat('>'))) << k;
    m.double_quote |= Bits(Eq(v, Splat('"'))) << k;
    m.apostrophe |= Bits(Eq(v, Splat('\''))) << k;
    m.equals |= Bits(Eq(v, Splat('='))) << k;
    m.slash |= Bits(Eq(v, Splat('/'))) << k;
  }
#else
  for (std::size_t k = 0; k < kernels::kMaskBlock; ++k) {
    const std::uint64_t bit = std::uint64_t{1} << k;
    m.lt |= p[k] == '<' ? bit : 0;
    m.gt |= p[k] == '>' ? bit : 0;
    m.double_quote |= p[k] == '"' ? bit : 0;
    m.apostrophe |= p[k] == '\'' ? bit : 0;
    m.equals |= p[k] == '=' ? bit : 0;
    m.slash |= p[k] == '/' ? bit : 0;
  }
#endif
  return m;
}

kernels::ContextMasks ContextMasksPass(const char* buf, std::size_t size, std::size_t base) {
  if (size - base >= kernels::kMaskBlock) return ContextMasksAt(buf + base);
  char pad[kernels::kMaskBlock] = {};
  std::memcpy(pad, buf + base, size - base);
  return ContextMasksAt(pad);
}

// Bytes past a block that CandidatesAt reads.
constexpr std::size_t kCandidateLookahead = 2;

// The candidates of one block; p[0, 64 + 2) readable.
inline std::uint64_t CandidatesAt(const char* p, unsigned which) {
  const bool font = (which & kernels::kFontCandidates) != 0;
  const bool link = (which & kernels::kLinkCandidates) != 0;
  const bool head = (which & kernels::kHeadCandidates) != 0;
  const bool align = (which & kernels::kAlignCandidates) != 0;
#if defined(KARVELO_BLOCKS)
  const __m512i v0 = LoadBlock(p);
  const __m512i v1 = LoadBlock(p + 1);
  std::uint64_t after_lt = 0;
  if (font) {
    after_lt |= LettersEqual(v1, 'F') | (BytesEqual(v1, '/') & LettersEqual(LoadBlock(p + 2), 'F'));
  }
  if (link) after_lt |= LettersEqual(v1, 'L');
  if (head) after_lt |= LettersEqual(v1, 'H');
  std::uint64_t hits = BytesEqual(v0, '<') & after_lt;
  if (align) hits |= LettersEqual(v0, 'N') & BytesEqual(v1, '=');
  return hits;
#elif defined(KARVELO_VECTORS)
  // One mask per pattern, chosen after the vectors: few registers, so that
  // nothing spills (MinGW's GCC does not align the stack for vectors).
  const Vec fold = Splat(0x20);
  std::uint64_t hits = 0;
  for (std::size_t k = 0; k < kernels::kMaskBlock; k += kLanes) {
    const Vec v0 = Load(p + k);
    const Vec v1 = Load(p + k + 1);
    const Vec f1 = Or(v1, fold);
    const Vec lt = Eq(v0, Splat('<'));
    const std::uint64_t font_hits =
        font ? Bits(And(lt, Or(Eq(f1, Splat('f')),
                               And(Eq(v1, Splat('/')), Eq(Or(Load(p + k + 2), fold), Splat('f'))))))
             : 0;
    const std::uint64_t link_hits = link ? Bits(And(lt, Eq(f1, Splat('l')))) : 0;
    const std::uint64_t head_hits = head ? Bits(And(lt, Eq(f1, Splat('h')))) : 0;
    const std::uint64_t align_hits =
        align ? Bits(And(Eq(Or(v0, fold), Splat('n')), Eq(v1, Splat('=')))) : 0;
    hits |= (font_hits | link_hits | head_hits | align_hits) << k;
  }
  return hits;
#else
  std::uint64_t hits = 0;
  for (std::size_t k = 0; k < kernels::kMaskBlock; ++k) {
    const unsigned char next = static_cast<unsigned char>(p[k + 1]) | 0x20;
    const bool tag =
        p[k] == '<' &&
        ((font && (next == 'f' ||
                   (p[k + 1] == '/' && (static_cast<unsigned char>(p[k + 2]) | 0x20) == 'f'))) ||
         (link && next == 'l') || (head && next == 'h'));
    const bool n_equals =
        align && (static_cast<unsigned char>(p[k]) | 0x20) == 'n' && p[k + 1] == '=';
    hits |= static_cast<std::uint64_t>(tag || n_equals) << k;
  }
  return hits;
#endif
}

std::size_t NextCandidatesPass(const char* buf, std::size_t size, std::size_t base, unsigned which,
                               std::uint64_t* hits) {
  for (; size - base >= kernels::kMaskBlock + kCandidateLookahead; base += kernels::kMaskBlock) {
    const std::uint64_t found = CandidatesAt(buf + base, which);
    if (found != 0) {
      *hits = found;
      return base;
    }
  }
  for (; base < size; base += kernels::kMaskBlock) {
    // The last blocks, from a copy padded with NUL.
    char pad[kernels::kMaskBlock + kCandidateLookahead] = {};
    std::memcpy(pad, buf + base, size - base < sizeof pad ? size - base : sizeof pad);
    const std::uint64_t found = CandidatesAt(pad, which);
    if (found != 0) {
      *hits = found;
      return base;
    }
  }
  return size;
}

// --- compaction -----------------------------------------------------------

struct Compactor {
  char* const d;
  const std::size_t n;
  std::size_t w = 0;
  std::size_t r = 0;

  // Moves r to the leftmost match of `pattern` in the rest, keeping the
  // bytes before it; false when the rest holds none. The probes P mark the
  // candidates of a block of two vectors at once, and a candidate that the
  // whole pattern rejects hands over to the next bit of the same mask.
  template <class P>
  bool KeepUntilMatch(Pattern pattern) {
    if (n - r < pattern.size) return false;
    const std::size_t stop = n - pattern.size + 1;
    if (w == r) {
      // Nothing removed yet: only look.
      const char* q = FindMatch<P>(d + r, d + n, pattern);
      r = w = q != nullptr ? static_cast<std::size_t>(q - d) : stop;
      return q != nullptr;
    }
#if defined(KARVELO_VECTORS)
    // A block is loaded before it is stored and w < r, so no unread byte is
    // overwritten.
    while (r + 2 * kLanes <= stop) {
      Prefetch(d + r);
      const Vec lo = Load(d + r);
      const Vec hi = Load(d + r + kLanes);
      for (std::uint64_t hits = P::Hits2(d + r); hits != 0; hits &= hits - 1) {
        const std::size_t j = static_cast<std::size_t>(__builtin_ctzll(hits));
        if (!pattern.At(d + r + j, d + n)) continue;
        if (r - w >= 2 * kLanes) {
          // The whole block fits in the gap; its bytes past j are dead.
          Store(d + w, lo);
          Store(d + w + kLanes, hi);
        } else {
          std::memmove(d + w, d + r, j);
        }
        w += j;
        r += j;
        return true;
      }
      Store(d + w, lo);
      Store(d + w + kLanes, hi);
      w += 2 * kLanes;
      r += 2 * kLanes;
    }
#endif
    for (; r < stop; ++r, ++w) {
      if (P::At(d + r) && pattern.At(d + r, d + n)) return true;
      d[w] = d[r];
    }
    return false;
  }

  // Size of the part in the kept text of the leftmost match of `pattern`
  // that crosses the seam between kept text and rest; 0 when none does.
  // Only the last size-1 kept bytes can start one, since the kept text holds
  // no match of its own.
  std::size_t AcrossSeam(Pattern pattern) const {
    std::size_t k = pattern.size - 1 < w ? pattern.size - 1 : w;
    for (; k >= 1; --k) {
      if (Upper(static_cast<unsigned char>(d[w - k])) ==
              static_cast<unsigned char>(pattern.upper[0]) &&
          n - r >= pattern.size - k && EqualsFolded(d + w - k, pattern.upper, k) &&
          EqualsFolded(d + r, pattern.upper + k, pattern.size - k)) {
        return k;
      }
    }
    return 0;
  }

  // Closes the gap and returns the new length.
  std::size_t Finish() {
    if (w != r) std::memmove(d + w, d + r, n - r);
    return w + (n - r);
  }
};

// --- the passes -----------------------------------------------------------

#if defined(KARVELO_BLOCKS)
// The block forms of the passes below. Each starts at c.r with no tag or value
// open and no match across the seam, and takes whole blocks while it may; it
// leaves c.r at the next block, or at the start of a match whose span it has
// not finished, and returns where the byte-wise scan may hand back to it
// (past a block that stopped it; at once after a run of idle blocks, since
// the scan then moves on to the next match; the size at the end of the text).
// The bytes of a span stay where they are until the span is complete, since
// a kept byte is only ever written to its own place or before it.

std::size_t OpeningFontTagsBlocks(Compactor& c) {
  // Tags whose '<' stands after an even or an odd count of quotes are
  // filled separately: each ends at the first '>' with its own parity.
  bool open_even = false;
  bool open_odd = false;
  std::uint64_t odd_before = 0;  // all ones when the quotes so far are odd
  // The block where the open tag began, and its candidate starts there;
  // kept without a branch, since tags open and close at random.
  std::size_t open_block = 0;
  std::uint64_t open_starts = 0;
  unsigned idle = 0;
  std::size_t resume = c.n;
  for (; c.r + kBlock + kBlockLookahead <= c.n; c.r += kBlock) {
    const char* p = c.d + c.r;
    const __m512i v = LoadBlock(p);
    const std::uint64_t starts = BlockMatches<kFontOpen>(p);
    idle = (idle + 1) * static_cast<unsigned>((starts == 0) & !(open_even | open_odd));
    if (idle == kIdleBlocks) {
      resume = c.r;
      break;
    }
    const std::uint64_t odd = PrefixXor(BytesEqual(v, '"')) ^ odd_before;
    const std::uint64_t gts = BytesEqual(v, '>');
    bool carry_even = open_even;
    bool carry_odd = open_odd;
    const std::uint64_t even_spans = FillSpans(starts & ~odd, gts & ~odd, carry_even);
    const std::uint64_t odd_spans = FillSpans(starts & odd, gts & odd, carry_odd);
    const std::uint64_t removed = even_spans | odd_spans;
    const bool open = carry_even || carry_odd;
    const std::uint64_t ends = removed & ~(removed >> 1) & ~(std::uint64_t{open} << 63);
    if ((even_spans & odd_spans) != 0 || (ends & NextByteIn<'F', 'O', 'N', 'T'>(p)) != 0) {
      resume = c.r + kBlock;
      break;
    }
    // A tag left open here began at the first start of its parity after the
    // last '>' that closed one (the spans of the two parities never overlap).
    const std::uint64_t closed = (even_spans & gts & ~odd) | (odd_spans & gts & odd);
    const std::uint64_t through_closed =
        (~std::uint64_t{0} >> __builtin_clzll(closed | 1)) & (0 - std::uint64_t{closed != 0});
    const bool opened_here = open && (closed != 0 || !(open_even || open_odd));
    open_block = opened_here ? c.r : open_block;
    open_starts = opened_here ? starts & (carry_even ? ~odd : odd) & ~through_closed : open_starts;
    c.w += StoreKept(c.d + c.w, v, ~removed);
    odd_before = 0 - (odd >> 63);
    open_even = carry_even;
    open_odd = carry_odd;
  }
  if (open_even || open_odd)
    c.r = open_block + static_cast<std::size_t>(__builtin_ctzll(open_starts));
  return resume;
}

std::size_t ClosingFontTagsBlocks(Compactor& c) {
  // Matches stand at least seven bytes apart, so multiplying the start bits
  // by 0x7F sets each match's seven bits with no carries; the high half is
  // the part that runs into the next block.
  std::uint64_t spill = 0;
  unsigned idle = 0;
  std::size_t resume = c.n;
  for (; c.r + kBlock + kBlockLookahead <= c.n; c.r += kBlock) {
    const char* p = c.d + c.r;
    const __m512i v = LoadBlock(p);
    const std::uint64_t starts = BlockMatches<kFontClose>(p);
    idle = (idle + 1) * static_cast<unsigned>((starts | spill) == 0);
    if (idle == kIdleBlocks) {
      resume = c.r;
      break;
    }
    unsigned long long next_spill = 0;
    const std::uint64_t removed = _mulx_u64(starts, 0x7F, &next_spill) | spill;
    const std::uint64_t ends = removed & ~(removed >> 1) & ~(std::uint64_t{next_spill != 0} << 63);
    if ((ends & NextByteIn<'/', 'F', 'O', 'N', 'T', '>'>(p)) != 0) {
      resume = c.r + kBlock;
      break;
    }
    c.w += StoreKept(c.d + c.w, v, ~removed);
    spill = next_spill;
  }
  if (spill != 0) c.r -= kFontClose.size - static_cast<std::size_t>(__builtin_popcountll(spill));
  return resume;
}

std::size_t AlignAttributesBlocks(Compactor& c) {
  bool open = false;
  std::size_t open_at = 0;
  unsigned idle = 0;
  std::size_t resume = c.n;
  for (; c.r + kBlock + kBlockLookahead <= c.n; c.r += kBlock) {
    const char* p = c.d + c.r;
    const __m512i v = LoadBlock(p);
    const std::uint64_t starts = BlockMatches<kAlign>(p);
    idle = (idle + 1) * static_cast<unsigned>((starts == 0) & !open);
    if (idle == kIdleBlocks) {
      resume = c.r;
      break;
    }
    const std::uint64_t stops = BytesEqual(v, ' ') | BytesEqual(v, '>');
    const bool was_open = open;
    const std::uint64_t removed = FillSpans(starts, stops, open) & ~stops;
    // A stop byte stays, so a value opened in this block is its top run.
    const std::uint64_t kept = ~removed;
    const std::size_t top_run =
        static_cast<std::size_t>(__builtin_clzll(kept | 1)) + std::size_t{kept == 0};
    open_at = open && (kept != 0 || !was_open) ? c.r + kBlock - top_run : open_at;
    c.w += StoreKept(c.d + c.w, v, ~removed);
  }
  if (open) c.r = open_at;
  return resume;
}
#endif

// Opening tags: repeat "find the leftmost <FONT, walk to its '>', delete".
// After a deletion a new "<FONT" can only start in the last four kept bytes,
// and its walk runs on over the rest. An unclosed tag ends the pass with the
// text from its '<' on unchanged.
std::size_t OpeningFontTagsPass(char* buf, std::size_t size) {
  Compactor c{buf, size};
#if defined(KARVELO_BLOCKS)
  std::size_t blocks_from = 0;
  bool dense = false;
#endif
  for (;;) {
    const std::size_t k = c.r > c.w ? c.AcrossSeam(kFontOpen) : 0;
#if defined(KARVELO_BLOCKS)
    if (k == 0 && dense && c.r >= blocks_from) blocks_from = OpeningFontTagsBlocks(c);
    const std::size_t from = c.r;
#endif
    std::size_t walk = 0;
    if (k != 0) {
      walk = c.r + (kFontOpen.size - k);
    } else if (c.KeepUntilMatch<FontOpenProbes>(kFontOpen)) {
      walk = c.r + kFontOpen.size;
#if defined(KARVELO_BLOCKS)
      dense = c.r - from < kDenseGap;
#endif
    } else {
      break;
    }
    const char* gt = FindTagEnd(c.d + walk, c.d + c.n);
    if (gt == nullptr) break;
    c.w -= k;
    c.r = static_cast<std::size_t>(gt - c.d) + 1;
  }
  return c.Finish();
}

// Closing tags: repeat "find the leftmost </FONT>, delete it"; a deletion
// can join a new one from the last six kept bytes and the rest.
std::size_t ClosingFontTagsPass(char* buf, std::size_t size) {
  Compactor c{buf, size};
#if defined(KARVELO_BLOCKS)
  std::size_t blocks_from = 0;
  bool dense = false;
#endif
  for (;;) {
    const std::size_t k = c.r > c.w ? c.AcrossSeam(kFontClose) : 0;
#if defined(KARVELO_BLOCKS)
    if (k == 0 && dense && c.r >= blocks_from) blocks_from = ClosingFontTagsBlocks(c);
    const std::size_t from = c.r;
#endif
    if (k != 0) {
      c.w -= k;
      c.r += kFontClose.size - k;
    } else if (c.KeepUntilMatch<FontCloseProbes>(kFontClose)) {
#if defined(KARVELO_BLOCKS)
      dense = c.r - from < kDenseGap;
#endif
      c.r += kFontClose.size;
    } else {
      break;
    }
  }
  return c.Finish();
}

// A deletion leaves the rest starting at a space, a '>' or the end of the
// text, none of which can continue an "ALIGN=" begun in the kept text, so no
// match is ever joined and one forward scan gives the literal result.
std::size_t AlignAttributesPass(char* buf, std::size_t size) {
  Compactor c{buf, size};
#if defined(KARVELO_BLOCKS)
  std::size_t blocks_from = 0;
  bool dense = false;
#endif
  for (;;) {
#if defined(KARVELO_BLOCKS)
    if (dense && c.r >= blocks_from) blocks_from = AlignAttributesBlocks(c);
    const std::size_t from = c.r;
#endif
    if (!c.KeepUntilMatch<AlignProbes>(kAlign)) break;
#if defined(KARVELO_BLOCKS)
    dense = c.r - from < kDenseGap;
#endif
    c.r = static_cast<std::size_t>(FindValueEnd(c.d + c.r + kAlign.size, c.d + c.n) - c.d);
  }
  return c.Finish();
}

}  // namespace
}  // namespace markup
