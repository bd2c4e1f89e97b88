// --check: the files a run would change, listed on the output stream, one
// path a line (or NUL-terminated with --print0), with nothing written. ListChangedFileService sits
// below ChangeFilterFileService, which passes on only the replacements that change a file, and
// above DryRunFileService, which writes nothing:
//   RunBatch -> ChangeFilterFileService -> ListChangedFileService -> DryRunFileService
//
//   ListChangedFileService listed(dry_run, console);
//   ... batch::RunBatch(window, platform, filter) ...
//   listed.count() > 0  ->  exit code 1
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "cli/Console.h"
#include "files/FileService.h"
#include "files/ForwardingFileService.h"

namespace cli {

class ListChangedFileService : public files::ForwardingFileService {
 public:
  // `nul_terminated` (--print0): each path as it is, followed by a NUL byte;
  // else one a line, control characters escaped.
  ListChangedFileService(files::FileService& inner, Console& console, bool nul_terminated = false)
      : ForwardingFileService(inner), console_(console), nul_terminated_(nul_terminated) {}

  // Lists `path`, then passes the replacement on.
  void ReplaceContents(const std::string& path, std::string_view contents) override;

  int count() const { return count_; }

 private:
  Console& console_;
  bool nul_terminated_;
  int count_ = 0;
};

}  // namespace cli
