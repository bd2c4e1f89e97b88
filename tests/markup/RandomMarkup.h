// Random texts made of pieces of the edits' patterns, for comparing the real
// edits with the literal reference: whole and partial patterns in both cases,
// quotes, '>', spaces, line ends, NUL and bytes 0x80..0xFF. Shared by the
// differential and kernel tests; the fuzzer's mutator splices in kPieces.
#pragma once

#include <random>
#include <string>
#include <string_view>

namespace random_markup {

inline constexpr std::string_view kPieces[] = {
    "<FONT", "<font", "<FoNt", "</FONT>", "</font>", "</", "<", ">", "\"", "'", " ", "=",
    "ALIGN=", "align=", "AlIgN=", "ALIGN", "<LINK", "<link", "rel=\"stylesheet\"", "REL=\"STYLESHEET\"",
    "rel=", "stylesheet", "<HEAD>", "<head>", "<HEAD", "\r", "\n", std::string_view("\0", 1),
    "<FO", "NT>", "NT", "FONT", "FONT>", "<F", "ONT", "/FONT>", "</FO", "ALI", "GN=", "LINK", "HEAD>",
    "a", "b", "x", "p", "\t", "/",
    // Long runs, so that matches fall on every offset of the vector blocks.
    "<p class=\"intro\">Ein Absatz ohne eines der Muster, nur Text.</p>",
    "                                                                ",
};

// A text of up to `maxPieces` pieces; some pieces are single random bytes,
// high bytes included.
inline std::string Make(std::mt19937& rng, int maxPieces) {
  constexpr std::size_t kPieceCount = sizeof(kPieces) / sizeof(kPieces[0]);
  std::uniform_int_distribution<int> count(0, maxPieces);
  std::uniform_int_distribution<std::size_t> pick(0, kPieceCount + 5);
  std::uniform_int_distribution<int> byte(0, 255);
  std::uniform_int_distribution<int> high(0x80, 0xFF);
  std::string text;
  const int n = count(rng);
  for (int i = 0; i < n; ++i) {
    const std::size_t k = pick(rng);
    if (k < kPieceCount) {
      text += kPieces[k];
    } else if (k < kPieceCount + 3) {
      text += static_cast<char>(high(rng));
    } else {
      text += static_cast<char>(byte(rng));
    }
  }
  return text;
}

}  // namespace random_markup
