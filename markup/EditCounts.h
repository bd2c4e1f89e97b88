// How many changes each markup edit makes to one text, for a preview that
// tells the user "12 FONT-Tags, 3 ALIGN-Attribute, ...". A counting pass of
// its own, kept apart from the run's edits (MarkupEdits.h) so that they stay
// as fast as they are: CountEdits edits the text it is given exactly as the
// run's edits would, in the same order, one plain byte at a time, and counts
// every removal and insertion on the way.
//
// What counts as one change:
//   font_tags           every opening FONT tag and every "</FONT>" removed
//   align_attributes    every "ALIGN=" removed with its value
//   stylesheet_removed  1 when the first link tag was a stylesheet link
//   stylesheet_inserted 1 when a "<HEAD>" took the new link
//
//   std::string text = "<HEAD><font size=2><P align=left>x</font>";
//   const EditCounts counts = CountEdits(text, {.remove_font = true, .remove_align = true}, "");
//   counts.font_tags == 2, counts.align_attributes == 1, text == "<HEAD><P >x"
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace markup {

// The edits to apply, in the run's fixed order.
struct EditChoice {
  bool remove_font = false;
  bool remove_align = false;
  bool remove_stylesheet = false;
  bool add_stylesheet = false;
};

struct EditCounts {
  std::size_t font_tags = 0;
  std::size_t align_attributes = 0;
  std::size_t stylesheet_removed = 0;
  std::size_t stylesheet_inserted = 0;

  std::size_t Total() const {
    return font_tags + align_attributes + stylesheet_removed + stylesheet_inserted;
  }
  bool operator==(const EditCounts&) const = default;
};

// Applies the chosen edits to `text` in place (InsertStylesheetLink with
// `href` as given) and returns how many changes each made. Linear time; the
// text is the only buffer.
EditCounts CountEdits(std::string& text, const EditChoice& choice, std::string_view href);

}  // namespace markup
