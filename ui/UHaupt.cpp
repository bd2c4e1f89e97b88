#include "ui/UHaupt.h"

#include "batch/BatchRun.h"
#include "batch/FileCollection.h"
#include "batch/FileService.h"
#include "batch/Texts.h"
#include "ui/DialogRest.h"
#include "ui/FileEntries.h"
#include "ui/FileListInput.h"
#include "ui/GaugeStatus.h"
#include "ui/KeyboardAccess.h"
#include "ui/NoStoredSettings.h"
#include "ui/MessageDialog.h"
#include "ui/Placement.h"
#include "ui/ProgramIcon.h"
#include "ui/QtPlatform.h"
#include "ui/StatusLine.h"
#include "ui/UiText.h"
#include "ui_UHaupt.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QIcon>
#include <QCheckBox>
#include <QLabel>
#include <QMenu>
#include <QPixmap>
#include <QProxyStyle>
#include <QRegion>
#include <QShowEvent>

#include <exception>

namespace ui {
namespace {

// The item data role that holds an entry's path bytes.
constexpr int kPathRole = Qt::UserRole;

// A button picture; a strip twice as wide as high holds the normal picture
// on the left and the disabled one on the right. A missing picture gives a
// button without one.
QIcon ButtonIcon(const QString& path) {
  QPixmap strip(path);
  if (strip.isNull()) return {};
  if (strip.width() != 2 * strip.height()) return QIcon(strip);
  const int side = strip.height();
  QIcon icon;
  icon.addPixmap(strip.copy(0, 0, side, side), QIcon::Normal);
  icon.addPixmap(strip.copy(side, 0, side, side), QIcon::Disabled);
  return icon;
}

// Check boxes with the classic small indicator and narrow gap before the
// text, so that the captions fit the layout's widths.
class CheckBoxStyle : public QProxyStyle {
 public:
  int pixelMetric(PixelMetric metric, const QStyleOption* option,
                  const QWidget* widget) const override {
    switch (metric) {
      case PM_IndicatorWidth:
      case PM_IndicatorHeight:
        return 13;
      case PM_CheckBoxLabelSpacing:
        return 4;
      default:
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
  }
};

}  // namespace

QFont KarveloFont() {
  QFont font;
  // Microsoft Sans Serif, Arial and Liberation Sans share their metrics.
  font.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("Microsoft Sans Serif"),
                    QStringLiteral("Arial"), QStringLiteral("Liberation Sans"),
                    QStringLiteral("DejaVu Sans Condensed")});
  font.setStyleHint(QFont::SansSerif);
  font.setPixelSize(11);
  font.setWeight(QFont::Normal);
  return font;
}

QStringList NameFiltersFromFilterText(const QString& filter) {
  const QStringList parts = filter.split(QLatin1Char('|'));
  QStringList filters;
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    QStringList patterns = parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (QString& pattern : patterns)
      if (pattern == QLatin1String("*.*")) pattern = QStringLiteral("*");
    filters << parts[i] + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
  }
  return filters;
}

