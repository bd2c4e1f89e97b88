// A FileService decorator for karvelo-cli that makes every file error say
// which file and why: the file (the error's path, else the path of the call)
// before a message that does not name it ("Datei a.html: Stream-Write-Fehler"),
// and the system's reason after it. Running out of memory while loading or
// replacing a file becomes a FileError that names the file ("Datei a.html:
// Zu wenig Arbeitsspeicher"). The window's messages stay as they are: only
// the command stacks this decorator.
//
//   ReasonFileService reasons(*system);
//   reasons.ReadWholeFile("/d/a.html", 0);
//   // throws FileError("Datei /d/a.html kann nicht geöffnet werden: Datei oder
//   //                   Verzeichnis nicht gefunden")
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "files/FileService.h"
#include "files/ForwardingFileService.h"

namespace cli {

// The text of `error` as the command shows it: the file named (error.path(),
// else `fallback_path`) when the message does not name it, then the reason.
//   FileErrorText(FileError("Stream-Write-Fehler", "/d/a.html", ENOSPC), "")
//     -> "Datei /d/a.html: Stream-Write-Fehler: Auf dem Gerät ist kein Speicherplatz mehr
//     verfügbar"
std::string FileErrorText(const files::FileError& error, std::string_view fallback_path);

class ReasonFileService : public files::ForwardingFileService {
 public:
  explicit ReasonFileService(files::FileService& inner) : ForwardingFileService(inner) {}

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
