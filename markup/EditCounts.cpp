#include "markup/EditCounts.h"

#include <cstring>

#include "markup/Kernels.h"
#include "markup/MarkupEdits.h"

namespace markup {
namespace {

char Upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - ('a' - 'A')) : c; }

bool EqualsFolded(const char* p, std::string_view upper) {
  for (std::size_t i = 0; i < upper.size(); ++i)
    if (Upper(p[i]) != upper[i]) return false;
  return true;
}

// A pattern in upper case with one byte that is no letter (`anchor`), which
// memchr finds in either case of the text.
struct Pattern {
  std::string_view upper;
  std::size_t anchor;
};

constexpr Pattern kFontOpen{"<FONT", 0};
constexpr Pattern kFontClose{"</FONT>", 0};
constexpr Pattern kAlign{"ALIGN=", 5};
constexpr Pattern kLink{"<LINK", 0};
constexpr Pattern kStylesheet{"REL=\"STYLESHEET\"", 3};
constexpr Pattern kHead{"<HEAD>", 0};

// Index of the leftmost match of `p` in d[from, n), or n.
std::size_t Find(const char* d, std::size_t from, std::size_t n, Pattern p) {
  const std::size_t size = p.upper.size();
  if (n < size || n - size < from) return n;
  const std::size_t last = n - size;  // the last place a match may start
  const char key = p.upper[p.anchor];
  std::size_t at = from;
  while (at <= last) {
    const void* hit = std::memchr(d + at + p.anchor, key, last - at + 1);
    if (hit == nullptr) return n;
    const std::size_t start =
        static_cast<std::size_t>(static_cast<const char*>(hit) - d) - p.anchor;
    if (EqualsFolded(d + start, p.upper)) return start;
    at = start + 1;
  }
  return n;
}

using kernels::TagEnd;

// The kept text d[0, w) and the rest d[r, n) of one pass; the current text
// is the two together.
struct Pass {
  char* d;
  std::size_t n;
  std::size_t w = 0, r = 0;

  // Length of the part in the kept text of the leftmost match of `p` that
  // joins kept text and rest; 0 when none does.
  std::size_t AcrossSeam(Pattern p) const {
    if (r == w) return 0;
    const std::size_t size = p.upper.size();
    for (std::size_t k = size - 1 < w ? size - 1 : w; k >= 1; --k) {
      if (n - r >= size - k && EqualsFolded(d + w - k, p.upper.substr(0, k)) &&
          EqualsFolded(d + r, p.upper.substr(k)))
        return k;
    }
    return 0;
  }
  // Keeps the rest's bytes before `at`.
  void KeepUntil(std::size_t at) {
    if (w != r) std::memmove(d + w, d + r, at - r);
    w += at - r;
    r = at;
  }
  std::size_t Finish() {
    KeepUntil(n);
    return w;
  }
};

std::size_t OpeningFontTags(std::string& text) {
  Pass pass{text.data(), text.size()};
  std::size_t count = 0;
  for (;;) {
    const std::size_t k = pass.AcrossSeam(kFontOpen);
    std::size_t walk;
    if (k != 0) {
      walk = pass.r + kFontOpen.upper.size() - k;
    } else {
      const std::size_t at = Find(pass.d, pass.r, pass.n, kFontOpen);
      if (at == pass.n) break;
      pass.KeepUntil(at);
      walk = at + kFontOpen.upper.size();
    }
    const std::size_t gt = TagEnd(pass.d, walk, pass.n);
    if (gt == pass.n) break;  // unclosed: stays, and ends the pass
    pass.w -= k;
    pass.r = gt + 1;
    ++count;
  }
  text.resize(pass.Finish());
  return count;
}

std::size_t ClosingFontTags(std::string& text) {
  Pass pass{text.data(), text.size()};
  std::size_t count = 0;
  for (;;) {
    const std::size_t k = pass.AcrossSeam(kFontClose);
    if (k != 0) {
      pass.w -= k;
      pass.r += kFontClose.upper.size() - k;
    } else {
      const std::size_t at = Find(pass.d, pass.r, pass.n, kFontClose);
      if (at == pass.n) break;
      pass.KeepUntil(at);
      pass.r = at + kFontClose.upper.size();
    }
    ++count;
  }
  text.resize(pass.Finish());
  return count;
}

// A removal leaves the rest at a space, a '>' or the end, none of which
// continues an "ALIGN=": no match is ever joined.
std::size_t AlignAttributes(std::string& text) {
  Pass pass{text.data(), text.size()};
  std::size_t count = 0;
  for (;;) {
    const std::size_t at = Find(pass.d, pass.r, pass.n, kAlign);
    if (at == pass.n) break;
    pass.KeepUntil(at);
    std::size_t stop = at + kAlign.upper.size();
    while (stop < pass.n && pass.d[stop] != ' ' && pass.d[stop] != '>') ++stop;
    pass.r = stop;
    ++count;
  }
  text.resize(pass.Finish());
  return count;
}

std::size_t StylesheetLink(std::string& text) {
  const std::size_t n = text.size();
  const std::size_t lt = Find(text.data(), 0, n, kLink);
  if (lt == n) return 0;
  const std::size_t gt = TagEnd(text.data(), lt + kLink.upper.size(), n);
  if (gt == n) return 0;
  const std::size_t rest = lt + kLink.upper.size();
  if (Find(text.data(), rest, gt + 1, kStylesheet) == gt + 1) return 0;
  text.erase(lt, gt - lt + 1);
  return 1;
}

}  // namespace

EditCounts CountEdits(std::string& text, EditSet choice, std::string_view href) {
  EditCounts counts;
  if (choice.Contains(Edit::kRemoveFont))
    counts[Edit::kRemoveFont] = OpeningFontTags(text) + ClosingFontTags(text);
  if (choice.Contains(Edit::kRemoveAlign)) counts[Edit::kRemoveAlign] = AlignAttributes(text);
  if (choice.Contains(Edit::kRemoveStylesheet))
    counts[Edit::kRemoveStylesheet] = StylesheetLink(text);
  if (choice.Contains(Edit::kInsertStylesheet)) {
    const std::size_t before = text.size();
    InsertStylesheetLink(text, href);
    counts[Edit::kInsertStylesheet] = text.size() != before ? 1 : 0;
  }
  return counts;
}

}  // namespace markup
