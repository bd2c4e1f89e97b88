// Centres a window: on the desktop, that is every screen together (the main
// and the About window on their first showing), or on the free area of its
// own screen, without the task bar (the message boxes). The frame counts: its
// centre lands on the area's centre. The window is centred at once and again
// as soon as it is shown, because only then does the frame have its final
// size; moving it marks the place as chosen, so Qt leaves it there.
//
//   CentreWhenShown(window, CentreArea::Desktop);  // before or in its first showEvent
#pragma once

class QWidget;

namespace ui {

enum class CentreArea { Desktop, Screen };

void CentreWhenShown(QWidget& window, CentreArea area);

}  // namespace ui
