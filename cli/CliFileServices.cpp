#include "cli/CliFileServices.h"

#include <algorithm>
#include <cerrno>
#include <new>

#include "batch/EditTable.h"
#include "batch/Platform.h"
#include "cli/CliSystem.h"
#include "cli/ReasonFileService.h"
#include "cli/UnifiedDiff.h"
#include "files/Paths.h"
#include "markup/EditWarnings.h"
#include "texts/Texts.h"

namespace cli {

namespace {

// A kept text larger than this is given back after its comparison, so one
// big file does not hold its copy's memory for the rest of the run.
constexpr std::size_t kKeepCapacity = 64u << 20;

// A loaded text up to this size is kept for the comparison (a memcpy, a
// fixed amount of memory); a larger one is compared with the file on disk,
// so that the largest file is held only once.
constexpr std::size_t kCopyLimit = 4u << 20;

}  // namespace

// ---- KeepGoingFileService ----

void KeepGoingFileService::Fail(Console& console, RunTally& tally, const std::string& path,
                                std::string_view message) {
  const std::string shown = batch::ErrorDisplayText(message);
  console.Error(texts::ErrorLine(shown));
  tally.failures.emplace_back(path, shown);
}

files::CommitFailureHandler KeepGoingFileService::CommitFailureReporter(Console& console,
                                                                        RunTally& tally) {
  // These errors come from the system's service directly, not through the
  // command's ReasonFileService: name the file and the reason here.
  return [&console, &tally](const files::FileError& error) {
    Fail(console, tally, error.path(), FileErrorText(error, {}));
  };
}

std::string KeepGoingFileService::ReadWholeFile(const std::string& path, std::size_t spare) {
  skip_replace_.reset();
  try {
    return inner().ReadWholeFile(path, spare);
  } catch (const files::FileError& error) {
    Fail(path, error.what());
  } catch (const std::bad_alloc&) {
    Fail(path, texts::FileStepError(path, texts::kOutOfMemory));
  }
  skip_replace_ = path;
  return {};
}

void KeepGoingFileService::ReplaceContents(const std::string& path, std::string_view contents) {
  if (skip_replace_ && *skip_replace_ == path) {
    skip_replace_.reset();
    return;
  }
  try {
    inner().ReplaceContents(path, contents);
  } catch (const files::FileError& error) {
    Fail(path, error.what());
  } catch (const std::bad_alloc&) {
    Fail(path, texts::FileStepError(path, texts::kOutOfMemory));
  }
}

// ---- ChangeFilterFileService ----

std::string ChangeFilterFileService::ReadWholeFile(const std::string& path, std::size_t spare) {
  loaded_path_.reset();
  std::string text = inner().ReadWholeFile(path, spare);
  // The diff needs the old text line by line; a small text is kept as it is
  // cheaper to compare than to read again; a large one is known by its size
  // (see Changed).
  kept_ = settings_.diff || (Compares() && text.size() <= kCopyLimit);
  if (kept_) loaded_.assign(text);
  loaded_size_ = text.size();
  loaded_path_ = path;
  return text;
}

bool ChangeFilterFileService::Changed(const std::string& path, std::string_view contents) const {
  // Every edit that changes a text changes its length (a FONT tag removed
  // takes at least one byte, an ALIGN attribute or the link tag at least
  // six, the inserted link adds at least 35), so a text of another length
  // has changed. One of the same length either is unchanged or had edits
  // whose lengths net out: the file on disk tells, read in blocks.
  if (contents.size() != loaded_size_) return true;
  if (kept_) return std::string_view(loaded_) != contents;
  return !holds_(path, contents);
}

void ChangeFilterFileService::ReplaceContents(const std::string& path, std::string_view contents) {
  if (!Compares() || !loaded_path_ || *loaded_path_ != path) {
    // Nothing to compare with: write as the run asks.
    loaded_path_.reset();
    inner().ReplaceContents(path, contents);
    ++tally_.rewritten;
    return;
  }
  loaded_path_.reset();
  const bool changed = Changed(path, contents);
  if (changed || !settings_.skip_unchanged) inner().ReplaceContents(path, contents);
  if (changed) {
    ++tally_.changed;
    if (settings_.dry_run) {
      console_.Out(texts::WouldChangeLine(path, loaded_size_, contents.size()));
    }
    if (settings_.diff) {
      const std::string problem = WriteUnifiedDiff(console_.OutForChild(), path, loaded_, contents);
      if (!problem.empty()) console_.Error(texts::WarningLine(problem));
    }
  } else {
    ++tally_.unchanged;
  }
  if (loaded_.capacity() > kKeepCapacity) std::string().swap(loaded_);
}

// ---- DryRunFileService ----

bool DryRunFileService::CopyWithoutOverwrite(const std::string& source, const std::string& target) {
  return CopyWouldSucceed(source, target);
}

void DryRunFileService::ReplaceContents(const std::string&, std::string_view) {}

void DryRunFileService::CommitPending() {}

void DryRunFileService::SyncFolders() {}

void DryRunFileService::CreateWithoutOverwrite(const std::string&, std::string_view,
                                               const std::string&) {}

void DryRunFileService::RemoveFile(const std::string&) {}

std::string WarningFileService::ReadWholeFile(const std::string& path, std::size_t spare) {
  std::string text = inner().ReadWholeFile(path, spare);
  if (markup::LooksLikeUtf16(text)) {
    ++tally_.warnings;
    if (!quiet_) console_.Error(texts::CompilerWarningLine(path, 1, 1, texts::kUtf16PageWarning));
    return text;
  }
  // Quiet, only their number is shown; else each is written as it is found.
  // Neither keeps the warnings, of which a large page may have millions.
  if (quiet_) {
    tally_.warnings += markup::CountEditWarnings(text, choice_).Total();
    return text;
  }
  markup::ForEachEditWarning(text, choice_, [&](const markup::EditWarning& w) {
    ++tally_.warnings;
    console_.Error(texts::CompilerWarningLine(path, w.line, w.column, batch::WarningText(w)));
  });
  return text;
}

}  // namespace cli
