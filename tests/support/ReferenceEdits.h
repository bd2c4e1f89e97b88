// The markup edits written the slow, literal way, as the yardstick for the
// real ones: every repetition upper-cases a fresh copy of the whole current
// text, finds the leftmost match from the first byte, acts on it and starts
// again. Quadratic; meant for short texts in tests and the fuzzer.
//
// End of the text: an opening FONT tag that is never closed stays and ends
// the opening-tag pass; an unclosed first link tag leaves the text as it is;
// an ALIGN value that runs to the end of the text is removed with it.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "markup/EditSet.h"
#include "markup/MarkupEdits.h"

namespace test_support {

inline std::string UpperCopy(std::string_view s) {
  std::string u(s);
  for (char& c : u) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return u;
}

inline std::string LowerCopy(std::string_view s) {
  std::string l(s);
  for (char& c : l) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return l;
}

// Index of the '>' ending a tag whose walk starts at `from`, or npos.
inline std::size_t TagEnd(const std::string& text, std::size_t from) {
  bool inside = false;
  for (std::size_t i = from; i < text.size(); ++i) {
    if (text[i] == '"') {
      inside = !inside;
    } else if (text[i] == '>' && !inside) {
      return i;
    }
  }
  return std::string::npos;
}

// Each edit returns how many changes it made, as markup::CountEdits counts
// them (markup/EditCounts.h): every FONT tag and every ALIGN attribute
// removed, 1 for the link removed or inserted.
inline std::size_t ReferenceRemoveFontTags(std::string& text) {
  std::size_t count = 0;
  for (;;) {
    const std::size_t at = UpperCopy(text).find("<FONT");
    if (at == std::string::npos) break;
    const std::size_t gt = TagEnd(text, at + 5);
    if (gt == std::string::npos) break;
    text.erase(at, gt - at + 1);
    ++count;
  }
  for (;;) {
    const std::size_t at = UpperCopy(text).find("</FONT>");
    if (at == std::string::npos) break;
    text.erase(at, 7);
    ++count;
  }
  return count;
}

inline std::size_t ReferenceRemoveAlignAttributes(std::string& text) {
  std::size_t count = 0;
  for (;;) {
    const std::size_t at = UpperCopy(text).find("ALIGN=");
    if (at == std::string::npos) break;
    std::size_t stop = text.find_first_of(" >", at + 6);
    if (stop == std::string::npos) stop = text.size();
    text.erase(at, stop - at);
    ++count;
  }
  return count;
}

inline std::size_t ReferenceRemoveStylesheetLink(std::string& text) {
  const std::size_t at = UpperCopy(text).find("<LINK");
  if (at == std::string::npos) return 0;
  const std::size_t gt = TagEnd(text, at + 5);
  if (gt == std::string::npos) return 0;
  const std::string rest = LowerCopy(std::string_view(text).substr(at + 5, gt - at - 4));
  if (rest.find("rel=\"stylesheet\"") == std::string::npos) return 0;
  text.erase(at, gt - at + 1);
  return 1;
}

inline std::size_t ReferenceInsertStylesheetLink(std::string& text, std::string_view href) {
  const std::size_t at = UpperCopy(text).find("<HEAD>");
  if (at == std::string::npos) return 0;
  std::string line(markup::StylesheetLinkFormat);
  line.replace(line.find("%s"), 2, href);
  text.insert(at + 6, line);
  return 1;
}

// The chosen edits in the run's order, the literal way, with each one's
// count: what markup::CountEdits must make of `text` and return.
inline markup::EditCounts ReferenceCountEdits(std::string& text, markup::EditSet choice,
                                              std::string_view href) {
  using markup::Edit;
  markup::EditCounts counts;
  if (choice.Contains(Edit::kRemoveFont)) counts[Edit::kRemoveFont] = ReferenceRemoveFontTags(text);
  if (choice.Contains(Edit::kRemoveAlign))
    counts[Edit::kRemoveAlign] = ReferenceRemoveAlignAttributes(text);
  if (choice.Contains(Edit::kRemoveStylesheet))
    counts[Edit::kRemoveStylesheet] = ReferenceRemoveStylesheetLink(text);
  if (choice.Contains(Edit::kInsertStylesheet))
    counts[Edit::kInsertStylesheet] = ReferenceInsertStylesheetLink(text, href);
  return counts;
}

}  // namespace test_support
