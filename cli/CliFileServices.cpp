#include "cli/CliFileServices.h"

#include <algorithm>
#include <cerrno>
#include <new>
#include <system_error>

#include "batch/Paths.h"
#include "batch/Platform.h"
#include "cli/CliSystem.h"
#include "texts/Texts.h"
#include "cli/UnifiedDiff.h"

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

bool KeepGoingFileService::CopyWithoutOverwrite(const std::string& source,
                                                const std::string& target) {
  return inner_.CopyWithoutOverwrite(source, target);
}

std::string KeepGoingFileService::ReadWholeFile(const std::string& path, std::size_t spare) {
  skip_replace_.reset();
  try {
    return inner_.ReadWholeFile(path, spare);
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
    inner_.ReplaceContents(path, contents);
  } catch (const batch::FileError& error) {
    Fail(path, error.what());
  } catch (const std::bad_alloc&) {
    Fail(path, texts::kOutOfMemory);
  }
}

void KeepGoingFileService::CommitPending() { inner_.CommitPending(); }

void KeepGoingFileService::SyncFolders() { inner_.SyncFolders(); }

// ---- ChangeFilterFileService ----

bool ChangeFilterFileService::CopyWithoutOverwrite(const std::string& source,
                                                   const std::string& target) {
  return inner_.CopyWithoutOverwrite(source, target);
}

std::string ChangeFilterFileService::ReadWholeFile(const std::string& path, std::size_t spare) {
  loaded_path_.reset();
  std::string text = inner_.ReadWholeFile(path, spare);
  if (Compares()) loaded_.assign(text);
  loaded_path_ = path;
  return text;
}

void ChangeFilterFileService::ReplaceContents(const std::string& path, std::string_view contents) {
  if (!Compares() || !loaded_path_ || *loaded_path_ != path) {
    // Nothing to compare with: write as the run asks.
    loaded_path_.reset();
    inner_.ReplaceContents(path, contents);
    ++tally_.rewritten;
    return;
  }
  loaded_path_.reset();
  const bool changed = std::string_view(loaded_) != contents;
  if (changed || !settings_.skip_unchanged) inner_.ReplaceContents(path, contents);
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

void ChangeFilterFileService::CommitPending() { inner_.CommitPending(); }

void ChangeFilterFileService::SyncFolders() { inner_.SyncFolders(); }

// ---- ReadAheadFileService ----

namespace {

// The run is woken once this many files are ready (or the last one is).
constexpr std::size_t kWakeBatch = 8;

}  // namespace

ReadAheadFileService::~ReadAheadFileService() {
  {
    std::lock_guard<std::mutex> hold(mutex_);
    stop_ = true;
  }
  helpers_may_go_.notify_all();
  for (std::thread& helper : helpers_) helper.join();
}

batch::FileService& ReadAheadFileService::Direct() {
  if (!direct_) direct_ = make_();
  return *direct_;
}

// The next file is ready, and so is the end of its batch, unless no helper
// has taken that one yet (they may be waiting for room).
bool ReadAheadFileService::ReaderMayGo() const {
  if (!slots_[next_ % kAheadFiles].ready) return false;
  const std::size_t last = std::min(next_ + kWakeBatch, paths_.size()) - 1;
  return last >= claimed_ || slots_[last % kAheadFiles].ready;
}

bool ReadAheadFileService::RoomAhead() const {
  return claimed_ < next_ + kAheadFiles && ready_bytes_ < kAheadBytes;
}

ReadAheadFileService::Slot ReadAheadFileService::ReadSlot(batch::FileService& files,
                                                          const std::string& path,
                                                          std::size_t spare) {
  Slot read;
  try {
    read.text = files.ReadWholeFile(path, spare);
  } catch (...) {
    read.error = std::current_exception();
  }
  return read;
}

void ReadAheadFileService::PutReady(std::size_t index, Slot read) {
  ready_bytes_ += read.text.capacity();
  Slot& slot = slots_[index % kAheadFiles];
  slot = std::move(read);
  slot.ready = true;
}

void ReadAheadFileService::ReadAhead(std::size_t spare) {
  const std::unique_ptr<batch::FileService> files = make_();
  for (;;) {
    std::size_t index = 0;
    {
      std::unique_lock<std::mutex> hold(mutex_);
      while (!stop_ && claimed_ < paths_.size() && !RoomAhead()) {
        ++helpers_waiting_;
        helpers_may_go_.wait(hold);
        --helpers_waiting_;
      }
      if (stop_ || claimed_ >= paths_.size()) return;
      index = claimed_++;
    }
    Slot read = ReadSlot(*files, paths_[index], spare);
    bool wake = false;
    {
      std::lock_guard<std::mutex> hold(mutex_);
      PutReady(index, std::move(read));
      wake = reader_waits_ && ReaderMayGo();
    }
    if (wake) reader_may_go_.notify_one();
  }
}

std::string ReadAheadFileService::ReadWholeFile(const std::string& path, std::size_t spare) {
  if (!started_) {
    started_ = true;
    try {
      while (helpers_.size() < kHelpers) helpers_.emplace_back([this, spare] { ReadAhead(spare); });
    } catch (const std::system_error&) {
      // Fewer helpers; with none, every file is read here.
    }
  }
  if (helpers_.empty() || next_ >= paths_.size() || paths_[next_] != path)
    return Direct().ReadWholeFile(path, spare);
  Slot read;
  bool wake = false;
  {
    std::unique_lock<std::mutex> hold(mutex_);
    while (!slots_[next_ % kAheadFiles].ready) {
      // Rather than sleep while the helpers read, read the first file no
      // helper has taken yet, if there is room for it.
      if (claimed_ < paths_.size() && RoomAhead()) {
        const std::size_t index = claimed_++;
        hold.unlock();
        Slot own = ReadSlot(Direct(), paths_[index], spare);
        hold.lock();
        PutReady(index, std::move(own));
        continue;
      }
      reader_waits_ = true;
      reader_may_go_.wait(hold);
    }
    reader_waits_ = false;
    Slot& slot = slots_[next_ % kAheadFiles];
    read = std::move(slot);
    slot = Slot();
    ready_bytes_ -= read.text.capacity();
    ++next_;
    wake = helpers_waiting_ > 0 && claimed_ <= next_ + kAheadFiles / 2;
  }
  if (wake) helpers_may_go_.notify_all();
  if (read.error) std::rethrow_exception(read.error);
  return std::move(read.text);
}

bool ReadAheadFileService::CopyWithoutOverwrite(const std::string& source,
                                                const std::string& target) {
  return Direct().CopyWithoutOverwrite(source, target);
}

void ReadAheadFileService::ReplaceContents(const std::string& path, std::string_view contents) {
  Direct().ReplaceContents(path, contents);
}

void ReadAheadFileService::CommitPending() { Direct().CommitPending(); }

void ReadAheadFileService::SyncFolders() { Direct().SyncFolders(); }

// ---- DryRunFileService ----

bool DryRunFileService::CopyWithoutOverwrite(const std::string& source, const std::string& target) {
  return CopyWouldSucceed(source, target);
}

std::string DryRunFileService::ReadWholeFile(const std::string& path, std::size_t spare) {
  return inner_.ReadWholeFile(path, spare);
}

void DryRunFileService::ReplaceContents(const std::string&, std::string_view) {}

void DryRunFileService::CommitPending() {}

void DryRunFileService::SyncFolders() {}

}  // namespace cli
