// Resource IDs of Karvelo.exe (win/Karvelo.rc.in).
#pragma once

#define KARVELO_BANNER_BITMAP 300

namespace win {
inline constexpr int kBannerBitmap = KARVELO_BANNER_BITMAP;
}  // namespace win
