#include "ui/MessageDialog.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

namespace ui {
namespace {

void CentreOnScreen(QMessageBox& box) {
  box.adjustSize();
  QScreen* screen = box.screen() ? box.screen() : QGuiApplication::primaryScreen();
  if (!screen) return;
  QRect frame = box.frameGeometry();
  frame.moveCenter(screen->availableGeometry().center());
  box.move(frame.topLeft());  // marks the box as placed, so Qt leaves it there
}

// Centres the box before it is shown and once more as soon as it is shown:
// only then does the frame around it have its final size.
void CentreOnScreenWhenShown(QMessageBox& box) {
  CentreOnScreen(box);
  QTimer::singleShot(0, &box, [&box] { CentreOnScreen(box); });
}

QString Caption(batch::MessageKind kind) {
  switch (kind) {
    case batch::MessageKind::Warning: return QStringLiteral("Warnung");
    case batch::MessageKind::Error: return QStringLiteral("Fehler");
    case batch::MessageKind::Information: return QStringLiteral("Information");
  }
  return {};
}

QMessageBox::Icon IconOf(batch::MessageKind kind) {
  switch (kind) {
    case batch::MessageKind::Warning: return QMessageBox::Warning;
    case batch::MessageKind::Error: return QMessageBox::Critical;
    case batch::MessageKind::Information: return QMessageBox::Information;
  }
  return QMessageBox::NoIcon;
}

}  // namespace

batch::MessageAnswer ShowMessageDialog(QWidget* parent, const QString& text,
                                       batch::MessageKind kind,
                                       batch::MessageButtons buttons) {
  QMessageBox box(IconOf(kind), Caption(kind), text, QMessageBox::NoButton, parent);
  box.setWindowModality(Qt::ApplicationModal);
  box.setTextFormat(Qt::PlainText);

  QPushButton* ok = nullptr;
  QPushButton* yes = nullptr;
  QPushButton* no = nullptr;
  QPushButton* cancel = nullptr;
  if (buttons == batch::MessageButtons::Ok) {
    ok = box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
    box.setDefaultButton(ok);
    box.setEscapeButton(ok);
  } else {
    yes = box.addButton(QStringLiteral("&Ja"), QMessageBox::YesRole);
    no = box.addButton(QStringLiteral("&Nein"), QMessageBox::NoRole);
    cancel = box.addButton(QStringLiteral("Abbrechen"), QMessageBox::RejectRole);
    box.setDefaultButton(yes);
    box.setEscapeButton(cancel);
  }
  CentreOnScreenWhenShown(box);
  box.exec();

  QAbstractButton* clicked = box.clickedButton();
  if (clicked && clicked == yes) return batch::MessageAnswer::Yes;
  if (clicked && clicked == no) return batch::MessageAnswer::No;
  if (buttons == batch::MessageButtons::Ok) return batch::MessageAnswer::Ok;
  return batch::MessageAnswer::Cancel;  // "Abbrechen", Esc or the close box
}

void ShowErrorBox(QWidget* parent, const QString& message) {
  const QString text =
      QString::fromStdString(batch::ErrorDisplayText(message.toStdString()));
  QMessageBox box(QMessageBox::Critical, QApplication::applicationName(), text,
                  QMessageBox::NoButton, parent);
  box.setWindowModality(Qt::ApplicationModal);
  box.setTextFormat(Qt::PlainText);
  QPushButton* ok = box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
  box.setDefaultButton(ok);
  box.setEscapeButton(ok);
  CentreOnScreenWhenShown(box);
  box.exec();
}

}  // namespace ui
