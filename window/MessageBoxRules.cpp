/*
 * Maps a message's kind and its button set to caption, buttons and answers by plain lookup,
 * keeping no state between calls.
 */
#include "window/MessageBoxRules.h"

#include "texts/Texts.h"

namespace window {

std::string_view MessageCaption(batch::MessageKind kind) {
  switch (kind) {
    case batch::MessageKind::Warning:
      return texts::kWarningCaption;
    case batch::MessageKind::Error:
      return texts::kErrorCaption;
    case batch::MessageKind::Information:
      return texts::kInformationCaption;
  }
  // Reached only by a kind that matches no case above; its caption is empty.
  return {};
}

MessageBoxLayout LayoutOf(batch::MessageButtons buttons) {
  using batch::MessageAnswer;
  if (buttons == batch::MessageButtons::Ok)
    return {{{MessageAnswer::Ok, texts::kOkButton}}, MessageAnswer::Ok, MessageAnswer::Ok};
  // Every set other than Ok lands here, so a new MessageButtons value would also get these three
  // buttons, with Yes as default.
  return {{{MessageAnswer::Yes, texts::kYesButton},
           {MessageAnswer::No, texts::kNoButton},
           {MessageAnswer::Cancel, texts::kCancelButton}},
          buttons == batch::MessageButtons::YesNoCancelDefaultNo ? MessageAnswer::No
                                                                 : MessageAnswer::Yes,
          MessageAnswer::Cancel};
}

}  // namespace window
