#include "ui/UHaupt.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDialog>
#include <QEventLoop>
#include <QFileDialog>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPixmap>
#include <QProxyStyle>
#include <QRegion>
#include <QShowEvent>

#include "batch/Platform.h"
#include "karvelo/BuildInfo.h"
#include "texts/Texts.h"
#include "ui/DialogRest.h"
#include "ui/FileEntries.h"
#include "ui/FileListInput.h"
#include "ui/KarveloFont.h"
#include "ui/KeyboardAccess.h"
#include "ui/MessageDialog.h"
#include "ui/NoStoredSettings.h"
#include "ui/PieGauge.h"
#include "ui/Placement.h"
#include "ui/PreviewDialog.h"
#include "ui/ProgramIcon.h"
#include "ui/QtPlatform.h"
#include "ui/ReportDialog.h"
#include "ui/StatusLine.h"
#include "ui/UiText.h"
#include "ui_UHaupt.h"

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
      ui_(std::make_unique<Ui::THaupt>()),
      presenter_(*this) {
  setFont(KarveloFont());
  ui_->setupUi(this);
  setWindowTitle(
      UiText(texts::MainWindowTitle(build_info::kDisplayVersion, build_info::kMakerHost)));
  setWindowIcon(ProgramIcon());
  setBackgroundRole(QPalette::Button);
  setAutoFillBackground(true);
  setFixedWidth(kClientWidth);
  setMinimumHeight(kCollapsedHeight);
  setMaximumHeight(kExpandedHeight);
  resize(kClientWidth, kExpandedHeight);

  auto* check_box_style = new CheckBoxStyle;
  check_box_style->setParent(this);
  for (QCheckBox* check : findChildren<QCheckBox*>()) {
    check->setStyle(check_box_style);
    check_boxes_[check->objectName().toStdString()] = check;
  }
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
  MyOpenDlg = new QFileDialog(this, UiText(texts::kOpenDialogTitle));
  MyOpenDlg->setObjectName(QStringLiteral("MyOpenDlg"));
  MyOpenDlg->setOptions(QFileDialog::DontUseNativeDialog | QFileDialog::HideNameFilterDetails);
  MyOpenDlg->setFileMode(QFileDialog::ExistingFiles);
  MyOpenDlg->setAcceptMode(QFileDialog::AcceptOpen);
  MyOpenDlg->setNameFilters(NameFiltersFromFilterText(QString::fromLatin1(window::kOpenFilter)));
  MyOpenDlg->setDefaultSuffix(QString::fromLatin1(window::kOpenDefaultExtension));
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
  ui_->BoxFiles->setAccessibleName(UiText(texts::kFilesAccessibleName));
  ui_->Label1->setBuddy(ui_->EdBackUpPrefix);
  ui_->Label2->setBuddy(ui_->EdLinkHref);
  ui_->CheckDelCSS->setAccessibleName(UiText(texts::kDeleteStylesheetAccessibleName));
  ui_->CheckAddCSS->setAccessibleName(UiText(texts::kAddStylesheetAccessibleName));

  connect(ui_->BtnAddItem, &QPushButton::clicked, this, [this] { presenter_.AddItemClicked(); });
  connect(ui_->BtnRemoveItem, &QPushButton::clicked, this,
          [this] { presenter_.RemoveItemClicked(); });
  connect(ui_->BtnExec, &QPushButton::clicked, this, [this] { presenter_.ExecClicked(); });
  connect(ui_->BtnAbout, &QPushButton::clicked, this, [this] { presenter_.AboutClicked(); });
  connect(ui_->BtnExit, &QPushButton::clicked, this, [this] { presenter_.ExitClicked(); });
}

THaupt::~THaupt() = default;

// ---- window::MainView ----

bool THaupt::IsChecked(std::string_view check_box) const {
  const auto found = check_boxes_.find(check_box);
  return found != check_boxes_.end() && found->second->isChecked();
}

std::string THaupt::FieldText(window::Field field) const {
  const QLineEdit* edit =
      field == window::Field::kBackUpPrefix ? ui_->EdBackUpPrefix : ui_->EdLinkHref;
  return edit->text().toStdString();
}

