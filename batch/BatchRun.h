// The batch run behind the main window's execute button: start check, backup
// copies, then load, edit and rewrite every listed file, with progress
// reports, questions and closing messages. Synchronous; keeps no state from
// one run to the next.
#pragma once

namespace batch {

class BatchWindow;
class Platform;
class FileService;

void RunBatch(BatchWindow& window, Platform& platform, FileService& files);

}  // namespace batch
