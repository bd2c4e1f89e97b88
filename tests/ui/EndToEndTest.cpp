// Runs through the real main window on a temporary folder: files listed with
// the open dialog, options ticked, "&Ausführen" pressed, the run's messages
// answered as a user would, and the files checked on disk.
#include <memory>
#include <string>

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

#include "ModalAnswerer.h"
#include "WindowTestSupport.h"
#include "batch/Platform.h"
#include "markup/MarkupEdits.h"
#include "texts/Texts.h"
#include "ui/PieGauge.h"
#include "ui/Startup.h"
#include "ui/UHaupt.h"
#include "ui/UiText.h"

using test_support::ChooseFiles;
using test_support::FindControl;
using test_support::ModalAnswerer;
using test_support::ReadAll;
using test_support::Write;

using ui::UiText;

namespace {

// The text the run should leave for the given edits, by the markup edits
// themselves (tested on their own).
QByteArray Edited(const QByteArray& original, bool font, bool align) {
  std::string text(original.constData(), static_cast<size_t>(original.size()));
  if (font) markup::RemoveFontTags(text);
  if (align) markup::RemoveAlignAttributes(text);
  return QByteArray(text.data(), static_cast<qsizetype>(text.size()));
}

// A handler that notes a message box's "caption|text" in `seen`, then answers
// it with `key`.
ModalAnswerer::Handler NoteAndPress(QString& seen, Qt::Key key) {
  return [&seen, key](QWidget* modal) {
    auto* box = qobject_cast<QMessageBox*>(modal);
    if (!box) return;
    seen = box->windowTitle() + QLatin1Char('|') + box->text();
    QTest::keyClick(box, key);
  };
}

const QByteArray kPageA =
    "<HTML><HEAD><TITLE>A</TITLE></HEAD>\r\n<BODY><FONT FACE=\"Arial\" SIZE=2>Hallo</FONT>\r\n"
    "<P ALIGN=center>Mitte</P></BODY></HTML>\r\n";
const QByteArray kPageB =
    "<html><head></head><body><font color=red>rot</font><div align=\"right\">r</div>"
    "</body></html>";
const QByteArray kPageC = "<P>nichts zu tun</P>";

}  // namespace

class EndToEndTest : public QObject {
  Q_OBJECT

 private:
  template <typename T = QWidget>
  T* Control(const char* name) {
    return FindControl<T>(window_.get(), name);
  }
  QString Status() { return Control<QLabel>("LblStatus")->text(); }
  // Lists files the way a user does: "&Hinzufügen", names typed into the
  // open dialog, "Öffnen".
  void ListFiles(const QString& folder, const QStringList& names);

  std::unique_ptr<QTemporaryDir> folder_;
  std::unique_ptr<ui::THaupt> window_;

 private slots:
  void initTestCase() { ui::SetUpApplication(*qApp); }  // as the program starts
  void init();
  void cleanup();
  void runWithBackups();
  void nothingTickedWarns();
  void fileThatCannotBeOpened();
  void endRequestedDuringRun_data();
  void endRequestedDuringRun();
};

void EndToEndTest::init() {
  folder_ = std::make_unique<QTemporaryDir>();
  QVERIFY(folder_->isValid());
  QVERIFY(Write(folder_->filePath("a.html"), kPageA));
  QVERIFY(Write(folder_->filePath("b.htm"), kPageB));
  QVERIFY(Write(folder_->filePath("c.css"), kPageC));
  window_ = std::make_unique<ui::THaupt>();
  window_->show();
  QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
}

void EndToEndTest::cleanup() {
  window_.reset();
  folder_.reset();
  QVERIFY(!QApplication::overrideCursor());
}

void EndToEndTest::ListFiles(const QString& folder, const QStringList& names) {
  ModalAnswerer answers;
  answers.Then([&](QWidget* modal) {
    if (auto* dialog = qobject_cast<QFileDialog*>(modal)) ChooseFiles(dialog, folder, names);
  });
  QTest::mouseClick(Control("BtnAddItem"), Qt::LeftButton);
  QVERIFY(answers.AllAnswered());
}

