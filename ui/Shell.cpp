#include "ui/Shell.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <QUrl>

namespace ui {

bool LooksLikeUrl(const QString& target) {
  // Two letters at least, so that a drive letter ("C:") stays a path.
  static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]+:"));
  return scheme.match(target).hasMatch();
}

namespace {

// Calls `verdict` with `code` from the event loop, unless `context` is gone
// by then.
void DeliverLater(QObject* context, ShellVerdict verdict, int code) {
  QMetaObject::invokeMethod(
      context, [verdict = std::move(verdict), code] { verdict(code); }, Qt::QueuedConnection);
}

// The openers started and not yet deleted. Never destroyed itself, so that an
// opener still running when the program ends is not lost track of.
QSet<QProcess*>& RunningOpeners() {
  static auto* running = new QSet<QProcess*>;
  return *running;
}

}  // namespace

void SystemShell::Open(const std::string& target_bytes, ShellVerdict verdict) {
  QObject* context = owner_ ? owner_ : QCoreApplication::instance();
  const QString target = QString::fromStdString(target_bytes);

  // xdg-open would start and then fail on its own for a missing document:
  // check the document here.
  QString document;
  if (!LooksLikeUrl(target)) {
    document = target;
  } else if (const QUrl url(target); url.isLocalFile()) {
    document = url.toLocalFile();
  }
  if (!document.isNull() && !QFileInfo::exists(document)) {
    DeliverLater(context, std::move(verdict), kShellFileNotFound);
    return;
  }

  const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
  if (opener.isEmpty()) {
    DeliverLater(context, std::move(verdict), kShellNoAssociation);
    return;
  }

  // Not tied to the owner or the application: xdg-open may run the program
  // in the foreground and outlive both, and deleting a running QProcess
  // would kill it. The object goes when xdg-open does; until then it is
  // listed among the running openers.
  auto* process = new QProcess;
  RunningOpeners().insert(process);
  QObject::connect(process, &QObject::destroyed, [process] { RunningOpeners().remove(process); });
  process->setProcessChannelMode(QProcess::ForwardedChannels);
  process->setInputChannelMode(QProcess::ForwardedInputChannel);
  process->setProgram(opener);
  process->setArguments({target});  // one argument, no shell in between
  QObject::connect(process, &QProcess::finished, process, &QObject::deleteLater);
  QObject::connect(process, &QProcess::errorOccurred, process,
                   [process](QProcess::ProcessError error) {
                     if (error == QProcess::FailedToStart) process->deleteLater();
                   });
  // The verdict is queued, so that it never comes from inside start().
  // xdg-open's exit codes: 2 the file does not exist, 3 no program found,
  // 4 the program failed.
  QObject::connect(
      process, &QProcess::finished, context,
      [verdict](int exit_code, QProcess::ExitStatus status) {
        if (status != QProcess::NormalExit) verdict(kShellNoAssociation);
        else if (exit_code == 0) verdict(kShellStarted);
        else verdict(exit_code == 2 ? kShellFileNotFound : kShellNoAssociation);
      },
      Qt::QueuedConnection);
  QObject::connect(
      process, &QProcess::errorOccurred, context,
      [verdict](QProcess::ProcessError error) {
        // A crash also ends in finished(), which gives the verdict.
        if (error == QProcess::FailedToStart) verdict(kShellNoAssociation);
      },
      Qt::QueuedConnection);
  process->start();
}

}  // namespace ui
