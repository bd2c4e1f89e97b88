// Keyboard help for buttons: Enter (either Return or the keypad's Enter)
// presses a focused button as Space does, without making any button the
// window's default. Qt presses a focused push button with Enter only when
// it is a default button, which draws it differently.
//
//   PressWithEnter(ui->BtnExec);   // focused, Enter clicks it once
#pragma once

class QAbstractButton;

namespace ui {

// From now on Enter on `button`, while it has the focus and is enabled,
// clicks it (once per key press, not again while the key repeats).
void PressWithEnter(QAbstractButton* button);

}  // namespace ui
