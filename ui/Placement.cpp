#include "ui/Placement.h"

#include <algorithm>
#include <vector>

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QWidget>

#include "window/Placement.h"

namespace ui {
namespace {

// The whole rectangle of the screen under the pointer; the primary screen
// when the pointer is on none of them.
QRect PointerScreenArea() {
  const QList<QScreen*> screens = QGuiApplication::screens();
  QList<QRect> rects;
  for (QScreen* screen : screens) rects << screen->geometry();
  // indexOf gives -1 when there is no primary screen; the fallback index then becomes 0.
  const int primary =
      std::max(0, static_cast<int>(screens.indexOf(QGuiApplication::primaryScreen())));
  const int index = ScreenHolding(rects, QCursor::pos(), primary);
  // With no screens at all, index 0 is out of range and the empty rectangle makes Centre leave the
  // window where it is.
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

namespace {

window::Rect ToRect(const QRect& rect) { return {rect.x(), rect.y(), rect.width(), rect.height()}; }

}  // namespace

int ScreenHolding(const QList<QRect>& screens, QPoint point, int fallback) {
  std::vector<window::Rect> rects;
  rects.reserve(static_cast<std::size_t>(screens.size()));
  for (const QRect& screen : screens) rects.push_back(ToRect(screen));
  return window::ScreenHolding(rects, {point.x(), point.y()}, fallback);
}

QPoint CentredFrameTopLeft(QSize frame, const QRect& area) {
  const window::Point place =
      window::CentredFrameTopLeft({frame.width(), frame.height()}, ToRect(area));
  return {place.x, place.y};
}

void CentreWhenShown(QWidget& window, CentreArea area) {
  Centre(window, area);
  // The window is also the timer's context object, so if it is destroyed first the call is dropped
  // and the captured reference is never used.
  QTimer::singleShot(0, &window, [&window, area] { Centre(window, area); });
}

QSize FittedDialogSize(const QWidget* parent, QSize wanted) {
  const QScreen* screen = parent != nullptr ? parent->screen() : QGuiApplication::primaryScreen();
  if (screen == nullptr) return wanted;
  const window::Rect fitted =
      window::FittedFrame({wanted.width(), wanted.height()}, ToRect(screen->availableGeometry()),
                          ToRect(screen->availableGeometry()));
  return {fitted.width, fitted.height};
}

}  // namespace ui
