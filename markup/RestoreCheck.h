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
//      inserted link tags (`<link rel="stylesheet" href="...">`, also without
//      its "<link"), must be a subsequence of `backup`. The edits only remove
//      bytes of a page and add such lines, so anything else (a byte changed
//      or added, a line added, another page) is rejected here at once.
//   2. A guided search: the lines after the first "<HEAD>" of `current`
//      (latest first; "\n\r\n\r" where a later run removed one again) give
//      the hrefs and their order, a removed line gets a placeholder href;
//      FONT and ALIGN removals are tried only when `current` holds no
//      "</FONT>" or "ALIGN=" any more, and the edits of a run in their fixed
//      order first. Typical results (each edit once, the stylesheet replaced
//      twice) are found with one pass of each edit.
//   3. When that finds nothing, a wide search: the hrefs of every inserted
//      tag in `current`, first in their likely order, then in any; lines
//      removed again with the placeholder; every text dropped at once when
//      it fails the test of step 1.
//   The searches stop after a fixed amount of work (48 passes over the two
//   texts, at least 128 MiB of bytes); the answer is then false.
//
// Recognised: the results of runs whose hrefs hold no '<', '>', '"' and no
// "ALIGN=" (any case), that is the hrefs a user types, percent-encoded as
// the run does, as far as the searches' limits reach; the tests run every
// random sequence of up to four runs on random pages through it. Not
// always recognised, and so not restored, which is safe: a line whose href
// holds those characters and that later edits changed; more than eight
// lines inserted where the guided search does not find them; a backup that
// already holds pieces of inserted lines without their line; texts made
// almost wholly of the edits' patterns, where the search reaches its limit.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "markup/EditSet.h"

namespace markup {

bool IsEditResultOf(std::string_view backup, std::string_view current);

// One edit of a found sequence; `href` only for Edit::kInsertStylesheet.
struct EditStep {
  Edit edit;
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
