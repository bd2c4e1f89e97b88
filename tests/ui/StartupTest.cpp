// Start-up and end: the application's name, version, desktop file name, icon
// and German Qt texts; the main window coming up collapsed and centred on its
// screen; the loop ending when it is closed.
#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QIcon>
#include <QImage>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "karvelo/BuildInfo.h"
#include "texts/Texts.h"
#include "ui/ProgramIcon.h"
#include "ui/Startup.h"
#include "ui/UHaupt.h"
#include "ui/UiText.h"

using ui::UiText;

class StartupTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { QVERIFY(ui::SetUpApplication(*qApp)); }
  void applicationSettings();
  void iconFromThemeWhenInstalled();
  void qtDialogsSpeakGerman();
  void mainWindowRunsUntilClosed();
};

void StartupTest::applicationSettings() {
  QCOMPARE(QApplication::applicationName(), UiText(texts::kProgramName));
  QCOMPARE(QApplication::applicationVersion(), QStringLiteral("1.1.0"));
  // The id of the installed desktop file, so that docks match the window.
  QCOMPARE(QGuiApplication::desktopFileName(), QStringLiteral("org.example.karvelo"));
  // The icon at the small size of a title bar and the large one of a dock.
  QVERIFY(!QApplication::windowIcon().isNull());
  for (int size : {16, 32, 256})
    QCOMPARE(QApplication::windowIcon().pixmap(size, size).size(), QSize(size, size));
}

// Installed, the icon theme holds the program icon under the desktop id and
// the window takes it from there; without it, the compiled-in pictures.
void StartupTest::iconFromThemeWhenInstalled() {
  const QStringList savedPaths = QIcon::themeSearchPaths();
  const QString savedTheme = QIcon::themeName();
  QTemporaryDir icons;
  QVERIFY(icons.isValid());
  QIcon::setThemeSearchPaths({icons.path()});
  QIcon::setThemeName(QStringLiteral("hicolor"));

  const QIcon compiledIn = ui::ProgramIcon();
  QVERIFY(!compiledIn.isNull());
  QVERIFY(compiledIn.name().isEmpty());
  const QImage resource(QStringLiteral(":/icons/karvelo-32.png"));
  QCOMPARE(compiledIn.pixmap(32, 32).toImage().convertToFormat(QImage::Format_ARGB32),
           resource.convertToFormat(QImage::Format_ARGB32));

  // A theme with the icon under the desktop id, in a colour of its own.
  QDir theme(icons.path() + "/hicolor");
  QVERIFY(theme.mkpath("32x32/apps"));
  QFile index(theme.filePath("index.theme"));
  QVERIFY(index.open(QIODevice::WriteOnly));
  index.write(
      "[Icon Theme]\nName=Hicolor\nDirectories=32x32/apps\n\n"
      "[32x32/apps]\nSize=32\nContext=Applications\nType=Threshold\n");
  index.close();
  QImage red(32, 32, QImage::Format_ARGB32);
  red.fill(Qt::red);
  QVERIFY(red.save(theme.filePath("32x32/apps/" + ui::DesktopId() + ".png")));
  QIcon::setThemeSearchPaths({icons.path()});  // looks again

  const QIcon installed = ui::ProgramIcon();
  QCOMPARE(installed.name(), QStringLiteral("org.example.karvelo"));
  QCOMPARE(installed.pixmap(32, 32).toImage().pixelColor(16, 16), QColor(Qt::red));

  QIcon::setThemeSearchPaths(savedPaths);
  QIcon::setThemeName(savedTheme);
}

void StartupTest::qtDialogsSpeakGerman() {
  // Qt's own file dialog, as the add button shows it, with German buttons.
  QFileDialog dialog(nullptr, UiText(texts::kOpenDialogTitle));
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setFileMode(QFileDialog::ExistingFiles);
  QStringList texts;
  for (QPushButton* button : dialog.findChild<QDialogButtonBox*>()->findChildren<QPushButton*>())
    texts << button->text();
  texts.sort();
  QCOMPARE(texts, (QStringList{"&Öffnen", "Abbrechen"}));
}

void StartupTest::mainWindowRunsUntilClosed() {
  // Once the loop runs, the main window is up: collapsed, centred, ready.
  QString title;
  QSize size;
  QPoint offCentre(99, 99);
  QString status;
  QTimer::singleShot(50, [&] {
    for (QWidget* top : QApplication::topLevelWidgets()) {
      auto* haupt = qobject_cast<ui::THaupt*>(top);
      if (!haupt || !haupt->isVisible()) continue;
      title = haupt->windowTitle();
      size = haupt->size();
      offCentre = haupt->frameGeometry().center() - haupt->screen()->geometry().center();
      status = haupt->findChild<QWidget*>(QStringLiteral("LblStatus"))->property("text").toString();
      QTest::mouseClick(haupt->findChild<QPushButton*>(QStringLiteral("BtnExit")), Qt::LeftButton);
    }
  });
  QTimer guard;
  guard.setSingleShot(true);
  connect(&guard, &QTimer::timeout, [] { QApplication::exit(1); });
  guard.start(5000);

  QCOMPARE(ui::RunMainWindow(), 0);
  QCOMPARE(title, UiText(texts::MainWindowTitle("1.1", build_info::kMakerHost)));
  QCOMPARE(size, QSize(413, 310));
  QCOMPARE(offCentre, QPoint(0, 0));
  QCOMPARE(status, UiText(texts::kReady));
}

QTEST_MAIN(StartupTest)
#include "StartupTest.moc"
