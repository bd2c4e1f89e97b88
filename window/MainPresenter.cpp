/*
 * Carries out the main window's actions: it fills and trims the file list, starts batch runs,
 * restores, backup deletions and previews, and answers the running batch's questions from the
 * view's controls. The entries themselves live in the view; kept here are, among others, the
 * gauge, the status text and the set of entries that a folder walk found to be regular files.
 * running_ guards against a second start, since events are still handled while work lasts, and
 * end_requested_ carries a close request over to its end. Each starter clears running_ before it
 * calls RequestClose, or CloseRequested would refuse again.
 */
#include "window/MainPresenter.h"

#include <chrono>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>

#include "batch/BatchRun.h"
#include "batch/DeleteBackups.h"
#include "batch/EditTable.h"
#include "batch/FileCollection.h"
#include "batch/Platform.h"
#include "batch/Restore.h"
#include "files/FileService.h"
#include "files/Paths.h"
#include "texts/Texts.h"
#include "window/FileList.h"
#include "window/Placement.h"
#include "window/Preview.h"

namespace window {

MainPresenter::MainPresenter(MainView& view, FileServiceFactory files)
    : view_(view),
      files_(files ? std::move(files)
                   : FileServiceFactory([] { return files::MakeSystemFileService(); })),
      preview_files_([] { return files::MakeSystemFileService(files::StaleTemporaries::Leave); }) {}

MainPresenter::~MainPresenter() = default;

// ---- Events of the view ----

void MainPresenter::Shown() {
  ResetStatus();
  // Collapsed first, so that the first showing is centred at that size.
  if (!centred_) {
    centred_ = true;
    view_.CentreOnScreen();
  }
}

void MainPresenter::AddItemClicked() {
  // Every showing starts with the first filter entry, whatever the user
  // chose the time before.
  const std::vector<std::string> files = view_.ChooseFiles(1, open_folder_);
  if (files.empty()) return;
  // The next showing starts in the folder of this choice's first file.
  const std::string folder = files::ExtractFileDir(files.front());
  if (!folder.empty()) open_folder_ = folder;
  // Chosen by hand: taken as it is, a link too.
  for (const std::string& file : files) listed_regular_.erase(file);
  view_.AppendEntries(files);
}

void MainPresenter::RemoveItemClicked() {
  const int k = view_.SelectedEntry();
  if (k < 0 || k >= view_.EntryCount()) return;
  view_.RemoveEntry(k);
  view_.SelectEntry(SelectionAfterRemoving(k, view_.EntryCount()));
}

void MainPresenter::AboutClicked() { view_.ShowAbout(); }

void MainPresenter::ExitClicked() { view_.RequestClose(); }

void MainPresenter::ExecClicked() {
  // Progress reports let pending events in, so a second click can arrive while the first call is
  // still running; it ends here.
  if (running_) return;
  const std::unique_ptr<batch::Platform> platform = view_.MakeRunPlatform();
  running_ = true;
  end_requested_ = false;
  try {
    std::vector<std::string> entries;
    for (int i = 0; i < view_.EntryCount(); ++i) entries.push_back(view_.EntryAt(i));
    // The report gets its own copy of the entries and the ticked edits before the first
    // EntryReported can add to it by index.
    report_.Start(std::move(entries), PreviewChoices::Of(*this).edits);
    const std::unique_ptr<files::FileService> files = RunFiles();
    batch::RunBatch(*this, *platform, *files);
  } catch (const std::exception& error) {
    // The run has ended: a close request while its error shows is not held
    // back.
    running_ = false;
    platform->ShowError(error.what());
  }
  running_ = false;
  if (end_requested_) view_.RequestClose();
}

bool MainPresenter::CloseRequested() {
  if (!running_) return true;
  // The run finishes the file in hand; ExecClicked asks again when it
  // returns.
  end_requested_ = true;
  return false;
}

void MainPresenter::PathsDropped(const std::vector<std::string>& paths) {
  if (!inputs_enabled_ || paths.empty()) return;
  ReportAdded(AddPaths(paths));
}

std::unique_ptr<files::FileService> MainPresenter::RunFiles() {
  std::unique_ptr<files::FileService> files = files_();
  files->SetListedRegularFiles(
      std::make_shared<const files::FileService::PathSet>(listed_regular_));
  return files;
}

// The restore and delete entries need only a non-empty list, not a selection, because
// BackupActionChosen falls back to every entry.
std::vector<ListMenuEntry> MainPresenter::ListMenu() const {
  if (!inputs_enabled_) return {};
  return {
      {ListAction::kAddFolder, std::string(texts::kAddFolderMenu), true},
      {ListAction::kClearList, std::string(texts::kClearListMenu), view_.EntryCount() > 0},
      {ListAction::kPreview, std::string(texts::kPreviewMenu), view_.SelectedEntry() >= 0},
      {ListAction::kRestore, std::string(texts::kRestoreMenu), view_.EntryCount() > 0},
      {ListAction::kRestoreAll, std::string(texts::kRestoreAllMenu), view_.EntryCount() > 0},
      {ListAction::kDeleteBackups, std::string(texts::kDeleteBackupsMenu), view_.EntryCount() > 0},
      {ListAction::kDeleteAllBackups, std::string(texts::kDeleteAllBackupsMenu),
       view_.EntryCount() > 0},
      {ListAction::kReport, std::string(texts::kReportMenu), report_.Available()},
  };
}

void MainPresenter::ListActionChosen(ListAction action) {
  // Checked again, as the inputs may have been locked after ListMenu built the menu.
  if (!inputs_enabled_) return;
  switch (action) {
    case ListAction::kAddFolder:
      AddFolderChosen();
      break;
    case ListAction::kClearList:
      view_.ClearEntries();
      listed_regular_.clear();
      break;
    case ListAction::kPreview:
      PreviewChosen();
      break;
    case ListAction::kRestore:
      BackupActionChosen(true, false);
      break;
    case ListAction::kRestoreAll:
      BackupActionChosen(true, true);
      break;
    case ListAction::kDeleteBackups:
      BackupActionChosen(false, false);
      break;
    case ListAction::kDeleteAllBackups:
      BackupActionChosen(false, true);
      break;
    case ListAction::kReport:
      if (report_.Available()) view_.ShowReport(std::string(texts::kReportTitle), report_.Text());
      break;
  }
}

void MainPresenter::PreviewChosen() {
  if (running_) return;
  const int selected = view_.SelectedEntry();
  if (selected < 0 || selected >= view_.EntryCount()) return;
  const std::unique_ptr<batch::Platform> platform = view_.MakeRunPlatform();
  // Choices and path are read here, on the window's thread; the worker uses these copies and
  // touches the view only through Wake.
  const PreviewChoices choices = PreviewChoices::Of(*this);
  const std::string path = view_.EntryAt(selected);
  Preview preview;
  // A large file takes seconds: it is read and edited on a worker thread
  // while the window goes on handling its events, locked as during a run,
  // until the worker wakes it. A small one is done before the window would
  // notice (no locking, so the focus stays where it is).
  running_ = true;
  end_requested_ = false;
  bool locked = false;
  platform->SetBusyCursor(true);
  try {
    const std::unique_ptr<files::FileService> files = preview_files_();
    // Declared before the worker, so they are destroyed after it: should anything below throw, the
    // jthread's destructor joins the thread while the state it refers to still exists.
    std::mutex mutex;
    std::condition_variable finished;
    bool done = false, waiting = false;
    std::exception_ptr failure;
    std::jthread worker([&] {
      try {
        preview = MakePreview(choices, path, *files);
      } catch (...) {
        // An exception leaving a thread's function would end the program, so it is stored here and
        // rethrown after the join.
        failure = std::current_exception();
      }
      bool wake = false;
      {
        // done and waiting are handled under one mutex: either the window sees done in time and no
        // wake is sent, or the worker sees waiting and wakes it.
        const std::lock_guard<std::mutex> hold(mutex);
        done = true;
        wake = waiting;
      }
      finished.notify_one();
      // Only a window that waits is woken, so that no wake is left over for
      // a later preview.
      if (wake) view_.Wake();
    });
    {
      std::unique_lock<std::mutex> hold(mutex);
      // wait_for returns the predicate's value, false when 150 ms pass with the worker unfinished.
      // A preview made in 40 ms thus leaves waiting false; one that takes 2 s sets it.
      waiting = !finished.wait_for(hold, std::chrono::milliseconds(150), [&] { return done; });
    }
    if (waiting) {
      locked = true;
      EnableInputs(false);
      // The worker may finish and call Wake before this line is reached, so the view has to
      // remember a wake that comes early.
      view_.WaitForWake();
    }
    worker.join();
    if (failure) std::rethrow_exception(failure);
  } catch (const std::exception& error) {
    preview.outcome = Preview::Outcome::kUnreadable;
    preview.message = error.what();
  }
  if (locked) EnableInputs(true);
  platform->SetBusyCursor(false);
  running_ = false;
  if (end_requested_) {
    view_.RequestClose();
    return;
  }
  switch (preview.outcome) {
    case Preview::Outcome::kShown:
      view_.ShowPreview(preview);
      break;
    case Preview::Outcome::kNoAction:
      platform->ShowMessage(preview.message, batch::MessageKind::Warning,
                            batch::MessageButtons::Ok);
      break;
    case Preview::Outcome::kUnreadable:
      platform->ShowError(preview.message);
      break;
    case Preview::Outcome::kUnchanged:
      platform->ShowMessage(preview.message, batch::MessageKind::Information,
                            batch::MessageButtons::Ok);
      break;
  }
}

void MainPresenter::BackupActionChosen(bool restore, bool all) {
  if (running_) return;
  std::vector<std::string> entries;
  const int selected = view_.SelectedEntry();
  // Without a valid selection the action widens to the whole list, even though all is false.
  if (!all && selected >= 0 && selected < view_.EntryCount()) {
    entries.push_back(view_.EntryAt(selected));
  } else {
    const int count = view_.EntryCount();
    entries.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) entries.push_back(view_.EntryAt(i));
  }
  if (entries.empty()) return;
  const std::unique_ptr<batch::Platform> platform = view_.MakeRunPlatform();
  running_ = true;
  end_requested_ = false;
  try {
    const std::unique_ptr<files::FileService> files = RunFiles();
    if (restore) {
      batch::RunRestore(*this, *platform, *files, entries);
    } else {
      batch::RunDeleteBackups(*this, *platform, *files, entries);
    }
  } catch (const std::exception& error) {
    running_ = false;
    platform->ShowError(error.what());
  }
  running_ = false;
  if (end_requested_) view_.RequestClose();
}

