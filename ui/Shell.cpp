#include "ui/Shell.h"

#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QUrl>
#include <QWidget>

#ifdef _WIN32
#include <windows.h>
#include <shellapi.h>
#endif

namespace ui {

bool LooksLikeUrl(const QString& target) {
  // Two letters at least, so that a drive letter ("C:") stays a path.
  static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]+:"));
  return scheme.match(target).hasMatch();
}

#ifdef _WIN32

int SystemShell::Open(QWidget* owner, const QString& target) {
  HWND window = owner ? reinterpret_cast<HWND>(owner->window()->winId()) : nullptr;
  HINSTANCE result =
      ShellExecuteW(window, L"open", reinterpret_cast<LPCWSTR>(target.utf16()), nullptr,
                    nullptr, SW_SHOWMAXIMIZED);
  return static_cast<int>(reinterpret_cast<INT_PTR>(result));
}

#else

int SystemShell::Open(QWidget* /*owner*/, const QString& target) {
  // xdg-open would start and then fail on its own for a missing document:
  // check the document here.
  QString document;
  if (!LooksLikeUrl(target)) {
    document = target;
  } else if (const QUrl url(target); url.isLocalFile()) {
    document = url.toLocalFile();
  }
  if (!document.isNull() && !QFileInfo::exists(document)) return ShellFileNotFound;

  const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
  if (opener.isEmpty()) return ShellNoAssociation;

  // Not tied to this object or the application: when xdg-open outlives the
  // wait below (it runs some programs in the foreground), it keeps running
  // after Karvelo ends; the object goes when xdg-open does.
  auto* process = new QProcess;
  QObject::connect(process, &QProcess::finished, process, &QObject::deleteLater);
  process->setProcessChannelMode(QProcess::ForwardedChannels);
  process->setInputChannelMode(QProcess::ForwardedInputChannel);
  process->start(opener, {target});
  if (!process->waitForStarted()) {
    delete process;
    return ShellNoAssociation;
  }
  if (!process->waitForFinished(XdgOpenVerdictMs)) return ShellStarted;  // still showing it
  if (process->exitStatus() == QProcess::NormalExit && process->exitCode() == 0)
    return ShellStarted;
  // xdg-open's exit codes: 2 the file does not exist, 3 no program found,
  // 4 the program failed.
  return process->exitCode() == 2 ? ShellFileNotFound : ShellNoAssociation;
}

#endif

}  // namespace ui
