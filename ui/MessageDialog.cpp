/*
 * Builds the two modal boxes on QMessageBox, runs each in exec() and returns once it is closed.
 * ShowMessageDialog turns the layout from window::LayoutOf into push buttons and maps the clicked
 * one back to its answer. ShowErrorBox has a single button and returns nothing. Both fix their
 * size before CentreWhenShown, since the position is worked out from the frame size.
 */
#include "ui/MessageDialog.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

#include "texts/Texts.h"
#include "ui/Placement.h"
#include "ui/UiText.h"
#include "window/MessageBoxRules.h"

namespace ui {
namespace {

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

// QMessageBox orders its buttons by role, following the platform's style, so the order on screen
// can differ from the order in the layout.
QMessageBox::ButtonRole RoleOf(batch::MessageAnswer answer) {
  switch (answer) {
    case batch::MessageAnswer::Yes:
      return QMessageBox::YesRole;
    case batch::MessageAnswer::No:
      return QMessageBox::NoRole;
    case batch::MessageAnswer::Cancel:
      return QMessageBox::RejectRole;
    case batch::MessageAnswer::Ok:
      break;
  }
  return QMessageBox::AcceptRole;
}

}  // namespace

batch::MessageAnswer ShowMessageDialog(QWidget* parent, const QString& text,
                                       batch::MessageKind kind, batch::MessageButtons buttons) {
  QMessageBox box(IconOf(kind), UiText(window::MessageCaption(kind)), text, QMessageBox::NoButton,
                  parent);
  box.setWindowModality(Qt::ApplicationModal);
  // Without this Qt guesses the format, and a text that looks like markup would be rendered
  // instead of shown literally.
  box.setTextFormat(Qt::PlainText);

  // The buttons, default and Esc answer as window::LayoutOf gives them.
  const window::MessageBoxLayout layout = window::LayoutOf(buttons);
  // Kept parallel to layout.buttons: the push button at index i stands for the answer at index i.
  QList<QPushButton*> pushes;
  for (const auto& [answer, caption] : layout.buttons) {
    QPushButton* push = box.addButton(UiText(caption), RoleOf(answer));
    pushes << push;
    if (answer == layout.default_answer) box.setDefaultButton(push);
    if (answer == layout.escape_answer) box.setEscapeButton(push);
  }
  box.adjustSize();
  CentreWhenShown(box, CentreArea::WindowScreen);
  box.exec();

  // Esc and the close box give the escape answer.
  const qsizetype clicked = pushes.indexOf(qobject_cast<QPushButton*>(box.clickedButton()));
  // indexOf gives -1 when no button of the list was clicked, which selects the escape answer.
  return clicked >= 0 ? layout.buttons[static_cast<std::size_t>(clicked)].first
                      : layout.escape_answer;
}

void ShowErrorBox(QWidget* parent, const QString& message) {
  const QString text = QString::fromStdString(batch::ErrorDisplayText(message.toStdString()));
  QMessageBox box(QMessageBox::Critical, QApplication::applicationName(), text,
                  QMessageBox::NoButton, parent);
  box.setWindowModality(Qt::ApplicationModal);
  box.setTextFormat(Qt::PlainText);
  QPushButton* ok = box.addButton(UiText(texts::kOkButton), QMessageBox::AcceptRole);
  box.setDefaultButton(ok);
  // Esc and the close box then act as this button.
  box.setEscapeButton(ok);
  box.adjustSize();
  CentreWhenShown(box, CentreArea::WindowScreen);
  box.exec();
}

}  // namespace ui
