// Where the markup edits touch something that is not plain markup: the
// places in a page where removing a FONT tag or an ALIGN attribute, or the
// stylesheet edits, may break a script, server code or the text a reader
// sees. The edits themselves stay exactly as they are (MarkupEdits.h): this
// is a read-only scan of the text before it is edited, for the preview and
// the command to warn about.
//
// FindEditWarnings follows a small HTML context (markup/HtmlContext.h):
// running text, tags, quoted attribute values (in double quotes or
// apostrophes), comments (<!-- ... -->), the content of <script> and
// <style> elements, and server code (<? ... ?> and <% ... %>, also inside
// any of the others). At each match that a chosen edit acts on it reports a
// warning when the match stands
//   - inside a script, a style element, server code or a comment;
//   - in running text (outside any tag) or inside a quoted attribute value;
//   - as the end of a longer attribute name ("VALIGN=" leaves "V");
//   - as an "ALIGN=" whose quoted value the edit cuts at a space
//     (ALIGN="top left" leaves left").
// A match in plain markup gives no warning. The matches are those of the
// text as it stands: a match that only a removal joins together is not
// reported, and an ALIGN= inside a FONT tag that the FONT edit removes whole
// is not reported for the ALIGN edit. Only the first "<LINK" (when it is a
// stylesheet link) and the first "<HEAD>" count, as for the edits.
//
// Lines and columns are 1-based; a column counts bytes; a line ends at LF.
//
//   FindEditWarnings("<script>el.align=\"x\";</script>", {Edit::kRemoveAlign})
//     -> {{kRemoveAlign, kScript, offset 11, line 1, column 12}}
//   FindEditWarnings("<TD VALIGN=top>", {Edit::kRemoveAlign})
//     -> {{kRemoveAlign, kLongerName, offset 5, line 1, column 6}}
// CountEditWarnings gives the same warnings' number per edit and place
// without keeping them (a page of a gigabyte may have tens of millions), and
// ForEachEditWarning hands each to a callback as it is found; all three are
// the one scan.
//
// Linear time, no copy of the text. The matches' candidates are found first,
// 64 bytes at a time (markup/Kernels.h); the context reads the text only up
// to each match, and a page without one is not read by it at all.
#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <string_view>
#include <vector>

#include "markup/EditSet.h"

namespace markup {

enum class WarningPlace {
  kScript,          // inside <script> ... </script>
  kStyle,           // inside <style> ... </style>
  kServerCode,      // inside <? ... ?> or <% ... %>
  kComment,         // inside <!-- ... -->
  kText,            // in running text, outside any tag
  kAttributeValue,  // inside a quoted attribute value
  kLongerName,      // "ALIGN=" as the end of a longer attribute name
  kCutValue,        // an ALIGN value in quotes cut at a space
};
inline constexpr int kWarningPlaceCount = 8;

struct EditWarning {
  Edit edit = Edit::kRemoveFont;
  WarningPlace place = WarningPlace::kText;
  std::size_t offset = 0;  // of the match's first byte, 0-based
  std::size_t line = 0;    // 1-based
  std::size_t column = 0;  // 1-based, in bytes
  bool operator==(const EditWarning&) const = default;
};

// How many warnings each edit has at each place. All zero when made.
//   WarningCounts counts = CountEditWarnings("<TD VALIGN=top>", {Edit::kRemoveAlign});
//   counts.At(Edit::kRemoveAlign, WarningPlace::kLongerName)  // 1
//   counts.Total()                                            // 1
class WarningCounts {
 public:
  constexpr std::size_t& At(Edit edit, WarningPlace place) {
    return counts_[IndexOf(edit)][static_cast<std::size_t>(place)];
  }
  constexpr std::size_t At(Edit edit, WarningPlace place) const {
    return counts_[IndexOf(edit)][static_cast<std::size_t>(place)];
  }
  // The warnings of every edit at every place together.
  constexpr std::size_t Total() const {
    std::size_t total = 0;
    for (const auto& places : counts_)
      for (const std::size_t count : places) total += count;
    return total;
  }
  friend constexpr bool operator==(const WarningCounts&, const WarningCounts&) = default;

 private:
  std::array<std::array<std::size_t, kWarningPlaceCount>, kEditCount> counts_{};
};

// The warnings of the chosen edits on `text`, in the order of their offsets.
std::vector<EditWarning> FindEditWarnings(std::string_view text, EditSet choice);

// Calls `found` with each warning of FindEditWarnings, in the same order, and
// keeps none.
void ForEachEditWarning(std::string_view text, EditSet choice,
                        const std::function<void(const EditWarning&)>& found);

// The number of FindEditWarnings' warnings by edit and place, without their
// lines and columns and without keeping them.
WarningCounts CountEditWarnings(std::string_view text, EditSet choice);

// Whether `text` is UTF-16 (a byte-order mark FF FE or FE FF, or a NUL in
// every other byte of its first kilobytes, as ASCII in UTF-16 gives): the
// edits' 8-bit patterns never match in such a page, so it is never edited.
//   LooksLikeUtf16("\xFF\xFE<\0H\0") -> true
bool LooksLikeUtf16(std::string_view text);

}  // namespace markup
