// The file services a batch run uses. MakeSystemFileService gives the
// implementation for the running system; tests substitute fakes.
#pragma once

#include <memory>

namespace batch {

class FileService {
 public:
  virtual ~FileService() = default;
};

std::unique_ptr<FileService> MakeSystemFileService();

}  // namespace batch
