// What the main window "Haupt" decides, for every toolkit: what each button
// and menu entry does, the list's rules, the start of a run and its wiring to
// the batch core, locking the inputs, the status texts, the gauge's values,
// expanding and collapsing the status panel, and ending while a run lasts.
// It works a window::MainView, which a toolkit view implements, and is the
// batch::RunHost of the runs it starts.
//
// The view turns its events into the calls below (BtnExec's click into
// ExecClicked, its first and later showings into Shown, its close box into
// CloseRequested, ...) and draws what the presenter sets.
//
//   THaupt() : presenter_(*this) {}                 // the view owns its presenter
//   void THaupt::showEvent(QShowEvent*) { presenter_.Shown(); }
//   connect(BtnExec, &QPushButton::clicked, [this] { presenter_.ExecClicked(); });
//
// The run side (batch::RunHost), as the run calls it:
//   ShowProgress(3, 9, "a.html: wird geladen...")  expands, gauge 3 of 9
//   ShowProgress(-1, -1, "")                        expands, nothing else
//   ResetStatus()                                   collapses, 0, "Bereit."
//   EnableInputs(false)                             locks GroupBox1..3 and BtnExec
//
// Ending during a run: the exit button and the close box stay usable while
// ExecClicked runs the batch. A close request then only marks the end as
// requested (EndRequested() turns true) and is refused; the run finishes the
// file in hand and returns, and the window is asked to close after it, which
// ends the program. While idle, a close request is granted at once, without
// a question.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "batch/RunHost.h"
#include "window/Gauge.h"
#include "window/MainView.h"
#include "window/RunReport.h"

namespace files {
class FileService;
}

namespace window {

// The open dialog's filter: description and patterns of each entry separated
// by vertical bars.
inline constexpr char kOpenFilter[] = "htm/html/php3/css|*.htm;*.html;*.php3;*.css|*.*|*.*";
// The open dialog's extension for a typed name without one.
inline constexpr char kOpenDefaultExtension[] = "html";

// The actions of the file list's context menu. Each entry's text has an
// accelerator letter ('&') that no other entry of the menu has.
enum class ListAction {
  kAddFolder,         // "Ordner &hinzufügen...": a folder chooser, then AddPaths
  kClearList,         // "&Liste leeren"
  kPreview,           // "&Vorschau...": the selected entry's preview (window/Preview.h)
  kRestore,           // "Aus Sicherheitskopien &wiederherstellen...": batch::RunRestore
                      // over the selected entry, or all when none is selected
  kRestoreAll,        // "&Alle Einträge aus Sicherheitskopien wiederherstellen...": all
  kDeleteBackups,     // "&Sicherheitskopien löschen...": batch::RunDeleteBackups,
                      // the selected entry or all as for kRestore
  kDeleteAllBackups,  // "Sicherheitskopien aller &Einträge löschen...": all
  kReport,            // "&Bericht des letzten Laufs...": window/RunReport.h
};

// What one adding to the list (AddPaths) has to tell the user.
struct AddedPaths {
  // Folders that could not be read; their files are missing.
  std::vector<std::string> unreadable;
  // What the folder rule left out (backups, links), as the note that tells
  // it; empty when nothing was left out.
  std::string note;
};

struct ListMenuEntry {
  ListAction action;
  std::string text;  // UTF-8, with '&' before an accelerator letter if any
  bool enabled = true;
};

class MainPresenter : public batch::RunHost {
 public:
  // Makes the file service of one run; by default files::MakeSystemFileService.
  using FileServiceFactory = std::function<std::unique_ptr<files::FileService>()>;

  explicit MainPresenter(MainView& view, FileServiceFactory files = {});
  ~MainPresenter() override;

  // The file service a preview reads through; by default the system's,
  // leaving a killed run's temporaries where they are, so that a preview
  // writes nothing at all.
  void SetPreviewFiles(FileServiceFactory files) { preview_files_ = std::move(files); }

  // --- Events of the view ---

