/*
 * Reads files ahead into a ring of slots: a thread claims an index under mutex_, reads with the
 * lock released, then stores the result in slot index % kAheadFiles. Helpers and the calling
 * thread both claim, so reads may finish in any order, but ReadWholeFile hands them out strictly
 * by next_. Copies, replacements and commits bypass the ring and use the calling thread's own
 * service.
 */
#include "cli/ReadAheadFileService.h"

#include <algorithm>
#include <system_error>
#include <utility>

namespace cli {

namespace {

// The run is woken once this many files are ready (or the last one is).
constexpr std::size_t kWakeBatch = 8;

}  // namespace

ReadAheadFileService::~ReadAheadFileService() {
  {
    // Without the lock, a helper could test stop_, miss the notify and then sleep for good,
    // hanging join.
    std::lock_guard<std::mutex> hold(mutex_);
    stop_ = true;
  }
  helpers_may_go_.notify_all();
  for (std::thread& helper : helpers_) helper.join();
}

std::unique_ptr<files::FileService> ReadAheadFileService::Make() {
  std::unique_ptr<files::FileService> files = make_();
  if (listed_regular_) files->SetListedRegularFiles(listed_regular_);
  return files;
}

files::FileService& ReadAheadFileService::Direct() {
  if (!direct_) direct_ = Make();
  return *direct_;
}

// The next file is ready, and so is the end of its batch, unless no helper
// has taken that one yet (they may be waiting for room).
bool ReadAheadFileService::ReaderMayGo() const {
  if (!slots_[next_ % kAheadFiles].ready) return false;
  // With next_ 10, last is 17: if claimed_ is 14, file 10 alone suffices; if it is 20, file 17
  // must be ready too.
  const std::size_t last = std::min(next_ + kWakeBatch, paths_.size()) - 1;
  return last >= claimed_ || slots_[last % kAheadFiles].ready;
}

bool ReadAheadFileService::RoomAhead() const {
  // The first bound keeps two live indices out of one slot. Bytes count only after a read, so
  // reads under way can overshoot the limit.
  return claimed_ < next_ + kAheadFiles && ready_bytes_ < kAheadBytes;
}

ReadAheadFileService::Slot ReadAheadFileService::ReadSlot(files::FileService& files,
                                                          const std::string& path,
                                                          std::size_t spare) {
  Slot read;
  try {
    read.text = files.ReadWholeFile(path, spare);
  } catch (...) {
    // An exception leaving a helper thread would end the program; kept here, it is rethrown when
    // this file's turn comes.
    read.error = std::current_exception();
  }
  return read;
}

void ReadAheadFileService::PutReady(std::size_t index, Slot read) {
  ready_bytes_ += read.text.capacity();
  Slot& slot = slots_[index % kAheadFiles];
  slot = std::move(read);
  // Set after the move, which overwrites the flag with false.
  slot.ready = true;
}

void ReadAheadFileService::ReadAhead(std::size_t spare) {
  const std::unique_ptr<files::FileService> files = Make();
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
  // A path out of turn leaves next_ alone, so the files read ahead still serve once the expected
  // path is asked for.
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
    // Clears ready; otherwise the file 32 places later would seem already read.
    slot = Slot();
    ready_bytes_ -= read.text.capacity();
    ++next_;
    // Waits until at most 16 claimed files remain, so woken helpers have several to read.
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

// Only the direct service is given replacements, so it alone can have any pending.
void ReadAheadFileService::CommitPending() { Direct().CommitPending(); }

void ReadAheadFileService::SyncFolders() { Direct().SyncFolders(); }

}  // namespace cli