void EndToEndTest::runWithBackups() {
  ListFiles(folder_->path(), {"a.html", "b.htm", "c.css"});
  QCOMPARE(Control<QListWidget>("BoxFiles")->count(), 3);
  Control<QCheckBox>("CheckFONT")->setChecked(true);
  Control<QCheckBox>("CheckALIGN")->setChecked(true);
  Control<QCheckBox>("CheckBackUp")->setChecked(true);

  // Mid-run, while the second file is loaded: a look at what the user can
  // work.
  bool midRunSeen = false;
  bool lockedMidRun = false;
  int gaugeMidRun = -1;
  QTimer watch;
  watch.setInterval(0);
  connect(&watch, &QTimer::timeout, this, [&] {
    if (midRunSeen || Status() != UiText(texts::LoadingText("b.htm"))) return;
    midRunSeen = true;
    gaugeMidRun = Control<ui::PieGauge>("GaugeStatus")->Share();
    lockedMidRun = !Control("BoxFiles")->isEnabled() && !Control("BtnExec")->isEnabled() &&
                   Control("CheckAddCSS")->isEnabled() && Control("BtnExit")->isEnabled() &&
                   window_->height() == ui::THaupt::kExpandedHeight;
  });
  watch.start();

  QString message, statusWhileOpen;
  int heightWhileOpen = 0;
  bool lockedWhileOpen = false, busyWhileOpen = false;
  ModalAnswerer answers;
  answers.Then([&](QWidget* modal) {
    auto* box = qobject_cast<QMessageBox*>(modal);
    if (!box) return;
    message = box->windowTitle() + QLatin1Char('|') + box->text();
    statusWhileOpen = Status();
    heightWhileOpen = window_->height();
    lockedWhileOpen = !Control("GroupBox1")->isEnabled() && !Control("BtnExec")->isEnabled();
    busyWhileOpen =
        QApplication::overrideCursor() && QApplication::overrideCursor()->shape() == Qt::WaitCursor;
    QTest::mouseClick(box->buttons().first(), Qt::LeftButton);
  });

  QTest::mouseClick(Control("BtnExec"), Qt::LeftButton);
  watch.stop();

  QVERIFY(answers.AllAnswered());
  QCOMPARE(message, UiText(texts::kInformationCaption) + "|" + UiText(texts::kAllDone));
  QCOMPARE(statusWhileOpen, UiText(texts::kFinished));
  QCOMPARE(heightWhileOpen, ui::THaupt::kExpandedHeight);
  QVERIFY(lockedWhileOpen);
  QVERIFY(busyWhileOpen);
  QVERIFY(midRunSeen);
  QVERIFY(lockedMidRun);
  QCOMPARE(gaugeMidRun, 50);  // second of three: position 1 of maximum 2

  // On disk: every file edited in place, every original kept as a backup.
  const QDir dir(folder_->path());
  QCOMPARE(ReadAll(dir.filePath("a.html")), Edited(kPageA, true, true));
  QCOMPARE(ReadAll(dir.filePath("b.htm")), Edited(kPageB, true, true));
  QCOMPARE(ReadAll(dir.filePath("c.css")), kPageC);
  QVERIFY(ReadAll(dir.filePath("a.html")) != kPageA);
  QCOMPARE(ReadAll(dir.filePath("backup_a.html")), kPageA);
  QCOMPARE(ReadAll(dir.filePath("backup_b.htm")), kPageB);
  QCOMPARE(ReadAll(dir.filePath("backup_c.css")), kPageC);

  // After: collapsed, "Bereit.", inputs back, default cursor, list kept.
  QCOMPARE(window_->height(), ui::THaupt::kCollapsedHeight);
  QCOMPARE(Status(), UiText(texts::kReady));
  QCOMPARE(Control<ui::PieGauge>("GaugeStatus")->Position(), 0);
  QVERIFY(Control("GroupBox1")->isEnabled() && Control("BtnExec")->isEnabled());
  QVERIFY(!QApplication::overrideCursor());
  QCOMPARE(Control<QListWidget>("BoxFiles")->count(), 3);
  QVERIFY(window_->isVisible());
}

