// The program's pictures in the Win32 windows: the button glyphs and the
// About window's logo, built into Karvelo.exe as the same PNG and JPEG files
// the Qt windows show (resources/images/, RCDATA resources) and decoded with
// the Windows Imaging Component. Pictures are scaled to the monitor's DPI
// pixel by pixel (nearest neighbour), as the glyphs are pixel art.
//
//   HBITMAP logo = LoadPicture(instance, kLogoPicture, dpi(131), dpi(65));
//   HIMAGELIST add = ButtonPictures(instance, kAddPicture, 2, dpi(16));
//   SetButtonPictures(button, add);
//
// COM must be initialised on the calling thread. Every function gives null
// when a picture cannot be decoded; the control then shows its text alone.
#pragma once

#include <windows.h>

#include <commctrl.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace win {

// Pixels as 32-bit BGRA with premultiplied alpha, row by row from the top.
struct Pixels {
  int width = 0, height = 0;
  std::vector<std::uint32_t> bgra;
};

// The PNG or JPEG in `data`, scaled to width x height; empty on failure.
Pixels DecodePicture(const void* data, std::size_t size, int width, int height);

// The RCDATA resource `resource` of `instance`, decoded as by DecodePicture,
// as a 32-bit top-down DIB section.
HBITMAP LoadPicture(HINSTANCE instance, int resource, int width, int height);

// A button's image list from the resource `resource`: a square glyph of
// `size` pixels, or, with `images` 2, a strip of two (the normal glyph, then
// the disabled one). A single glyph's disabled picture is a greyed, faded
// copy. The list holds one image for each push-button state, so that the
// button shows the disabled picture while it is disabled.
HIMAGELIST ButtonPictures(HINSTANCE instance, int resource, int images, int size);

// Shows `pictures` left of the button's text (null: nothing changes). The
// button does not own the list: destroy it after the button.
void SetButtonPictures(HWND button, HIMAGELIST pictures);

}  // namespace win
