// Resource IDs of Karvelo.exe (win/Karvelo.rc.in).
#pragma once

#define KARVELO_BANNER_BITMAP 300
// The button glyphs and the logo as PNG and JPEG files (RCDATA).
#define KARVELO_ADD_PICTURE 301
#define KARVELO_REMOVE_PICTURE 302
#define KARVELO_EXEC_PICTURE 303
#define KARVELO_ABOUT_PICTURE 304
#define KARVELO_EXIT_PICTURE 305
#define KARVELO_OK_PICTURE 306
#define KARVELO_README_PICTURE 307
#define KARVELO_LOGO_PICTURE 308

namespace win {
inline constexpr int kBannerBitmap = KARVELO_BANNER_BITMAP;
inline constexpr int kAddPicture = KARVELO_ADD_PICTURE;
inline constexpr int kRemovePicture = KARVELO_REMOVE_PICTURE;
inline constexpr int kExecPicture = KARVELO_EXEC_PICTURE;
inline constexpr int kAboutPicture = KARVELO_ABOUT_PICTURE;
inline constexpr int kExitPicture = KARVELO_EXIT_PICTURE;
inline constexpr int kOkPicture = KARVELO_OK_PICTURE;
inline constexpr int kReadmePicture = KARVELO_README_PICTURE;
inline constexpr int kLogoPicture = KARVELO_LOGO_PICTURE;
}  // namespace win
