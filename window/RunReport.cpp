#include "window/RunReport.h"

#include <cstddef>
#include <utility>

#include "texts/Texts.h"

namespace window {
namespace {

using Outcome = batch::EntryReport::Outcome;

std::string CountsText(const markup::EditCounts& c, const markup::EditChoice& ticked) {
  const auto when = [](bool on, std::size_t n) {
    return on ? std::optional<std::size_t>(n) : std::nullopt;
  };
  return texts::PreviewCounts(when(ticked.remove_font, c.font_tags),
                              when(ticked.remove_align, c.align_attributes),
                              when(ticked.remove_stylesheet, c.stylesheet_removed),
                              when(ticked.add_stylesheet, c.stylesheet_inserted));
}

}  // namespace

void RunReport::Start(std::vector<std::string> entries, const markup::EditChoice& ticked) {
  entries_ = std::move(entries);
  reports_.assign(entries_.size(), std::nullopt);
  ticked_ = ticked;
}

void RunReport::Add(int index, const batch::EntryReport& report) {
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
    total.font_tags += report.counts.font_tags;
    total.align_attributes += report.counts.align_attributes;
    total.stylesheet_removed += report.counts.stylesheet_removed;
    total.stylesheet_inserted += report.counts.stylesheet_inserted;
    warnings += report.warnings;
    lines += texts::ReportLine(entries_[i], static_cast<int>(report.outcome),
                               CountsText(report.counts, ticked_), report.warnings, report.message);
    lines += '\n';
  }
  return texts::ReportSummary(static_cast<int>(entries_.size()), changed, unchanged, failed,
                              not_done, CountsText(total, ticked_), warnings) +
         "\n" + lines;
}

}  // namespace window
