// -----------------------------------------------------------------------------
// File: EditTable.h
// -----------------------------------------------------------------------------
//
// The edit table: one row per markup edit (markup::Edit, in the run's order)
// with everything the program outside markup/ knows of it: how the run
// applies it (plain, counting its changes, on markup only), its progress
// text, the noun of its count, karvelo-cli's option and the object name of
// its check box in both window forms. The run, the preview, the report of a
// run and the command all go through this table, so a new edit needs its
// function in markup/, its row here, its texts in texts/, its check box in
// the two forms (resources/UHaupt.ui, win/MainForm.h) and nothing else.
//
// Example:
//
//   const batch::EditRow& row = batch::RowOf(markup::Edit::kRemoveFont);
//   row.option                                  // "--remove-font"
//   row.check_box                               // "CheckFONT"
//   row.progress_text("a.html")                 // "a.html: FONT-Tags werden entfernt..."
//   std::string text = "<font>x</font>";
//   row.counted(text, {})                       // 2, and text == "x"
//
//   batch::CountsText({{markup::Edit::kRemoveFont, 2}},
//                     {markup::Edit::kRemoveFont, markup::Edit::kRemoveStylesheet})
//     // "2 FONT-Tags, 0 Stylesheet-Verknüpfungen entfernt"
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "markup/EditSet.h"
#include "markup/EditWarnings.h"
#include "texts/Texts.h"

namespace batch {

class RunHost;

struct EditRow {
  markup::Edit edit;
  // The edit as a run without a report applies it, in place. `href` is the
  // percent-encoded href for an edit that reads it, empty for the others.
  void (*apply)(std::string& text, std::string_view href);
  // The same edit, making the same text, returning how many changes it made
  // (markup/EditCounts.h says what one change is).
  std::size_t (*counted)(std::string& text, std::string_view href);
  // The edit on markup only (markup/MarkupOnlyEdits.h, --markup-only), with
  // its count; nullptr for an edit without that form, which --markup-only
  // leaves as it is.
  std::size_t (*in_markup)(std::string& text);
  // Whether the edit reads the href: the run reads it right after the
  // edit's progress report, and karvelo-cli's option takes it as its value.
  bool reads_href;
  // The status line of the edit's step: the file's name followed by its text.
  std::string (*progress_text)(std::string_view name);
  // The noun of its count in the preview, the report and the command's summary.
  texts::CountNoun noun;
  // The edit's number in texts::EditWarningText. The catalogue stands below
  // markup/ (it depends on the standard library only) and so numbers the
  // edits itself; this is the one place where an edit meets its number.
  int warning_subject;
  // karvelo-cli's option: a flag, or with reads_href an option with the href.
  std::string_view option;
  // The object name of its check box in both forms: the Qt form's
  // objectName, which the Win32 form maps to its control ID.
  std::string_view check_box;
};

// The rows, in the run's order (markup::kEdits).
extern const std::array<EditRow, markup::kEditCount> kEditTable;

inline const EditRow& RowOf(markup::Edit edit) { return kEditTable[markup::IndexOf(edit)]; }

// The no-action rule: whether no edit is ticked in `window`, asking for each
// edit in the run's order and stopping at the first ticked one. A run then
// shows texts::kNoActionSelected and does nothing; so does a preview.
bool NoEditTicked(const RunHost& window);

// Every edit ticked in `window` now, each asked for once in the run's order.
markup::EditSet TickedEdits(const RunHost& window);

// The edits of `ticked` that can touch code or text and so are scanned for
// warnings (markup/EditWarnings.h): with `markup_only` the edits with a
// markup-only form never do.
markup::EditSet WarnedEdits(markup::EditSet ticked, bool markup_only);

// The text of one warning of markup::FindEditWarnings (texts::EditWarningText
// for the row's warning_subject):
//   "ALIGN-Attribut in einem Skript wird entfernt"
std::string WarningText(const markup::EditWarning& warning);

// The counts line of the ticked edits (texts::PreviewCounts), in the run's
// order: "12 FONT-Tags, 1 Stylesheet-Verknüpfung entfernt".
std::string CountsText(const markup::EditCounts& counts, markup::EditSet ticked);

}  // namespace batch