THaupt::THaupt(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      ui_(std::make_unique<Ui::THaupt>()) {
  setFont(KarveloFont());
  ui_->setupUi(this);
  setWindowTitle(
      UiText(batch::texts::MainWindowTitle(KARVELO_DISPLAY_VERSION, KARVELO_MAKER_HOST)));
  setWindowIcon(ProgramIcon());
  setBackgroundRole(QPalette::Button);
  setAutoFillBackground(true);
  setFixedWidth(kClientWidth);
  setMinimumHeight(kCollapsedHeight);
  setMaximumHeight(kExpandedHeight);
  resize(kClientWidth, kExpandedHeight);

  auto* checkBoxStyle = new CheckBoxStyle;
  checkBoxStyle->setParent(this);
  for (QCheckBox* check : findChildren<QCheckBox*>()) check->setStyle(checkBoxStyle);
  // Labels show their text as it is: a file name such as "<b>x</b>.html" in
  // the status line is a name, not markup.
  for (QLabel* label : findChildren<QLabel*>()) label->setTextFormat(Qt::PlainText);
  // The two labels are as wide as their texts.
  for (QLabel* label : {ui_->Label1, ui_->Label2})
    label->resize(label->sizeHint().width(), label->height());
  // The status line keeps its place whatever its text: a new text then
  // asks the panel for no new layout.
  ui_->LblStatus->setFixedSize(ui_->LblStatus->size());

  ui_->BtnAddItem->setIcon(ButtonIcon(QStringLiteral(":/images/add.png")));
  ui_->BtnRemoveItem->setIcon(ButtonIcon(QStringLiteral(":/images/remove.png")));
  ui_->BtnExec->setIcon(QIcon(QStringLiteral(":/images/exec.png")));
  ui_->BtnAbout->setIcon(QIcon(QStringLiteral(":/images/about.png")));
  ui_->BtnExit->setIcon(QIcon(QStringLiteral(":/images/exit.png")));

  // The open dialog: Qt's own (not the desktop's), so that it looks and
  // behaves the same everywhere and can be worked by the tests. It neither
  // reads nor leaves behind the history and folder of other launches.
  KeepNoStoredSettings();
  MyOpenDlg = new QFileDialog(this, UiText(batch::texts::kOpenDialogTitle));
  MyOpenDlg->setObjectName(QStringLiteral("MyOpenDlg"));
  MyOpenDlg->setOptions(QFileDialog::DontUseNativeDialog | QFileDialog::HideNameFilterDetails);
  MyOpenDlg->setFileMode(QFileDialog::ExistingFiles);
  MyOpenDlg->setAcceptMode(QFileDialog::AcceptOpen);
  MyOpenDlg->setNameFilters(NameFiltersFromFilterText(QString::fromLatin1(kOpenFilter)));
  MyOpenDlg->setDefaultSuffix(QStringLiteral("html"));
  MyOpenDlg->setSizeGripEnabled(true);
  PutDialogToRest(*MyOpenDlg);
  SetUpFileList();

  // Keyboard and screen readers: Enter presses a focused button as Space
  // does; the list, the two fields (through their labels) and the two
  // stylesheet check boxes, whose captions alone repeat other controls',
  // have names that say what they are.
  for (QPushButton* button :
       {ui_->BtnAddItem, ui_->BtnRemoveItem, ui_->BtnExec, ui_->BtnAbout, ui_->BtnExit})
    PressWithEnter(button);
  ui_->BoxFiles->setAccessibleName(UiText(batch::texts::kFilesAccessibleName));
  ui_->Label1->setBuddy(ui_->EdBackUpPrefix);
  ui_->Label2->setBuddy(ui_->EdLinkHref);
  ui_->CheckDelCSS->setAccessibleName(UiText(batch::texts::kDeleteStylesheetAccessibleName));
  ui_->CheckAddCSS->setAccessibleName(UiText(batch::texts::kAddStylesheetAccessibleName));

  connect(ui_->BtnAddItem, &QPushButton::clicked, this, &THaupt::BtnAddItemClick);
  connect(ui_->BtnRemoveItem, &QPushButton::clicked, this, &THaupt::BtnRemoveItemClick);
  connect(ui_->BtnExec, &QPushButton::clicked, this, &THaupt::BtnExecClick);
  connect(ui_->BtnAbout, &QPushButton::clicked, this, &THaupt::BtnAboutClick);
  connect(ui_->BtnExit, &QPushButton::clicked, this, &THaupt::BtnExitClick);
}

THaupt::~THaupt() {
  // The list empties its model while the window is destroyed: no count to keep.
  ui_->BoxFiles->model()->disconnect(this);
}

int THaupt::FileCount() const { return ui_->BoxFiles->count(); }

std::string THaupt::FileAt(int index) const {
  const QByteArray path = EntryBytes(index);
  return std::string(path.constData(), static_cast<std::size_t>(path.size()));
}

bool THaupt::RemoveFontChecked() const { return ui_->CheckFONT->isChecked(); }
bool THaupt::RemoveAlignChecked() const { return ui_->CheckALIGN->isChecked(); }
bool THaupt::DeleteStylesheetChecked() const { return ui_->CheckDelCSS->isChecked(); }
bool THaupt::AddStylesheetChecked() const { return ui_->CheckAddCSS->isChecked(); }
bool THaupt::BackUpChecked() const { return ui_->CheckBackUp->isChecked(); }
std::string THaupt::BackUpPrefix() const { return ui_->EdBackUpPrefix->text().toStdString(); }
std::string THaupt::LinkHref() const { return ui_->EdLinkHref->text().toStdString(); }

void THaupt::ShowProgress(int position, int maximum, const std::string& text) {
  const bool expand = height() != kExpandedHeight;
  if (expand) resize(kClientWidth, kExpandedHeight);
  PieGauge* gauge = ui_->GaugeStatus;
  const int share = gauge->Share();
  if (maximum > 0) gauge->SetMaximum(maximum);
  if (position > 0) gauge->SetPosition(position);
  bool new_text = false;
  if (!text.empty()) {
    const QString shown = QString::fromStdString(text);
    new_text = shown != ui_->LblStatus->text();
    if (new_text) ui_->LblStatus->SetTextUnscheduled(shown);
  }
  RepaintStatus(expand || gauge->Share() != share, expand || new_text);
  QCoreApplication::processEvents();
}

void THaupt::RepaintStatus(bool gauge, bool status) {
  // Painted now, in one pass: the gauge, then the status line. What looks
  // as before is not painted again. The status line's text was set without
  // scheduling a paint, so it is painted here directly, or marked for the
  // pass that paints the gauge (whose change has scheduled one already).
  if (!gauge) {
    if (status) ui_->LblStatus->repaint();
    return;
  }
  QRegion changed = ui_->GaugeStatus->geometry();
  if (status) {
    ui_->LblStatus->update();
    changed += ui_->LblStatus->geometry();
  }
  ui_->Panel1->repaint(changed);
}

void THaupt::ResetStatus() {
  resize(kClientWidth, kCollapsedHeight);
  ui_->GaugeStatus->SetPosition(0);
  ui_->LblStatus->setText(UiText(batch::texts::kReady));
}

void THaupt::EnableInputs(bool enabled) {
  ui_->GroupBox1->setEnabled(enabled);
  ui_->GroupBox2->setEnabled(enabled);
  ui_->GroupBox3->setEnabled(enabled);
  ui_->BtnExec->setEnabled(enabled);
}

void THaupt::FormShow() { ResetStatus(); }

void THaupt::BtnAddItemClick() {
  MyOpenDlg->selectNameFilter(MyOpenDlg->nameFilters().value(0));
  WakeDialog(*MyOpenDlg);
  const bool accepted = MyOpenDlg->exec() == QDialog::Accepted;
  const QStringList files = accepted ? MyOpenDlg->selectedFiles() : QStringList();
  // The next showing starts in the folder of this choice's first file.
  if (!files.isEmpty()) MyOpenDlg->setDirectory(QFileInfo(files.first()).absolutePath());
  PutDialogToRest(*MyOpenDlg);
  for (const QString& file : files) ui_->BoxFiles->addItem(NewEntry(PathBytes(file)));
}

void THaupt::BtnRemoveItemClick() {
  QListWidget* list = ui_->BoxFiles;
  const QModelIndexList selected = list->selectionModel()->selectedIndexes();
  if (selected.isEmpty()) return;
  const int k = selected.first().row();
  delete list->takeItem(k);
  list->clearSelection();
  // The entry that followed the deleted one, else the new last entry; none
  // when the list is now empty.
  list->setCurrentRow(k <= list->count() - 1 ? k : list->count() - 1);
  list->update();
}

void THaupt::BtnAboutClick() {
  if (about_) about_->exec();
}

void THaupt::BtnExitClick() { close(); }

void THaupt::BtnExecClick() {
  if (running_) return;
  QtPlatform platform(this);
  running_ = true;
  end_requested_ = false;
  try {
    const std::unique_ptr<batch::FileService> files = batch::MakeSystemFileService();
    batch::RunBatch(*this, platform, *files);
  } catch (const std::exception& error) {
    // The run has ended: a close request while its error shows is not held back.
    running_ = false;
    platform.ShowError(error.what());
  }
  running_ = false;
  if (end_requested_) close();
}

void THaupt::showEvent(QShowEvent* event) {
  // Qt's own show events only: a window restored from the task bar is not
  // shown anew.
  if (!event->spontaneous()) {
    FormShow();
    // Collapsed first, so that the first showing is centred at that size.
    if (!centred_) {
      centred_ = true;
      CentreWhenShown(*this, CentreArea::PointerScreen);
    }
  }
  QWidget::showEvent(event);
}

void THaupt::closeEvent(QCloseEvent* event) {
  if (running_) {
    // The run finishes the file in hand; BtnExecClick closes the window
    // when it returns.
    end_requested_ = true;
    event->ignore();
    return;
  }
  QWidget::closeEvent(event);
}

// ---- The file list's entries ----

void THaupt::SetUpFileList() {
  QListWidget* list = ui_->BoxFiles;
  // One line per entry: the view need not measure every entry of a long list.
  list->setUniformItemSizes(true);
  QAbstractItemModel* model = list->model();
  connect(model, &QAbstractItemModel::rowsInserted, this,
          [this](const QModelIndex&, int first, int last) { EntriesInserted(first, last); });
  connect(model, &QAbstractItemModel::rowsAboutToBeRemoved, this,
          [this](const QModelIndex&, int first, int last) { EntriesRemoved(first, last); });
  connect(model, &QAbstractItemModel::modelReset, this, [this] {
    listed_.clear();
    EntriesInserted(0, ui_->BoxFiles->count() - 1);
  });
  new FileListInput(
      list, {.dropped = [this](const QList<QByteArray>& paths) { WarnUnreadable(AddPaths(paths)); },
             .menu = [this](const QPoint& at) { BoxFilesContextMenu(at); },
             .deleted = [this] { BtnRemoveItemClick(); }});

  FolderDlg = new QFileDialog(this, UiText(batch::texts::kFolderDialogTitle));
  FolderDlg->setObjectName(QStringLiteral("FolderDlg"));
  FolderDlg->setOptions(QFileDialog::DontUseNativeDialog | QFileDialog::ShowDirsOnly);
  FolderDlg->setFileMode(QFileDialog::Directory);
  FolderDlg->setAcceptMode(QFileDialog::AcceptOpen);
  FolderDlg->setSizeGripEnabled(true);
  PutDialogToRest(*FolderDlg);
}

QListWidgetItem* THaupt::NewEntry(const QByteArray& path) const {
  auto* item = new QListWidgetItem(DisplayPath(path));
  item->setData(kPathRole, path);
  return item;
}

QByteArray THaupt::EntryBytes(int index) const {
  const QListWidgetItem* item = ui_->BoxFiles->item(index);
  if (!item) return {};
  const QVariant path = item->data(kPathRole);
  // An entry put in as text alone stands for that text's path.
  return path.isValid() ? path.toByteArray() : PathBytes(item->text());
}

void THaupt::EntriesInserted(int first, int last) {
  for (int row = first; row <= last; ++row) ++listed_[EntryBytes(row)];
}

void THaupt::EntriesRemoved(int first, int last) {
  for (int row = first; row <= last; ++row) {
    const auto it = listed_.find(EntryBytes(row));
    if (it != listed_.end() && --it.value() <= 0) listed_.erase(it);
  }
}

std::vector<std::string> THaupt::AddPaths(const QList<QByteArray>& paths) {
  std::vector<std::string> unreadable;
  QListWidget* list = ui_->BoxFiles;
  for (const QByteArray& path : paths) {
    batch::CollectedFiles found =
        batch::CollectFiles(path.toStdString(), batch::DefaultFilePatterns());
    for (const std::string& file : found.files) {
      const QByteArray bytes(file.data(), static_cast<qsizetype>(file.size()));
      if (!listed_.contains(bytes)) list->addItem(NewEntry(bytes));
    }
    unreadable.insert(unreadable.end(), found.unreadable.begin(), found.unreadable.end());
  }
  return unreadable;
}

void THaupt::WarnUnreadable(const std::vector<std::string>& folders) {
  if (folders.empty()) return;
  QString text = UiText(batch::texts::kUnreadableFolders);
  constexpr std::size_t kShown = 10;
  for (std::size_t i = 0; i < folders.size() && i < kShown; ++i)
    text += QLatin1Char('\n') + DisplayPath(QByteArray::fromStdString(folders[i]));
  if (folders.size() > kShown) text += QStringLiteral("\n...");
  ShowMessageDialog(this, text, batch::MessageKind::Warning, batch::MessageButtons::Ok);
}

void THaupt::BoxFilesContextMenu(const QPoint& global_pos) {
  if (!ui_->BoxFiles->isEnabled()) return;
  QMenu menu(this);
  menu.setObjectName(QStringLiteral("BoxFilesMenu"));
  QAction* add_folder = menu.addAction(UiText(batch::texts::kAddFolderMenu));
  QAction* clear = menu.addAction(UiText(batch::texts::kClearListMenu));
  clear->setEnabled(ui_->BoxFiles->count() > 0);
  QAction* chosen = menu.exec(global_pos);
  if (chosen == add_folder) AddFolderClick();
  else if (chosen == clear) ClearListClick();
}

void THaupt::AddFolderClick() {
  WakeDialog(*FolderDlg);
  const bool accepted = FolderDlg->exec() == QDialog::Accepted;
  const QStringList chosen = accepted ? FolderDlg->selectedFiles() : QStringList();
  // The next showing starts in the chosen folder's parent.
  if (!chosen.isEmpty()) FolderDlg->setDirectory(QFileInfo(chosen.first()).absolutePath());
  PutDialogToRest(*FolderDlg);
  QList<QByteArray> paths;
  for (const QString& folder : chosen) paths << PathBytes(folder);
  WarnUnreadable(AddPaths(paths));
}

void THaupt::ClearListClick() { ui_->BoxFiles->clear(); }

}  // namespace ui
