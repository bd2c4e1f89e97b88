// Fakes of the batch run's seams that write into one shared log, in order,
// what the user sees and what reaches the disk: messages, progress texts,
// enabling, status reset, cursor, event processing, and the copies, reads,
// replacements and folder syncs. A test compares that log with a table. The
// window also keeps a model of the gauge as ShowProgress's contract describes
// it. Queries (the list, the choices, EndRequested) change nothing and are not
// logged: when and how often the run reads a control is its own affair, and a
// test about a choice changed mid-run checks the outcome instead (the files'
// content, the messages shown).
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <new>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "batch/Platform.h"
#include "batch/Restore.h"
#include "batch/RunHost.h"
#include "files/FileService.h"
#include "markup/EditSet.h"
#include "texts/Texts.h"

namespace test_support {

using Log = std::vector<std::string>;

class RecordingWindow : public batch::RunHost {
 public:
  explicit RecordingWindow(Log& log) : log_(log) {}

  std::vector<std::string> files;
  markup::EditSet edits;  // the ticked edits
  bool backup = false;
  std::string prefix = "backup_";
  std::string href = "stylesheet.css";
  bool end_requested = false;
  int gauge_position = 0, gauge_maximum = 100;
  std::string status = std::string(texts::kReady);
  // Called at the end of every ShowProgress with its text, as the place where
  // the real window processes pending events (the user's changes).
  std::function<void(RecordingWindow&, const std::string& text)> on_progress;

  int FileCount() const override { return static_cast<int>(files.size()); }
  std::string FileAt(int index) const override { return files.at(index); }
  bool EditChecked(markup::Edit edit) const override { return edits.Contains(edit); }
  bool BackUpChecked() const override { return backup; }
  std::string BackUpPrefix() const override { return prefix; }
  std::string LinkHref() const override { return href; }

  void ShowProgress(int position, int maximum, const std::string& text) override {
    log_.push_back("ShowProgress(" + std::to_string(position) + ", " + std::to_string(maximum) +
                   ", " + text + ")");
    if (maximum > 0) gauge_maximum = maximum;
    if (position > 0) gauge_position = position;
    if (!text.empty()) status = text;
    if (on_progress) on_progress(*this, text);
  }
  void ResetStatus() override {
    log_.push_back("ResetStatus");
    gauge_position = 0;
    status = texts::kReady;
  }
  void EnableInputs(bool enabled) override {
    log_.push_back(enabled ? "EnableInputs(true)" : "EnableInputs(false)");
  }
  bool EndRequested() const override { return end_requested; }

 private:
  Log& log_;
};

class RecordingPlatform : public batch::Platform {
 public:
  explicit RecordingPlatform(Log& log) : log_(log) {}

  // Answers to questions (YesNoCancel...), used in order; Cancel when none left.
  std::deque<batch::MessageAnswer> answers;

  batch::MessageAnswer ShowMessage(std::string_view text, batch::MessageKind kind,
                                   batch::MessageButtons buttons) override {
    static const char* kKinds[] = {"Warning", "Error", "Information"};
    const bool question = buttons != batch::MessageButtons::Ok;
    const char* shown = buttons == batch::MessageButtons::YesNoCancel ? ", YesNoCancel, "
                        : question                                    ? ", YesNoCancelDefaultNo, "
                                                                      : ", Ok, ";
    log_.push_back(std::string("Message(") + kKinds[static_cast<int>(kind)] + shown +
                   std::string(text) + ")");
    if (!question) return batch::MessageAnswer::Ok;
    if (answers.empty()) return batch::MessageAnswer::Cancel;
    const auto answer = answers.front();
    answers.pop_front();
    return answer;
  }
  void SetBusyCursor(bool busy) override {
    log_.push_back(busy ? "BusyCursor(true)" : "BusyCursor(false)");
  }
  void ProcessMessages() override { log_.push_back("ProcessMessages"); }
  void ShowError(std::string_view message) override {
    log_.push_back("ShowError(" + batch::ErrorDisplayText(message) + ")");
  }

 private:
  Log& log_;
};

// Files in memory. A copy fails when its target exists or its source is
// missing; a listed fault throws or fails the named operation on a path.
class MemoryFileService : public files::FileService {
 public:
  explicit MemoryFileService(Log& log) : log_(log) {}

