// How many changes each markup edit makes to one text, for a preview that
// tells the user "12 FONT-Tags, 3 ALIGN-Attribute, ...". A counting pass of
// its own, kept apart from the run's edits (MarkupEdits.h) so that they stay
// as fast as they are: CountEdits edits the text it is given exactly as the
// run's edits would, in the same order, one plain byte at a time, and counts
// every removal and insertion on the way.
//
// What counts as one change (counts[edit], markup::EditCounts of EditSet.h):
//   kRemoveFont        every opening FONT tag and every "</FONT>" removed
//   kRemoveAlign       every "ALIGN=" removed with its value
//   kRemoveStylesheet  1 when the first link tag was a stylesheet link
//   kInsertStylesheet  1 when a "<HEAD>" took the new link
//
//   std::string text = "<HEAD><font size=2><P align=left>x</font>";
//   const EditCounts counts =
//       CountEdits(text, {Edit::kRemoveFont, Edit::kRemoveAlign}, "");
//   counts[Edit::kRemoveFont] == 2, counts[Edit::kRemoveAlign] == 1, text == "<HEAD><P >x"
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "markup/EditSet.h"

namespace markup {

// Applies the chosen edits to `text` in place (InsertStylesheetLink with
// `href` as given) and returns how many changes each made. Linear time; the
// text is the only buffer.
EditCounts CountEdits(std::string& text, EditSet choice, std::string_view href);

}  // namespace markup
