/*
 * Holds the one table that ties each markup edit to its functions, texts and option names, and the
 * small helpers that loop over it. The helpers take their order from the rows, so the order of the
 * table is also the order in which edits are asked for and listed.
 */
#include "batch/EditTable.h"

#include <vector>

#include "batch/RunHost.h"
#include "markup/EditCounts.h"
#include "markup/MarkupEdits.h"
#include "markup/MarkupOnlyEdits.h"

namespace batch {

namespace {

// An edit that counts nothing itself counts through the counting pass.
template <markup::Edit kEdit>
std::size_t CountedByPass(std::string& text, std::string_view href) {
  // The set holds just this edit, so no other edit touches the text. The edit is a template
  // argument because the table stores plain function pointers, which cannot carry a captured
  // value.
  return markup::CountEdits(text, {kEdit}, href)[kEdit];
}

}  // namespace

// RowOf uses the edit's index as the position in this array, so each row must stand at the index
// of its own edit. The lambdas ignore an href they don't need, which gives every row the same
// signature.
const std::array<EditRow, markup::kEditCount> kEditTable = {{
    {.edit = markup::Edit::kRemoveFont,
     .apply = [](std::string& text, std::string_view) { markup::RemoveFontTags(text); },
     .counted = CountedByPass<markup::Edit::kRemoveFont>,
     .in_markup = markup::RemoveFontTagsInMarkup,
     .reads_href = false,
     .progress_text = texts::RemovingFontText,
     .noun = texts::kFontTagsNoun,
     .warning_subject = 0,
     .option = "--remove-font",
     .check_box = "CheckFONT"},
    {.edit = markup::Edit::kRemoveAlign,
     .apply = [](std::string& text, std::string_view) { markup::RemoveAlignAttributes(text); },
     .counted = CountedByPass<markup::Edit::kRemoveAlign>,
     .in_markup = markup::RemoveAlignAttributesInMarkup,
     .reads_href = false,
     .progress_text = texts::RemovingAlignText,
     .noun = texts::kAlignAttributesNoun,
     .warning_subject = 1,
     .option = "--remove-align",
     .check_box = "CheckALIGN"},
    {.edit = markup::Edit::kRemoveStylesheet,
     .apply = [](std::string& text, std::string_view) { markup::RemoveStylesheetLink(text); },
     .counted = CountedByPass<markup::Edit::kRemoveStylesheet>,
     .in_markup = nullptr,
     .reads_href = false,
     .progress_text = texts::RemovingStylesheetText,
     .noun = texts::kStylesheetRemovedNoun,
     .warning_subject = 2,
     .option = "--remove-stylesheet",
     .check_box = "CheckDelCSS"},
    // The insertion counts itself: the text grows when a "<HEAD>" took the link.
    {.edit = markup::Edit::kInsertStylesheet,
     .apply = [](std::string& text,
                 std::string_view href) { markup::InsertStylesheetLink(text, href); },
     .counted = [](std::string& text, std::string_view href) -> std::size_t {
       // The count is 0 or 1, read from the length alone. With the href "a.css" a text of 1000
       // bytes grows by 35 + 5 to 1040 and gives 1; a text that stays at 1000 gives 0.
       const std::size_t before = text.size();
       markup::InsertStylesheetLink(text, href);
       return text.size() != before ? 1 : 0;
     },
     .in_markup = nullptr,
     .reads_href = true,
     .progress_text = texts::InsertingStylesheetText,
     .noun = texts::kStylesheetInsertedNoun,
     .warning_subject = 3,
     .option = "--add-stylesheet",
     .check_box = "CheckAddCSS"},
}};

bool NoEditTicked(const RunHost& window) {
  for (const EditRow& row : kEditTable)
    if (window.EditChecked(row.edit)) return false;
  return true;
}

markup::EditSet TickedEdits(const RunHost& window) {
  markup::EditSet ticked;
  for (const EditRow& row : kEditTable) ticked.With(row.edit, window.EditChecked(row.edit));
  return ticked;
}

// The set is a copy, so the caller's ticks stay as they are. With all four edits ticked and
// markup_only on, the font and align edits drop out and the two stylesheet edits remain.
markup::EditSet WarnedEdits(markup::EditSet ticked, bool markup_only) {
  if (!markup_only) return ticked;
  for (const EditRow& row : kEditTable)
    if (row.in_markup != nullptr) ticked.Erase(row.edit);
  return ticked;
}

// The place is passed as its plain enum number, so reordering that enum would change which text is
// shown.
std::string WarningText(const markup::EditWarning& warning) {
  return texts::EditWarningText(RowOf(warning.edit).warning_subject,
                                static_cast<int>(warning.place));
}

// A ticked edit is listed even when its count is 0, and an unticked one is left out whatever its
// count.
std::string CountsText(const markup::EditCounts& counts, markup::EditSet ticked) {
  std::vector<texts::CountedChanges> listed;
  for (const EditRow& row : kEditTable)
    if (ticked.Contains(row.edit)) listed.push_back({counts[row.edit], row.noun});
  return texts::PreviewCounts(listed);
}

}  // namespace batch
