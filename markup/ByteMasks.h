// Bit masks of chosen bytes over 64 bytes of a text, for the scans that jump
// from one byte of interest to the next (markup/HtmlContext.*, the warnings'
// search in markup/EditWarnings.cpp): bit i of a mask stands for the byte at
// the block's start plus i. SSE2 where the compiler has it (every x86-64
// build), plain C++ elsewhere.
//   const ByteBlock here(text, 0), next(text, 1);
//   here.Of('<') & next.OfFolded('f')  // bit i: "<F" or "<f" starts at i
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace markup {

inline constexpr std::size_t kMaskBlock = 64;

// The 64 bytes of `text` from `at` on, the bytes past its end read as NUL.
class ByteBlock {
 public:
  ByteBlock(std::string_view text, std::size_t at) {
    const char* p = text.data() + at;
    if (text.size() - at < kMaskBlock) {
      // Near the end: a zero-padded copy, so that no load leaves the text.
      std::memset(pad_, 0, sizeof pad_);
      std::memcpy(pad_, p, text.size() - at);
      p = pad_;
    }
    Load(p);
  }

  // Bit i set where byte i is `c`; never for a NUL past the text's end as
  // long as `c` is not NUL.
  std::uint64_t Of(char c) const {
#if defined(__SSE2__)
    const __m128i key = _mm_set1_epi8(c);
    return Bits(_mm_cmpeq_epi8(v_[0], key), _mm_cmpeq_epi8(v_[1], key), _mm_cmpeq_epi8(v_[2], key),
                _mm_cmpeq_epi8(v_[3], key));
#else
    std::uint64_t bits = 0;
    for (std::size_t i = 0; i < kMaskBlock; ++i)
      bits |= static_cast<std::uint64_t>(bytes_[i] == c) << i;
    return bits;
#endif
  }

  // Bit i set where byte i is the ASCII letter `lower` in either case.
  std::uint64_t OfFolded(char lower) const {
#if defined(__SSE2__)
    const __m128i fold = _mm_set1_epi8(0x20);
    const __m128i key = _mm_set1_epi8(lower);
    const auto eq = [&](__m128i v) { return _mm_cmpeq_epi8(_mm_or_si128(v, fold), key); };
    return Bits(eq(v_[0]), eq(v_[1]), eq(v_[2]), eq(v_[3]));
#else
    std::uint64_t bits = 0;
    for (std::size_t i = 0; i < kMaskBlock; ++i)
      bits |= static_cast<std::uint64_t>((bytes_[i] | 0x20) == lower) << i;
    return bits;
#endif
  }

 private:
#if defined(__SSE2__)
  void Load(const char* p) {
    for (int k = 0; k < 4; ++k)
      v_[k] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * k));
  }
  static std::uint64_t Bits(__m128i a, __m128i b, __m128i c, __m128i d) {
    return static_cast<std::uint64_t>(static_cast<std::uint16_t>(_mm_movemask_epi8(a))) |
           static_cast<std::uint64_t>(static_cast<std::uint16_t>(_mm_movemask_epi8(b))) << 16 |
           static_cast<std::uint64_t>(static_cast<std::uint16_t>(_mm_movemask_epi8(c))) << 32 |
           static_cast<std::uint64_t>(static_cast<std::uint16_t>(_mm_movemask_epi8(d))) << 48;
  }
  __m128i v_[4];
#else
  void Load(const char* p) { std::memcpy(bytes_, p, kMaskBlock); }
  char bytes_[kMaskBlock];
#endif
  char pad_[kMaskBlock];
};

}  // namespace markup
