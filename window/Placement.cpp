#include "window/Placement.h"

#include <algorithm>
#include <cstdint>

namespace window {

bool Rect::Contains(Point point) const {
  return point.x >= x && point.x - x < width && point.y >= y && point.y - y < height;
}

Point Rect::Centre() const {
  // The mean of the first and the last column (row), cut toward zero, in 64
  // bits so that no sum overflows.
  auto mid = [](int first, int size) {
    const std::int64_t last = std::int64_t{first} + size - 1;
    return static_cast<int>((first + last) / 2);
  };
  return {mid(x, width), mid(y, height)};
}

int ScreenHolding(const std::vector<Rect>& screens, Point point, int fallback) {
  for (std::size_t i = 0; i < screens.size(); ++i)
    if (screens[i].Contains(point)) return static_cast<int>(i);
  return fallback;
}

Point CentredFrameTopLeft(Size frame, const Rect& area) {
  // The frame's centre pixel on the area's: the frame reaches (size - 1) / 2
  // pixels to the left of (above) its centre.
  const Point centre = area.Centre();
  const int left = centre.x - (frame.width - 1) / 2;
  const int top = centre.y - (frame.height - 1) / 2;
  return {std::max(left, area.x), std::max(top, area.y)};
}

}  // namespace window