void MainPresenter::AddFolderChosen() {
  const std::vector<std::string> folders = view_.ChooseFolders(folder_folder_);
  if (folders.empty()) return;
  // The next showing starts in the chosen folder's parent.
  const std::string parent = files::ExtractFileDir(folders.front());
  if (!parent.empty()) folder_folder_ = parent;
  ReportAdded(AddPaths(folders));
}

// ---- The list's rules ----

AddedPaths MainPresenter::AddPaths(const std::vector<std::string>& paths) {
  AddedPaths added;
  if (paths.empty()) return added;
  // One reading of the prefix serves both the walk and the note, so the two agree.
  const std::string prefix = view_.FieldText(Field::kBackUpPrefix);
  batch::NamedPathFiles found = batch::CollectNamedPaths(paths, {.backup_prefix = prefix});
  ListedPaths listed;
  const int count = view_.EntryCount();
  for (int i = 0; i < count; ++i) listed.Insert(view_.EntryAt(i));
  std::vector<std::string> entries;
  entries.reserve(found.entries.size());
  for (batch::NamedPathEntry& entry : found.entries) {
    // A path already listed keeps the mark it has in listed_regular_; only new ones are marked or
    // unmarked below.
    if (!listed.Insert(entry.path)) continue;
    if (entry.listed_regular) {
      listed_regular_.insert(entry.path);
    } else {
      // Clears a mark left by an entry of the same path that was removed from the list earlier.
      listed_regular_.erase(entry.path);
    }
    entries.push_back(std::move(entry.path));
  }
  if (!entries.empty()) view_.AppendEntries(entries);
  for (auto& [folder, reason] : found.unreadable) added.unreadable.push_back(std::move(folder));
  // found has been partly moved from by now; LeftOutNote reads just its backup and link lists,
  // which are untouched.
  added.note = LeftOutNote(found, prefix);
  return added;
}

