// The pie gauge of the main window's status panel.
//
// PieGauge draws the values of a window::GaugeValues (window/Gauge.h), whose
// rules it follows: a minimum (always 0), a maximum (100 at start) and a
// position (0 at start), all 32-bit signed. The position is kept within
// 0..maximum: SetPosition(7) with maximum 4 gives position 4, and lowering
// the maximum below the position pulls the position down with it. A maximum
// below 0 is taken as 0. The share is window::GaugeShare, 100 * position /
// maximum cut toward zero.
//
// It paints a white disc outlined in black on the panel's colour, a black
// sector from twelve o'clock clockwise covering the share once it is above
// 0 %, and the share followed by '%' centred over the disc in the widget's
// face, every pixel of the text the inverse of the colour under it. The text
// takes the size at which "100%" fits inside the disc (GaugeTextFont), the
// same for every share, so that it is whole and legible at 0, 50 and 100 %.
//
// For screen readers the gauge is a progress bar named "Fortschritt" whose
// value is the share (text "50%"); each change of the share is announced.
#pragma once

#include <cstdint>

#include <QWidget>

#include "window/Gauge.h"

namespace ui {

using window::GaugeShare;

// The font of the gauge's text: `base` without antialiasing, made smaller
// pixel by pixel (not below 6 pixels) until "100%" fits inside a disc
// `disc_width` pixels wide with a pixel free inside each side of its outline.
//   GaugeTextFont(11-pixel Liberation Sans, 25) -> the same face at 8 pixels
//   GaugeTextFont(11-pixel Liberation Sans, 40) -> unchanged, 11 pixels
QFont GaugeTextFont(const QFont& base, int disc_width);

class PieGauge : public QWidget {
  Q_OBJECT

 public:
  explicit PieGauge(QWidget* parent = nullptr);

  std::int32_t Minimum() const { return values_.Minimum(); }
  std::int32_t Maximum() const { return values_.Maximum(); }
  std::int32_t Position() const { return values_.Position(); }
  int Share() const { return values_.Share(); }

  void SetMaximum(std::int32_t maximum);
  void SetPosition(std::int32_t position);

  QSize sizeHint() const override { return {25, 25}; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  // Tells screen readers of a new share when it differs from `before`.
  void AnnounceShare(int before);

  window::GaugeValues values_;
};

}  // namespace ui
