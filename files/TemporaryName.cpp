/*
 * Builds temporary names beside a final path and recognises them again. The stem and the random
 * part share their marker, length and alphabet with IsTemporaryFileName, so a change to one must
 * suit both.
 */
#include "files/TemporaryName.h"

#include <random>

#include "files/Paths.h"

namespace files {

namespace {

// Longest file name most filesystems accept (NAME_MAX, and 255 UTF-16 units
// on Windows, which UTF-8 bytes never undercount).
constexpr std::size_t kMaxNameLength = 255;
constexpr std::string_view kAlphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

bool IsUtf8Continuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

}  // namespace

std::string TemporaryNameStem(std::string_view final_path) {
  std::string name = ExtractFileName(final_path);
  // 255 - 1 - 13 - 6 leaves 235 bytes for the original name.
  const std::size_t room =
      kMaxNameLength - 1 - kTemporaryFileMarker.size() - kTemporaryRandomLength;
  if (name.size() > room) {
    // name[cut] is the first byte dropped. With a three-byte character at 234 to 236, cut moves
    // from 235 back to 234 and the whole character goes.
    std::size_t cut = room;
    while (cut > 0 && IsUtf8Continuation(name[cut])) --cut;
    name.resize(cut);
  }
  return ExtractFileDir(final_path) + "." + name + std::string(kTemporaryFileMarker);
}

std::string TemporaryNameCandidate(std::string_view final_path) {
  // One generator per thread, seeded on first use, so concurrent callers share no state.
  thread_local std::mt19937_64 random(std::random_device{}());
  std::uniform_int_distribution<std::size_t> pick(0, kAlphabet.size() - 1);
  std::string path = TemporaryNameStem(final_path);
  for (std::size_t i = 0; i < kTemporaryRandomLength; ++i) path += kAlphabet[pick(random)];
  return path;
}

bool IsTemporaryFileName(std::string_view file_name) {
  // The last marker counts, since the original name may itself contain one.
  const auto at = file_name.rfind(kTemporaryFileMarker);
  if (file_name.empty() || file_name.front() != '.' || at == std::string_view::npos) return false;
  const std::string_view random = file_name.substr(at + kTemporaryFileMarker.size());
  return random.size() == kTemporaryRandomLength &&
         random.find_first_not_of(kAlphabet) == std::string_view::npos;
}

}  // namespace files
