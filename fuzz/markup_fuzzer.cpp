// Fuzzes the markup edits against the literal reference of the tests: the
// first input byte picks the edit (or all four in order), for the insertion
// the next byte gives the href's length and the bytes after it the href, and
// the remaining bytes are the text. The FONT and ALIGN passes are also checked
// in every build of the scanning kernels (baseline, AVX2, AVX-512), not only in the one
// the edits use. Any difference aborts.
//
// The choice of all four also checks the counting pass against the same
// reference (the text it makes and the changes it counts), the warnings scan and the markup-only
// edits (see CheckScans). The last choice fuzzes the restore check: the next byte gives the number
// of runs (1 to 4), one byte per run its ticked edits and its href (from the
// tests' typed hrefs), the rest is the backup. The check must take what the
// runs made of it for their result (see CheckRestore for the exceptions),
// and every "yes" must come with edits that give it.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "RandomMarkup.h"
#include "ReferenceEdits.h"
#include "ReferenceWarnings.h"
#include "markup/EditCounts.h"
#include "markup/EditWarnings.h"
#include "markup/Kernels.h"
#include "markup/MarkupEdits.h"
#include "markup/MarkupOnlyEdits.h"
#include "markup/RestoreCheck.h"

extern "C" size_t LLVMFuzzerMutate(uint8_t* data, size_t size, size_t max_size);

