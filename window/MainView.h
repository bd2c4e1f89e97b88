// The main window "Haupt" as its presenter (window::MainPresenter) sees it: the
// controls' states, the file list, the status panel, the dialogs and other
// windows. A toolkit view (Qt's THaupt, the Win32 window) implements it by
// creating the controls, drawing them and reading or setting them here; it
// decides nothing itself. Every text is UTF-8; a path is the exact bytes of a
// name (UTF-8 on Windows).
//
// The list's entries live in the list control: the view holds them and the
// presenter reads them at the moment it needs them, as the run reads every
// choice.
//
//   class THaupt : public QWidget, private window::MainView { ... };
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace batch {
class Platform;
}

namespace window {

struct Preview;

// The check box of the backups ("Sicherheitskopien erstellen") by its object
// name; each edit's check box is named by its row of the edit table
// (batch::RowOf(edit).check_box, "CheckFONT").
inline constexpr std::string_view kBackUpCheckBox = "CheckBackUp";

// The edit fields a run reads.
enum class Field {
  kBackUpPrefix,  // EdBackUpPrefix, "backup_" in the layout
  kLinkHref,      // EdLinkHref, "stylesheet.css" in the layout
};

class MainView {
 public:
  virtual ~MainView() = default;

  // --- The choices, as the controls hold them now ---
  // The check box of that object name, as both forms name their controls.
  virtual bool IsChecked(std::string_view check_box) const = 0;
  virtual std::string FieldText(Field field) const = 0;

  // --- The file list (BoxFiles) ---
  virtual int EntryCount() const = 0;
  // The path bytes of the entry at `index` (0-based, within EntryCount()).
  virtual std::string EntryAt(int index) const = 0;
  // The selected entry, -1 when none is (a current entry that is not
  // selected does not count).
  virtual int SelectedEntry() const = 0;
  // Appends the paths in order; the selection stays as it is.
  virtual void AppendEntries(const std::vector<std::string>& paths) = 0;
  // Deletes one entry and has the list repainted.
  virtual void RemoveEntry(int index) = 0;
  // Selects the entry at `index` alone; -1 selects none.
  virtual void SelectEntry(int index) = 0;
  virtual void ClearEntries() = 0;

  // --- The status panel and the inputs ---
  // The client area's height; the width is fixed (window/Placement.h).
  virtual int ClientHeight() const = 0;
  virtual void SetClientHeight(int height) = 0;
  // The gauge's values to draw (window::GaugeValues keeps their rules).
  virtual void ShowGauge(std::int32_t position, std::int32_t maximum) = 0;
  // The status line's text. With `painted_now` PaintStatusNow follows at
  // once, so no later repaint need be scheduled where the toolkit allows
  // that; without it the line is repainted as the toolkit usually does.
  virtual void ShowStatus(const std::string& text, bool painted_now) = 0;
  // Paints the gauge and the status line at once, each only when its flag
  // says it changed; the gauge first.
  virtual void PaintStatusNow(bool gauge, bool status) = 0;
  // Handles every pending window event, then returns.
  virtual void ProcessPendingEvents() = 0;
  // Handles the window's events, waiting for each, until Wake() is called,
  // then returns; at once when Wake() came before. The presenter waits so
  // for the work of another thread (a preview), which calls Wake() from that
  // thread when it is done (Qt: a queued call; Win32: a posted message).
  virtual void WaitForWake() = 0;
  virtual void Wake() = 0;
  // Enables or disables GroupBox1, GroupBox2, GroupBox3 and BtnExec, in this
  // order, and nothing else: a disabled group takes no input for any control
  // inside it.
  virtual void SetInputsEnabled(bool enabled) = 0;

  // --- Dialogs, other windows, the window itself ---
  // The open dialog MyOpenDlg ("Datei(en)  auswählen", kOpenFilter, several
  // files, default extension "html"), shown modally with filter entry
  // `filter_index` (1-based) selected and, when `start_folder` is not empty,
  // showing that folder. Returns the full paths chosen, in the dialog's
  // order; none when the user cancels.
  virtual std::vector<std::string> ChooseFiles(int filter_index,
                                               const std::string& start_folder) = 0;
  // The folder chooser of "Ordner hinzufügen...", the same way.
  virtual std::vector<std::string> ChooseFolders(const std::string& start_folder) = 0;
  // A modal message box of the warning kind ("Warnung") with "OK".
  virtual void ShowWarning(const std::string& text) = 0;
  // Shows the About window modally, when there is one; its result does not
  // matter.
  virtual void ShowAbout() = 0;
  // The preview window of one file (window/Preview.h), modally: its title,
  // the counts line, the warnings' places, the diff's rows as PreviewRow
  // writes them in a fixed-pitch font (removed rows on the removed
  // background of PreviewColoursFor, added rows on the added one, the bytes
  // that changed within them on the marks' colours, hunk headers and notes
  // in italics), the note when the diff is cut short, and "Schließen" (also
  // Esc). A view that cannot colour a row (the Win32 plain field, where no
  // rich-text control loads) shows the same rows uncoloured.
  virtual void ShowPreview(const Preview& preview) = 0;
  // The report of the last run (window/RunReport.h), modally: `title`, the
  // text in a read-only field the user can select and copy from, and
  // "Schließen" (also Esc).
  virtual void ShowReport(const std::string& title, const std::string& text) = 0;
  // Asks the window to close, as its close box does; the request comes back
  // to MainPresenter::CloseRequested.
  virtual void RequestClose() = 0;
  // Centres the window on the screen that holds the mouse pointer
  // (window/Placement.h), at its present size.
  virtual void CentreOnScreen() = 0;
  // The platform side of one run: message boxes parented to this window, the
  // busy cursor, event processing, the default error display.
  virtual std::unique_ptr<batch::Platform> MakeRunPlatform() = 0;
};

}  // namespace window
