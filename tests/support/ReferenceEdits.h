// The markup edits written the slow, literal way, as the yardstick for the
// real ones: every repetition upper-cases a fresh copy of the whole current
// text, finds the leftmost match from the first byte, acts on it and starts
// again. Quadratic; meant for short texts in tests and the fuzzer.
//
// End of the text: an opening FONT tag that is never closed stays and ends
// the opening-tag pass; an unclosed first link tag leaves the text as it is;
// an ALIGN value that runs to the end of the text is removed with it.
#pragma once

#include <string>
#include <string_view>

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

inline void ReferenceRemoveFontTags(std::string& text) {
  for (;;) {
    const std::size_t at = UpperCopy(text).find("<FONT");
    if (at == std::string::npos) break;
    const std::size_t gt = TagEnd(text, at + 5);
    if (gt == std::string::npos) break;
    text.erase(at, gt - at + 1);
  }
  for (;;) {
    const std::size_t at = UpperCopy(text).find("</FONT>");
    if (at == std::string::npos) break;
    text.erase(at, 7);
  }
}

inline void ReferenceRemoveAlignAttributes(std::string& text) {
  for (;;) {
    const std::size_t at = UpperCopy(text).find("ALIGN=");
    if (at == std::string::npos) break;
    std::size_t stop = text.find_first_of(" >", at + 6);
    if (stop == std::string::npos) stop = text.size();
    text.erase(at, stop - at);
  }
}

inline void ReferenceRemoveStylesheetLink(std::string& text) {
  const std::size_t at = UpperCopy(text).find("<LINK");
  if (at == std::string::npos) return;
  const std::size_t gt = TagEnd(text, at + 5);
  if (gt == std::string::npos) return;
  const std::string rest = LowerCopy(std::string_view(text).substr(at + 5, gt - at - 4));
  if (rest.find("rel=\"stylesheet\"") != std::string::npos) text.erase(at, gt - at + 1);
}

inline void ReferenceInsertStylesheetLink(std::string& text, std::string_view href) {
  const std::size_t at = UpperCopy(text).find("<HEAD>");
  if (at == std::string::npos) return;
  std::string line(markup::StylesheetLinkFormat);
  line.replace(line.find("%s"), 2, href);
  text.insert(at + 6, line);
}

}  // namespace test_support