int THaupt::EntryCount() const { return ui_->BoxFiles->count(); }

std::string THaupt::EntryAt(int index) const {
  const QByteArray path = EntryBytes(index);
  return std::string(path.constData(), static_cast<std::size_t>(path.size()));
}

int THaupt::SelectedEntry() const {
  const QModelIndexList selected = ui_->BoxFiles->selectionModel()->selectedIndexes();
  return selected.isEmpty() ? -1 : selected.first().row();
}

void THaupt::AppendEntries(const std::vector<std::string>& paths) {
  QListWidget* list = ui_->BoxFiles;
  for (const std::string& path : paths)
    list->addItem(NewEntry(QByteArray(path.data(), static_cast<qsizetype>(path.size()))));
}

void THaupt::RemoveEntry(int index) {
  delete ui_->BoxFiles->takeItem(index);
  ui_->BoxFiles->update();
}

void THaupt::SelectEntry(int index) {
  ui_->BoxFiles->clearSelection();
  ui_->BoxFiles->setCurrentRow(index);
}

void THaupt::ClearEntries() { ui_->BoxFiles->clear(); }

void THaupt::ShowGauge(std::int32_t position, std::int32_t maximum) {
  ui_->GaugeStatus->SetMaximum(maximum);
  ui_->GaugeStatus->SetPosition(position);
}

void THaupt::ShowStatus(const std::string& text, bool painted_now) {
  const QString shown = QString::fromStdString(text);
  if (painted_now) ui_->LblStatus->SetTextUnscheduled(shown);
  else ui_->LblStatus->setText(shown);
}

