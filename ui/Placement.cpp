#include "ui/Placement.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QWidget>

#include <algorithm>

namespace ui {
namespace {

// The whole rectangle of the screen under the pointer; the primary screen
// when the pointer is on none of them.
QRect PointerScreenArea() {
  const QList<QScreen*> screens = QGuiApplication::screens();
  QList<QRect> rects;
  for (QScreen* screen : screens) rects << screen->geometry();
  const int primary =
      std::max(0, static_cast<int>(screens.indexOf(QGuiApplication::primaryScreen())));
  const int index = ScreenHolding(rects, QCursor::pos(), primary);
  return index < rects.size() ? rects[index] : QRect();
}

void Centre(QWidget& window, CentreArea area) {
  QRect rect;
  if (area == CentreArea::PointerScreen) {
    rect = PointerScreenArea();
  } else {
    QScreen* screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    if (screen) rect = screen->availableGeometry();
  }
  if (rect.isEmpty()) return;
  window.move(CentredFrameTopLeft(window.frameGeometry().size(), rect));
}

}  // namespace

int ScreenHolding(const QList<QRect>& screens, QPoint point, int fallback) {
  for (int i = 0; i < screens.size(); ++i)
    if (screens[i].contains(point)) return i;
  return fallback;
}

QPoint CentredFrameTopLeft(QSize frame, const QRect& area) {
  QRect placed(QPoint(0, 0), frame);
  placed.moveCenter(area.center());
  return QPoint(std::max(placed.left(), area.left()), std::max(placed.top(), area.top()));
}

void CentreWhenShown(QWidget& window, CentreArea area) {
  Centre(window, area);
  QTimer::singleShot(0, &window, [&window, area] { Centre(window, area); });
}

}  // namespace ui
