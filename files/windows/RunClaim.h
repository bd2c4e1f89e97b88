// The claim of a Karvelo run on a file against a second run: a global name
// made from the file's index, which exists while the claim lasts.
#pragma once

#ifdef _WIN32

#include <cstdint>

#include "files/windows/Handle.h"

namespace files::windows {

// A Karvelo run's claim on one file from its load until after its
// replacement: a named event that exists while the claim lasts, named after
// the file's index in the global namespace, so that every run in every
// session on the machine sees it. Whoever creates the name holds the claim;
// anyone who finds it existing, this program included, does not. Unlike a
// lock on the file itself it outlives the moment the file must be let go to
// be replaced, and it costs two calls: create and close. A killed run's
// claim ends with its handles.
class RunClaim {
 public:
  // False when another run (or another service of this program) holds the
  // file. A system that gives no such names leaves the file unclaimed
  // rather than refused.
  bool Take(std::uint64_t index);

  void Give() { event_.Close(); }

 private:
  Handle event_;
};

}  // namespace files::windows

#endif  // _WIN32
