#include "cli/ReasonFileService.h"

#include <new>

#include "texts/Texts.h"

namespace cli {

std::string FileErrorText(const files::FileError& error, std::string_view fallback_path) {
  const std::string_view message = error.what();
  const std::string_view path = error.path().empty() ? fallback_path : error.path();
  const std::string named = !path.empty() && message.find(path) == std::string_view::npos
                                ? texts::FileStepError(path, message)
                                : std::string(message);
  return texts::WithReason(named, error.error_number());
}

namespace {

// Calls `step`; a FileError it throws comes out again as FileErrorText
// says, with `path` where it had none, and running out of memory as a
// FileError that names `path`.
template <typename Step>
auto WithReasons(std::string_view path, Step step) {
  try {
    return step();
  } catch (const files::FileError& error) {
    const std::string text = FileErrorText(error, path);
    if (text == error.what() && (!error.path().empty() || path.empty())) throw;
    throw files::FileError(text, error.path().empty() ? std::string(path) : error.path(),
                           error.error_number());
  } catch (const std::bad_alloc&) {
    if (path.empty()) throw;
    throw files::FileError(texts::FileStepError(path, texts::kOutOfMemory), std::string(path));
  }
}

}  // namespace

bool ReasonFileService::CopyWithoutOverwrite(const std::string& source, const std::string& target) {
  // A copy reports its own failure by its result; what it throws is about
  // another file (a held-back replacement), which the error names itself.
  return WithReasons({}, [&] { return inner().CopyWithoutOverwrite(source, target); });
}

std::string ReasonFileService::ReadWholeFile(const std::string& path, std::size_t spare) {
  return WithReasons(path, [&] { return inner().ReadWholeFile(path, spare); });
}

void ReasonFileService::ReplaceContents(const std::string& path, std::string_view contents) {
  WithReasons(path, [&] { inner().ReplaceContents(path, contents); });
}

void ReasonFileService::CommitPending() {
  WithReasons({}, [&] { inner().CommitPending(); });
}

void ReasonFileService::SyncFolders() {
  WithReasons({}, [&] { inner().SyncFolders(); });
}

void ReasonFileService::CreateWithoutOverwrite(const std::string& path, std::string_view contents,
                                               const std::string& model) {
  WithReasons(path, [&] { inner().CreateWithoutOverwrite(path, contents, model); });
}

void ReasonFileService::RemoveFile(const std::string& path) {
  WithReasons(path, [&] { inner().RemoveFile(path); });
}

}  // namespace cli
