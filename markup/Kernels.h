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
#pragma once

#include <cstddef>

namespace markup::kernels {

struct PassSet {
  const char* name;
  // Removes FONT opening tags; an unclosed one ends the pass and stays.
  std::size_t (*openingFontTags)(char* buf, std::size_t size);
  // Removes every "</FONT>", also those that a removal joins together.
  std::size_t (*closingFontTags)(char* buf, std::size_t size);
  // Removes every "ALIGN=" with its value.
  std::size_t (*alignAttributes)(char* buf, std::size_t size);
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

}  // namespace markup::kernels
