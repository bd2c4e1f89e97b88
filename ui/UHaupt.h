// THaupt, the main window "Haupt": the file list with its add and remove
// buttons, the edit and backup options, the stylesheet options, the execute,
// About and exit buttons, and below them a status panel with a pie gauge and
// a status line. Its layout is resources/UHaupt.ui.
//
// The window's client area is 413 pixels wide and fixed. Collapsed it is 310
// high and the status panel (y 312..345) lies below its bottom edge;
// expanded it is 348 high and the panel is in view. The user may drag the
// height anywhere between the two. The window operations of a batch run:
//   ShowProgress(3, 9, "a.html: wird geladen...")  expands, gauge 3 of 9
//   ShowProgress(-1, -1, "")                        expands, nothing else
//   ResetStatus()                                   collapses, 0, "Bereit."
//   EnableInputs(false)                             locks GroupBox1..3 and BtnExec
//
// Ending during a run: the exit button and the close box stay usable while
// BtnExecClick runs the batch. A close request then only marks the end as
// requested (EndRequested() turns true); the run finishes the file in hand
// and returns, and the window closes after it, which ends the program.
// While idle, closing ends at once without a question.
//
// The file list beyond the add button: files and folders dropped onto it,
// its context menu ("Ordner hinzufügen...", "Liste leeren"), the Delete key
// (like BtnRemoveItem) and the program's arguments all go through AddPaths.
// Each entry keeps the exact bytes of its path, which FileAt gives the run;
// the list shows them as text (see ui/FileEntries.h).
#pragma once

#include "batch/BatchWindow.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QStringList>
#include <QWidget>

#include <memory>
#include <string>
#include <vector>

class QDialog;
class QFileDialog;
class QListWidgetItem;

namespace Ui {
class THaupt;
}

namespace ui {

class THaupt : public QWidget, public batch::BatchWindow {
  Q_OBJECT

 public:
  static constexpr int kClientWidth = 413;
  static constexpr int kCollapsedHeight = 310;
  static constexpr int kExpandedHeight = 348;

  // The open dialog's filter, description and patterns of each entry
  // separated by vertical bars.
  static constexpr const char* kOpenFilter = "htm/html/php3/css|*.htm;*.html;*.php3;*.css|*.*|*.*";

  explicit THaupt(QWidget* parent = nullptr);
  ~THaupt() override;

  // The About window that BtnAboutClick shows modally; none by default.
  void SetAboutWindow(QDialog* about) { about_ = about; }

  // batch::BatchWindow
  int FileCount() const override;
  std::string FileAt(int index) const override;
  bool RemoveFontChecked() const override;
  bool RemoveAlignChecked() const override;
  bool DeleteStylesheetChecked() const override;
  bool AddStylesheetChecked() const override;
  bool BackUpChecked() const override;
  std::string BackUpPrefix() const override;
  std::string LinkHref() const override;
  void ShowProgress(int position, int maximum, const std::string& text) override;
  void ResetStatus() override;
  void EnableInputs(bool enabled) override;
  bool EndRequested() const override { return end_requested_; }

  // Adds what each path gives, in order: a file (or any path that is not a
  // folder) itself, a folder every file below it that matches the open
  // dialog's first filter, sorted by bytes, links to folders not followed
  // (batch::CollectFiles). A path already listed is skipped. Returns the
  // folders that could not be read (their files are missing).
  //   AddPaths({"/site"}) lists "/site/a.htm", "/site/b/c.html", ...
  std::vector<std::string> AddPaths(const QList<QByteArray>& paths);
  // A warning that names the folders AddPaths could not read; none when
  // `folders` is empty.
  void WarnUnreadable(const std::vector<std::string>& folders);

  // The exact bytes of the entry at `index`.
  QByteArray EntryBytes(int index) const;

  // The list's context menu at a global position, and its two actions.
  void BoxFilesContextMenu(const QPoint& global_pos);
  void AddFolderClick();  // "Ordner hinzufügen...": a folder chooser, then AddPaths
  void ClearListClick();  // "Liste leeren"

  // Event handlers.
  void FormShow();
  void BtnAddItemClick();
  void BtnRemoveItemClick();
  void BtnAboutClick();
  void BtnExitClick();
  void BtnExecClick();

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  // Paints the gauge and the status line at once, those that changed.
  void RepaintStatus(bool gauge, bool status);

  // The file list's entries: drops, menu, Delete key, the set of listed paths.
  void SetUpFileList();
  QListWidgetItem* NewEntry(const QByteArray& path) const;
  void EntriesInserted(int first, int last);
  void EntriesRemoved(int first, int last);

  std::unique_ptr<Ui::THaupt> ui_;
  QFileDialog* MyOpenDlg;
  QFileDialog* FolderDlg = nullptr;
  // How often each path is listed, so that a folder or drop skips listed
  // paths without going through the list.
  QHash<QByteArray, int> listed_;
  QDialog* about_ = nullptr;
  bool running_ = false;
  bool end_requested_ = false;
  bool centred_ = false;
};

// The font of both windows: a small sans-serif at 11 pixels ("MS Sans Serif"
// where it exists, else a face of Arial's metrics, which keeps the texts
// inside their fixed places), text height about 13 pixels.
QFont KarveloFont();

// The open dialog's name filters for a filter text of the form
// "description|pattern;pattern|description|pattern". Only the descriptions
// are shown to the user; "*.*" stands for every file.
//   "htm|*.htm;*.html|*.*|*.*" -> {"htm (*.htm *.html)", "*.* (*)"}
QStringList NameFiltersFromFilterText(const QString& filter);

}  // namespace ui
