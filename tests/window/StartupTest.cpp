// The start-up's order (window::RunStartup), as every toolkit follows it: the
// main window, then the hidden About window, the arguments into the list
// before the first showing, the showing, what the adding has to tell from
// the running event loop, and the loop's exit code.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "PortableFileHelpers.h"
#include "RecordingViews.h"
#include "texts/Texts.h"
#include "window/MainPresenter.h"
#include "window/Startup.h"

namespace {

using test_support::Log;
using test_support::RecordingMainView;
using testing::ElementsAre;

// Steps that log what they do into the view's log; the loop runs the tasks
// handed to it, then ends with exit code 7.
class RecordingSteps final : public window::StartupSteps {
 public:
  explicit RecordingSteps(Log& log) : log_(log), view_(log) {}

  window::MainPresenter& CreateMainWindow() override {
    log_.push_back("CreateMainWindow");
    presenter_.emplace(view_);
    return *presenter_;
  }
  void CreateAboutWindow() override {
    log_.push_back("CreateAboutWindow(entries " + std::to_string(view_.entries.size()) + ")");
  }
  void ShowMainWindow() override {
    log_.push_back("Show(entries " + std::to_string(view_.entries.size()) + ")");
  }
  void WhenLoopRuns(std::function<void()> task) override { tasks_.push_back(std::move(task)); }
  int RunEventLoop() override {
    log_.push_back("Loop");
    for (const std::function<void()>& task : tasks_) task();
    return 7;
  }

 private:
  Log& log_;
  RecordingMainView view_;
  std::optional<window::MainPresenter> presenter_;
  std::vector<std::function<void()>> tasks_;
};

TEST(Startup, WithoutArgumentsMakesBothWindowsThenShowsAndRunsTheLoop) {
  Log log;
  RecordingSteps steps(log);
  EXPECT_EQ(window::RunStartup(steps, {}), 7);
  EXPECT_THAT(log, ElementsAre("CreateMainWindow", "CreateAboutWindow(entries 0)",
                               "Show(entries 0)", "Loop"));
}

TEST(Startup, ListsTheArgumentsBeforeTheFirstShowingAndTellsFromTheLoop) {
  test_support::TempFolder dir;
  test_support::WriteFile(dir / "a.html", "");
  test_support::WriteFile(dir / "backup_a.html", "");
  Log log;
  RecordingSteps steps(log);
  EXPECT_EQ(window::RunStartup(steps, {dir.path()}), 7);
  // The note about the backup the folder rule left out comes over the
  // shown window, once the loop runs.
  const std::string note = texts::BackupsNotListedNote(1, "backup_");
  EXPECT_THAT(log,
              ElementsAre("CreateMainWindow", "CreateAboutWindow(entries 0)", "Show(entries 1)",
                          "Loop", "Message(Information, Ok, " + note + ")"));
}

}  // namespace
