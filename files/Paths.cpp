/*
 * Works on path text alone and never touches the disk. ExtractFileDir and ExtractFileName cut at
 * the same SplitPoint, so the two results joined give back the input.
 */
#include "files/Paths.h"

namespace files {

bool IsFolderSeparator(char c) {
#ifdef _WIN32
  return c == '\\' || c == '/' || c == ':';
#else
  return c == '/';
#endif
}

namespace {
// Gives the index just past the last separator, 0 when there is none: 8 for "/home/u/a.html".
std::string_view::size_type SplitPoint(std::string_view path) {
  // The index stays one ahead of the byte tested, so the unsigned counter stops at 0 without
  // wrapping.
  for (auto i = path.size(); i > 0; --i) {
    if (IsFolderSeparator(path[i - 1])) return i;
  }
  return 0;
}
}  // namespace

std::string ExtractFileDir(std::string_view path) {
  return std::string(path.substr(0, SplitPoint(path)));
}

std::string ExtractFileName(std::string_view path) {
  return std::string(path.substr(SplitPoint(path)));
}

std::string EnsureTrailingSeparator(std::string_view folder) {
  std::string result(folder);
  if (!result.empty() && !IsFolderSeparator(result.back())) result += kPathSeparator;
  return result;
}

namespace {
// The length of the valid UTF-8 sequence at the start of `text`, or 0.
std::size_t Utf8SequenceLength(std::string_view text) {
  // Plain char may be signed, and bytes from 0x80 up would then compare as negative. `text` must
  // not be empty, as byte(0) is read at once.
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(0);
  if (lead < 0x80) return 1;
  std::size_t length = 0;
  unsigned char low = 0x80, high = 0xBF;  // the range of the second byte
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    // A lower second byte would be an overlong form: E0 80 80 would spell U+0000 in three bytes.
    // F0 has the same rule below, and F4 is capped so that nothing passes U+10FFFF.
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;  // no surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  // The size test comes first, so a sequence cut off by the end of the text is refused before
  // byte(1) is read.
  if (text.size() < length || byte(1) < low || byte(1) > high) return 0;
  for (std::size_t i = 2; i < length; ++i) {
    if (byte(i) < 0x80 || byte(i) > 0xBF) return 0;
  }
  return length;
}
}  // namespace

std::string EscapeInvalidUtf8(std::string_view path) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string result;
  result.reserve(path.size());
  while (!path.empty()) {
    const std::size_t length = Utf8SequenceLength(path);
    if (length == 0) {
      const auto bad = static_cast<unsigned char>(path.front());
      result += "\\x";
      result += kHex[bad >> 4];
      result += kHex[bad & 0xF];
      // Drops only the bad byte, so the next one is tried as a lead of its own: E2 followed by "a"
      // gives \xE2 and then a.
      path.remove_prefix(1);
      continue;
    }
    result.append(path.substr(0, length));
    path.remove_prefix(length);
  }
  return result;
}

std::filesystem::path ToFilesystemPath(const std::string& path) {
#ifdef _WIN32
  return std::filesystem::path(std::u8string(path.begin(), path.end()));
#else
  return std::filesystem::path(path);
#endif
}

std::string FromFilesystemPath(const std::filesystem::path& path) {
#ifdef _WIN32
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
#else
  return path.native();
#endif
}

}  // namespace files
