// The preview of one listed file ("Vorschau..." in the file list's menu):
// what the ticked edits, with the href as typed now, would change in it,
// decided here for every toolkit. Nothing is written: the file is read
// through a file service that leaves every other file alone (no backup, no
// temporary, no removal of a killed run's temporaries), and the new text is
// what batch::RunBatch itself makes of the file, caught where the run would
// replace it. The counts come from markup::CountEdits.
//
// A preview is either a message (no edit ticked, the file cannot be read,
// the edits leave it as it is) or the lines of a unified diff with line
// numbers, one line that counts the changes of each ticked edit, and a note
// when the diff is cut short. The diff stops after PreviewLimits::max_lines
// lines and looks at no more than about `window_bytes` of the file from its
// first change on, so that a file of hundreds of megabytes opens at once;
// the counts always cover the whole file.
//
//   const Preview preview = MakePreview(presenter, "/site/a.html", *files);
//   preview.outcome == Preview::Outcome::kShown
//   preview.counts  == "2 FONT-Tags, 1 ALIGN-Attribut"
//   preview.lines   == {kHunk "@@ -1,2 +1,2 @@"}, {kRemoved 1 0 "<p align=x><font>a</font>"},
//                      {kAdded 0 1 "<p >a"}, {kSame 2 2 "</p>"}
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "markup/EditCounts.h"
#include "markup/EditWarnings.h"
#include "markup/LineDiff.h"

namespace batch {
class RunHost;
}  // namespace batch
namespace files {
class FileService;
}  // namespace files

namespace window {

struct PreviewLimits {
  std::size_t max_lines = 5000;         // diff lines shown, hunk lines included
  std::size_t window_bytes = 1u << 20;  // of each text compared at most
  std::size_t max_line_chars = 2000;    // bytes of one line shown, then "…"
};

struct PreviewLine {
  enum class Kind { kHunk, kSame, kRemoved, kAdded, kNoNewline };
  Kind kind = Kind::kSame;
  std::size_t old_number = 0;  // 1-based; 0 for an added line, a hunk or a note
  std::size_t new_number = 0;  // 1-based; 0 for a removed line, a hunk or a note
  // UTF-8 to show: without its line end; control characters as their
  // pictures (NUL as U+2400, a CR as U+240D); a text that is not UTF-8 read
  // as Windows-1252.
  std::string text;
  // Within a removed line and the added line paired with it (the first
  // removed line of a change with its first added line, and so on): the
  // bytes of `text` that differ, for the view to mark. Empty for other lines.
  std::vector<markup::ByteRange> marks;
};

// A place where an edit touches code or text (markup/EditWarnings.h), as
// the preview lists it above the diff.
struct PreviewWarning {
  std::size_t line = 0;    // 1-based, in the file as it is now
  std::size_t column = 0;  // 1-based, in bytes
  std::string text;        // "Zeile 3, Spalte 12: ALIGN-Attribut in einem Skript wird entfernt"
};

struct Preview {
  enum class Outcome {
    kShown,       // lines, counts and maybe a note to show
    kNoAction,    // warning: kNoActionSelected
    kUnreadable,  // error display: the run's message ("Datei %s kann nicht geöffnet werden", or
                  // another error of loading, such as "Zu wenig Arbeitsspeicher")
    kUnchanged,   // information: PreviewUnchangedMessage
  };
  Outcome outcome = Outcome::kShown;
  std::string message;  // for every outcome but kShown
  std::string title;    // "Vorschau: a.html"
  std::string path;     // the file, as listed
  std::string counts;   // "12 FONT-Tags, 3 ALIGN-Attribute, ..."
  markup::EditCounts edit_counts;
  std::vector<PreviewLine> lines;
  std::string limit_note;  // empty when the whole diff is shown
  // Where the ticked edits touch scripts, server code, comments, running
  // text or attribute values, in the order of the file; and their count per
  // kind ("3 Warnungen: 2 in Skripten, 1 im Fließtext"), empty without any.
  std::vector<PreviewWarning> warnings;
  std::string warning_counts;
};

// The backgrounds of the diff's rows, the same in every view: a light and a
// dark set, picked by the lightness of the view's base colour, each keeping
// the theme's text readable (contrast of 7:1 or more with black, or with
// near-white text on the dark set). A mark is the stronger colour of the
// bytes that changed within a removed or added row.
struct PreviewRgb {
  unsigned char red = 0, green = 0, blue = 0;
  bool operator==(const PreviewRgb&) const = default;
};
struct PreviewColours {
  PreviewRgb removed, added, removed_mark, added_mark;
};
PreviewColours PreviewColoursFor(bool dark_base);

// The width of the line-number columns of `preview`'s rows: the digits of
// its largest line number.
std::size_t NumberWidth(const Preview& preview);

// One row of the diff as every view shows it: the old and the new line
// number right-aligned in `width` columns (blank where a side has none), a
// space, the mark ('-' removed, '+' added, ' ' same), a space and the text;
// a hunk header or a note is its text alone, indented to the text column.
//   PreviewRow({kRemoved, 10, 0, "<font>a</font>"}, 2) -> "10    - <font>a</font>"
//   PreviewRow({kHunk, 0, 0, "@@ -9,3 +9,2 @@"}, 2)     -> "        @@ -9,3 +9,2 @@"
std::string PreviewRow(const PreviewLine& line, std::size_t width);
// Where the line's text, and so its marks, starts in its row: 2 * width + 4.
inline std::size_t PreviewTextColumn(std::size_t width) { return 2 * width + 4; }

// The index in `preview.lines` of the first line that shows the file's
// line `old_line` (1-based), or else of the first line after it; npos when
// the diff shows no line from there on. A view scrolls there when the user
// picks a warning.
std::size_t LineIndexOf(const Preview& preview, std::size_t old_line);

// The choices a preview reads from the main window: the edit flags and the
// href as typed. Taken on the window's thread; a preview may then be made
// on another.
struct PreviewChoices {
  markup::EditSet edits;
  std::string href;
  static PreviewChoices Of(const batch::RunHost& window);
};

// The preview of `path`. The file is read once; the run's edits and the
// counting pass then work side by side on two threads, so a file of 200 MB
// costs about the slower of the two (held in memory four times meanwhile).
// Safe to call on any thread: it touches only `files` and its arguments.
Preview MakePreview(const PreviewChoices& choices, const std::string& path,
                    files::FileService& files, const PreviewLimits& limits = {});
// The same with the choices `window` holds now.
Preview MakePreview(const batch::RunHost& window, const std::string& path,
                    files::FileService& files, const PreviewLimits& limits = {});

// The diff part of a preview of two texts that differ: lines and note.
void DiffPreview(std::string_view old_text, std::string_view new_text, const PreviewLimits& limits,
                 Preview& preview);

// A line's bytes as a preview shows them (PreviewLine::text); `latin1` when
// the file is not UTF-8: its bytes are then read as Windows-1252, the
// superset of Latin-1 that legacy pages use ("\x80" is the euro sign).
std::string DisplayText(std::string_view line, bool latin1, std::size_t max_chars);
// The same, and `ranges` of the line's bytes turned into ranges of the text
// shown (cut where the shown text ends).
std::string DisplayText(std::string_view line, bool latin1, std::size_t max_chars,
                        std::vector<markup::ByteRange>& ranges);

}  // namespace window
