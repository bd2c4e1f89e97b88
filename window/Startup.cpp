/*
 * Runs a toolkit's start-up steps in a fixed order, filling the list before the window shows.
 */
#include "window/Startup.h"

#include "window/MainPresenter.h"

namespace window {

int RunStartup(StartupSteps& steps, const std::vector<std::string>& paths) {
  MainPresenter& main = steps.CreateMainWindow();
  steps.CreateAboutWindow();
  const AddedPaths added = paths.empty() ? AddedPaths{} : main.AddPaths(paths);
  steps.ShowMainWindow();
  // Queued before RunEventLoop, which returns only after the main window closes.
  if (!added.unreadable.empty() || !added.note.empty())
    steps.WhenLoopRuns([&main, added] { main.ReportAdded(added); });
  return steps.RunEventLoop();
}

}  // namespace window
