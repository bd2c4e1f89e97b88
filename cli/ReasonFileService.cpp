#include "cli/ReasonFileService.h"

#include "texts/Texts.h"

namespace cli {

namespace {

// Calls `step`; a FileError it throws comes out again with the reason
// after its message.
template <typename Step>
auto WithReasons(Step step) {
  try {
    return step();
  } catch (const batch::FileError& error) {
    if (error.error_number() == 0) throw;
    throw batch::FileError(texts::WithReason(error.what(), error.error_number()), error.path(),
                           error.error_number());
  }
}

}  // namespace

bool ReasonFileService::CopyWithoutOverwrite(const std::string& source, const std::string& target) {
  return WithReasons([&] { return inner().CopyWithoutOverwrite(source, target); });
}

std::string ReasonFileService::ReadWholeFile(const std::string& path, std::size_t spare) {
  return WithReasons([&] { return inner().ReadWholeFile(path, spare); });
}

void ReasonFileService::ReplaceContents(const std::string& path, std::string_view contents) {
  WithReasons([&] { inner().ReplaceContents(path, contents); });
}

void ReasonFileService::CommitPending() {
  WithReasons([&] { inner().CommitPending(); });
}

void ReasonFileService::SyncFolders() {
  WithReasons([&] { inner().SyncFolders(); });
}

void ReasonFileService::CreateWithoutOverwrite(const std::string& path, std::string_view contents,
                                               const std::string& model) {
  WithReasons([&] { inner().CreateWithoutOverwrite(path, contents, model); });
}

void ReasonFileService::RemoveFile(const std::string& path) {
  WithReasons([&] { inner().RemoveFile(path); });
}

}  // namespace cli
