// The scanning passes behind the markup edits, on a raw buffer, in more than
// one build of the same code: a baseline one (SSE2 on x86-64, plain C++
// elsewhere) and, on x86-64, one for processors with AVX2 and (not on
// Windows) one for those with AVX-512 and its byte compression (VBMI2),
// which takes text dense with matches 64 bytes at a time. The edits use the
// fastest that the processor runs; tests and the fuzzer check every one.
//
// Each pass edits buf[0, size) in place exactly as the literal scheme
// "find the leftmost match of the current text, act, start again from the
// first byte" would, and returns the new length (never more than size); the
// bytes from there on are garbage.
//   char buf[] = "<FO<FONT>NT>x";
//   Selected().openingFontTags(buf, 13) == 1, buf[0] == 'x'
//
// The same builds hold the bit masks of the scans that only read: bit i of
// a mask stands for the byte at a block's start plus i, blocks are 64 bytes
// from a multiple of 64, and bytes past the text's end count as NUL.
#pragma once

#include <cstddef>
#include <cstdint>

namespace markup::kernels {

inline constexpr std::size_t kMaskBlock = 64;

// Which candidates `nextCandidates` marks (any of them OR-ed).
enum Candidates : unsigned {
  kFontCandidates = 1,   // a '<' followed by F, or by '/' and F
  kLinkCandidates = 2,   // a '<' followed by L
  kHeadCandidates = 4,   // a '<' followed by H
  kAlignCandidates = 8,  // the N of an "N=" (the end of "ALIGN=")
};

// The masks of one block for markup/HtmlContext.h.
struct ContextMasks {
  std::uint64_t lt, gt, double_quote, apostrophe, equals, slash;
};

struct PassSet {
  const char* name;
  // Removes FONT opening tags; an unclosed one ends the pass and stays.
  std::size_t (*openingFontTags)(char* buf, std::size_t size);
  // Removes every "</FONT>", also those that a removal joins together.
  std::size_t (*closingFontTags)(char* buf, std::size_t size);
  // Removes every "ALIGN=" with its value.
  std::size_t (*alignAttributes)(char* buf, std::size_t size);
  // The first block at or after `base` (a multiple of 64, below size) of
  // buf[0, size) that holds a candidate of `candidates` (letters in either
  // case), with its bits in *hits; size when there is none.
  std::size_t (*nextCandidates)(const char* buf, std::size_t size, std::size_t base,
                                unsigned candidates, std::uint64_t* hits);
  // The masks of '<', '>', '"', '\'', '=' and '/' in the block at `base`.
  ContextMasks (*contextMasks)(const char* buf, std::size_t size, std::size_t base);
};

// The build that runs on every processor of the platform.
const PassSet& Baseline();

// The AVX2 build, or nullptr when it was not compiled in or the processor
// lacks AVX2.
const PassSet* Avx2();

// The AVX-512 build (AVX512BW, AVX512VBMI2, PCLMUL, BMI2), or nullptr when it
// was not compiled in or the processor lacks one of them.
const PassSet* Avx512();

// What the edits use: Avx512(), else Avx2(), else Baseline().
const PassSet& Selected();

// The end of a tag by the edits' rule, for every scan that needs it (the
// counting pass, the warnings' stylesheet test): the first '>' at or after
// buf[from] outside double quotes, the quote state starting outside; size
// when the text ends first.
//   TagEnd("a\">\">b>", 0, 7) == 4
std::size_t TagEnd(const char* buf, std::size_t from, std::size_t size);

}  // namespace markup::kernels
