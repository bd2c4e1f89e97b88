// A FileService decorator for karvelo-cli that adds the system's reason to
// the message of every file error that has one, so that the command says
// why a file failed. The window's messages stay without it: only the
// command stacks this decorator.
//
//   ReasonFileService reasons(*system);
//   reasons.ReadWholeFile("/d/a.html", 0);
//   // throws FileError("Datei /d/a.html kann nicht geöffnet werden: Datei oder
//   //                   Verzeichnis nicht gefunden")
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "batch/FileService.h"
#include "batch/ForwardingFileService.h"

namespace cli {

class ReasonFileService : public batch::ForwardingFileService {
 public:
  explicit ReasonFileService(batch::FileService& inner) : ForwardingFileService(inner) {}

  bool CopyWithoutOverwrite(const std::string& source, const std::string& target) override;
  std::string ReadWholeFile(const std::string& path, std::size_t spare) override;
  void ReplaceContents(const std::string& path, std::string_view contents) override;
  void CommitPending() override;
  void SyncFolders() override;
  void CreateWithoutOverwrite(const std::string& path, std::string_view contents,
                              const std::string& model) override;
  void RemoveFile(const std::string& path) override;
};

}  // namespace cli
