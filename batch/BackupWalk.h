// The walk over backups that restoring files and deleting backups share:
// one item at a time, in order, with the progress and the end requests of a
// run. First window.ShowProgress(0, n - 1, first_text); then for each item
// an item without a backup goes to `missing` (no report, no events), and
// every other item has pending events processed, ends the walk on
// window.EndRequested(), is reported with window.ShowProgress(i, -1,
// progress_text(item)) and goes to `step`. `step` returns false to end the
// walk; an exception out of it goes to `failed` (inside the catch, so that
// CurrentErrorMessage names it), which returns whether to go on.
//
//   const bool ended = WalkBackups(window, platform, items, std::string(texts::kDeletingBackups),
//       [](const RestoreItem& item) { return texts::DeletingText(item.backup); },
//       [&](const RestoreItem&) { ++without_backup; },
//       [&](const RestoreItem& item) { files.RemoveFile(item.backup); return true; },
//       [&](const RestoreItem& item) { return keep_going; });
//   // ended: the walk stopped at an end request
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "batch/Platform.h"
#include "batch/Restore.h"
#include "batch/RunHost.h"

namespace batch {

// Returns whether the walk stopped at an end request.
template <class ProgressText, class Missing, class Step, class Failed>
bool WalkBackups(RunHost& window, Platform& platform, const std::vector<RestoreItem>& items,
                 const std::string& first_text, ProgressText progress_text, Missing missing,
                 Step step, Failed failed) {
  const int count = static_cast<int>(items.size());
  window.ShowProgress(0, count - 1, first_text);
  for (int i = 0; i < count; ++i) {
    const RestoreItem& item = items[static_cast<std::size_t>(i)];
    if (item.backup_kind == EntryKind::kMissing) {
      missing(item);
      continue;
    }
    platform.ProcessMessages();
    if (window.EndRequested()) return true;
    window.ShowProgress(i, -1, progress_text(item));
    try {
      if (!step(item)) return false;
    } catch (...) {
      if (!failed(item)) return false;
    }
  }
  return false;
}

}  // namespace batch
