// Views of the window presenters that hold their controls' states in plain
// members and write what the presenter asks of them into one log, in order:
// heights, gauge, status, paints, event processing, locking, dialogs, boxes,
// closing. A test compares the log or the states with a table. Reading a
// control is not logged: when the presenter reads is its own affair.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "RecordingFakes.h"
#include "window/AboutView.h"
#include "window/MainView.h"
#include "window/Placement.h"
#include "window/Preview.h"
#include "window/ShellOpener.h"

namespace test_support {

using test_support::Log;

// A view's WaitForWake and Wake without an event loop: the wait blocks until
// another thread wakes it, or returns at once when that came first. Counts
// the wakes.
class WakeSignal {
 public:
  void Wait() {
    std::unique_lock<std::mutex> hold(mutex_);
    woken_.wait(hold, [this] { return pending_; });
    pending_ = false;
  }
  void Wake() {
    {
      const std::lock_guard<std::mutex> hold(mutex_);
      pending_ = true;
      ++wakes_;
    }
    woken_.notify_one();
  }
  int wakes() const {
    const std::lock_guard<std::mutex> hold(mutex_);
    return wakes_;
  }

 private:
  mutable std::mutex mutex_;
  std::condition_variable woken_;
  bool pending_ = false;
  int wakes_ = 0;
};

class RecordingMainView : public window::MainView {
 public:
  explicit RecordingMainView(Log& log) : log_(log) {}

  // The check boxes by their object names ("CheckFONT", "CheckBackUp").
  std::map<std::string, bool, std::less<>> checked;
  std::string prefix = "backup_";
  std::string href = "stylesheet.css";
  std::vector<std::string> entries;
  int selected = -1;
  int height = window::kMainExpandedHeight;  // the layout's size before the first showing
  std::int32_t gauge_position = 0, gauge_maximum = 100;
  std::string status = "Bereit";  // the layout's text
  bool inputs_enabled = true;
  // What the dialogs answer, in order; an empty answer (or none left) is a
  // cancel.
  std::deque<std::vector<std::string>> file_choices, folder_choices;
  // Called by ProcessPendingEvents, as the place where the user's events run.
  std::function<void()> on_events;
  // The platform of the runs; made by MakeRunPlatform, logging into the log.
  std::deque<batch::MessageAnswer> answers;

  bool IsChecked(std::string_view check_box) const override {
    const auto found = checked.find(check_box);
    return found != checked.end() && found->second;
  }
  std::string FieldText(window::Field field) const override {
    return field == window::Field::kBackUpPrefix ? prefix : href;
  }
  int EntryCount() const override { return static_cast<int>(entries.size()); }
  std::string EntryAt(int index) const override {
    return entries.at(static_cast<std::size_t>(index));
  }
  int SelectedEntry() const override { return selected; }
  void AppendEntries(const std::vector<std::string>& paths) override {
    entries.insert(entries.end(), paths.begin(), paths.end());
  }
  void RemoveEntry(int index) override {
    entries.erase(entries.begin() + index);
    if (selected == index) selected = -1;
  }
  void SelectEntry(int index) override { selected = index; }
  void ClearEntries() override {
    entries.clear();
    selected = -1;
  }
  int ClientHeight() const override { return height; }
  void SetClientHeight(int h) override {
    height = h;
    log_.push_back("Height(" + std::to_string(h) + ")");
  }
  void ShowGauge(std::int32_t position, std::int32_t maximum) override {
    gauge_position = position;
    gauge_maximum = maximum;
    log_.push_back("Gauge(" + std::to_string(position) + "/" + std::to_string(maximum) + ")");
  }
  void ShowStatus(const std::string& text, bool painted_now) override {
    status = text;
    log_.push_back("Status(" + text + (painted_now ? ", now)" : ")"));
  }
  void PaintStatusNow(bool gauge, bool status_line) override {
    log_.push_back(std::string("Paint(") + (gauge ? "gauge" : "-") + ", " +
                   (status_line ? "status" : "-") + ")");
  }
  void ProcessPendingEvents() override {
    log_.push_back("Events");
    if (on_events) on_events();
  }
  // The events handled while the presenter waits for another thread.
  void WaitForWake() override {
    log_.push_back("Wait");
    if (on_events) on_events();
    wake.Wait();
  }
  void Wake() override { wake.Wake(); }
  WakeSignal wake;
  void SetInputsEnabled(bool enabled) override {
    inputs_enabled = enabled;
    log_.push_back(enabled ? "Inputs(on)" : "Inputs(off)");
  }
  std::vector<std::string> ChooseFiles(int filter_index, const std::string& start_folder) override {
    log_.push_back("ChooseFiles(" + std::to_string(filter_index) + ", " + start_folder + ")");
    return Next(file_choices);
  }
  std::vector<std::string> ChooseFolders(const std::string& start_folder) override {
    log_.push_back("ChooseFolders(" + start_folder + ")");
    return Next(folder_choices);
  }
  void ShowWarning(const std::string& text) override { log_.push_back("Warning(" + text + ")"); }
  void ShowAbout() override { log_.push_back("About"); }
  void ShowPreview(const window::Preview& preview) override {
    log_.push_back("Preview(" + preview.title + ")");
  }
  void ShowReport(const std::string& title, const std::string& text) override {
    log_.push_back("Report(" + title + ")");
    reports.push_back(text);
  }
  std::vector<std::string> reports;
  void RequestClose() override { log_.push_back("RequestClose"); }
  void CentreOnScreen() override { log_.push_back("Centre"); }
  std::unique_ptr<batch::Platform> MakeRunPlatform() override {
    auto platform = std::make_unique<test_support::RecordingPlatform>(log_);
    platform->answers = answers;
    return platform;
  }

 private:
  static std::vector<std::string> Next(std::deque<std::vector<std::string>>& choices) {
    if (choices.empty()) return {};
    std::vector<std::string> choice = std::move(choices.front());
    choices.pop_front();
    return choice;
  }

  Log& log_;
};

class RecordingAboutView : public window::AboutView {
 public:
  explicit RecordingAboutView(Log& log) : log_(log) {}

  std::string host;

  void ShowMakerHost(const std::string& h) override { host = h; }
  void ShowError(const std::string& text) override { log_.push_back("Error(" + text + ")"); }
  void CentreOnScreen() override { log_.push_back("Centre"); }
  void FocusOk() override { log_.push_back("FocusOk"); }

 private:
  Log& log_;
};

// Logs each target and keeps its verdict; Answer() gives the oldest one the
// code, as the system does later from the event loop.
class RecordingShell : public window::ShellOpener {
 public:
  explicit RecordingShell(Log& log) : log_(log) {}

  void Open(const std::string& target, window::ShellVerdict verdict) override {
    log_.push_back("Open(" + target + ")");
    pending_.push_back(std::move(verdict));
  }
  bool Answer(int code) {
    if (pending_.empty()) return false;
    window::ShellVerdict verdict = std::move(pending_.front());
    pending_.pop_front();
    verdict(code);
    return true;
  }

 private:
  Log& log_;
  std::deque<window::ShellVerdict> pending_;
};

}  // namespace test_support
