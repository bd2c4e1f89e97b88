/*
 * Forwards a batch run's messages, cursor changes and event processing to Qt, converting UTF-8
 * texts to QString on the way.
 */
#include "ui/QtPlatform.h"

#include <QApplication>
#include <QCoreApplication>
#include <QString>

#include "ui/MessageDialog.h"

namespace ui {
namespace {

QString FromUtf8(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

QtPlatform::~QtPlatform() {
  // Never leave the hour-glass behind.
  while (busy_ > 0) SetBusyCursor(false);
}

batch::MessageAnswer QtPlatform::ShowMessage(std::string_view text, batch::MessageKind kind,
                                             batch::MessageButtons buttons) {
  return ShowMessageDialog(parent_, FromUtf8(text), kind, buttons);
}

void QtPlatform::SetBusyCursor(bool busy) {
  if (busy) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Qt stacks override cursors, so each one set needs its own restore; the count tracks that.
    ++busy_;
  } else if (busy_ > 0) {
    // A surplus false is ignored, so an override cursor set elsewhere is not removed.
    QApplication::restoreOverrideCursor();
    --busy_;
  }
}

void QtPlatform::ProcessMessages() { QCoreApplication::processEvents(); }

void QtPlatform::ShowError(std::string_view message) { ShowErrorBox(parent_, FromUtf8(message)); }

}  // namespace ui
