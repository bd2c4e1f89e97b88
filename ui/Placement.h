// Centres a window on one screen. The main and the About window, on their
// first showing, go to the middle of the screen that holds the mouse pointer
// (with several monitors, the one the user is looking at, never across two);
// the message boxes go to the middle of the free area of their own screen,
// without the task bar. The frame counts: its centre lands on the area's
// centre. A frame larger than the area keeps its top-left corner inside it,
// so the title bar stays in reach. The window is centred at once and again
// as soon as it is shown, because only then does the frame have its final
// size; moving it marks the place as chosen, so Qt leaves it there.
//
//   CentreWhenShown(window, CentreArea::PointerScreen);  // before or in its first showEvent
//
// The choice itself is window::ScreenHolding and window::CentredFrameTopLeft
// (window/Placement.h), pure functions of the screens' rectangles and the
// pointer's position in global coordinates, here on Qt's types:
//
//   ScreenHolding({QRect(0, 0, 1920, 1080), QRect(1920, 0, 1280, 1024)},
//                 QPoint(2000, 500), 0)                          // -> 1
//   CentredFrameTopLeft(QSize(421, 337), QRect(1920, 0, 1280, 1024))
//                                                                // -> (2349, 343)
#pragma once

#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

namespace ui {

enum class CentreArea {
  PointerScreen,  // the whole screen that holds the mouse pointer
  WindowScreen,   // the free area of the window's own screen
};

// The index of the first screen whose rectangle contains `point`, or
// `fallback` when none does (a pointer in a gap between screens of different
// sizes, or a platform that does not know where the pointer is).
int ScreenHolding(const QList<QRect>& screens, QPoint point, int fallback);

// Where a frame of `frame` size goes so that its centre (QRect::center) is
// the centre of `area`; a frame wider or taller than the area is moved right
// or down until its left or top edge is the area's.
QPoint CentredFrameTopLeft(QSize frame, const QRect& area);

void CentreWhenShown(QWidget& window, CentreArea area);

// The size a dialog of `wanted` size opens at over `parent`: no more than
// the free area of the parent's screen allows (window::FittedFrame), so
// that it fits at any scale; `wanted` itself without a screen.
//
//   FittedDialogSize(main_window, QSize(720, 480))  // QSize(691, 432) on a 768x480 free area
QSize FittedDialogSize(const QWidget* parent, QSize wanted);

}  // namespace ui
