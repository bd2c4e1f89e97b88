/*
 * Makes the claim by creating a named event and keeps its handle in event_ until Give or the next
 * Take.
 */
#ifdef _WIN32

#include "files/windows/RunClaim.h"

#include <windows.h>

#include <cwchar>

namespace files::windows {

bool RunClaim::Take(std::uint64_t index) {
  Give();
  wchar_t name[64];
  std::swprintf(name, 64, L"Global\\Karvelo-file-%016llx", static_cast<unsigned long long>(index));
  HANDLE event = CreateEventW(nullptr, TRUE, FALSE, name);
  // Skips the seven characters of "Global\", which leaves "Karvelo-file-" and the hex digits.
  if (!event) event = CreateEventW(nullptr, TRUE, FALSE, name + 7);  // this session's
  if (!event) return true;
  // An existing name still yields a valid handle; keeping it would prolong the other holder's
  // claim.
  if (GetLastError() == ERROR_ALREADY_EXISTS) {
    CloseHandle(event);
    return false;
  }
  event_ = Handle(event);
  return true;
}

}  // namespace files::windows

#endif  // _WIN32
