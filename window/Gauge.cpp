/*
 * Each value is cut to its range before it is compared, so the returned flag tells whether the
 * stored values changed.
 */
#include "window/Gauge.h"

#include <algorithm>

namespace window {

bool GaugeValues::SetMaximum(std::int32_t maximum) {
  maximum = std::max<std::int32_t>(maximum, 0);
  if (maximum == maximum_) return false;
  maximum_ = maximum;
  position_ = std::min(position_, maximum_);
  return true;
}

bool GaugeValues::SetPosition(std::int32_t position) {
  // std::clamp needs 0 <= maximum_, which SetMaximum keeps.
  position = std::clamp<std::int32_t>(position, 0, maximum_);
  if (position == position_) return false;
  position_ = position;
  return true;
}

}  // namespace window
