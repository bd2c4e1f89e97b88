/*
 * Keeps one optional report slot per entry of a run and turns the slots into text on request.
 * Start sizes the slots to the entry list, Add fills them by index, and Text walks both vectors in
 * step, so their lengths must stay equal.
 */
#include "window/RunReport.h"

#include <cstddef>
#include <utility>

#include "batch/EditTable.h"
#include "texts/Texts.h"

namespace window {

using Outcome = batch::EntryReport::Outcome;

void RunReport::Start(std::vector<std::string> entries, markup::EditSet ticked) {
  entries_ = std::move(entries);
  reports_.assign(entries_.size(), std::nullopt);
  ticked_ = ticked;
}

void RunReport::Add(int index, const batch::EntryReport& report) {
  // Before the first Start there are no slots, so any index is dropped here.
  if (index < 0 || static_cast<std::size_t>(index) >= reports_.size()) return;
  reports_[static_cast<std::size_t>(index)] = report;
}

bool RunReport::Available() const {
  for (const auto& report : reports_)
    if (report) return true;
  return false;
}

std::string RunReport::Text() const {
  markup::EditCounts total;
  std::size_t warnings = 0;
  int changed = 0, unchanged = 0, failed = 0, not_done = 0;
  std::string lines;
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    // An empty slot counts as kNotReached, so the four tallies add up to the number of entries:
    // three entries with one changed and one failed give 1, 0, 1, 1.
    const batch::EntryReport report =
        reports_[i].value_or(batch::EntryReport{.outcome = Outcome::kNotReached});
    switch (report.outcome) {
      case Outcome::kChanged:
        ++changed;
        break;
      case Outcome::kUnchanged:
        ++unchanged;
        break;
      case Outcome::kFailed:
        ++failed;
        break;
      case Outcome::kNotReached:
      case Outcome::kMarkedBackup:
        ++not_done;
        break;
    }
    total += report.counts;
    warnings += report.warnings;
    lines += texts::ReportLine(entries_[i], static_cast<int>(report.outcome),
                               batch::CountsText(report.counts, ticked_), report.warnings,
                               report.message);
    lines += '\n';
  }
  // The summary needs the finished totals, so the entry lines are gathered first and appended
  // after it.
  return texts::ReportSummary(static_cast<int>(entries_.size()), changed, unchanged, failed,
                              not_done, batch::CountsText(total, ticked_), warnings) +
         "\n" + lines;
}

}  // namespace window
