// A line diff of two texts and its unified format, as GNU `diff -u` writes it
// and GNU `patch` reads it. The texts are byte strings: a line is everything
// up to and including its '\n' (a "\r\n" line keeps its '\r'; NUL bytes and
// any other bytes are line content), and the last line may lack its '\n'.
// Nothing is copied: the lines are views into the texts passed in, which
// must outlive the result.
//
// DiffLines finds a shortest edit script with Myers' O(ND) algorithm in
// linear space, after taking off the common first and last lines and
// setting aside lines that occur in only one of the texts (they can never
// match). A box of the comparison whose difference grows past a bound is
// given as removed and added whole, so the time stays near linear on any
// input; the script is then longer than needed, never wrong.
//
//   const std::vector<DiffHunk> hunks = DiffLines("a\nb\nc\n", "a\nB\nc\n");
//   hunks[0].lines: {' ', "a\n", 1, 1}, {'-', "b\n", 2, 0}, {'+', "B\n", 0, 2}, {' ', "c\n", 3, 3}
//   std::string out;
//   AppendUnifiedDiff(out, "site/a.html", "site/a.html", hunks);
//   out == "--- site/a.html\n+++ site/a.html\n@@ -1,3 +1,3 @@\n a\n-b\n+B\n c\n"
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace markup {

struct DiffLine {
  enum class Kind : char { Same = ' ', Removed = '-', Added = '+' };
  Kind kind = Kind::Same;
  std::string_view text;       // the line with its line end, if it has one
  std::size_t old_number = 0;  // 1-based line number in the old text; 0 for an added line
  std::size_t new_number = 0;  // 1-based line number in the new text; 0 for a removed line
};

// One hunk: changed lines with up to `context` unchanged lines around them.
// The starts and counts are those of the "@@ -old_start,old_count
// +new_start,new_count @@" line: a start is the first line's number, or for
// an empty side the number of the line before it (0 at the top).
struct DiffHunk {
  std::size_t old_start = 0, old_count = 0;
  std::size_t new_start = 0, new_count = 0;
  std::vector<DiffLine> lines;
};

// The hunks that turn `old_text` into `new_text`; none when they are equal.
// Changes fewer than 2 * context + 1 unchanged lines apart share a hunk.
std::vector<DiffHunk> DiffLines(std::string_view old_text, std::string_view new_text,
                                std::size_t context = 3);

// A file name as GNU diff writes it in the "---" and "+++" lines: as it
// stands, or between double quotes with C escapes when it holds a blank, a
// double quote, a backslash, a control character or a byte above 127.
//   QuoteFileName("a b.html")   -> "\"a b.html\""
//   QuoteFileName("caf\xe9")    -> "\"caf\\351\""
//   QuoteFileName("site/a.htm") -> "site/a.htm"
std::string QuoteFileName(std::string_view name);

// Appends the unified diff: "--- " old_name, "+++ " new_name (each quoted
// as above), then every hunk; a line without its '\n' is followed by
// "\ No newline at end of file". Nothing is appended without hunks.
void AppendUnifiedDiff(std::string& out, std::string_view old_name, std::string_view new_name,
                       const std::vector<DiffHunk>& hunks);

// The bytes that differ between two versions of one line, as ranges of
// each: a shortest byte-level edit script (Myers), so that a long line shows
// exactly where its changes are. When the two differ in more than
// `max_changes` bytes the script is not looked for and each line is one
// range whole (`whole` is then true).
//   ChangedBytes("<p><font>a</font>", "<p>a")
//     -> removed {{3, 6}, {10, 7}}, added {}
struct ByteRange {
  std::size_t start = 0, length = 0;
  bool operator==(const ByteRange&) const = default;
};
struct ChangedRanges {
  std::vector<ByteRange> removed;  // in the old line
  std::vector<ByteRange> added;    // in the new line
  bool whole = false;
};
ChangedRanges ChangedBytes(std::string_view old_line, std::string_view new_line,
                           std::size_t max_changes = 500);

}  // namespace markup
