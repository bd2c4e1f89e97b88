// A text of the catalogue (texts/Texts.h, UTF-8) as a QString.
//   UiText(texts::kReady) -> u"Bereit."
#pragma once

#include <string_view>

#include <QString>

namespace ui {

inline QString UiText(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace ui
