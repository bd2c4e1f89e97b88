// The values of the main window's pie gauge: a minimum (always 0), a maximum
// (100 at start) and a position (0 at start), all 32-bit signed, the position
// kept within 0..maximum. A view draws them; the rules live here.
//
// GaugeShare is the share done in whole percent, 100 * position / maximum cut
// toward zero, computed in 64 bits so that large 32-bit values do not
// overflow; 0 while the maximum is 0 or below.
//   GaugeShare(1, 3) -> 33,   GaugeShare(4, 4) -> 100,   GaugeShare(0, 0) -> 0
//
//   GaugeValues gauge;      // 0 of 100
//   gauge.SetMaximum(4);
//   gauge.SetPosition(7);   // 4 of 4: cut down to the maximum
#pragma once

#include <cstdint>

namespace window {

constexpr int GaugeShare(std::int32_t position, std::int32_t maximum) {
  if (maximum <= 0) return 0;
  return static_cast<int>(std::int64_t{100} * position / maximum);
}

class GaugeValues {
 public:
  std::int32_t Minimum() const { return 0; }
  std::int32_t Maximum() const { return maximum_; }
  std::int32_t Position() const { return position_; }
  int Share() const { return GaugeShare(position_, maximum_); }

  // A maximum below 0 is taken as 0; a position above the new maximum is
  // pulled down to it. Both return whether a value changed.
  bool SetMaximum(std::int32_t maximum);
  // Cut into 0..maximum.
  bool SetPosition(std::int32_t position);

 private:
  std::int32_t maximum_ = 100;
  std::int32_t position_ = 0;
};

}  // namespace window
