#include "ui/UHaupt.h"

#include "batch/BatchRun.h"
#include "batch/FileService.h"
#include "ui/GaugeStatus.h"
#include "ui/KeyboardAccess.h"
#include "ui/NoStoredSettings.h"
#include "ui/Placement.h"
#include "ui/ProgramIcon.h"
#include "ui/QtPlatform.h"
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
#include <QPixmap>
#include <QProxyStyle>
#include <QShowEvent>

#include <exception>

namespace ui {
namespace {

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
      case PM_IndicatorHeight: return 13;
      case PM_CheckBoxLabelSpacing: return 4;
      default: return QProxyStyle::pixelMetric(metric, option, widget);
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
    filters << parts[i] + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) +
                   QLatin1Char(')');
  }
  return filters;
}

THaupt::THaupt(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      ui_(std::make_unique<Ui::THaupt>()) {
  setFont(KarveloFont());
  ui_->setupUi(this);
  setWindowTitle(QStringLiteral("Karvelo v" KARVELO_DISPLAY_VERSION " -<Freeware von ") +
                 QStringLiteral(KARVELO_MAKER_HOST) + QStringLiteral(">-"));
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

  ui_->BtnAddItem->setIcon(ButtonIcon(QStringLiteral(":/images/add.png")));
  ui_->BtnRemoveItem->setIcon(ButtonIcon(QStringLiteral(":/images/remove.png")));
  ui_->BtnExec->setIcon(QIcon(QStringLiteral(":/images/exec.png")));
  ui_->BtnAbout->setIcon(QIcon(QStringLiteral(":/images/about.png")));
  ui_->BtnExit->setIcon(QIcon(QStringLiteral(":/images/exit.png")));

  // The open dialog: Qt's own (not the desktop's), so that it looks and
  // behaves the same everywhere and can be worked by the tests. It neither
  // reads nor leaves behind the history and folder of other launches.
  KeepNoStoredSettings();
  MyOpenDlg = new QFileDialog(this, QStringLiteral("Datei(en)  auswählen"));
  MyOpenDlg->setObjectName(QStringLiteral("MyOpenDlg"));
  MyOpenDlg->setOptions(QFileDialog::DontUseNativeDialog | QFileDialog::HideNameFilterDetails);
  MyOpenDlg->setFileMode(QFileDialog::ExistingFiles);
  MyOpenDlg->setAcceptMode(QFileDialog::AcceptOpen);
  MyOpenDlg->setNameFilters(NameFiltersFromFilterText(QString::fromLatin1(kOpenFilter)));
  MyOpenDlg->setDefaultSuffix(QStringLiteral("html"));
  MyOpenDlg->setSizeGripEnabled(true);

  // Keyboard and screen readers: Enter presses a focused button as Space
  // does; the list, the two fields (through their labels) and the two
  // stylesheet check boxes, whose captions alone repeat other controls',
  // have names that say what they are.
  for (QPushButton* button : {ui_->BtnAddItem, ui_->BtnRemoveItem, ui_->BtnExec, ui_->BtnAbout,
                              ui_->BtnExit})
    PressWithEnter(button);
  ui_->BoxFiles->setAccessibleName(QStringLiteral("Dateien"));
  ui_->Label1->setBuddy(ui_->EdBackUpPrefix);
  ui_->Label2->setBuddy(ui_->EdLinkHref);
  ui_->CheckDelCSS->setAccessibleName(QStringLiteral("Stylesheet-Verknüpfung entfernen"));
  ui_->CheckAddCSS->setAccessibleName(QStringLiteral("Stylesheet-Verknüpfung hinzufügen"));

  connect(ui_->BtnAddItem, &QPushButton::clicked, this, &THaupt::BtnAddItemClick);
  connect(ui_->BtnRemoveItem, &QPushButton::clicked, this, &THaupt::BtnRemoveItemClick);
  connect(ui_->BtnExec, &QPushButton::clicked, this, &THaupt::BtnExecClick);
  connect(ui_->BtnAbout, &QPushButton::clicked, this, &THaupt::BtnAboutClick);
  connect(ui_->BtnExit, &QPushButton::clicked, this, &THaupt::BtnExitClick);
}

THaupt::~THaupt() = default;

int THaupt::FileCount() const { return ui_->BoxFiles->count(); }

std::string THaupt::FileAt(int index) const {
  // UTF-8, as every text the run gets; not the local 8-bit encoding, which
  // on Windows is the ANSI code page.
  const QListWidgetItem* item = ui_->BoxFiles->item(index);
  return item ? item->text().toStdString() : std::string();
}

bool THaupt::RemoveFontChecked() const { return ui_->CheckFONT->isChecked(); }
bool THaupt::RemoveAlignChecked() const { return ui_->CheckALIGN->isChecked(); }
bool THaupt::DeleteStylesheetChecked() const { return ui_->CheckDelCSS->isChecked(); }
bool THaupt::AddStylesheetChecked() const { return ui_->CheckAddCSS->isChecked(); }
bool THaupt::BackUpChecked() const { return ui_->CheckBackUp->isChecked(); }
std::string THaupt::BackUpPrefix() const { return ui_->EdBackUpPrefix->text().toStdString(); }
std::string THaupt::LinkHref() const { return ui_->EdLinkHref->text().toStdString(); }

void THaupt::ShowProgress(int position, int maximum, const std::string& text) {
  if (height() != kExpandedHeight) resize(kClientWidth, kExpandedHeight);
  if (maximum > 0) ui_->GaugeStatus->SetMaximum(maximum);
  if (position > 0) ui_->GaugeStatus->SetPosition(position);
  if (!text.empty()) ui_->LblStatus->setText(QString::fromStdString(text));
  ui_->GaugeStatus->repaint();
  ui_->LblStatus->repaint();
  QCoreApplication::processEvents();
}

void THaupt::ResetStatus() {
  resize(kClientWidth, kCollapsedHeight);
  ui_->GaugeStatus->SetPosition(0);
  ui_->LblStatus->setText(QStringLiteral("Bereit."));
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
  if (MyOpenDlg->exec() != QDialog::Accepted) return;
  const QStringList files = MyOpenDlg->selectedFiles();
  for (const QString& file : files) ui_->BoxFiles->addItem(QDir::toNativeSeparators(file));
  // The next showing starts in the folder of this choice's first file.
  if (!files.isEmpty()) MyOpenDlg->setDirectory(QFileInfo(files.first()).absolutePath());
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

}  // namespace ui
