// The platform side of a batch run in Qt: the program's message dialog
// (ShowMessageDialog), the hour-glass cursor as an application-wide override
// cursor, processing of pending events, and the default error display
// (ShowErrorBox: an error box titled with the application's name, the
// message with a full stop added when its last character is above '.').
//
//   QtPlatform platform(&mainWindow);
//   platform.SetBusyCursor(true);    // Qt::WaitCursor over every window
//   platform.SetBusyCursor(false);   // the default cursor again
//
// The dialogs are parented to the given window (may be null). Texts arrive
// as UTF-8.
#pragma once

#include "batch/Platform.h"

class QWidget;

namespace ui {

class QtPlatform : public batch::Platform {
 public:
  explicit QtPlatform(QWidget* parent) : parent_(parent) {}
  ~QtPlatform() override;

  batch::MessageAnswer ShowMessage(std::string_view text, batch::MessageKind kind,
                                   batch::MessageButtons buttons) override;
  void SetBusyCursor(bool busy) override;
  void ProcessMessages() override;
  void ShowError(std::string_view message) override;

 private:
  QWidget* parent_;
  int busy_ = 0;  // override cursors this object has set and not yet restored
};

}  // namespace ui
