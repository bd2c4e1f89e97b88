#include "ui/Placement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QWidget>

namespace ui {
namespace {

void Centre(QWidget& window, CentreArea area) {
  QScreen* screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
  if (!screen) return;
  QRect frame = window.frameGeometry();
  frame.moveCenter(area == CentreArea::Desktop ? screen->virtualGeometry().center()
                                               : screen->availableGeometry().center());
  window.move(frame.topLeft());
}

}  // namespace

void CentreWhenShown(QWidget& window, CentreArea area) {
  Centre(window, area);
  QTimer::singleShot(0, &window, [&window, area] { Centre(window, area); });
}

}  // namespace ui
