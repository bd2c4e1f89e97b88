/*
 * Looks up constant captions and button layouts without keeping any state; the captions come from
 * batch::texts as views, not copies.
 */
#include "window/MessageBoxRules.h"

#include "batch/Texts.h"

namespace window {

std::string_view MessageCaption(batch::MessageKind kind) {
  switch (kind) {
    case batch::MessageKind::Warning:
      return batch::texts::kWarningCaption;
    case batch::MessageKind::Error:
      return batch::texts::kErrorCaption;
    case batch::MessageKind::Information:
      return batch::texts::kInformationCaption;
  }
  // Reached only for a value outside the three kinds above; the caption is then empty.
  return {};
}

MessageBoxLayout LayoutOf(batch::MessageButtons buttons) {
  using batch::MessageAnswer;
  namespace texts = batch::texts;
  // A button set other than Ok falls through to the three-button box below.
  if (buttons == batch::MessageButtons::Ok)
    return {{{MessageAnswer::Ok, texts::kOkButton}}, MessageAnswer::Ok, MessageAnswer::Ok};
  return {{{MessageAnswer::Yes, texts::kYesButton},
           {MessageAnswer::No, texts::kNoButton},
           {MessageAnswer::Cancel, texts::kCancelButton}},
          MessageAnswer::Yes,
          MessageAnswer::Cancel};
}

}  // namespace window
