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

Rect FittedFrame(Size wanted, const Rect& work, const Rect& owner) {
  const int width =
      std::max(1, std::min(wanted.width, work.width / 10 * 9 + work.width % 10 * 9 / 10));
  const int height =
      std::max(1, std::min(wanted.height, work.height / 10 * 9 + work.height % 10 * 9 / 10));
  const Point centre = owner.Centre();
  // Inside the area: not past its right (bottom) edge, then not before its
  // left (top) edge.
  const auto inside = [](int first, int size, int area_first, int area_size) {
    const std::int64_t last_start = std::int64_t{area_first} + area_size - size;
    return static_cast<int>(
        std::max<std::int64_t>(area_first, std::min<std::int64_t>(first, last_start)));
  };
  return {inside(centre.x - (width - 1) / 2, width, work.x, work.width),
          inside(centre.y - (height - 1) / 2, height, work.y, work.height), width, height};
}

}  // namespace window
