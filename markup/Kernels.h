// The scanning passes behind the markup edits, on a raw buffer, in more than
// one build of the same code: a baseline one (SSE2 on x86-64, plain C++
// elsewhere) and, on x86-64, one for processors with AVX2. The edits use the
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

// What the edits use: Avx2() where there is one, else Baseline().
const PassSet& Selected();

}  // namespace markup::kernels