void MainPresenter::ReportAdded(const AddedPaths& added) {
  WarnUnreadable(added.unreadable);
  if (added.note.empty()) return;
  view_.MakeRunPlatform()->ShowMessage(added.note, batch::MessageKind::Information,
                                       batch::MessageButtons::Ok);
}

void MainPresenter::WarnUnreadable(const std::vector<std::string>& folders) {
  if (folders.empty()) return;
  view_.ShowWarning(UnreadableFoldersText(folders));
}

// ---- batch::RunHost ----

int MainPresenter::FileCount() const { return view_.EntryCount(); }
std::string MainPresenter::FileAt(int index) const { return view_.EntryAt(index); }
bool MainPresenter::EditChecked(markup::Edit edit) const {
  return view_.IsChecked(batch::RowOf(edit).check_box);
}
bool MainPresenter::BackUpChecked() const { return view_.IsChecked(kBackUpCheckBox); }
std::string MainPresenter::BackUpPrefix() const { return view_.FieldText(Field::kBackUpPrefix); }
std::string MainPresenter::LinkHref() const { return view_.FieldText(Field::kLinkHref); }

// Zero and negative numbers leave the gauge as it is, and an empty text leaves the status line, so
// a caller can update one without the other.
void MainPresenter::ShowProgress(int position, int maximum, const std::string& text) {
  // Expanded every time: a height the user dragged goes back to the full one.
  const bool expand = view_.ClientHeight() != kMainExpandedHeight;
  if (expand) view_.SetClientHeight(kMainExpandedHeight);
  // Taken before the gauge changes, for the comparison below. Going from 1 to 2 of 300 keeps the
  // share at 0, so the gauge needs no repaint.
  const int share = gauge_.Share();
  bool gauge_changed = false;
  // The maximum goes first, because SetPosition cuts to it: from 0 of 100, a call with 150 of 200
  // would otherwise stop at 100.
  if (maximum > 0) gauge_changed = gauge_.SetMaximum(maximum);
  // SetPosition stands left of || so that it runs even when the maximum has changed already.
  if (position > 0) gauge_changed = gauge_.SetPosition(position) || gauge_changed;
  if (gauge_changed) view_.ShowGauge(gauge_.Position(), gauge_.Maximum());
  const bool new_text = !text.empty() && text != status_;
  if (new_text) {
    status_ = text;
    view_.ShowStatus(text, /*painted_now=*/true);
  }
  // What looks as before is not painted again: the gauge shows the share
  // alone.
  view_.PaintStatusNow(expand || gauge_.Share() != share, expand || new_text);
  // Clicks and close requests get in here during a run; CloseRequested then sets end_requested_,
  // which the run can read through EndRequested.
  view_.ProcessPendingEvents();
}

void MainPresenter::ResetStatus() {
  view_.SetClientHeight(kMainCollapsedHeight);
  // The maximum stays: after 9 of 9 the view is told 0 of 9. At 0 already, no gauge update is
  // sent.
  if (gauge_.SetPosition(0)) view_.ShowGauge(gauge_.Position(), gauge_.Maximum());
  status_ = std::string(texts::kReady);
  view_.ShowStatus(status_, /*painted_now=*/false);
}

void MainPresenter::EnableInputs(bool enabled) {
  // This flag also shuts out drops and the list's menu, which ask it and not the view's controls.
  inputs_enabled_ = enabled;
  view_.SetInputsEnabled(enabled);
}

}  // namespace window
