/*
 * Turns exceptions into text for the user and brackets work so that inputs and cursor are restored
 * before its error appears.
 */
#include "batch/Platform.h"

#include <exception>
#include <new>

#include "batch/RunHost.h"
#include "texts/Texts.h"

namespace batch {

std::string ErrorDisplayText(std::string_view message) {
  std::string text(message);
  // Compared unsigned, so that a UTF-8 byte above 0x7F at the end counts as higher than '.'.
  if (!text.empty() && static_cast<unsigned char>(text.back()) > '.') text += '.';
  return text;
}

std::string CurrentErrorMessage() {
  try {
    throw;
  } catch (const std::bad_alloc&) {
    return std::string(texts::kOutOfMemory);
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return std::string(texts::kUnknownError);
  }
}

void RunWithInputsLocked(RunHost& window, Platform& platform, const std::function<void()>& work) {
  window.EnableInputs(false);
  platform.SetBusyCursor(true);
  std::string error;
  // Kept apart from the text, because an error with an empty what() must still be shown.
  bool failed = false;
  try {
    work();
  } catch (...) {
    failed = true;
    error = CurrentErrorMessage();
  }
  window.EnableInputs(true);
  platform.SetBusyCursor(false);
  if (failed) platform.ShowError(error);
}

}  // namespace batch
