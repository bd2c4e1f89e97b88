/*
 * Edits markup held in a std::string in place: it strips font tags and align attributes, and
 * removes or inserts a stylesheet link. The tag and attribute removals run through a table of
 * passes chosen once for the processor, while the link edits search the text directly. Each pass
 * takes the buffer and its size and returns the size to keep, which the caller must apply before
 * the next pass runs.
 */
#include "markup/MarkupEdits.h"

#include <cstring>
#include <functional>
#include <string>
#include <string_view>

#include "markup/Kernels.h"
#include "markup/KernelsImpl.h"

namespace markup {
namespace kernels {

#if defined(KARVELO_MARKUP_AVX2)
const PassSet& Avx2Build();  // KernelsAvx2.cpp
#endif
#if defined(KARVELO_MARKUP_AVX512)
const PassSet& Avx512Build();  // KernelsAvx512.cpp
#endif

const PassSet& Baseline() {
  static constexpr PassSet kSet{"baseline",          OpeningFontTagsPass, ClosingFontTagsPass,
                                AlignAttributesPass, NextCandidatesPass,  ContextMasksPass};
  return kSet;
}

// Null when the build lacks these passes or the processor cannot run them, so callers must test
// the result. The processor is asked once, on the first call.
const PassSet* Avx2() {
#if defined(KARVELO_MARKUP_AVX2)
  static const bool supported = __builtin_cpu_supports("avx2");
  return supported ? &Avx2Build() : nullptr;
#else
  return nullptr;
#endif
}

const PassSet* Avx512() {
#if defined(KARVELO_MARKUP_AVX512)
  // All four features are required together; if one is missing the whole set is refused.
  static const bool supported = __builtin_cpu_supports("avx512bw") &&
                                __builtin_cpu_supports("avx512vbmi2") &&
                                __builtin_cpu_supports("pclmul") && __builtin_cpu_supports("bmi2");
  return supported ? &Avx512Build() : nullptr;
#else
  return nullptr;
#endif
}

const PassSet& Selected() {
  // The widest set comes first and Baseline needs no test, so there is always a result. It stays
  // fixed after the first call.
  static const PassSet& chosen = Avx512() != nullptr ? *Avx512()
                                 : Avx2() != nullptr ? *Avx2()
                                                     : Baseline();
  return chosen;
}

// Gives an index into buf, or size when no end is found, so a caller can use the result as a bound
// without a null test.
std::size_t TagEnd(const char* buf, std::size_t from, std::size_t size) {
  const char* gt = FindTagEnd(buf + from, buf + size);
  return gt == nullptr ? size : static_cast<std::size_t>(gt - buf);
}

}  // namespace kernels

void RemoveFontTags(std::string& text) {
  const kernels::PassSet& passes = kernels::Selected();
  text.resize(passes.openingFontTags(text.data(), text.size()));
  text.resize(passes.closingFontTags(text.data(), text.size()));
}

void RemoveAlignAttributes(std::string& text) {
  text.resize(kernels::Selected().alignAttributes(text.data(), text.size()));
}

// Only the first match of kLink is looked at: if its tag has no end or is not a stylesheet link,
// the text stays as it is and later links are not tried.
void RemoveStylesheetLink(std::string& text) {
  const char* d = text.data();
  const char* end = d + text.size();
  const char* lt = FindMatch<LinkProbes>(d, end, kLink);
  if (lt == nullptr) return;
  const char* rest = lt + kLink.size;
  const char* gt = FindTagEnd(rest, end);
  if (gt == nullptr) return;
  // The tag's rest through its '>' is searched where it stands, not copied.
  if (FindMatch<StylesheetProbes>(rest, gt + 1, kStylesheet) != nullptr) {
    text.erase(static_cast<std::size_t>(lt - d), static_cast<std::size_t>(gt - lt) + 1);
  }
}

void InsertStylesheetLink(std::string& text, std::string_view href) {
  const char* lt = FindMatch<HeadProbes>(text.data(), text.data() + text.size(), kHead);
  if (lt == nullptr) return;
  const std::size_t at = static_cast<std::size_t>(lt - text.data()) + kHead.size;

  constexpr std::size_t hole = StylesheetLinkFormat.find("%s");
  static_assert(hole != std::string_view::npos);
  constexpr std::string_view before = StylesheetLinkFormat.substr(0, hole);
  // Skips the two characters of "%s"; the href goes between the two parts.
  constexpr std::string_view after = StylesheetLinkFormat.substr(hole + 2);

  // An href that points into the text itself would move with it.
  std::string own;
  // std::less orders pointers into unrelated buffers, which a plain < does not promise.
  const std::less<const char*> less;
  if (!href.empty() && !less(href.data(), text.data()) &&
      less(href.data(), text.data() + text.size())) {
    // The copy must be made before the insert, which may move or reallocate the text, and own must
    // live until the href is copied in.
    own.assign(href);
    href = own;
  }

  // One growth at most; the new bytes are then filled in place.
  text.insert(at, before.size() + href.size() + after.size(), '\0');
  char* p = text.data() + at;
  std::memcpy(p, before.data(), before.size());
  p += before.size();
  // An empty view may hold a null pointer, which memcpy must not be given even for 0 bytes.
  if (!href.empty()) std::memcpy(p, href.data(), href.size());
  p += href.size();
  std::memcpy(p, after.data(), after.size());
}

}  // namespace markup
