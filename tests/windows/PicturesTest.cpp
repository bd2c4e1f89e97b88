// The Win32 windows' pictures decoded from the program's own PNG and JPEG
// files: transparency kept, premultiplied BGRA, scaled pixel by pixel, and
// nothing for bytes that are no picture.
#include <windows.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>

#include "win/Pictures.h"

namespace {

std::string ImageBytes(const std::string& name) {
  std::ifstream in(std::string(KARVELO_IMAGES_DIR) + "/" + name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class Pictures : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
  }
  void TearDown() override { CoUninitialize(); }
};

TEST_F(Pictures, GlyphStripKeepsTransparencyAndGrowsPixelByPixel) {
  // add.png: 32 x 16, the normal glyph then the disabled one; its top row
  // starts transparent, transparent, red, and the disabled half's third pixel
  // is grey.
  const std::string png = ImageBytes("add.png");
  ASSERT_FALSE(png.empty());
  const win::Pixels pixels = win::DecodePicture(png.data(), png.size(), 64, 32);
  ASSERT_EQ(pixels.width, 64);
  ASSERT_EQ(pixels.height, 32);
  ASSERT_EQ(pixels.bgra.size(), 64u * 32u);
  auto at = [&](int x, int y) { return pixels.bgra[std::size_t(y) * 64 + x]; };
  EXPECT_EQ(at(0, 0), 0x00000000u);  // transparent, premultiplied
  EXPECT_EQ(at(3, 1), 0x00000000u);
  for (const auto& [x, y] : {std::pair{4, 0}, {5, 0}, {4, 1}, {5, 1}})
    EXPECT_EQ(at(x, y), 0xFFFF0000u) << x << "," << y;  // opaque red, 2 x 2
  EXPECT_EQ(at(36, 0), 0xFF808080u);                    // the disabled half
}

TEST_F(Pictures, PhotoIsOpaque) {
  const std::string jpeg = ImageBytes("logo.jpg");
  const win::Pixels pixels = win::DecodePicture(jpeg.data(), jpeg.size(), 131, 65);
  ASSERT_EQ(pixels.bgra.size(), 131u * 65u);
  for (const std::uint32_t pixel : pixels.bgra) ASSERT_EQ(pixel >> 24, 0xFFu);
}

TEST_F(Pictures, BytesThatAreNoPictureGiveNothing) {
  const std::string text = "<P>kein Bild</P>";
  EXPECT_TRUE(win::DecodePicture(text.data(), text.size(), 16, 16).bgra.empty());
  const std::string png = ImageBytes("add.png");
  EXPECT_TRUE(win::DecodePicture(png.data(), png.size() / 2, 16, 16).bgra.empty());
  EXPECT_TRUE(win::DecodePicture(png.data(), png.size(), 0, 16).bgra.empty());
}

}  // namespace