void THaupt::PaintStatusNow(bool gauge, bool status) {
  // Painted now, in one pass: the gauge, then the status line. The status
  // line's text was set without scheduling a paint, so it is painted here
  // directly, or marked for the pass that paints the gauge (whose change has
  // scheduled one already).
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

void THaupt::ProcessPendingEvents() { QCoreApplication::processEvents(); }

void THaupt::WaitForWake() {
  if (!woken_) {
    QEventLoop loop;
    wait_loop_ = &loop;
    loop.exec();
    wait_loop_ = nullptr;
  }
  woken_ = false;
}

void THaupt::Wake() {
  // From the worker's thread: the call waits in this window's event queue.
  QMetaObject::invokeMethod(
      this,
      [this] {
        woken_ = true;
        if (wait_loop_) wait_loop_->quit();
      },
      Qt::QueuedConnection);
}

void THaupt::SetInputsEnabled(bool enabled) {
  ui_->GroupBox1->setEnabled(enabled);
  ui_->GroupBox2->setEnabled(enabled);
  ui_->GroupBox3->setEnabled(enabled);
  ui_->BtnExec->setEnabled(enabled);
}

std::vector<std::string> THaupt::ChooseFiles(int filter_index, const std::string& start_folder) {
  MyOpenDlg->selectNameFilter(MyOpenDlg->nameFilters().value(filter_index - 1));
  WakeDialog(*MyOpenDlg);
  if (!start_folder.empty())
    MyOpenDlg->setDirectory(DisplayPath(QByteArray::fromStdString(start_folder)));
  const bool accepted = MyOpenDlg->exec() == QDialog::Accepted;
  const QStringList files = accepted ? MyOpenDlg->selectedFiles() : QStringList();
  PutDialogToRest(*MyOpenDlg);
  std::vector<std::string> paths;
  for (const QString& file : files) paths.push_back(PathBytes(file).toStdString());
  return paths;
}

std::vector<std::string> THaupt::ChooseFolders(const std::string& start_folder) {
  WakeDialog(*folder_dialog_);
  if (!start_folder.empty())
    folder_dialog_->setDirectory(DisplayPath(QByteArray::fromStdString(start_folder)));
  const bool accepted = folder_dialog_->exec() == QDialog::Accepted;
  const QStringList chosen = accepted ? folder_dialog_->selectedFiles() : QStringList();
  PutDialogToRest(*folder_dialog_);
  std::vector<std::string> paths;
  for (const QString& folder : chosen) paths.push_back(PathBytes(folder).toStdString());
  return paths;
}

void THaupt::ShowWarning(const std::string& text) {
  ShowMessageDialog(this, UiText(text), batch::MessageKind::Warning, batch::MessageButtons::Ok);
}

void THaupt::ShowAbout() {
  if (about_) about_->exec();
}

void THaupt::ShowPreview(const window::Preview& preview) {
  PreviewDialog dialog(this, preview);
  dialog.exec();
}

void THaupt::ShowReport(const std::string& title, const std::string& text) {
  ReportDialog dialog(this, UiText(title), UiText(text));
  dialog.exec();
}

void THaupt::CentreOnScreen() { CentreWhenShown(*this, CentreArea::PointerScreen); }

std::unique_ptr<batch::Platform> THaupt::MakeRunPlatform() {
  return std::make_unique<QtPlatform>(this);
}

// ---- Qt's events ----

void THaupt::showEvent(QShowEvent* event) {
  // Qt's own show events only: a window restored from the task bar is not
  // shown anew.
  if (!event->spontaneous()) presenter_.Shown();
  QWidget::showEvent(event);
}

void THaupt::closeEvent(QCloseEvent* event) {
  // While a run lasts the presenter only marks the end as requested; the
  // window closes when the run is over.
  if (!presenter_.CloseRequested()) {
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
  new FileListInput(list, {.dropped =
                               [this](const QList<QByteArray>& paths) {
                                 std::vector<std::string> dropped;
                                 dropped.reserve(static_cast<std::size_t>(paths.size()));
                                 for (const QByteArray& path : paths)
                                   dropped.push_back(path.toStdString());
                                 presenter_.PathsDropped(dropped);
                               },
                           .menu = [this](const QPoint& at) { BoxFilesContextMenu(at); },
                           .deleted = [this] { presenter_.RemoveItemClicked(); }});

  folder_dialog_ = new QFileDialog(this, UiText(texts::kFolderDialogTitle));
  folder_dialog_->setObjectName(QStringLiteral("folder_dialog_"));
  folder_dialog_->setOptions(QFileDialog::DontUseNativeDialog | QFileDialog::ShowDirsOnly);
  folder_dialog_->setFileMode(QFileDialog::Directory);
  folder_dialog_->setAcceptMode(QFileDialog::AcceptOpen);
  folder_dialog_->setSizeGripEnabled(true);
  PutDialogToRest(*folder_dialog_);
}

QListWidgetItem* THaupt::NewEntry(const QByteArray& path) const {
  auto* item = new QListWidgetItem(DisplayPath(path));
  item->setData(kPathRole, path);
  // The whole path on hover: the list is narrower than most paths.
  item->setToolTip(item->text());
  return item;
}

QByteArray THaupt::EntryBytes(int index) const {
  const QListWidgetItem* item = ui_->BoxFiles->item(index);
  if (!item) return {};
  const QVariant path = item->data(kPathRole);
  // An entry put in as text alone stands for that text's path.
  return path.isValid() ? path.toByteArray() : PathBytes(item->text());
}

window::AddedPaths THaupt::AddPaths(const QList<QByteArray>& paths) {
  std::vector<std::string> named;
  named.reserve(static_cast<std::size_t>(paths.size()));
  for (const QByteArray& path : paths) named.push_back(path.toStdString());
  return presenter_.AddPaths(named);
}

void THaupt::BoxFilesContextMenu(const QPoint& global_pos) {
  if (!ui_->BoxFiles->isEnabled()) return;
  const std::vector<window::ListMenuEntry> entries = presenter_.ListMenu();
  if (entries.empty()) return;
  QMenu menu(this);
  menu.setObjectName(QStringLiteral("BoxFilesMenu"));
  QList<QAction*> actions;
  for (const window::ListMenuEntry& entry : entries) {
    QAction* action = menu.addAction(UiText(entry.text));
    action->setEnabled(entry.enabled);
    actions << action;
  }
  const qsizetype chosen = actions.indexOf(menu.exec(global_pos));
  if (chosen >= 0) presenter_.ListActionChosen(entries[static_cast<std::size_t>(chosen)].action);
}

}  // namespace ui
