// The passes built for processors with AVX-512 and its byte compression; this
// unit alone is compiled with those instructions and is only called after
// the processor has been asked.
#include "markup/Kernels.h"
#include "markup/KernelsImpl.h"

namespace markup::kernels {

const PassSet& Avx512Build() {
  static constexpr PassSet kSet{
      "avx512",           OpeningFontTagsPass, ClosingFontTagsPass, AlignAttributesPass,
      NextCandidatesPass, ContextMasksPass};
  return kSet;
}

}  // namespace markup::kernels
