// Ends runs through the real main window (a child process, see
// WindowKillChild.cpp) with SIGKILL at random moments, then checks every
// file: its old or its new content, whole, and at most one temporary file
// beside it. (A temporary file left by a kill is removed by the next run's
// clean-up in the file service; this test checks the state a kill leaves.)
#include <sys/resource.h>

#include <algorithm>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include "WindowTestSupport.h"
#include "files/TemporaryName.h"

using test_support::ReadAll;

namespace {

constexpr int kFiles = 400;
constexpr int kRounds = 12;
// Rounds after the random ones while no kill has yet landed among the
// renames: each kills halfway between the latest kill that left every file
// old and the earliest that left every file new.
constexpr int kSearchRounds = 12;

QString EntryName(int index) {
  return QStringLiteral("f%1.html").arg(index, 4, 10, QLatin1Char('0'));
}

QByteArray OldContent(int index) {
  QByteArray text = "<HTML><HEAD><LINK rel=\"stylesheet\" href=\"alt.css\"><TITLE>" +
                    QByteArray::number(index) + "</TITLE></HEAD><BODY>\r\n";
  for (int line = 0; line < 40; ++line)
    text += "<P ALIGN=center><FONT face=\"Arial\" size=2>Zeile " + QByteArray::number(line) +
            "</FONT></P>\r\n";
  return text + "</BODY></HTML>\r\n";
}

// A folder on a memory file system where there is one, so that a run is
// short and many kills fit in the test's time.
QString TempBase() {
  return QFileInfo(QStringLiteral("/dev/shm")).isWritable() ? QStringLiteral("/dev/shm")
                                                            : QDir::tempPath();
}

void WriteOldFiles(const QString& folder) {
  for (int i = 0; i < kFiles; ++i) {
    QFile file(folder + QLatin1Char('/') + EntryName(i));
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QVERIFY(file.write(OldContent(i)) == OldContent(i).size());
  }
}

// Starts the child on `folder` with a limit of 1,024 open files, under which
// the file service commits in groups of 64 files: a run of kFiles files then
// renames groups all along, not only at its end, and kills land among them.
// True once the child has clicked "&Ausführen".
bool StartRun(QProcess& child, const QString& folder) {
  child.setChildProcessModifier([] {
    struct rlimit limit {};
    ::getrlimit(RLIMIT_NOFILE, &limit);
    limit.rlim_cur = std::min<rlim_t>(limit.rlim_cur, 1024);
    ::setrlimit(RLIMIT_NOFILE, &limit);
  });
  child.start(QStringLiteral(KARVELO_WINDOW_KILL_CHILD), {folder});
  while (!child.canReadLine())
    if (!child.waitForReadyRead(60000)) return false;
  return child.readLine() == "run\n";
}

}  // namespace

class WindowKillTest : public QObject {
  Q_OBJECT

 private slots:
  void everyFileOldOrNewAfterKill();
};

void WindowKillTest::everyFileOldOrNewAfterKill() {
  // A whole run first: the new contents and how long a run lasts.
  QList<QByteArray> new_content;
  qint64 run_ms = 0;
  {
    QTemporaryDir dir(TempBase() + QStringLiteral("/karvelo-kill-XXXXXX"));
    QVERIFY(dir.isValid());
    WriteOldFiles(dir.path());
    QProcess child;
    QVERIFY(StartRun(child, dir.path()));
    QElapsedTimer clock;
    clock.start();
    QVERIFY(child.waitForFinished(300000));
    run_ms = clock.elapsed();
    QCOMPARE(child.exitStatus(), QProcess::NormalExit);
    QCOMPARE(child.exitCode(), 0);
    for (int i = 0; i < kFiles; ++i) {
      new_content << ReadAll(dir.filePath(EntryName(i)));
      QVERIFY(new_content.last() != OldContent(i));
    }
  }

  int mixed_rounds = 0;
  int latest_all_old = 0, earliest_all_new = static_cast<int>(run_ms);
  for (int round = 0; round < kRounds || (mixed_rounds == 0 && round < kRounds + kSearchRounds);
       ++round) {
    QTemporaryDir dir(TempBase() + QStringLiteral("/karvelo-kill-XXXXXX"));
    QVERIFY(dir.isValid());
    WriteOldFiles(dir.path());
    QProcess child;
    QVERIFY(StartRun(child, dir.path()));
    // Anywhere in the run, from the click on "&Ausführen" to its end; later
    // between the kills that came too early and too late.
    const int delay = round < kRounds
                          ? QRandomGenerator::global()->bounded(static_cast<int>(run_ms) + 1)
                          : (latest_all_old + earliest_all_new) / 2;
    QThread::msleep(static_cast<unsigned long>(delay));
    child.kill();  // SIGKILL
    QVERIFY(child.waitForFinished(30000));

    int old_files = 0, new_files = 0;
    for (int i = 0; i < kFiles; ++i) {
      const QByteArray now = ReadAll(dir.filePath(EntryName(i)));
      if (now == OldContent(i)) ++old_files;
      else if (now == new_content[i]) ++new_files;
      else
        QFAIL(qPrintable(QStringLiteral("round %1: %2 is neither old nor new (%3 bytes)")
                             .arg(round)
                             .arg(EntryName(i))
                             .arg(now.size())));
    }
    if (old_files > 0 && new_files > 0) ++mixed_rounds;
    if (old_files == kFiles) latest_all_old = std::max(latest_all_old, delay);
    if (new_files == kFiles) earliest_all_new = std::min(earliest_all_new, delay);

    // Beside the files at most one temporary file, the one about to be
    // renamed: the others had no name yet.
    QStringList temporaries;
    for (const QString& name : QDir(dir.path()).entryList(QDir::Files | QDir::Hidden)) {
      if (name.startsWith(QLatin1Char('f')) && name.endsWith(QLatin1String(".html"))) continue;
      QVERIFY2(files::IsTemporaryFileName(name.toStdString()), qPrintable(name));
      temporaries << name;
    }
    QVERIFY2(temporaries.size() <= 1, qPrintable(temporaries.join(QLatin1Char(' '))));
    qInfo("round %d: killed %d ms into a run of about %lld ms: %d old, %d new, %d temporary", round,
          delay, run_ms, old_files, new_files, static_cast<int>(temporaries.size()));
  }
  // The kills fell inside runs, not only before or after them.
  QVERIFY(mixed_rounds > 0);
}

QTEST_GUILESS_MAIN(WindowKillTest)
#include "WindowKillTest.moc"
