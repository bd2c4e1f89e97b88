// Where the windows go and how tall the main window is, as plain arithmetic
// on screen rectangles in global pixel coordinates, for every toolkit.
//
// The main window's client area is kMainClientWidth wide and fixed; collapsed
// it is kMainCollapsedHeight high and the status panel (y 312..345) lies
// below its bottom edge, expanded it is kMainExpandedHeight high and the
// panel is in view. A window shown for the first time goes to the middle of
// the screen that holds the mouse pointer: the frame's centre on the
// screen's centre, a frame larger than the screen with its top-left corner
// kept inside it, so that the title bar stays in reach.
//
//   ScreenHolding({{0, 0, 1920, 1080}, {1920, 0, 1280, 1024}}, {2000, 500}, 0)  // -> 1
//   CentredFrameTopLeft({421, 337}, {1920, 0, 1280, 1024})                    // -> {2349, 343}
//
// A window opened over another one (the preview, the report) fits on the
// free area of the monitor it opens on, whatever that monitor's scale:
//   FittedFrame({1800, 1200}, {0, 0, 1280, 1024}, {400, 300, 480, 400})      // -> {64, 39, 1152,
//   921}
#pragma once

#include <vector>

namespace window {

inline constexpr int kMainClientWidth = 413;
inline constexpr int kMainCollapsedHeight = 310;
inline constexpr int kMainExpandedHeight = 348;

inline constexpr int kAboutClientWidth = 378;
inline constexpr int kAboutClientHeight = 253;

struct Point {
  int x = 0;
  int y = 0;
  friend bool operator==(const Point&, const Point&) = default;
};

struct Size {
  int width = 0;
  int height = 0;
  friend bool operator==(const Size&, const Size&) = default;
};

// A rectangle by its top-left corner and size; its last column is
// x + width - 1, as with the toolkits' own rectangles.
struct Rect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  friend bool operator==(const Rect&, const Rect&) = default;

  bool Contains(Point point) const;
  // The middle pixel, rounded towards the top-left for an even size:
  // {0, 0, 1920, 1080} -> {959, 539}.
  Point Centre() const;
};

// The index of the first screen whose rectangle contains `point`, or
// `fallback` when none does (a pointer in a gap between screens of different
// sizes, or a platform that does not know where the pointer is).
int ScreenHolding(const std::vector<Rect>& screens, Point point, int fallback);

// Where a frame of `frame` size goes so that its centre is the centre of
// `area`; a frame wider or taller than the area is moved right or down until
// its left or top edge is the area's.
Point CentredFrameTopLeft(Size frame, const Rect& area);

// The frame of a window that would like the outer size `wanted`, opened over
// the frame `owner` on a monitor whose free area (without the task bar) is
// `work`: no wider or taller than nine tenths of the area, centred on the
// owner's centre, and moved so that it lies wholly inside the area, its
// buttons and title bar within reach.
Rect FittedFrame(Size wanted, const Rect& work, const Rect& owner);

}  // namespace window
