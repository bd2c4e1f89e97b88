#include "ui/MessageDialog.h"

#include "ui/Placement.h"
#include "ui/UiText.h"
#include "batch/Texts.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace ui {
namespace {

QString Caption(batch::MessageKind kind) {
  switch (kind) {
    case batch::MessageKind::Warning:
      return UiText(batch::texts::kWarningCaption);
    case batch::MessageKind::Error:
      return UiText(batch::texts::kErrorCaption);
    case batch::MessageKind::Information:
      return UiText(batch::texts::kInformationCaption);
  }
  return {};
}

QMessageBox::Icon IconOf(batch::MessageKind kind) {
  switch (kind) {
    case batch::MessageKind::Warning:
      return QMessageBox::Warning;
    case batch::MessageKind::Error:
      return QMessageBox::Critical;
    case batch::MessageKind::Information:
      return QMessageBox::Information;
  }
  return QMessageBox::NoIcon;
}

}  // namespace

batch::MessageAnswer ShowMessageDialog(QWidget* parent, const QString& text,
                                       batch::MessageKind kind, batch::MessageButtons buttons) {
  QMessageBox box(IconOf(kind), Caption(kind), text, QMessageBox::NoButton, parent);
  box.setWindowModality(Qt::ApplicationModal);
  box.setTextFormat(Qt::PlainText);

  QPushButton* ok = nullptr;
  QPushButton* yes = nullptr;
  QPushButton* no = nullptr;
  QPushButton* cancel = nullptr;
  if (buttons == batch::MessageButtons::Ok) {
    ok = box.addButton(UiText(batch::texts::kOkButton), QMessageBox::AcceptRole);
    box.setDefaultButton(ok);
    box.setEscapeButton(ok);
  } else {
    yes = box.addButton(UiText(batch::texts::kYesButton), QMessageBox::YesRole);
    no = box.addButton(UiText(batch::texts::kNoButton), QMessageBox::NoRole);
    cancel = box.addButton(UiText(batch::texts::kCancelButton), QMessageBox::RejectRole);
    box.setDefaultButton(yes);
    box.setEscapeButton(cancel);
  }
  box.adjustSize();
  CentreWhenShown(box, CentreArea::WindowScreen);
  box.exec();

  QAbstractButton* clicked = box.clickedButton();
  if (clicked && clicked == yes) return batch::MessageAnswer::Yes;
  if (clicked && clicked == no) return batch::MessageAnswer::No;
  if (buttons == batch::MessageButtons::Ok) return batch::MessageAnswer::Ok;
  return batch::MessageAnswer::Cancel;  // "Abbrechen", Esc or the close box
}

void ShowErrorBox(QWidget* parent, const QString& message) {
  const QString text = QString::fromStdString(batch::ErrorDisplayText(message.toStdString()));
  QMessageBox box(QMessageBox::Critical, QApplication::applicationName(), text,
                  QMessageBox::NoButton, parent);
  box.setWindowModality(Qt::ApplicationModal);
  box.setTextFormat(Qt::PlainText);
  QPushButton* ok = box.addButton(UiText(batch::texts::kOkButton), QMessageBox::AcceptRole);
  box.setDefaultButton(ok);
  box.setEscapeButton(ok);
  box.adjustSize();
  CentreWhenShown(box, CentreArea::WindowScreen);
  box.exec();
}

}  // namespace ui
