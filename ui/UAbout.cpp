#include "ui/UAbout.h"

#include <string>

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPalette>
#include <QShortcut>

#include "karvelo/BuildInfo.h"
#include "texts/Texts.h"
#include "ui/KarveloFont.h"
#include "ui/MessageDialog.h"
#include "ui/Placement.h"
#include "ui/Shell.h"
#include "ui/UiText.h"
#include "ui_UAbout.h"
#include "window/Placement.h"

namespace ui {
namespace {

// The window's font at another pixel size (sizes are given at 96 dpi).
QFont Sized(const QFont& base, int pixels, bool bold = false, bool underline = false) {
  QFont font = base;
  font.setPixelSize(pixels);
  font.setBold(bold);
  font.setUnderline(underline);
  return font;
}

}  // namespace

QString ProgramFilePath() {
  const QString reported = QCoreApplication::applicationFilePath();
  const QString real = QFileInfo(reported).canonicalFilePath();
  return QDir::toNativeSeparators(real.isEmpty() ? reported : real);
}

QString ReadmePathFor(const QString& program_path) {
  return QString::fromStdString(window::ReadmePathFor(program_path.toStdString()));
}

TfrmAbout::TfrmAbout(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      ui_(std::make_unique<Ui::TfrmAbout>()),
      system_shell_(std::make_unique<SystemShell>(this)),
      program_path_(ProgramFilePath),
      presenter_(*this, *system_shell_, [this] { return program_path_().toStdString(); }) {
  ui_->setupUi(this);
  setFixedSize(window::kAboutClientWidth, window::kAboutClientHeight);

  ApplyThemeColours();
  QCoreApplication::instance()->installEventFilter(this);

  // The main window's font; the labels take it at their own sizes.
  const QFont base = KarveloFont();
  setFont(base);
  ui_->Label8->setFont(Sized(base, 19));
  ui_->Label10->setFont(Sized(base, 16));
  ui_->Label7->setFont(Sized(base, 16));
  ui_->Label9->setFont(Sized(base, 16, /*bold=*/true));
  ui_->Label11->setFont(Sized(base, 13));
  ui_->Label6->setFont(Sized(base, 11, /*bold=*/false, /*underline=*/true));

  // Texts as they are, never markup (the host name comes from the build).
  for (QLabel* label : findChildren<QLabel*>()) label->setTextFormat(Qt::PlainText);

  // The pictures size themselves to their images.
  ui_->Image1->resize(ui_->Image1->pixmap().size());
  ui_->ImgLogo->resize(ui_->ImgLogo->pixmap().size());

  // Esc presses BtnOk as Enter does (the window's default button), so both
  // accept; only the close box rejects.
  auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
  connect(escape, &QShortcut::activated, ui_->BtnOk, &QAbstractButton::click);
  connect(ui_->BtnOk, &QAbstractButton::clicked, this, &QDialog::accept);
  connect(ui_->BtnReadme, &QAbstractButton::clicked, this, &TfrmAbout::BtnReadmeClick);
  ui_->Label6->installEventFilter(this);
  // The link is reached with Tab after BtnOk and opened with Enter or Space;
  // a click does not move the focus to it.
  ui_->Label6->setFocusPolicy(Qt::TabFocus);
  setTabOrder(ui_->BtnOk, ui_->Label6);

  ui_->Label8->setText(UiText(texts::ProductLine(build_info::kDisplayVersion)));
  SetMakerSite(QString::fromUtf8(build_info::kMakerHost), QString::fromUtf8(build_info::kMakerUrl));
  ui_->BtnOk->setFocus();
}

TfrmAbout::~TfrmAbout() = default;

void TfrmAbout::SetShell(window::ShellOpener* shell) {
  presenter_.SetShell(shell ? *shell : *system_shell_);
}

void TfrmAbout::SetProgramPathSource(std::function<QString()> source) {
  program_path_ = source ? std::move(source) : std::function<QString()>(ProgramFilePath);
}

void TfrmAbout::SetMakerSite(const QString& host, const QString& url) {
  presenter_.SetMakerSite(host.toStdString(), url.toStdString());
}

void TfrmAbout::ShowMakerHost(const std::string& host) {
  ui_->Label6->setText(QString::fromStdString(host));
  ui_->Label6->setGeometry(275, 200, ui_->Label6->sizeHint().width(), 13);
}

void TfrmAbout::ShowError(const std::string& text) {
  ShowMessageDialog(this, UiText(text), batch::MessageKind::Error, batch::MessageButtons::Ok);
}

void TfrmAbout::CentreOnScreen() { CentreWhenShown(*this, CentreArea::PointerScreen); }

void TfrmAbout::FocusOk() { ui_->BtnOk->setFocus(); }

void TfrmAbout::ApplyThemeColours() {
  const QPalette theme = QApplication::palette();
  const bool dark = theme.color(QPalette::Window).lightness() < 128;
  // Light: fixed colours, every background together with the text on it:
  // black texts on a light button face, the blue link. Dark: the theme's
  // face, texts and link, as the main window and the preview take them.
  QPalette face = dark ? theme : QPalette(QColor(0xF0, 0xF0, 0xF0));  // black texts, white fields
  if (!dark) face.setColor(QPalette::Link, Qt::blue);
  setPalette(face);
  const QColor text = face.color(QPalette::WindowText);
  for (QLabel* label : {ui_->Label7, ui_->Label8, ui_->Label9, ui_->Label10}) {
    QPalette own = label->palette();
    own.setColor(QPalette::WindowText, text);
    label->setPalette(own);
  }
  QPalette link = ui_->Label6->palette();
  link.setColor(QPalette::WindowText, face.color(QPalette::Link));
  ui_->Label6->setPalette(link);
  // The banner is drawn on white: its strip stays white with black texts
  // under every theme.
  QPalette strip = ui_->Panel1->palette();
  strip.setColor(QPalette::Window, Qt::white);
  strip.setColor(QPalette::WindowText, Qt::black);
  ui_->Panel1->setPalette(strip);
}

void TfrmAbout::showEvent(QShowEvent* event) {
  presenter_.Shown();
  QDialog::showEvent(event);
}

bool TfrmAbout::eventFilter(QObject* watched, QEvent* event) {
  // A new theme: the application tells itself; this window's own palette
  // would hide the change from it otherwise.
  if (watched == QCoreApplication::instance() &&
      event->type() == QEvent::ApplicationPaletteChange) {
    ApplyThemeColours();
    return false;
  }
  QLabel* link = ui_->Label6;
  if (watched == link && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) {
    // Focused, the link shows in the selection's colours; its place and size
    // stay.
    const bool focused = event->type() == QEvent::FocusIn;
    link->setAutoFillBackground(focused);
    link->setBackgroundRole(focused ? QPalette::Highlight : QPalette::Window);
    link->setForegroundRole(focused ? QPalette::HighlightedText : QPalette::WindowText);
  }
  if (watched == link && event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    const bool plain = !(key->modifiers() & ~Qt::KeyboardModifiers(Qt::KeypadModifier));
    const window::LinkKey pressed = !plain ? window::LinkKey::kOther
                                    : key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter
                                        ? window::LinkKey::kEnter
                                    : key->key() == Qt::Key_Space ? window::LinkKey::kSpace
                                                                  : window::LinkKey::kOther;
    // A key the link takes does not reach the dialog's default button.
    if (presenter_.LinkKeyPressed(pressed, key->isAutoRepeat())) return true;
  }
  if (watched == ui_->Label6 && event->type() == QEvent::MouseButtonRelease) {
    auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->button() == Qt::LeftButton &&
        ui_->Label6->rect().contains(mouse->position().toPoint())) {
      Label6Click();
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

}  // namespace ui
