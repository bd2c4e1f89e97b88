// Where windows come up: the main window, the About window and a message box
// on two offscreen screens side by side with the pointer on the second one.
// The arithmetic behind it (window/Placement.h) is tested in tests/window.
#include <QApplication>
#include <QCursor>
#include <QMessageBox>
#include <QScreen>
#include <QTemporaryFile>
#include <QTest>

#include "ModalAnswerer.h"
#include "WindowTestSupport.h"
#include "batch/Platform.h"
#include "texts/Texts.h"
#include "ui/MessageDialog.h"
#include "ui/Placement.h"
#include "ui/UAbout.h"
#include "ui/UHaupt.h"
#include "ui/UiText.h"

using test_support::ModalAnswerer;
using test_support::RunPostedEvents;

using ui::UiText;

namespace {

// Two screens of different sizes, the second to the right and 200 pixels
// higher, so that their rectangles leave gaps above and below.
const QRect kLeft(0, 0, 1920, 1080);
const QRect kRight(1920, -200, 1280, 1024);

}  // namespace

class PlacementTest : public QObject {
  Q_OBJECT

 private slots:
  void mainWindowOnThePointersScreen();
  void aboutWindowOnThePointersScreen();
  void messageBoxOnItsOwnScreen();
};

void PlacementTest::mainWindowOnThePointersScreen() {
  QCOMPARE(QGuiApplication::screens().size(), 2);
  QCursor::setPos(kRight.topLeft() + QPoint(300, 700));
  ui::THaupt window;
  window.show();
  QVERIFY(QTest::qWaitForWindowExposed(&window));
  QTRY_COMPARE(window.frameGeometry().center(), kRight.center());
  QCOMPARE(window.screen()->geometry(), kRight);
}

void PlacementTest::aboutWindowOnThePointersScreen() {
  QCursor::setPos(kLeft.topLeft() + QPoint(50, 50));
  ui::TfrmAbout about;
  about.show();
  QVERIFY(QTest::qWaitForWindowExposed(&about));
  QTRY_COMPARE(about.frameGeometry().center(), kLeft.center());

  // Shown again with the pointer on the other screen: it keeps its place.
  const QPoint place = about.pos();
  about.hide();
  QCursor::setPos(kRight.center());
  about.show();
  QVERIFY(QTest::qWaitForWindowExposed(&about));
  QVERIFY(RunPostedEvents());
  QCOMPARE(about.pos(), place);
}

void PlacementTest::messageBoxOnItsOwnScreen() {
  // A box is centred on the free area of the screen it opened on.
  QCursor::setPos(kRight.center());
  QPoint offCentre(99, 99);
  ModalAnswerer answers;
  answers.Then([&](QWidget* window) {
    auto* box = qobject_cast<QMessageBox*>(window);
    if (!box) return;
    // Placed once shown; a box left off centre keeps its offset and fails below.
    const auto off = [box] {
      return box->frameGeometry().center() - box->screen()->availableGeometry().center();
    };
    static_cast<void>(QTest::qWaitFor([&] { return off().manhattanLength() <= 1; }, 2000));
    offCentre = off();
    box->done(0);
  });
  ui::ShowMessageDialog(nullptr, UiText(texts::kAllDone), batch::MessageKind::Information,
                        batch::MessageButtons::Ok);
  QVERIFY(answers.AllAnswered());
  QVERIFY2(offCentre.manhattanLength() <= 1,
           qPrintable(QString("off by %1, %2").arg(offCentre.x()).arg(offCentre.y())));
}

// Qt's offscreen platform with the two screens above, from a configuration
// file given with the platform's name.
int main(int argc, char** argv) {
  QTemporaryFile config;
  if (!config.open()) return 1;
  config.write(R"({"screens": [
    {"name": "left", "x": 0, "y": 0, "width": 1920, "height": 1080,
     "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1},
    {"name": "right", "x": 1920, "y": -200, "width": 1280, "height": 1024,
     "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
  config.close();
  qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + config.fileName().toLocal8Bit());
  QApplication app(argc, argv);
  PlacementTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "PlacementTest.moc"
