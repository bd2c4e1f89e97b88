#include "cli/CliFileServices.h"

#include <algorithm>
#include <cerrno>
#include <new>

#include "batch/Paths.h"
#include "batch/Platform.h"
#include "cli/CliSystem.h"
#include "cli/UnifiedDiff.h"
#include "texts/Texts.h"

namespace cli {

namespace {

// A kept text larger than this is given back after its comparison, so one
// big file does not hold its copy's memory for the rest of the run.
constexpr std::size_t kKeepCapacity = 64u << 20;

}  // namespace

// ---- KeepGoingFileService ----

void KeepGoingFileService::Fail(Console& console, RunTally& tally, const std::string& path,
                                std::string_view message) {
  const std::string shown = batch::ErrorDisplayText(message);
  console.Error(texts::ErrorLine(shown));
  tally.failures.emplace_back(path, shown);
}

batch::CommitFailureHandler KeepGoingFileService::CommitFailureReporter(Console& console,
                                                                        RunTally& tally) {
  return [&console, &tally](const batch::FileError& error) {
    Fail(console, tally, error.path(), error.what());
  };
}

std::string KeepGoingFileService::ReadWholeFile(const std::string& path, std::size_t spare) {
  skip_replace_.reset();
  try {
    return inner().ReadWholeFile(path, spare);
  } catch (const batch::FileError& error) {
    Fail(path, error.what());
  } catch (const std::bad_alloc&) {
    Fail(path, texts::kOutOfMemory);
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
  } catch (const batch::FileError& error) {
    Fail(path, error.what());
  } catch (const std::bad_alloc&) {
    Fail(path, texts::kOutOfMemory);
  }
}

// ---- ChangeFilterFileService ----

std::string ChangeFilterFileService::ReadWholeFile(const std::string& path, std::size_t spare) {
  loaded_path_.reset();
  std::string text = inner().ReadWholeFile(path, spare);
  if (Compares()) loaded_.assign(text);
  loaded_path_ = path;
  return text;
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
  const bool changed = std::string_view(loaded_) != contents;
  if (changed || !settings_.skip_unchanged) inner().ReplaceContents(path, contents);
  if (changed) {
    ++tally_.changed;
    if (settings_.dry_run) {
      console_.Out(texts::WouldChangeLine(path, loaded_.size(), contents.size()));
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

}  // namespace cli
