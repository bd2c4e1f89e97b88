// The threaded read-ahead of karvelo-cli: the run's files are read on
// helper threads while the run edits the one in hand (see below).
#pragma once

#include <condition_variable>
#include <cstddef>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "files/FileService.h"

namespace cli {

// Reads the run's files ahead, in the order of `paths`, on kHelpers helper
// threads, each with a service of its own (from `make`), so that reading the
// next files overlaps with editing the one in hand: for a run that only
// reads (a dry run), reading is all its disk work. ReadWholeFile of the next
// path in `paths` returns the text read ahead for it, or throws the error
// that reading it met, the same as the service's own; any other path, and
// every other call, goes to a service of the calling thread (also from
// `make`). When the next file is not read yet, the caller reads the first
// file no helper has taken rather than wait. At most kAheadFiles files (and
// about kAheadBytes) are read ahead at a time. The helpers start with the
// first read and are stopped when this is destroyed.
//   ReadAheadFileService ahead(window.files(), [] { return MakeSystemFileService(); });
//   DryRunFileService dry(ahead);
class ReadAheadFileService : public files::FileService {
 public:
  using Factory = std::function<std::unique_ptr<files::FileService>()>;
  static constexpr std::size_t kHelpers = 2;
  static constexpr std::size_t kAheadFiles = 32;
  static constexpr std::size_t kAheadBytes = std::size_t{64} << 20;

  // `paths` must outlive this service.
  ReadAheadFileService(const std::vector<std::string>& paths, Factory make)
      : paths_(paths), make_(std::move(make)), slots_(kAheadFiles) {}
  ReadAheadFileService(const ReadAheadFileService&) = delete;
  ReadAheadFileService& operator=(const ReadAheadFileService&) = delete;
  ~ReadAheadFileService() override;

  bool CopyWithoutOverwrite(const std::string& source, const std::string& target) override;
  std::string ReadWholeFile(const std::string& path, std::size_t spare) override;
  void ReplaceContents(const std::string& path, std::string_view contents) override;
  void CommitPending() override;
  void SyncFolders() override;
  // Handed to every service made from here on; call it before the first read.
  void SetListedRegularFiles(std::shared_ptr<const PathSet> paths) override {
    listed_regular_ = std::move(paths);
  }

 private:
  // What reading paths_[i] gave, in slots_[i % kAheadFiles].
  struct Slot {
    std::string text;
    std::exception_ptr error;
    bool ready = false;
  };
  files::FileService& Direct();
  // A service from make_, with the listed regular files.
  std::unique_ptr<files::FileService> Make();
  void ReadAhead(std::size_t spare);
  bool ReaderMayGo() const;
  // Whether another file may be read ahead (mutex_ held).
  bool RoomAhead() const;
  // Reading `path` through `files`: its text, or the error it met.
  static Slot ReadSlot(files::FileService& files, const std::string& path, std::size_t spare);
  // Puts what reading paths_[index] gave in its slot (mutex_ held).
  void PutReady(std::size_t index, Slot read);

  const std::vector<std::string>& paths_;
  Factory make_;
  std::shared_ptr<const PathSet> listed_regular_;
  std::unique_ptr<files::FileService> direct_;
  std::mutex mutex_;
  std::vector<Slot> slots_;
  std::size_t next_ = 0;     // the file the run takes next
  std::size_t claimed_ = 0;  // the file a helper reads next
  std::size_t ready_bytes_ = 0;
  // Each side sleeps only when it must wait, and the run's side is woken
  // for a batch of files rather than for each one.
  std::condition_variable reader_may_go_, helpers_may_go_;
  bool reader_waits_ = false;
  std::size_t helpers_waiting_ = 0;
  bool stop_ = false;
  bool started_ = false;
  std::vector<std::thread> helpers_;
};

}  // namespace cli