void EndToEndTest::nothingTickedWarns() {
  ListFiles(folder_->path(), {"a.html"});
  Control<QCheckBox>("CheckBackUp")->setChecked(true);
  QString message;
  ModalAnswerer answers;
  answers.Then(NoteAndPress(message, Qt::Key_Escape));
  QTest::mouseClick(Control("BtnExec"), Qt::LeftButton);
  QVERIFY(answers.AllAnswered());
  QCOMPARE(message, UiText(texts::kWarningCaption) + "|" + UiText(texts::kNoActionSelected));
  QCOMPARE(ReadAll(folder_->filePath("a.html")), kPageA);
  QVERIFY(!QFile::exists(folder_->filePath("backup_a.html")));
  QCOMPARE(window_->height(), ui::THaupt::kCollapsedHeight);
}

void EndToEndTest::fileThatCannotBeOpened() {
  // The second entry is removed from disk after it was listed.
  ListFiles(folder_->path(), {"a.html", "b.htm"});
  QVERIFY(QFile::remove(folder_->filePath("b.htm")));
  Control<QCheckBox>("CheckFONT")->setChecked(true);

  QString message;
  ModalAnswerer answers;
  answers.Then(NoteAndPress(message, Qt::Key_Return));
  QTest::mouseClick(Control("BtnExec"), Qt::LeftButton);
  QVERIFY(answers.AllAnswered());

  const QString path = QDir::toNativeSeparators(folder_->filePath("b.htm"));
  const std::string shown = batch::ErrorDisplayText(texts::CannotOpenMessage(path.toStdString()));
  QCOMPARE(message, UiText(texts::kProgramName) + "|" + UiText(shown));
  QCOMPARE(ReadAll(folder_->filePath("a.html")), Edited(kPageA, true, false));
  // The panel stays in view with the last step; the inputs are back.
  QCOMPARE(window_->height(), ui::THaupt::kExpandedHeight);
  QCOMPARE(Status(), UiText(texts::LoadingText("b.htm")));
  QVERIFY(Control("GroupBox1")->isEnabled() && Control("BtnExec")->isEnabled());
}

void EndToEndTest::endRequestedDuringRun_data() {
  QTest::addColumn<bool>("closeBox");
  QTest::newRow("exit button") << false;
  QTest::newRow("close box") << true;
}

void EndToEndTest::endRequestedDuringRun() {
  QFETCH(bool, closeBox);
  ListFiles(folder_->path(), {"a.html", "b.htm", "c.css"});
  Control<QCheckBox>("CheckFONT")->setChecked(true);

  // The user asks to end while the first file is being worked on.
  bool pressed = false, stillOpenAfterPress = false;
  QTimer watch;
  watch.setInterval(0);
  connect(&watch, &QTimer::timeout, this, [&] {
    if (pressed || !Status().startsWith(QLatin1String("a.html:"))) return;
    pressed = true;
    if (closeBox) window_->windowHandle()->close();  // as the window system's close request
    else QTest::mouseClick(Control("BtnExit"), Qt::LeftButton);
    stillOpenAfterPress = window_->isVisible();
  });
  watch.start();
  ModalAnswerer answers;  // whatever the run still says is acknowledged
  for (int i = 0; i < 3; ++i)
    answers.Then([](QWidget* modal) {
      if (auto* box = qobject_cast<QMessageBox*>(modal)) box->done(0);
    });

  QTest::mouseClick(Control("BtnExec"), Qt::LeftButton);
  watch.stop();

  QVERIFY(pressed);
  QVERIFY(stillOpenAfterPress);
  QVERIFY(window_->EndRequested());
  // The file in hand is finished, nothing after it is touched, then the
  // window closes.
  QCOMPARE(ReadAll(folder_->filePath("a.html")), Edited(kPageA, true, false));
  QCOMPARE(ReadAll(folder_->filePath("c.css")), kPageC);
  QVERIFY(!window_->isVisible());
  QVERIFY(Control("BtnExec")->isEnabled());
}

QTEST_MAIN(EndToEndTest)
#include "EndToEndTest.moc"
