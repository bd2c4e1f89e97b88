// The pie gauge of the main window's status panel.
//
// GaugeShare is the Qt-free rule behind it: the share done in whole percent,
// 100 * position / maximum cut toward zero, computed in 64 bits so that large
// 32-bit values do not overflow; 0 while the maximum is 0 or below.
//   GaugeShare(1, 3)   -> 33
//   GaugeShare(4, 4)   -> 100
//   GaugeShare(0, 0)   -> 0
//
// PieGauge holds a minimum (always 0), a maximum (100 at start) and a
// position (0 at start), all 32-bit signed. The position is kept within
// 0..maximum: SetPosition(7) with maximum 4 gives position 4, and lowering
// the maximum below the position pulls the position down with it. A maximum
// below 0 is taken as 0.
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

#include <QWidget>

#include <cstdint>

namespace ui {

constexpr int GaugeShare(std::int32_t position, std::int32_t maximum) {
  if (maximum <= 0) return 0;
  return static_cast<int>(std::int64_t{100} * position / maximum);
}

// The font of the gauge's text: `base` without antialiasing, made smaller
// pixel by pixel (not below 6 pixels) until "100%" fits inside a disc
// `discWidth` pixels wide with a pixel free inside each side of its outline.
//   GaugeTextFont(11-pixel Liberation Sans, 25) -> the same face at 8 pixels
//   GaugeTextFont(11-pixel Liberation Sans, 40) -> unchanged, 11 pixels
QFont GaugeTextFont(const QFont& base, int discWidth);

class PieGauge : public QWidget {
  Q_OBJECT

 public:
  explicit PieGauge(QWidget* parent = nullptr);

  std::int32_t Minimum() const { return 0; }
  std::int32_t Maximum() const { return maximum_; }
  std::int32_t Position() const { return position_; }
  int Share() const { return GaugeShare(position_, maximum_); }

  void SetMaximum(std::int32_t maximum);
  void SetPosition(std::int32_t position);

  QSize sizeHint() const override { return {25, 25}; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  // Tells screen readers of a new share when it differs from `before`.
  void AnnounceShare(int before);

  std::int32_t maximum_ = 100;
  std::int32_t position_ = 0;
};

}  // namespace ui
