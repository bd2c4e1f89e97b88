// Random texts made of pieces of the edits' patterns, for comparing the real
// edits with the literal reference: whole and partial patterns in both cases,
// quotes, '>', spaces, line ends, NUL, bytes 0x80..0xFF, and runs dense with
// near-misses of the scanners' probes. Shared by the
// differential and kernel tests; the fuzzer's mutator splices in kMarkupPieces.
// Also runs of the edits as a batch run applies them, and random sequences of
// such runs with hrefs a user might type (for the restore check's tests).
#pragma once

#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "markup/EditSet.h"
#include "markup/HrefEncoding.h"
#include "markup/MarkupEdits.h"

namespace test_support {

inline constexpr std::string_view kMarkupPieces[] = {
    "<FONT",
    "<font",
    "<FoNt",
    "</FONT>",
    "</font>",
    "</",
    "<",
    ">",
    "\"",
    "'",
    " ",
    "=",
    "ALIGN=",
    "align=",
    "AlIgN=",
    "ALIGN",
    "<LINK",
    "<link",
    "rel=\"stylesheet\"",
    "REL=\"STYLESHEET\"",
    "rel=",
    "stylesheet",
    "<HEAD>",
    "<head>",
    "<HEAD",
    "\r",
    "\n",
    std::string_view("\0", 1),
    "<FO",
    "NT>",
    "NT",
    "FONT",
    "FONT>",
    "<F",
    "ONT",
    "/FONT>",
    "</FO",
    "ALI",
    "GN=",
    "LINK",
    "HEAD>",
    "a",
    "b",
    "x",
    "p",
    "\t",
    "/",
    // Long runs, so that matches fall on every offset of the vector blocks.
    "<p class=\"intro\">Ein Absatz ohne eines der Muster, nur Text.</p>",
    "                                                                ",
    // Runs in which nearly every byte is a candidate of a probe that the whole
    // pattern rejects; a piece after one can complete a match ("ONT", "ALIGN=").
    "<F<F<F<F<F<F<F<F<F<F<F<F<F<F<F<F<F<F<F<F<F<F<F<F<F<F<F<F<F<F<F<F<F<F<F<F",
    "</F</F</F</F</F</F</F</F</F</F</F</F</F</F</F</F</F</F</F</F</F</F</F</F",
    "N=N=N=N=N=N=N=N=N=N=N=N=N=N=N=N=N=N=N=N=N=N=N=N=N=N=N=N=N=N=N=N=N=N=N=N=",
    "<L<L<L<L<L<L<L<L<L<L<L<L<L<L<L<L<L<L<L<L<L<L<L<L<L<L<L<L<L<L<L<L<L<L<L<L",
    "<H><H><H><H><H><H><H><H><H><H><H><H><H><H><H><H><H><H><H><H><H><H><H><H>",
    "R=R=R=R=R=R=R=R=R=R=R=R=R=R=R=R=R=R=R=R=R=R=R=R=R=R=R=R=R=R=R=R=R=R=R=R=",
};

// A text of up to `maxPieces` pieces; some pieces are single random bytes,
// high bytes included.
inline std::string RandomMarkup(std::mt19937& rng, int maxPieces) {
  constexpr std::size_t kPieceCount = sizeof(kMarkupPieces) / sizeof(kMarkupPieces[0]);
  std::uniform_int_distribution<int> count(0, maxPieces);
  std::uniform_int_distribution<std::size_t> pick(0, kPieceCount + 5);
  std::uniform_int_distribution<int> byte(0, 255);
  std::uniform_int_distribution<int> high(0x80, 0xFF);
  std::string text;
  const int n = count(rng);
  for (int i = 0; i < n; ++i) {
    const std::size_t k = pick(rng);
    if (k < kPieceCount) {
      text += kMarkupPieces[k];
    } else if (k < kPieceCount + 3) {
      text += static_cast<char>(high(rng));
    } else {
      text += static_cast<char>(byte(rng));
    }
  }
  return text;
}

// Texts in which runs of near-misses ("<F<F<F...", "N=N=...") lead up to real
// matches that stand at every offset of a vector block, after text that was
// kept unchanged and after text that was removed; a run of one kind also
// serves as near-misses between matches of the others.
inline std::vector<std::string> NearMissTexts() {
  static constexpr std::string_view kRuns[] = {"<F", "</F", "N=", "<L", "<H>", "R="};
  static constexpr std::string_view kEndings[] = {
      "ONT a>", "ONT>", "ALIGN=v ", "INK R=R=rel=\"stylesheet\">", "<HEAD>", "rel=\"stylesheet\">"};
  static constexpr std::string_view kStarts[] = {"", "<FONT>ALIGN=x ", "<LINK "};
  auto repeat = [](std::string_view unit, std::size_t count) {
    std::string s;
    for (std::size_t i = 0; i < count; ++i) s += unit;
    return s;
  };
  std::vector<std::string> texts;
  for (std::string_view start : kStarts) {
    for (std::string_view run : kRuns) {
      for (std::string_view ending : kEndings) {
        for (std::size_t shift = 0; shift < 70; ++shift) {
          std::string text(start);
          text.append(shift, 'a');
          text += repeat(run, 100 / run.size());
          text += ending;
          text += repeat(run, 37);
          text += ending;
          text += " b>";
          texts.push_back(std::move(text));
        }
      }
    }
  }
  return texts;
}

// The edits whose bits are set in `bits`: bit i chooses the i-th edit of
// kEdits (1 the FONT edit, 2 the ALIGN edit, 4 the link's removal, 8 its
// insertion), as the random runs and the fuzzer's bytes choose them.
inline markup::EditSet EditsFromBits(unsigned bits) {
  markup::EditSet edits;
  for (const markup::Edit edit : markup::kEdits)
    edits.With(edit, (bits >> markup::IndexOf(edit) & 1u) != 0);
  return edits;
}

// One run: the ticked edits in the fixed order, the href percent-encoded
// as the batch run does before it inserts the line.
struct EditRun {
  markup::EditSet edits;
  std::string href;  // as typed, UTF-8
};

inline void ApplyRun(std::string& text, const EditRun& run) {
  using markup::Edit;
  if (run.edits.Contains(Edit::kRemoveFont)) markup::RemoveFontTags(text);
  if (run.edits.Contains(Edit::kRemoveAlign)) markup::RemoveAlignAttributes(text);
  if (run.edits.Contains(Edit::kRemoveStylesheet)) markup::RemoveStylesheetLink(text);
  if (run.edits.Contains(Edit::kInsertStylesheet))
    markup::InsertStylesheetLink(text, markup::PercentEncodeNonAscii(run.href));
}

inline std::string AfterRuns(std::string text, const std::vector<EditRun>& runs) {
  for (const EditRun& run : runs) ApplyRun(text, run);
  return text;
}

// Hrefs as a user types them, realistic and odd, none with a double quote:
// non-ASCII ones (encoded on insertion), blanks, '%', an apostrophe, the
// empty one, one that equals a page's own link, a single letter.
inline constexpr std::string_view kTypedHrefs[] = {
    "stylesheet.css",
    "css/site.css",
    "../gemeinsam/stil.css",
    "http://example.com/a b.css?v=2&x=1",
    "\xC3\xA4rger.css",
    "\xE2\x82\xAC/preise \xC3\x9F.css",
    "",
    "a%s%20b.css",
    "'alt'.css",
    "STYLESHEET.CSS",
    "alt.css",
    "x",
};

// One to `maxRuns` runs, each with at least one edit ticked.
inline std::vector<EditRun> RandomRuns(std::mt19937& rng, int maxRuns) {
  std::uniform_int_distribution<int> count(1, maxRuns);
  std::uniform_int_distribution<int> subset(1, 15);
  std::uniform_int_distribution<std::size_t> href(0, std::size(kTypedHrefs) - 1);
  std::vector<EditRun> runs(static_cast<std::size_t>(count(rng)));
  for (EditRun& run : runs) {
    run.edits = EditsFromBits(static_cast<unsigned>(subset(rng)));
    if (run.edits.Contains(markup::Edit::kInsertStylesheet))
      run.href = std::string(kTypedHrefs[href(rng)]);
  }
  return runs;
}

}  // namespace test_support
