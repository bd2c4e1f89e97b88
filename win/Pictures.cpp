/*
 * Turns picture files built in as resources into bitmaps and button image lists. LoadPixels finds
 * the resource's bytes, DecodePicture runs them through the imaging component into a Pixels
 * buffer, and ToBitmap copies such a buffer into a DIB section. ButtonPictures works on the buffer
 * in between, composing its images before a bitmap is made. A failure travels as an empty buffer
 * and ends as a null handle.
 */
#include "win/Pictures.h"

#include <wincodec.h>

#include <algorithm>

namespace win {

namespace {

// Holds one COM reference and releases it at the end of the scope, on early returns too. operator&
// hands out the bare pointer for a call to fill and does not release an old one, so fill each
// object once. A copy would release the same reference twice.
template <typename T>
struct Released {
  T* p = nullptr;
  ~Released() {
    if (p) p->Release();
  }
  T** operator&() { return &p; }
  T* operator->() const { return p; }
};

HBITMAP ToBitmap(const Pixels& pixels) {
  if (pixels.bgra.empty()) return nullptr;
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = pixels.width;
  info.bmiHeader.biHeight = -pixels.height;  // top-down
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (!bitmap) return nullptr;
  // Rows of 32-bit pixels need no padding, so one straight copy fills the section. The buffer must
  // hold exactly width x height values.
  std::copy(pixels.bgra.begin(), pixels.bgra.end(), static_cast<std::uint32_t*>(bits));
  return bitmap;
}

// The glyph greyed by its luminance and at half its opacity, as a disabled
// control draws its picture.
std::uint32_t Greyed(std::uint32_t bgra) {
  const std::uint32_t b = bgra & 0xFF, g = (bgra >> 8) & 0xFF, r = (bgra >> 16) & 0xFF;
  const std::uint32_t a = bgra >> 24;
  // The weights add up to 256, so a shift by 8 would give the luminance and 9 gives half of it.
  // Halving colour and alpha alike keeps the alpha premultiplied: opaque white 0xFFFFFFFF gives
  // 65280 >> 9 = 127 and becomes 0x7F7F7F7F.
  const std::uint32_t grey = (r * 77 + g * 151 + b * 28) >> 9;  // luminance, halved
  return (a / 2) << 24 | grey << 16 | grey << 8 | grey;
}

}  // namespace

Pixels DecodePicture(const void* data, std::size_t size, int width, int height) {
  Pixels result;
  Released<IWICImagingFactory> factory;
  Released<IWICStream> stream;
  Released<IWICBitmapDecoder> decoder;
  Released<IWICBitmapFrameDecode> frame;
  Released<IWICBitmapScaler> scaler;
  Released<IWICFormatConverter> converter;
  // The || chain stops at the first failure, so no step uses a pointer that an earlier one left
  // null. The stream reads `data` in place without copying it, so the bytes must stay valid until
  // CopyPixels is done.
  if (width <= 0 || height <= 0 ||
      FAILED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                              IID_PPV_ARGS(&factory.p))) ||
      FAILED(factory->CreateStream(&stream)) ||
      FAILED(stream->InitializeFromMemory(static_cast<BYTE*>(const_cast<void*>(data)),
                                          static_cast<DWORD>(size))) ||
      FAILED(factory->CreateDecoderFromStream(stream.p, nullptr, WICDecodeMetadataCacheOnDemand,
                                              &decoder)) ||
      FAILED(decoder->GetFrame(0, &frame)) || FAILED(factory->CreateBitmapScaler(&scaler)) ||
      FAILED(scaler->Initialize(frame.p, static_cast<UINT>(width), static_cast<UINT>(height),
                                WICBitmapInterpolationModeNearestNeighbor)) ||
      FAILED(factory->CreateFormatConverter(&converter)) ||
      FAILED(converter->Initialize(scaler.p, GUID_WICPixelFormat32bppPBGRA, WICBitmapDitherTypeNone,
                                   nullptr, 0, WICBitmapPaletteTypeCustom)))
    return result;
  std::vector<std::uint32_t> bgra(static_cast<std::size_t>(width) * height);
  if (FAILED(converter->CopyPixels(nullptr, static_cast<UINT>(width) * 4,
                                   static_cast<UINT>(bgra.size() * 4),
                                   reinterpret_cast<BYTE*>(bgra.data()))))
    return result;
  result.width = width;
  result.height = height;
  result.bgra = std::move(bgra);
  return result;
}

namespace {

Pixels LoadPixels(HINSTANCE instance, int resource, int width, int height) {
  HRSRC found = FindResourceW(instance, MAKEINTRESOURCEW(resource), MAKEINTRESOURCEW(10));
  HGLOBAL loaded = found ? LoadResource(instance, found) : nullptr;
  // Resource memory belongs to the loaded module and needs no freeing.
  const void* data = loaded ? LockResource(loaded) : nullptr;
  if (!data) return {};
  return DecodePicture(data, SizeofResource(instance, found), width, height);
}

}  // namespace

HBITMAP LoadPicture(HINSTANCE instance, int resource, int width, int height) {
  return ToBitmap(LoadPixels(instance, resource, width, height));
}

HIMAGELIST ButtonPictures(HINSTANCE instance, int resource, int images, int size) {
  const Pixels strip = LoadPixels(instance, resource, size * images, size);
  if (strip.bgra.empty()) return nullptr;
  // One image per state: normal, hot, pressed, disabled, defaulted, stylus hot.
  constexpr int kStates = 6, kDisabled = 3;
  Pixels all{size * kStates, size, std::vector<std::uint32_t>(std::size_t(size) * size * kStates)};
  for (int state = 0; state < kStates; ++state) {
    for (int y = 0; y < size; ++y) {
      for (int x = 0; x < size; ++x) {
        // With size 16 and two images the strip is 32 wide: x 3, y 1 is index 35, and its disabled
        // twin lies 16 further, at 51. In the disabled state it goes to 1 * 96 + 3 * 16 + 3 = 147.
        const std::size_t from = std::size_t(y) * strip.width + x;
        std::uint32_t pixel = strip.bgra[from];
        if (state == kDisabled)
          pixel = images > 1 ? strip.bgra[from + std::size_t(size)] : Greyed(pixel);
        all.bgra[std::size_t(y) * all.width + std::size_t(state) * size + x] = pixel;
      }
    }
  }
  HBITMAP bitmap = ToBitmap(all);
  if (!bitmap) return nullptr;
  HIMAGELIST list = ImageList_Create(size, size, ILC_COLOR32, kStates, 0);
  // One call adds all the states, because the list cuts the wide bitmap into pieces of its own
  // image width. It copies the pixels, so the bitmap is deleted below either way.
  if (list && ImageList_Add(list, bitmap, nullptr) < 0) {
    ImageList_Destroy(list);
    list = nullptr;
  }
  DeleteObject(bitmap);
  return list;
}

void SetButtonPictures(HWND button, HIMAGELIST pictures) {
  if (!pictures) return;
  BUTTON_IMAGELIST setting{};
  setting.himl = pictures;
  setting.margin = {4, 0, 0, 0};
  setting.uAlign = BUTTON_IMAGELIST_ALIGN_LEFT;
  SendMessageW(button, BCM_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(&setting));
}

}  // namespace win