namespace {

void Report(const char* edit, std::string_view input, const std::string& real,
            const std::string& literal) {
  std::fprintf(stderr,
               "%s differs from the literal scheme: input %zu bytes, real %zu, literal %zu\n", edit,
               input.size(), real.size(), literal.size());
  std::abort();
}

template <typename Real, typename Literal>
void Check(const char* edit, std::string_view input, Real real_edit, Literal literal_edit) {
  std::string real(input);
  std::string literal(input);
  real_edit(real);
  literal_edit(literal);
  if (real != literal) Report(edit, input, real, literal);
}

// Every build of the scanning passes that this processor runs.
const std::vector<const markup::kernels::PassSet*>& Builds() {
  static const std::vector<const markup::kernels::PassSet*> builds = [] {
    std::vector<const markup::kernels::PassSet*> all{&markup::kernels::Baseline()};
    if (markup::kernels::Avx2() != nullptr) all.push_back(markup::kernels::Avx2());
    if (markup::kernels::Avx512() != nullptr) all.push_back(markup::kernels::Avx512());
    return all;
  }();
  return builds;
}

// Runs taken from the input's bytes, applied to the rest; the restore check
// must recognise the result.
void CheckRestore(std::string_view input) {
  if (input.empty()) return;
  const std::size_t count = 1 + static_cast<unsigned char>(input[0]) % 4;
  input.remove_prefix(1);
  std::vector<test_support::EditRun> runs;
  constexpr std::size_t kHrefs = std::size(test_support::kTypedHrefs);
  for (std::size_t i = 0; i < count && !input.empty(); ++i) {
    const unsigned byte = static_cast<unsigned char>(input[0]);
    input.remove_prefix(1);
    runs.push_back({.edits = test_support::EditsFromBits(byte & 15u),
                    .href = std::string(test_support::kTypedHrefs[(byte >> 4) % kHrefs])});
  }
  const std::string backup(input);
  const std::string current = test_support::AfterRuns(backup, runs);
  const markup::EditResultCheck check = markup::CheckEditResult(backup, current);
  // A "no" is safe but must not happen, except when the search stopped at
  // its limit (texts made almost wholly of patterns, where nearly every
  // sequence of edits gives another text) or when the backup already holds
  // pieces of inserted lines (a " rel=\"stylesheet\" href=\"" without its
  // line), which lead the search's guides astray.
  const bool look_alike = backup.find(" rel=\"stylesheet\" href=\"") != std::string::npos;
  if (!check.IsEditResult() && !look_alike &&
      check.verdict != markup::EditResultCheck::Verdict::kSearchLimit) {
    std::fprintf(stderr, "restore check: %zu runs not recognised (verdict %d), backup %zu bytes\n",
                 runs.size(), static_cast<int>(check.verdict), backup.size());
    std::abort();
  }
  if (check.verdict == markup::EditResultCheck::Verdict::kEditResult) {
    std::string replayed = backup;
    markup::ApplyEditSteps(replayed, check.steps);
    if (replayed != current) {
      std::fprintf(stderr, "restore check: its edits do not give the file\n");
      std::abort();
    }
  }
}

// The warnings scan ends on any text, gives what the byte-wise reference
// gives (on texts of up to 4 KiB), counts by edit and place what it lists, every warning stands on
// its edit's pattern, and the markup-only edits only ever remove bytes, in order.
void CheckScans(std::string_view text) {
  const std::vector<markup::EditWarning> warnings =
      markup::FindEditWarnings(text, markup::EditSet::All());
  // The byte-wise reference counts lines afresh for every warning.
  if (text.size() <= 4096 &&
      warnings != test_support::ReferenceEditWarnings(text, markup::EditSet::All())) {
    std::fprintf(stderr, "warnings differ from the byte-wise reference\n");
    std::abort();
  }
  if (markup::CountEditWarnings(text, markup::EditSet::All()) != test_support::CountsOf(warnings)) {
    std::fprintf(stderr, "counted warnings differ from the listed ones\n");
    std::abort();
  }
  for (const markup::EditWarning& w : warnings) {
    const std::string_view at = text.substr(w.offset);
    const bool stands = !at.empty() && (at[0] == '<' || at[0] == 'A' || at[0] == 'a');
    if (!stands || w.line == 0 || w.column == 0) {
      std::fprintf(stderr, "warning at %zu does not stand on a pattern\n", w.offset);
      std::abort();
    }
  }
  std::string only(text);
  markup::RemoveFontTagsInMarkup(only);
  markup::RemoveAlignAttributesInMarkup(only);
  // A subsequence of the text: what is left is the text with bytes removed.
  std::size_t at = 0;
  for (const char c : only) {
    while (at < text.size() && text[at] != c) ++at;
    if (at == text.size()) {
      std::fprintf(stderr, "markup-only edits added bytes\n");
      std::abort();
    }
    ++at;
  }
}

// The counting pass counts what the literal edits remove and insert, edit by
// edit (one at a time, as a run with a report calls it) and all four at once.
void CheckCounts(std::string_view text, std::string_view href) {
  const auto check = [&](const char* how, const markup::EditCounts& counted,
                         const markup::EditCounts& literal) {
    if (counted == literal) return;
    for (const markup::Edit edit : markup::kEdits) {
      std::fprintf(stderr, "%s: edit %zu counted %zu, literal %zu\n", how, markup::IndexOf(edit),
                   counted[edit], literal[edit]);
    }
    std::abort();
  };
  std::string one_by_one(text), literal(text);
  markup::EditCounts counted, expected;
  for (const markup::Edit edit : markup::kEdits) {
    counted += markup::CountEdits(one_by_one, {edit}, href);
    expected += test_support::ReferenceCountEdits(literal, {edit}, href);
  }
  check("one edit at a time", counted, expected);
  std::string all(text), all_literal(text);
  check("all four", markup::CountEdits(all, markup::EditSet::All(), href),
        test_support::ReferenceCountEdits(all_literal, markup::EditSet::All(), href));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const unsigned choice = data[0] % 6;
  std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
  std::string_view href = "style.css";
  if (choice == 5) {
    CheckRestore(rest);
    return 0;
  }
  if (choice >= 3 && !rest.empty()) {
    const std::size_t len = static_cast<unsigned char>(rest[0]) % 16;
    rest.remove_prefix(1);
    href = rest.substr(0, len);
    rest.remove_prefix(href.size());
  }
  switch (choice) {
    case 0:
      Check("RemoveFontTags", rest, markup::RemoveFontTags, test_support::ReferenceRemoveFontTags);
      for (const markup::kernels::PassSet* passes : Builds()) {
        Check(
            passes->name, rest,
            [&](std::string& t) {
              t.resize(passes->openingFontTags(t.data(), t.size()));
              t.resize(passes->closingFontTags(t.data(), t.size()));
            },
            test_support::ReferenceRemoveFontTags);
      }
      break;
    case 1:
      Check("RemoveAlignAttributes", rest, markup::RemoveAlignAttributes,
            test_support::ReferenceRemoveAlignAttributes);
      for (const markup::kernels::PassSet* passes : Builds()) {
        Check(
            passes->name, rest,
            [&](std::string& t) { t.resize(passes->alignAttributes(t.data(), t.size())); },
            test_support::ReferenceRemoveAlignAttributes);
      }
      break;
    case 2:
      Check("RemoveStylesheetLink", rest, markup::RemoveStylesheetLink,
            test_support::ReferenceRemoveStylesheetLink);
      break;
    case 3:
      Check(
          "InsertStylesheetLink", rest,
          [&](std::string& t) { markup::InsertStylesheetLink(t, href); },
          [&](std::string& t) { test_support::ReferenceInsertStylesheetLink(t, href); });
      break;
    default:
      // The counting pass that runs with a report (the window, the command)
      // writes exactly what the edits write, also one edit at a time.
      Check(
          "counting pass", rest,
          [&](std::string& t) {
            using markup::Edit;
            markup::CountEdits(t, {Edit::kRemoveFont}, {});
            markup::CountEdits(t, {Edit::kRemoveAlign}, {});
            markup::CountEdits(t, {Edit::kRemoveStylesheet, Edit::kInsertStylesheet}, href);
          },
          [&](std::string& t) {
            test_support::ReferenceRemoveFontTags(t);
            test_support::ReferenceRemoveAlignAttributes(t);
            test_support::ReferenceRemoveStylesheetLink(t);
            test_support::ReferenceInsertStylesheetLink(t, href);
          });
      CheckCounts(rest, href);
      CheckScans(rest);
      Check(
          "all four edits", rest,
          [&](std::string& t) {
            markup::RemoveFontTags(t);
            markup::RemoveAlignAttributes(t);
            markup::RemoveStylesheetLink(t);
            markup::InsertStylesheetLink(t, href);
          },
          [&](std::string& t) {
            test_support::ReferenceRemoveFontTags(t);
            test_support::ReferenceRemoveAlignAttributes(t);
            test_support::ReferenceRemoveStylesheetLink(t);
            test_support::ReferenceInsertStylesheetLink(t, href);
          });
      break;
  }
  return 0;
}

// Half of the mutations splice a piece of a pattern ("<FONT", "</fo", "NT>",
// quotes...) into the input, so that joined tags turn up quickly.
extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* data, size_t size, size_t max_size,
                                          unsigned int seed) {
  std::mt19937 rng(seed);
  if (rng() % 2 == 0) return LLVMFuzzerMutate(data, size, max_size);
  constexpr std::size_t kCount =
      sizeof(test_support::kMarkupPieces) / sizeof(test_support::kMarkupPieces[0]);
  const std::string_view piece = test_support::kMarkupPieces[rng() % kCount];
  if (size + piece.size() > max_size) return LLVMFuzzerMutate(data, size, max_size);
  const std::size_t pos = size == 0 ? 0 : 1 + rng() % size;  // keep the choice byte first
  std::memmove(data + pos + piece.size(), data + pos, size - pos);
  std::memcpy(data + pos, piece.data(), piece.size());
  return size + piece.size();
}