  // The window is shown by the program (not restored from the task bar):
  // the status panel collapses; the first time, the window is then centred
  // at that size.
  void Shown();
  // BtnAddItem: the open dialog with its first filter entry, starting in the
  // folder of the first file of the last choice; every chosen path is
  // appended in the dialog's order, listed or not; the selection stays.
  void AddItemClicked();
  // BtnRemoveItem and the Delete key: removes the selected entry and selects
  // the one that followed it, else the new last one; nothing without a
  // selection.
  void RemoveItemClicked();
  // BtnAbout: the About window, modally.
  void AboutClicked();
  // BtnExit: asks the window to close (see CloseRequested).
  void ExitClicked();
  // BtnExec: the batch run (batch::RunBatch) over this presenter, the view's
  // run platform and a new file service. An error that leaves the run is
  // shown by the platform's error display. Ignored while a run lasts.
  void ExecClicked();
  // The window is asked to close (close box, system menu, RequestClose).
  // Returns whether it may: always while idle; while a run lasts the end is
  // only marked, and the window is asked again once the run is over.
  bool CloseRequested();
  // Paths dropped onto the list, in the drop's order: added as AddPaths adds
  // them, with the warning about unreadable folders. Ignored while the
  // inputs are locked.
  void PathsDropped(const std::vector<std::string>& paths);

  // The list's context menu: its entries, in order, or none while the
  // inputs are locked (no menu then). "Liste leeren", the restores and the
  // deletions are disabled for an empty list, "Vorschau..." without a
  // selected entry, the report before a run has reported an entry.
  std::vector<ListMenuEntry> ListMenu() const;
  // The entry the user chose in that menu.
  void ListActionChosen(ListAction action);

  // --- The list's rules ---

  // Adds what the paths give together, in order, by the folder rule that
  // karvelo-cli walks by (batch::CollectNamedPaths): a file (or any path that
  // is not a folder) itself, a folder its pages (*.htm, *.html, *.php3)
  // sorted by bytes, without the backups by the backup prefix in the window
  // now, links only to pages inside the folders named in this call, links to
  // folders not followed. A path already listed is skipped: the entries are
  // read once per call, so a call costs time linear in the entries listed
  // and the paths found. Returns the folders that could not be read and the
  // note about what the rule left out.
  //   AddPaths({"/site"}) lists "/site/a.htm", "/site/b/c.html", ...
  AddedPaths AddPaths(const std::vector<std::string>& paths);
  // Tells what AddPaths returned, once per adding: the warning about
  // unreadable folders (WarnUnreadable), then the note as an information.
  void ReportAdded(const AddedPaths& added);
  // The warning that names the folders AddPaths could not read; none when
  // `folders` is empty.
  void WarnUnreadable(const std::vector<std::string>& folders);

  // --- State ---

  bool Running() const { return running_; }
  bool InputsEnabled() const { return inputs_enabled_; }
  const GaugeValues& Gauge() const { return gauge_; }

  // --- batch::RunHost ---
  int FileCount() const override;
  std::string FileAt(int index) const override;
  bool EditChecked(markup::Edit edit) const override;
  bool BackUpChecked() const override;
  std::string BackUpPrefix() const override;
  std::string LinkHref() const override;
  void ShowProgress(int position, int maximum, const std::string& text) override;
  void ResetStatus() override;
  void EnableInputs(bool enabled) override;
  bool EndRequested() const override { return end_requested_; }
  bool WantsEntryReports() const override { return true; }
  void EntryReported(int index, const batch::EntryReport& report) override {
    report_.Add(index, report);
  }

 private:
  // "Ordner hinzufügen...": the folder chooser, then AddPaths and the warning.
  void AddFolderChosen();
  // "Vorschau...": no edit ticked gives the run's warning, a file that
  // cannot be read the run's error display, an unchanged file a message;
  // otherwise the view shows the preview modally. It is made on another
  // thread under the hour-glass; when that takes longer than a moment (a
  // large file) the inputs are locked and the window handles its events
  // meanwhile; a close request then ends the program after it, without
  // showing it.
  void PreviewChosen();
  // The restore (batch::RunRestore) or the deletion of backups
  // (batch::RunDeleteBackups) over the selected entry, or every entry when
  // none is selected or `all` is set, with this presenter as its window
  // (status panel, locked inputs, end requests).
  void BackupActionChosen(bool restore, bool all);

  // A new file service for a run or a restore, told which entries a folder
  // walk listed as regular files.
  std::unique_ptr<files::FileService> RunFiles();

  MainView& view_;
  FileServiceFactory files_;
  // Entries a folder walk listed as regular files (not links); a path the
  // user names directly leaves it.
  std::unordered_set<std::string> listed_regular_;
  RunReport report_;  // of the last run, until the next
  FileServiceFactory preview_files_;
  GaugeValues gauge_;
  // The status line's text as last set, to skip setting the same text again.
  std::string status_;
  std::string open_folder_;    // where the open dialog starts next
  std::string folder_folder_;  // where the folder chooser starts next
  bool inputs_enabled_ = true;
  bool running_ = false;
  bool end_requested_ = false;
  bool centred_ = false;
};

}  // namespace window