  std::map<std::string, std::string> files;
  // target or path -> what(), or "<bad_alloc>" for std::bad_alloc
  std::map<std::string, std::string> copy_throws;
  std::map<std::string, std::string> read_throws;
  std::map<std::string, std::string> replace_throws;  // path -> what()
  std::string sync_throws;       // what() of a failing SyncFolders, empty for success
  std::set<std::string> marked;  // paths that carry the backup mark

  bool IsMarkedBackup(const std::string& path) override { return marked.count(path) != 0; }

  bool CopyWithoutOverwrite(const std::string& source, const std::string& target) override {
    log_.push_back("Copy(" + source + " -> " + target + ")");
    if (auto fault = copy_throws.find(target); fault != copy_throws.end()) {
      if (fault->second == "<bad_alloc>") throw std::bad_alloc();
      throw std::runtime_error(fault->second);
    }
    auto found = files.find(source);
    if (found == files.end() || files.count(target)) return false;
    files[target] = found->second;
    return true;
  }
  std::string ReadWholeFile(const std::string& path, std::size_t spare) override {
    log_.push_back("Read(" + path + ")");
    if (auto fault = read_throws.find(path); fault != read_throws.end()) {
      if (fault->second == "<bad_alloc>") throw std::bad_alloc();
      throw files::FileError(fault->second);
    }
    bool pending = false;
    for (const auto& entry : pending_) pending = pending || entry.first == path;
    if (pending) CommitPending();
    auto found = files.find(path);
    if (found == files.end()) throw files::FileError(texts::CannotOpenMessage(path));
    std::string text = found->second;
    text.reserve(text.size() + spare);
    return text;
  }
  void ReplaceContents(const std::string& path, std::string_view contents) override {
    log_.push_back("Replace(" + path + ")");
    if (auto fault = replace_throws.find(path); fault != replace_throws.end())
      throw files::FileError(fault->second, path);
    if (defer) {
      pending_.emplace_back(path, std::string(contents));
      return;
    }
    files[path] = std::string(contents);
  }
  // With `defer`, a replacement waits until CommitPending (logged then as
  // "Commit(path)"); a path in `commit_throws` fails there with its what()
  // and carries its path, and the pending files after it are dropped, or,
  // with `on_commit_failure` set, its error is handed over and the rest of
  // the group is committed (as the system file service does).
  bool defer = false;
  std::map<std::string, std::string> commit_throws;
  files::CommitFailureHandler on_commit_failure;
  void CommitPending() override {
    std::vector<std::pair<std::string, std::string>> group;
    group.swap(pending_);
    for (auto& [path, contents] : group) {
      log_.push_back("Commit(" + path + ")");
      if (auto fault = commit_throws.find(path); fault != commit_throws.end()) {
        files::FileError error(fault->second, path);
        if (!on_commit_failure) throw error;
        on_commit_failure(error);
        continue;
      }
      files[path] = std::move(contents);
    }
  }
  void SyncFolders() override {
    CommitPending();
    log_.push_back("SyncFolders");
    if (!sync_throws.empty()) throw files::FileError(sync_throws);
  }

  void CreateWithoutOverwrite(const std::string& path, std::string_view contents,
                              const std::string&) override {
    log_.push_back("Create(" + path + ")");
    if (files.count(path)) throw files::FileError(texts::CannotCreateMessage(path), path);
    files[path] = std::string(contents);
  }
  void RemoveFile(const std::string& path) override {
    log_.push_back("Remove(" + path + ")");
    if (!files.erase(path)) throw files::FileError(texts::CannotDeleteMessage(path), path);
  }
  // What a name is in this store: `kinds` where listed, else a file when it
  // holds one.
  std::map<std::string, batch::EntryKind> kinds;
  batch::EntryKind Kind(const std::string& path) const {
    if (auto kind = kinds.find(path); kind != kinds.end()) return kind->second;
    return files.count(path) ? batch::EntryKind::kFile : batch::EntryKind::kMissing;
  }

 private:
  Log& log_;
  std::vector<std::pair<std::string, std::string>> pending_;
};

}  // namespace test_support
