// THaupt, the main window "Haupt": the file list with its add and remove
// buttons, the edit and backup options, the stylesheet options, the execute,
// About and exit buttons, and below them a status panel with a pie gauge and
// a status line. Its layout is resources/UHaupt.ui.
//
// THaupt is the Qt view of window::MainPresenter, which decides what every
// button, menu entry, drop and key does, runs the batch and sets the status
// panel (window/MainPresenter.h); THaupt creates the controls, draws them
// and turns Qt's events into the presenter's calls. The presenter is the
// run's batch::RunHost; the window operations below hand on to it:
//   ShowProgress(3, 9, "a.html: wird geladen...")  expands, gauge 3 of 9
//   ResetStatus()                                   collapses, 0, "Bereit."
//   EnableInputs(false)                             locks GroupBox1..3 and BtnExec
//
// The window's client area is 413 pixels wide and fixed. Collapsed it is 310
// high and the status panel (y 312..345) lies below its bottom edge;
// expanded it is 348 high and the panel is in view. The user may drag the
// height anywhere between the two.
//
// The file list beyond the add button: files and folders dropped onto it,
// its context menu ("Ordner hinzufügen...", "Liste leeren", "Vorschau...",
// "Aus Sicherheitskopien wiederherstellen..."), the Delete key
// (like BtnRemoveItem) and the program's arguments (AddPaths). Each entry
// keeps the exact bytes of its path, which the run reads; the list shows them
// as text (see ui/FileEntries.h).
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <QByteArray>
#include <QCheckBox>
#include <QList>
#include <QStringList>
#include <QWidget>

#include "window/MainPresenter.h"
#include "window/MainView.h"
#include "window/Placement.h"

class QDialog;
class QEventLoop;
class QFileDialog;
class QListWidgetItem;

namespace Ui {
class THaupt;
}

namespace ui {

class THaupt : public QWidget, private window::MainView {
  Q_OBJECT

 public:
  static constexpr int kClientWidth = window::kMainClientWidth;
  static constexpr int kCollapsedHeight = window::kMainCollapsedHeight;
  static constexpr int kExpandedHeight = window::kMainExpandedHeight;

  explicit THaupt(QWidget* parent = nullptr);
  ~THaupt() override;

  // The About window that BtnAboutClick shows modally; none by default.
  void SetAboutWindow(QDialog* about) { about_ = about; }

  // The window's logic, and the run's batch::RunHost.
  window::MainPresenter& Presenter() { return presenter_; }
  const window::MainPresenter& Presenter() const { return presenter_; }

  // The run side, handed on to the presenter.
  int FileCount() const { return presenter_.FileCount(); }
  std::string FileAt(int index) const { return presenter_.FileAt(index); }
  void ShowProgress(int position, int maximum, const std::string& text) {
    presenter_.ShowProgress(position, maximum, text);
  }
  void ResetStatus() { presenter_.ResetStatus(); }
  void EnableInputs(bool enabled) { presenter_.EnableInputs(enabled); }
  bool EndRequested() const { return presenter_.EndRequested(); }

  // Adds what the paths give (window::MainPresenter::AddPaths): a file
  // itself, a folder its pages by the folder rule; listed paths are skipped.
  // Returns the folders that could not be read and the note about what the
  // rule left out.
  window::AddedPaths AddPaths(const QList<QByteArray>& paths);
  // The warning that names the folders AddPaths could not read and the note,
  // each only when there is something to tell.
  void ReportAdded(const window::AddedPaths& added) { presenter_.ReportAdded(added); }

  // The exact bytes of the entry at `index`.
  QByteArray EntryBytes(int index) const;

  // The list's context menu at a global position, and the actions that tests call directly.
  void BoxFilesContextMenu(const QPoint& global_pos);
  void AddFolderClick() { presenter_.ListActionChosen(window::ListAction::kAddFolder); }
  void ClearListClick() { presenter_.ListActionChosen(window::ListAction::kClearList); }

  // Event handlers, as the buttons call them.
  void FormShow() { presenter_.Shown(); }
  void BtnAddItemClick() { presenter_.AddItemClicked(); }
  void BtnRemoveItemClick() { presenter_.RemoveItemClicked(); }
  void BtnAboutClick() { presenter_.AboutClicked(); }
  void BtnExitClick() { presenter_.ExitClicked(); }
  void BtnExecClick() { presenter_.ExecClicked(); }

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  // window::MainView
  bool IsChecked(std::string_view check_box) const override;
  std::string FieldText(window::Field field) const override;
  int EntryCount() const override;
  std::string EntryAt(int index) const override;
  int SelectedEntry() const override;
  void AppendEntries(const std::vector<std::string>& paths) override;
  void RemoveEntry(int index) override;
  void SelectEntry(int index) override;
  void ClearEntries() override;
  int ClientHeight() const override { return height(); }
  void SetClientHeight(int height) override { resize(kClientWidth, height); }
  void ShowGauge(std::int32_t position, std::int32_t maximum) override;
  void ShowStatus(const std::string& text, bool painted_now) override;
  void PaintStatusNow(bool gauge, bool status) override;
  void ProcessPendingEvents() override;
  void WaitForWake() override;
  void Wake() override;
  void SetInputsEnabled(bool enabled) override;
  std::vector<std::string> ChooseFiles(int filter_index, const std::string& start_folder) override;
  std::vector<std::string> ChooseFolders(const std::string& start_folder) override;
  void ShowWarning(const std::string& text) override;
  void ShowAbout() override;
  void ShowPreview(const window::Preview& preview) override;
  void ShowReport(const std::string& title, const std::string& text) override;
  void RequestClose() override { close(); }
  void CentreOnScreen() override;
  std::unique_ptr<batch::Platform> MakeRunPlatform() override;

  // Drops, the menu and the Delete key on the file list; the folder chooser.
  void SetUpFileList();
  QListWidgetItem* NewEntry(const QByteArray& path) const;

  std::unique_ptr<Ui::THaupt> ui_;
  // The form's check boxes by their object names, as the run asks for them.
  std::map<std::string, const QCheckBox*, std::less<>> check_boxes_;
  QFileDialog* MyOpenDlg;
  QFileDialog* folder_dialog_ = nullptr;
  QDialog* about_ = nullptr;
  QEventLoop* wait_loop_ = nullptr;  // WaitForWake's, while it runs
  bool woken_ = false;
  window::MainPresenter presenter_;
};

// The open dialog's name filters for a filter text of the form
// "description|pattern;pattern|description|pattern". Only the descriptions
// are shown to the user; "*.*" stands for every file.
//   "htm|*.htm;*.html|*.*|*.*" -> {"htm (*.htm *.html)", "*.* (*)"}
QStringList NameFiltersFromFilterText(const QString& filter);

}  // namespace ui
