// The warnings scan written the slow, plain way, as the yardstick for the
// real one (markup/EditWarnings.h): the HTML context's rules
// (markup/HtmlContext.h) followed one byte at a time with no jumps, every
// '<' and '=' asked whether a chosen pattern stands there, lines counted
// from the start for every warning. Quadratic in the warnings; meant for
// short texts in tests and the fuzzer.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

#include "ReferenceEdits.h"
#include "markup/EditWarnings.h"

namespace test_support {

// Walks an upper-cased copy of the text from front to back and records where a chosen edit's
// pattern matches something other than plain markup, or would cut a value short. At each position
// the patterns are asked first, with the state left by the bytes before it; only then is the byte
// read and the state moved on. Patterns are matched in the copy but lines are counted in the
// original, so offsets must agree in both. Warnings come out in rising order of offset, and
// CountsOf tallies such a list by edit and place.
inline std::vector<markup::EditWarning> ReferenceEditWarnings(std::string_view text,
                                                              markup::EditSet choice) {
  using markup::Edit;
  using markup::WarningPlace;
  // Server code is no Place of its own: server_end runs beside it, so that after "?>" or "%>" the
  // scan is back in the value, comment or script it interrupted.
  enum class Place { kText, kTag, kDouble, kSingle, kComment, kScript, kStyle };
  const std::string upper = UpperCopy(text);
  const std::string_view u = upper;
  const auto at = [&](std::size_t i, std::string_view pattern) {
    return i <= u.size() && u.substr(i).starts_with(pattern);
  };
  const auto letter = [&](std::size_t i) { return i < u.size() && u[i] >= 'A' && u[i] <= 'Z'; };
  const auto name_byte = [&](std::size_t i) {
    const char c = u[i];
    return letter(i) || (c >= '0' && c <= '9') || c == '-' || c == '_' || c == ':' || c == '.';
  };
  const auto ends_name = [&](std::size_t i) { return i >= u.size() || !name_byte(i); };

  Place place = Place::kText;
  char server_end = 0;
  bool after_equals = false;
  bool font_tag = false;           // reading an opening FONT tag
  Place after_tag = Place::kText;  // where the tag's '>' leads
  bool link_seen = false, head_seen = false;
  std::vector<markup::EditWarning> found;
  const auto add = [&](Edit edit, WarningPlace where, std::size_t offset) {
    std::size_t line = 1, start = 0;
    for (std::size_t k = 0; k < offset; ++k)
      if (text[k] == '\n') ++line, start = k + 1;
    found.push_back({edit, where, offset, line, offset - start + 1});
  };
  // Where a match that is not plain markup stands, or none.
  const auto code_place = [&]() -> std::optional<WarningPlace> {
    // Asked first because place still names the surroundings while server code is being read.
    if (server_end != 0) return WarningPlace::kServerCode;
    if (place == Place::kScript) return WarningPlace::kScript;
    if (place == Place::kStyle) return WarningPlace::kStyle;
    if (place == Place::kComment) return WarningPlace::kComment;
    if (place == Place::kDouble || place == Place::kSingle) return WarningPlace::kAttributeValue;
    return std::nullopt;
  };

  for (std::size_t i = 0; i < u.size();) {
    // The matches, asked before the byte is read.
    if (u[i] == '<') {
      if (choice.Contains(Edit::kRemoveFont) && (at(i, "<FONT") || at(i, "</FONT>"))) {
        if (const auto where = code_place()) add(Edit::kRemoveFont, *where, i);
      }
      if (choice.Contains(Edit::kRemoveStylesheet) && !link_seen && at(i, "<LINK")) {
        // Set by the first "<LINK" wherever it stands and whatever it holds, so a later one brings
        // no warning.
        link_seen = true;
        const std::string_view rest = u.substr(i + 5);
        bool inside = false;
        std::size_t gt = std::string_view::npos;
        // A '>' between double quotes does not end the tag: in <LINK TITLE="A>B" REL="STYLESHEET">
        // the second '>' is taken. Single quotes are not looked at, and without an end there is no
        // warning.
        for (std::size_t k = 0; k < rest.size() && gt == std::string_view::npos; ++k) {
          if (rest[k] == '"') inside = !inside;
          if (rest[k] == '>' && !inside) gt = k;
        }
        if (gt != std::string_view::npos &&
            rest.substr(0, gt + 1).find("REL=\"STYLESHEET\"") != std::string_view::npos) {
          if (const auto where = code_place()) add(Edit::kRemoveStylesheet, *where, i);
        }
      }
      if (choice.Contains(Edit::kInsertStylesheet) && !head_seen && at(i, "<HEAD>")) {
        head_seen = true;
        if (const auto where = code_place()) add(Edit::kInsertStylesheet, *where, i);
      }
    }
    // The match is noticed at its last byte; i >= 5 keeps i - 5 from wrapping below zero.
    if (u[i] == '=' && i >= 5 && at(i - 5, "ALIGN=") && choice.Contains(Edit::kRemoveAlign)) {
      const std::size_t a = i - 5;
      const bool in_tag = server_end == 0 && (place == Place::kTag || place == Place::kDouble ||
                                              place == Place::kSingle);
      if (in_tag && font_tag && choice.Contains(Edit::kRemoveFont)) {
        // removed whole with its FONT tag
      } else if (server_end == 0 && place == Place::kText) {
        add(Edit::kRemoveAlign, WarningPlace::kText, a);
      } else if (server_end == 0 && place == Place::kTag) {
        // In <TD VALIGN=TOP> the byte before the match is 'V', so the match is only the tail of a
        // longer name.
        if (a > 0 && name_byte(a - 1)) {
          add(Edit::kRemoveAlign, WarningPlace::kLongerName, a);
        } else if (i + 1 < u.size() && (u[i + 1] == '"' || u[i + 1] == '\'')) {
          // The edit cuts the value at a space or '>' before its quote closes.
          for (std::size_t k = i + 2; k < u.size() && u[k] != u[i + 1]; ++k) {
            // ALIGN="A B" meets the blank before the closing quote and gives one warning;
            // ALIGN="LEFT" reaches the quote first and gives none.
            if (u[k] == ' ' || u[k] == '>') {
              add(Edit::kRemoveAlign, WarningPlace::kCutValue, a);
              break;
            }
          }
        }
      } else if (const auto where = code_place()) {
        add(Edit::kRemoveAlign, *where, a);
      }
    }

    // The byte read.
    const char c = u[i];
    if (server_end != 0) {
      // At the end mark the comma expression clears server_end and yields 2, to step over both
      // bytes; otherwise the step is 1.
      i += c == server_end && i + 1 < u.size() && u[i + 1] == '>' ? (server_end = 0, 2) : 1;
      continue;
    }
    // Stands before the switch so that server code opens in every place, quoted values and
    // comments included.
    if (c == '<' && i + 1 < u.size() && (u[i + 1] == '?' || u[i + 1] == '%')) {
      server_end = u[i + 1];
      i += 2;
      continue;
    }
    const auto open_tag = [&](bool closing) {
      place = Place::kTag;
      after_equals = false;
      font_tag = !closing && at(i, "<FONT");
      // The name must end there: "<SCRIPTX" is an ordinary tag whose '>' leads back to text.
      after_tag = !closing && at(i, "<SCRIPT") && ends_name(i + 7)  ? Place::kScript
                  : !closing && at(i, "<STYLE") && ends_name(i + 6) ? Place::kStyle
                                                                    : Place::kText;
    };
    switch (place) {
      case Place::kText:
        // Asked before the tag test, which would take "<!" for a tag. Stepping over all four bytes
        // keeps the dashes of "<!-->" from closing the comment they open.
        if (at(i, "<!--")) {
          place = Place::kComment;
          i += 4;
          continue;
        }
        if (c == '<' && (letter(i + 1) || at(i + 1, "!"))) open_tag(false);
        if (c == '<' && at(i + 1, "/") && letter(i + 2)) open_tag(true);
        break;
      case Place::kTag:
        if (c == '>') place = after_tag;
        // Reads after_equals before the line that clears it at a quote. Blanks and letters leave
        // it set, so a quote opens a value even some bytes after the '='.
        if ((c == '"' || c == '\'') && after_equals)
          place = c == '"' ? Place::kDouble : Place::kSingle;
        if (c == '=') after_equals = true;
        if (c == '"' || c == '\'' || c == '/' || c == '<') after_equals = false;
        break;
      case Place::kDouble:
        if (c == '"') place = Place::kTag;
        break;
      case Place::kSingle:
        if (c == '\'') place = Place::kTag;
        break;
      case Place::kComment:
        if (at(i, "-->")) {
          place = Place::kText;
          i += 3;
          continue;
        }
        break;
      case Place::kScript:
      case Place::kStyle:
        // Quotes inside the script or style do not hide its end tag. Reading that as a closing tag
        // makes its '>' lead to text.
        if (at(i, place == Place::kScript ? "</SCRIPT" : "</STYLE")) open_tag(true);
        break;
    }
    ++i;
  }
  return found;
}

// The warnings of a list counted by edit and place, to hold against
// markup::CountEditWarnings.
inline markup::WarningCounts CountsOf(const std::vector<markup::EditWarning>& warnings) {
  markup::WarningCounts counts;
  for (const markup::EditWarning& w : warnings) ++counts.At(w.edit, w.place);
  return counts;
}

}  // namespace test_support
