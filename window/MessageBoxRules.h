// What the program's message boxes show, for every toolkit: the caption by
// kind ("Warnung", "Fehler", "Information"), the buttons in order with their
// German captions, the default button ("OK" when present, else "&Ja", or
// "&Nein" for YesNoCancelDefaultNo) and the
// answer of Esc and the close box ("Abbrechen" when present, else "OK").
// A view draws the box with its toolkit's icon for the kind.
//
//   MessageBoxLayout box = LayoutOf(batch::MessageButtons::YesNoCancel);
//   box.buttons   -> {{Yes, "&Ja"}, {No, "&Nein"}, {Cancel, "Abbrechen"}}
//   box.default_answer -> Yes,  box.escape_answer -> Cancel
#pragma once

#include <string_view>
#include <utility>
#include <vector>

#include "batch/Platform.h"

namespace window {

// The caption of a box of `kind`; the application's default error display
// is titled with the program's name instead.
std::string_view MessageCaption(batch::MessageKind kind);

struct MessageBoxLayout {
  std::vector<std::pair<batch::MessageAnswer, std::string_view>> buttons;
  batch::MessageAnswer default_answer;
  batch::MessageAnswer escape_answer;
};

MessageBoxLayout LayoutOf(batch::MessageButtons buttons);

}  // namespace window
