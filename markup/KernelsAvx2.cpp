// The passes built for processors with AVX2; this unit alone is compiled
// with -mavx2 and is only called after the processor has been asked.
#include "markup/Kernels.h"
#include "markup/KernelsImpl.h"

namespace markup::kernels {

const PassSet& Avx2Build() {
  static constexpr PassSet kSet{"avx2",
                                OpeningFontTagsPass,
                                ClosingFontTagsPass,
                                AlignAttributesPass,
                                NextCandidatesPass,
                                ContextMasksPass};
  return kSet;
}

}  // namespace markup::kernels
