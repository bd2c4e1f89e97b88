// Where windows come up: the screen under the mouse pointer and the centred
// frame as pure functions, then the main window, the About window and a
// message box on two offscreen screens side by side with the pointer on the
// second one.
#include "batch/Platform.h"
#include "ui/MessageDialog.h"
#include "ui/Placement.h"
#include "ui/UAbout.h"
#include "ui/UHaupt.h"

#include "ModalAnswerer.h"
#include "batch/Texts.h"
#include "ui/UiText.h"

#include <QApplication>
#include <QCursor>
#include <QMessageBox>
#include <QScreen>
#include <QTemporaryFile>
#include <QTest>

namespace texts = batch::texts;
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
  void screenHolding_data();
  void screenHolding();
  void centredFrame_data();
  void centredFrame();
  void mainWindowOnThePointersScreen();
  void aboutWindowOnThePointersScreen();
  void messageBoxOnItsOwnScreen();
};

void PlacementTest::screenHolding_data() {
  QTest::addColumn<QList<QRect>>("screens");
  QTest::addColumn<QPoint>("pointer");
  QTest::addColumn<int>("fallback");
  QTest::addColumn<int>("index");

  const QList<QRect> two{kLeft, kRight};
  QTest::newRow("on the first") << two << QPoint(100, 100) << 0 << 0;
  QTest::newRow("on the second") << two << QPoint(2500, 500) << 0 << 1;
  QTest::newRow("last column of the first") << two << QPoint(1919, 10) << 1 << 0;
  QTest::newRow("first column of the second") << two << QPoint(1920, 10) << 0 << 1;
  QTest::newRow("second, above the first's top") << two << QPoint(2000, -150) << 0 << 1;
  QTest::newRow("gap below the second: fallback") << two << QPoint(2000, 900) << 0 << 0;
  QTest::newRow("gap, other fallback") << two << QPoint(2000, 900) << 1 << 1;
  QTest::newRow("no screens") << QList<QRect>{} << QPoint(0, 0) << 0 << 0;
  QTest::newRow("screen left of the origin")
      << QList<QRect>{kLeft, QRect(-1280, 0, 1280, 1024)} << QPoint(-1, 500) << 0 << 1;
}

void PlacementTest::screenHolding() {
  QFETCH(QList<QRect>, screens);
  QFETCH(QPoint, pointer);
  QFETCH(int, fallback);
  QFETCH(int, index);
  QCOMPARE(ui::ScreenHolding(screens, pointer, fallback), index);
}

void PlacementTest::centredFrame_data() {
  QTest::addColumn<QSize>("frame");
  QTest::addColumn<QRect>("area");
  QTest::addColumn<QPoint>("topLeft");

  QTest::newRow("main window on the first") << QSize(421, 337) << kLeft << QPoint(749, 371);
  QTest::newRow("main window on the second") << QSize(421, 337) << kRight << QPoint(2349, 143);
  QTest::newRow("odd sizes") << QSize(101, 51) << QRect(10, 20, 301, 201) << QPoint(110, 95);
  QTest::newRow("as large as the area") << QSize(1280, 1024) << kRight << kRight.topLeft();
  QTest::newRow("wider than the area: left edge kept")
      << QSize(1400, 300) << kRight << QPoint(1920, 162);
  QTest::newRow("taller than the area: title bar kept")
      << QSize(400, 1300) << kRight << QPoint(2360, -200);
}

void PlacementTest::centredFrame() {
  QFETCH(QSize, frame);
  QFETCH(QRect, area);
  QFETCH(QPoint, topLeft);
  const QPoint placed = ui::CentredFrameTopLeft(frame, area);
  QCOMPARE(placed, topLeft);
  // A frame that fits has its centre on the area's centre.
  if (frame.width() <= area.width() && frame.height() <= area.height())
    QCOMPARE(QRect(placed, frame).center(), area.center());
}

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
  QTest::qWait(20);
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
    QTest::qWait(20);
    offCentre = box->frameGeometry().center() - box->screen()->availableGeometry().center();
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
