// A FileService that forwards every call to another one: the base of the
// decorators that change some calls and pass the rest on. A decorator
// derives from it and overrides only what it changes, so a call it does not
// change (CommitPending above all) cannot be left out by mistake.
//
//   class CountingFiles : public files::ForwardingFileService {
//    public:
//     using ForwardingFileService::ForwardingFileService;
//     std::string ReadWholeFile(const std::string& path, std::size_t spare) override {
//       ++loads;
//       return inner().ReadWholeFile(path, spare);
//     }
//     int loads = 0;
//   };
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "files/FileService.h"

namespace files {

class ForwardingFileService : public FileService {
 public:
  // `inner` must outlive this service.
  explicit ForwardingFileService(FileService& inner) : inner_(inner) {}

  [[nodiscard]] bool CopyWithoutOverwrite(const std::string& source,
                                          const std::string& target) override {
    return inner_.CopyWithoutOverwrite(source, target);
  }
  [[nodiscard]] std::string ReadWholeFile(const std::string& path, std::size_t spare) override {
    return inner_.ReadWholeFile(path, spare);
  }
  void ReplaceContents(const std::string& path, std::string_view contents) override {
    inner_.ReplaceContents(path, contents);
  }
  void CommitPending() override { inner_.CommitPending(); }
  void SyncFolders() override { inner_.SyncFolders(); }
  [[nodiscard]] bool IsMarkedBackup(const std::string& path) override {
    return inner_.IsMarkedBackup(path);
  }
  void CreateWithoutOverwrite(const std::string& path, std::string_view contents,
                              const std::string& model) override {
    inner_.CreateWithoutOverwrite(path, contents, model);
  }
  void RemoveFile(const std::string& path) override { inner_.RemoveFile(path); }
  void SetListedRegularFiles(std::shared_ptr<const PathSet> paths) override {
    inner_.SetListedRegularFiles(std::move(paths));
  }

 protected:
  FileService& inner() const { return inner_; }

 private:
  FileService& inner_;
};

}  // namespace files
