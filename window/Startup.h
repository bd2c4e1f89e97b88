// The order in which the window program starts, for every toolkit: the main
// window "Haupt" is made first (the application's main window), then the
// About window "frmAbout", hidden until the About button asks for it; the
// program arguments go into the list before the main window is first shown,
// so that it comes up with them; then the main window is shown, and what
// the adding has to tell (unreadable folders, what the folder rule left out)
// is told from the event loop, over the shown window; then the event loop
// runs until the main window has been closed.
//
// A toolkit's start-up implements StartupSteps and calls RunStartup:
//
//   class QtStartup : public window::StartupSteps { ... };
//   QtStartup steps;
//   return window::RunStartup(steps, line.paths);
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace window {

class MainPresenter;

class StartupSteps {
 public:
  virtual ~StartupSteps() = default;

  // Makes the main window, not yet shown; returns its presenter, which lives
  // until the steps are destroyed.
  virtual MainPresenter& CreateMainWindow() = 0;
  // Makes the About window, hidden, and hands it to the main window.
  virtual void CreateAboutWindow() = 0;
  virtual void ShowMainWindow() = 0;
  // Calls `task` once from the event loop, when it runs.
  virtual void WhenLoopRuns(std::function<void()> task) = 0;
  // Runs the event loop until the main window has been closed; its exit code.
  virtual int RunEventLoop() = 0;
};

// Runs the steps in the order above, with `paths` (the program arguments
// meant as paths, absolute) for the list. Returns the event loop's exit code.
int RunStartup(StartupSteps& steps, const std::vector<std::string>& paths);

}  // namespace window
