#include "ui/Startup.h"

#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTimer>
#include <QTranslator>

#include "karvelo/BuildInfo.h"
#include "texts/Texts.h"
#include "ui/FileEntries.h"
#include "ui/ProgramIcon.h"
#include "ui/UAbout.h"
#include "ui/UHaupt.h"
#include "ui/UiText.h"
#include "window/CommandLine.h"
#include "window/MainPresenter.h"
#include "window/Startup.h"

namespace ui {
namespace {

// The arguments after the program's name: the bytes the system passed.
QList<QByteArray> ArgumentsOf(int argc, char** argv) {
  QList<QByteArray> arguments;
  for (int i = 1; i < argc; ++i) arguments << QByteArray(argv[i]);
  return arguments;
}

QByteArray CurrentFolder() {
  std::error_code error;
  const std::filesystem::path folder = std::filesystem::current_path(error);
  if (error) return {};
  return QByteArray::fromStdString(folder.native());
}

}  // namespace

CommandLine ParseCommandLine(const QList<QByteArray>& arguments) {
  std::vector<std::string> given;
  given.reserve(static_cast<std::size_t>(arguments.size()));
  for (const QByteArray& argument : arguments) given.push_back(argument.toStdString());
  const window::CommandLine parsed = window::ParseCommandLine(given, build_info::kVersion);
  CommandLine line;
  line.action = parsed.action;
  for (const std::string& path : parsed.paths) line.paths << QByteArray::fromStdString(path);
  line.message = UiText(parsed.message);
  return line;
}

bool SetUpApplication(QApplication& app) {
  QApplication::setApplicationName(UiText(texts::kProgramName));
  QApplication::setApplicationVersion(QString::fromLatin1(build_info::kVersion));
  QGuiApplication::setDesktopFileName(DesktopId());
  QApplication::setWindowIcon(ProgramIcon());
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));

  // Owned by the application, which outlives every window.
  auto* translator = new QTranslator(&app);
  if (translator->load(QStringLiteral("qtbase_de"),
                       QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    QCoreApplication::installTranslator(translator);
    return true;
  }
  delete translator;
  return false;
}

namespace {

// The Qt side of the start-up, in window::RunStartup's order.
class QtStartup final : public window::StartupSteps {
 public:
  window::MainPresenter& CreateMainWindow() override {
    // The first window created becomes the main window; closing it ends the
    // loop. Its first showing collapses it and centres it on the screen that
    // holds the mouse pointer.
    haupt_.emplace();
    return haupt_->Presenter();
  }
  void CreateAboutWindow() override {
    // One instance, hidden; the About button shows it modally and closing
    // only hides it.
    about_.emplace(&*haupt_);
    haupt_->SetAboutWindow(&*about_);
  }
  void ShowMainWindow() override { haupt_->show(); }
  void WhenLoopRuns(std::function<void()> task) override {
    QTimer::singleShot(0, &*haupt_, std::move(task));
  }
  int RunEventLoop() override { return QApplication::exec(); }

 private:
  std::optional<THaupt> haupt_;
  std::optional<TfrmAbout> about_;  // gone before its parent, haupt_
};

}  // namespace

int RunMainWindow(const QList<QByteArray>& paths) {
  std::vector<std::string> named;
  named.reserve(static_cast<std::size_t>(paths.size()));
  for (const QByteArray& path : paths) named.push_back(path.toStdString());
  QtStartup steps;
  return window::RunStartup(steps, named);
}

int RunKarvelo(int& argc, char** argv) {
  // --help and --version need no window system: answered before Qt starts.
  // Qt's own options (-platform, -style, ...) are taken out by the
  // application object before the rest is read.
  const CommandLine early = ParseCommandLine(ArgumentsOf(argc, argv));
  if (early.action == CommandLine::Action::Help || early.action == CommandLine::Action::Version) {
    std::fputs(early.message.toLocal8Bit().constData(), stdout);
    return 0;
  }
  QApplication app(argc, argv);
  const CommandLine line = ParseCommandLine(ArgumentsOf(argc, argv));
  if (line.action == CommandLine::Action::Refuse) {
    std::fputs(line.message.toLocal8Bit().constData(), stderr);
    return 2;
  }
  SetUpApplication(app);
  return RunMainWindow(ArgumentPaths(line.paths, CurrentFolder()));
}

}  // namespace ui
