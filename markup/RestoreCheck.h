// Whether a file's current content is what Karvelo's own edits can have made
// of its backup, so that restoring the backup undoes only Karvelo's work.
//
// IsEditResultOf(backup, current) is true only when `current` is `backup`
// byte for byte, or the result of one or more runs over `backup`, each run
// applying any subset of the four edits in their fixed order (FONT tags,
// ALIGN attributes, the first stylesheet link, the inserted stylesheet line)
// with any href. Every other content, such as a page edited by hand after
// the run or an unrelated older file, gives false.
//
//   IsEditResultOf("<P ALIGN=center>x</P>", "<P >x</P>")      -> true
//   IsEditResultOf("<P ALIGN=center>x</P>", "<P >y</P>")      -> false
//
// A "yes" is always proven: the check finds a sequence of edits, replays it
// on `backup` with the real edits of MarkupEdits.h and compares the result
// with `current` byte for byte. It never answers "yes" otherwise. Since a run
// of several edits is the same as several runs of one edit each, it looks for
// a sequence of single edits.
//
// How it looks:
//   1. Evidence, one linear pass: `current`, without its "\n\r" pairs and its
//      exact inserted link tags (`<link rel="stylesheet" href="...">`), must
//      be a subsequence of `backup`; the edits only remove bytes of the page,
//      so anything else (a byte changed or added, a line added, another page)
//      is rejected here at once.
//   2. A guided search: the inserted lines after the first "<HEAD>" of
//      `current` (latest first; "\n\r\n\r" where a later run removed one)
//      give the hrefs and their order, a removed line gets a placeholder
//      href; FONT and ALIGN removals are tried only when `current` holds no
//      "</FONT>" or "ALIGN=" any more. Typical results (each edit once, the
//      stylesheet replaced twice) are found with one replay of each edit.
//   3. When that finds nothing, a wider search with every href that stands
//      in `current` in any order, without those guides.
//   Both searches drop a sequence as soon as its text fails the test of
//   step 1 and stop after a fixed amount of work (about 48 passes over the
//   text, at least a few million bytes); the answer is then false.
//
// What is recognised: every result of runs whose hrefs hold no '<', '>',
// '"' and no "ALIGN=" (any case) — the hrefs a user types, percent-encoded
// as the run does — as far as the searches' limits reach. Not always
// recognised, and therefore not restored (which is safe): an href with those
// characters whose line later edits changed, and results whose search runs
// past its limit. The answer never depends on the file's name or size.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace markup {

bool IsEditResultOf(std::string_view backup, std::string_view current);

// One edit of a found sequence; `href` only for kInsertStylesheet.
struct EditStep {
  enum class Kind { kRemoveFont, kRemoveAlign, kRemoveStylesheet, kInsertStylesheet };
  Kind kind;
  std::string href;
  bool operator==(const EditStep&) const = default;
};

// The answer with its reason and, for kEditResult, the sequence of edits
// that makes `current` of `backup` (each step is a run of its own).
struct EditResultCheck {
  enum class Verdict {
    kSameBytes,         // current is backup byte for byte
    kEditResult,        // `steps` applied to backup give current
    kChangedOtherwise,  // no sequence of edits explains current
    kSearchLimit,       // the search stopped at its limit without finding one
  };
  Verdict verdict;
  std::vector<EditStep> steps;

  bool IsEditResult() const {
    return verdict == Verdict::kSameBytes || verdict == Verdict::kEditResult;
  }
};

// The same decision as IsEditResultOf, with the reason and the sequence.
EditResultCheck CheckEditResult(std::string_view backup, std::string_view current);

// Applies `steps` to `text` with the real edits, in order.
void ApplyEditSteps(std::string& text, const std::vector<EditStep>& steps);

}  // namespace markup
