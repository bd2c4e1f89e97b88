// The About window: its layout, how it closes and comes back, the read-me
// path, the link and read-me buttons against a fake shell, and the real
// shell layer telling failure from success.
#include <signal.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include "WindowTestSupport.h"
#include "karvelo/BuildInfo.h"
#include "texts/Texts.h"
#include "ui/Shell.h"
#include "ui/Startup.h"
#include "ui/UAbout.h"
#include "ui/UHaupt.h"
#include "ui/UiText.h"

using test_support::FindControl;
using test_support::RunPostedEvents;

using ui::UiText;

namespace {

// Records every request and answers with a chosen result code, from the
// event loop after `delayMs`, as the real shell does.
class FakeShell final : public window::ShellOpener {
 public:
  // Codes above 32 mean success, 32 and below failure, so the tests pass 33 for a shell that works
  // and 32 or 0 for one that fails. Even with `delayMs` 0 the verdict waits for the next turn of
  // the event loop and can't arrive inside Open.
  explicit FakeShell(int code, int delayMs = 0) : code_(code), delayMs_(delayMs) {}
  void Open(const std::string& target, window::ShellVerdict verdict) override {
    // Recorded before any verdict, so a test can read `targets` straight after a click without
    // running the event loop.
    targets.append(QString::fromStdString(target));
    // The lambda copies the verdict and the code, so it touches no member when it fires. With
    // `context_` as receiver, a shot still pending when the fake is destroyed is dropped instead
    // of calling into a test that has ended.
    QTimer::singleShot(delayMs_, &context_, [verdict, code = code_] { verdict(code); });
  }
  QStringList targets;

 private:
  // Exists only to tie the pending single shots to the lifetime of this object; FakeShell itself
  // is no QObject.
  QObject context_;
  int code_;
  int delayMs_;
};

// What a message box showed before it was answered.
struct SeenMessage {
  // The fields are copies taken while the box is up, because the tests read them after the box has
  // been closed.
  QString caption;
  QString text;
  QMessageBox::Icon icon;
  QStringList buttons;
  Qt::TextFormat format;
};

// Answers every modal message box that comes up while it lives by pressing
// its first button, and remembers what each showed.
class MessageAnswerer {
 public:
  // A modal box runs its own event loop, and the code that opened it doesn't continue until the
  // box closes. The timer keeps firing inside that nested loop, which is how the box gets answered
  // without help from the test body. The timer is a member, so the connection holding `this` ends
  // with the object.
  MessageAnswerer() {
    timer_.setInterval(10);
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      // No modal widget, one of another kind, or a box not yet on screen: leave it for the next
      // tick, 10 ms later.
      if (!box || !box->isVisible()) return;
      SeenMessage seen{box->windowTitle(), box->text(), box->icon(), {}, box->textFormat()};
      for (QAbstractButton* b : box->buttons()) seen.buttons << b->text();
      // Must come before the click, which closes the box; a test polling `seen()` then counts the
      // message as soon as it was answered.
      seen_.append(seen);
      box->buttons().first()->click();
    });
    timer_.start();
  }
  // A reference to the live list, so QTRY macros that evaluate it again see messages added in the
  // meantime.
  const QList<SeenMessage>& seen() const { return seen_; }

 private:
  QTimer timer_;
  QList<SeenMessage> seen_;
};

// Shows the window and waits until it is the active one.
bool ShowActive(ui::TfrmAbout& about) {
  // Focus and key tests need the active window, since QApplication::focusWidget() is only set for
  // that one. Returns false if the window doesn't become active in QTest's default waiting time,
  // so callers wrap this in QVERIFY.
  about.show();
  about.activateWindow();
  return QTest::qWaitForWindowActive(&about);
}

// Writes an executable stand-in for xdg-open that writes its first argument
// into <dir>/opened and the number of its arguments into <dir>/count, then
// does `tail` (a shell command line: "exit 3", "/bin/sleep 4; exit 3"). It
// uses no other program by name: PATH holds only `dir`.
bool WriteFakeOpener(const QString& dir, const QByteArray& tail) {
  QFile script(dir + "/xdg-open");
  if (!script.open(QIODevice::WriteOnly)) return false;
  // The folder goes into the script between single quotes, so spaces in it do no harm, but it must
  // not contain a single quote itself.
  const QByteArray quoted = QFile::encodeName(dir);
  // Both files are written before `tail` runs, so they exist even when `tail` sleeps, fails or
  // kills the script. printf is built into the shell and adds no newline, which lets the tests
  // compare the contents exactly.
  script.write("#!/bin/sh\nprintf '%s' \"$1\" > '" + quoted + "/opened'\nprintf '%s' \"$#\" > '" +
               quoted + "/count'\n" + tail + "\n");
  // Flushes the text to disk and lets go of the file before anything tries to run it; a file still
  // open for writing can be refused for execution.
  script.close();
  // Without the execute permission a search of PATH would not accept the file as a program.
  return script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// A file that is missing or can't be opened reads as a null string, so callers can poll with QTRY
// until a script has written it.
QString ReadAll(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// Puts PATH back when a test that changed it ends.
class PathGuard {
 public:
  // Must be constructed before the test calls qputenv, or it would save the changed value.
  PathGuard() : saved_(qgetenv("PATH")) {}
  // Being a destructor, this also runs when a failed QVERIFY or QCOMPARE returns early from the
  // test.
  ~PathGuard() { qputenv("PATH", saved_); }

 private:
  QByteArray saved_;
};

// WCAG contrast ratio of two colours, 1 to 21.
double Contrast(const QColor& a, const QColor& b) {
  // Relative luminance: each channel from 0 to 1 is made linear, then weighted by how strongly the
  // eye responds to it. The weights add up to 1, so white gives 1 and black 0.
  auto luminance = [](const QColor& c) {
    auto channel = [](double v) {
      return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
  };
  const double la = luminance(a), lb = luminance(b);
  // The lighter colour goes on top, so the order of the arguments doesn't matter. White on black
  // gives (1 + 0.05) / (0 + 0.05) = 21, two equal colours give 1.
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The colour painted behind `w`: that of the nearest widget, itself
// included, that fills its background, or of its window.
QColor BackgroundBehind(const QWidget* w) {
  // The walk ends at the window at the latest, because isWindow() accepts it even without
  // autoFillBackground. Only a null `w` gets past the loop.
  for (; w; w = w->parentWidget())
    if (w->autoFillBackground() || w->isWindow()) return w->palette().color(w->backgroundRole());
  return {};
}

}  // namespace

// Qt Test calls each private slot as a test; a slot named like another plus `_data` fills the
// table whose rows that other one is run with. Tests that need an About window build their own on
// the stack, so focus, position and result don't leak from one test or row into the next. Global
// state, PATH and the application palette, is changed by some tests and put back by them.
class AboutTest : public QObject {
  Q_OBJECT

 private slots:
  void windowFrame();
  void layout_data();
  void layout();
  void lookOfControls();
  void onlyOkAndLinkTakeFocus();
  void linkByKeyboard();
  void closing_data();
  void closing();
  void centredFirstThenKeepsPlace();
  void readmePath_data();
  void readmePath();
  void readmeBesideTheRealProgram_data();
  void readmeBesideTheRealProgram();
  void shellResult_data();
  void shellResult();
  void realShell_data();
  void realShell();
  void verdictDroppedWithOwner();
  void lateFailureShownWindowNotBlocked();
  void missingReadmeShowsMessage();
  void label6FollowsItsText_data();
  void label6FollowsItsText();
  void hostShownAsText();
  void readableUnderAnyTheme_data();
  void readableUnderAnyTheme();
  void followsTheTheme_data();
  void followsTheTheme();
  void pictures_data();
  void pictures();
  void startUpMakesOneHiddenAboutWindow();
};

void AboutTest::windowFrame() {
  ui::TfrmAbout about;
  QCOMPARE(about.windowTitle(), QStringLiteral("Über Karvelo"));
  QCOMPARE(about.size(), QSize(378, 253));
  // Equal minimum and maximum sizes are what makes the window impossible to resize.
  QCOMPARE(about.minimumSize(), QSize(378, 253));
  QCOMPARE(about.maximumSize(), QSize(378, 253));
  const Qt::WindowFlags flags = about.windowFlags();
  QVERIFY(flags & Qt::WindowCloseButtonHint);
  QVERIFY(!(flags & Qt::WindowMinimizeButtonHint));
  QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
  QVERIFY(!(flags & Qt::WindowContextHelpButtonHint));
  QVERIFY(!about.isVisible());
  // pixelSize() returns -1 for a font given in points, so this also demands a size in pixels,
  // which doesn't change with the screen's resolution.
  QCOMPARE(about.font().pixelSize(), 11);
}

void AboutTest::layout_data() {
  QTest::addColumn<QString>("name");
  QTest::addColumn<QString>("parent");
  // Relative to the parent named in the same row, as QWidget::geometry() reports it; the two
  // columns only make sense together.
  QTest::addColumn<QRect>("geometry");
  QTest::addColumn<QString>("text");  // null: not checked
  QTest::addColumn<int>("pixels");    // font pixel size
  QTest::addColumn<bool>("bold");
  QTest::addColumn<int>("alignment");  // 0: not checked

  // AlignCenter joins the horizontal and vertical flags and isn't 0, so it can't be mistaken for
  // the "not checked" value.
  const int centred = Qt::AlignCenter;
  QTest::newRow("Panel1, the white strip on top")
      << "Panel1"
      << "frmAbout" << QRect(0, 0, 378, 89) << QString() << 11 << false << 0;
  // Centred in Panel1 to within a pixel: 59 left and 378 - 59 - 259 = 60 right, 9 above and 89 - 9
  // - 70 = 10 below.
  QTest::newRow("Image1, the banner")
      << "Image1"
      << "Panel1" << QRect(59, 9, 259, 70) << QString() << 11 << false << 0;
  QTest::newRow("Panel3, product box")
      << "Panel3"
      << "frmAbout" << QRect(2, 96, 185, 97) << QString() << 11 << false << 0;
  // The labels in Panel3 and Panel4 start at x = 1 and are 183 wide in a panel of 185, which
  // leaves one pixel free on either side for the frame.
  QTest::newRow("Label8, name and version")
      << "Label8"
      << "Panel3" << QRect(1, 1, 183, 24) << UiText(texts::ProductLine("1.1")) << 19 << false
      << centred;
  QTest::newRow("Label10, credit line")
      << "Label10"
      << "Panel3" << QRect(1, 36, 183, 20) << QString() << 16 << false << centred;
  QTest::newRow("Label7, copyright")
      << "Label7"
      << "Panel3" << QRect(1, 56, 183, 20) << QString() << 16 << false << centred;
  QTest::newRow("Label9, Freeware in bold")
      << "Label9"
      << "Panel3" << QRect(1, 76, 183, 20) << "Freeware" << 16 << true << centred;
  // Panel3 ends at 2 + 185 = 187, so the two boxes stand 5 pixels apart, and this one ends at 377,
  // one short of the window's width.
  QTest::newRow("Panel4, maker box")
      << "Panel4"
      << "frmAbout" << QRect(192, 96, 185, 97) << QString() << 11 << false << 0;
  QTest::newRow("Label11, maker heading")
      << "Label11"
      << "Panel4" << QRect(1, 1, 183, 16) << "Eine Entwicklung von" << 13 << false << centred;
  QTest::newRow("ImgLogo, the maker's logo")
      << "ImgLogo"
      << "Panel4" << QRect(27, 24, 131, 65) << QString() << 11 << false << 0;
  // The text is compared with its ampersand, which marks O as the mnemonic; closing() relies on it
  // for Alt+O.
  QTest::newRow("BtnOk") << "BtnOk"
                         << "frmAbout" << QRect(80, 224, 106, 25) << "&OK" << 11 << false << 0;
  QTest::newRow("BtnReadme") << "BtnReadme"
                             << "frmAbout" << QRect(192, 224, 105, 25) << "readme.txt lesen" << 11
                             << false << 0;
}

void AboutTest::layout() {
  QFETCH(QString, name);
  QFETCH(QString, parent);
  QFETCH(QRect, geometry);
  QFETCH(QString, text);
  QFETCH(int, pixels);
  QFETCH(bool, bold);
  QFETCH(int, alignment);

  ui::TfrmAbout about;
  auto* w = about.findChild<QWidget*>(name);
  QVERIFY(w);
  // Checked before the geometry, because the same rectangle in another parent would be a different
  // place on the window.
  QCOMPARE(w->parentWidget()->objectName(), parent);
  QCOMPARE(w->geometry(), geometry);
  QCOMPARE(w->font().pixelSize(), pixels);
  QCOMPARE(w->font().bold(), bold);
  // isNull() tells QString(), not checked, from an empty but non-null text, which would be
  // compared.
  if (!text.isNull()) {
    // QLabel and QAbstractButton share no text() in a common base, hence the two casts. A row that
    // gives a text must name one or the other.
    if (auto* label = qobject_cast<QLabel*>(w)) QCOMPARE(label->text(), text);
    else QCOMPARE(qobject_cast<QAbstractButton*>(w)->text(), text);
  }
  // Only rows for labels may set an alignment, since the cast isn't checked.
  if (alignment) QCOMPARE(int(qobject_cast<QLabel*>(w)->alignment()), alignment);
  if (auto* label = qobject_cast<QLabel*>(w); label && label->text().isEmpty())
    QVERIFY(!label->pixmap().isNull());  // a picture, not an empty label
}

void AboutTest::lookOfControls() {
  ui::TfrmAbout about;
  auto* panel1 = FindControl<QFrame>(&about, "Panel1");
  QCOMPARE(panel1->palette().color(QPalette::Window), QColor(Qt::white));
  // A palette colour alone paints nothing on a child widget; the fill has to be switched on for
  // the white strip to show.
  QVERIFY(panel1->autoFillBackground());
  QCOMPARE(panel1->frameShadow(), QFrame::Sunken);
  QCOMPARE(FindControl<QFrame>(&about, "Panel3")->frameShadow(), QFrame::Raised);
  QCOMPARE(FindControl<QFrame>(&about, "Panel4")->frameShadow(), QFrame::Raised);
  for (const char* name : {"Label7", "Label8", "Label9", "Label10"})
    QCOMPARE(FindControl(&about, name)->palette().color(QPalette::WindowText), QColor(Qt::black));

  auto* link = FindControl<QLabel>(&about, "Label6");
  QCOMPARE(link->text(), QString::fromUtf8(build_info::kMakerHost));
  QCOMPARE(link->palette().color(QPalette::WindowText), QColor(Qt::blue));
  QVERIFY(link->font().underline());
  QCOMPARE(link->font().pixelSize(), 11);
  QCOMPARE(link->cursor().shape(), Qt::PointingHandCursor);
  // The window's face (or its Arial-metric stand-in) keeps the host inside.
  QVERIFY2(link->geometry().right() < about.width(), qPrintable(link->font().family()));

  // The pictures come from the compiled-in resources in their own sizes.
  QCOMPARE(FindControl<QLabel>(&about, "Image1")->pixmap().size(), QSize(259, 70));
  QCOMPARE(FindControl<QLabel>(&about, "ImgLogo")->pixmap().size(), QSize(131, 65));
  auto* ok = FindControl<QPushButton>(&about, "BtnOk");
  QCOMPARE(ok->iconSize(), QSize(18, 18));
  // Compared as images because QImage's operator compares pixels, which two QPixmaps can't do.
  const QImage normal = ok->icon().pixmap(QSize(18, 18), QIcon::Normal).toImage();
  const QImage disabled = ok->icon().pixmap(QSize(18, 18), QIcon::Disabled).toImage();
  QVERIFY(!normal.isNull());
  QVERIFY(normal != disabled);  // the greyed twin, not a copy
  auto* readme = FindControl<QPushButton>(&about, "BtnReadme");
  QVERIFY(!readme->icon().pixmap(QSize(16, 16)).isNull());
  // Push buttons in a dialog are autoDefault unless told otherwise and can then take over the
  // Enter key. Turned off here, Enter stays with BtnOk.
  QVERIFY(!readme->autoDefault());
}

void AboutTest::onlyOkAndLinkTakeFocus() {
  ui::TfrmAbout about;
  // findChildren searches all levels, so controls inside the panels are covered along with the
  // window's direct children.
  const auto children = about.findChildren<QWidget*>();
  // An empty list would let the loop below pass without checking anything.
  QVERIFY(!children.isEmpty());
  for (QWidget* w : children) {
    // BtnOk may take the focus by other ways as well, so only the Tab bit is tested; the link's
    // policy must match exactly.
    if (w->objectName() == QLatin1String("BtnOk")) QVERIFY(w->focusPolicy() & Qt::TabFocus);
    else if (w->objectName() == QLatin1String("Label6"))
      QCOMPARE(w->focusPolicy(), Qt::TabFocus);  // by keyboard, not by a click
    else QVERIFY2(w->focusPolicy() == Qt::NoFocus, qPrintable(w->objectName()));
  }
  auto* ok = FindControl<QPushButton>(&about, "BtnOk");
  QVERIFY(ok->isDefault());
}

void AboutTest::linkByKeyboard() {
  ui::TfrmAbout about;
  // 33 counts as success, so no message box comes up; this test has no MessageAnswerer that would
  // close one.
  FakeShell shell(33);
  about.SetShell(&shell);
  about.SetMakerSite("kurz.example.net", "https://kurz.example.net/");
  auto* ok = FindControl<QPushButton>(&about, "BtnOk");
  auto* link = FindControl<QLabel>(&about, "Label6");
  QVERIFY(ShowActive(about));
  // Taken while BtnOk has the focus; the later grabs are compared with this one to see the focus
  // mark appear and go away again.
  const QImage unfocused = link->grab().toImage();
  const QRect place = link->geometry();

  // Tab reaches the link, which then looks different in the same place.
  QCOMPARE(QApplication::focusWidget(), ok);
  // Keys go to whatever has the focus rather than to a fixed widget, as they would from a real
  // keyboard.
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  QCOMPARE(QApplication::focusWidget(), link);
  QVERIFY(link->grab().toImage() != unfocused);
  QCOMPARE(link->geometry(), place);

  // Enter, the keypad's Enter and Space open the site; the window stays.
  QTest::keyClick(link, Qt::Key_Return);
  // The keypad's key is Key_Enter, a different code from the Key_Return of the main block, so code
  // handling one doesn't get the other for free.
  QTest::keyClick(link, Qt::Key_Enter, Qt::KeypadModifier);
  QTest::keyClick(link, Qt::Key_Space);
  // Three copies of the address, one for each key. No waiting is needed since the fake notes its
  // target inside Open.
  QCOMPARE(shell.targets, QStringList(3, "https://kurz.example.net/"));
  QVERIFY(about.isVisible());

  // Tab goes back to BtnOk, and the link looks as before.
  QTest::keyClick(link, Qt::Key_Tab);
  QCOMPARE(QApplication::focusWidget(), ok);
  QCOMPARE(link->grab().toImage(), unfocused);

  // Closed while the link has the focus, the next showing starts at BtnOk.
  QTest::keyClick(ok, Qt::Key_Tab);
  QCOMPARE(QApplication::focusWidget(), link);
  // close() hides the window and keeps the object, so the focus could still be on the link when it
  // is shown again.
  about.close();
  QVERIFY(ShowActive(about));
  QCOMPARE(QApplication::focusWidget(), ok);
  QTest::keyClick(ok, Qt::Key_Return);
  QTRY_VERIFY(!about.isVisible());
  // Still the three from before: the last Return pressed BtnOk and didn't reach the link.
  QCOMPARE(shell.targets.size(), 3);
}

void AboutTest::closing_data() {
  QTest::addColumn<QString>("how");
  QTest::addColumn<int>("result");
  // QDialog on its own turns Esc into Rejected. Accepted is expected here because Esc has to act
  // as a press of BtnOk, while the close box keeps the usual result.
  QTest::newRow("Esc presses OK") << "esc" << int(QDialog::Accepted);
  QTest::newRow("Enter presses OK") << "enter" << int(QDialog::Accepted);
  QTest::newRow("Alt+O presses OK") << "alt-o" << int(QDialog::Accepted);
  QTest::newRow("close box") << "close" << int(QDialog::Rejected);
}

void AboutTest::closing() {
  QFETCH(QString, how);
  QFETCH(int, result);
  ui::TfrmAbout about;
  FakeShell shell(33);
  about.SetShell(&shell);
  auto* ok = FindControl<QPushButton>(&about, "BtnOk");
  const QString hostBefore = FindControl<QLabel>(&about, "Label6")->text();

  // The second round shows that a window once closed comes back with its focus on BtnOk and closes
  // the same way again.
  for (int showing = 1; showing <= 2; ++showing) {
    // Neither Accepted (1) nor Rejected (0), so a result left from the first round can't pass for
    // that of the second.
    about.setResult(-1);
    QVERIFY(ShowActive(about));
    QCOMPARE(QApplication::focusWidget(), ok);
    // Working the read-me button leaves the focus where it was.
    QTest::mouseClick(FindControl(&about, "BtnReadme"), Qt::LeftButton);
    QCOMPARE(QApplication::focusWidget(), ok);

    // The row's `how` picks one way to close; any value without a branch of its own falls through
    // to close().
    if (how == "esc") QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    else if (how == "enter") QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    else if (how == "alt-o")
      QTest::keySequence(QApplication::focusWidget(), QKeySequence(Qt::ALT | Qt::Key_O));
    else about.close();
    QTRY_VERIFY(!about.isVisible());  // a mnemonic presses the button animated
    QCOMPARE(about.result(), result);
  }
  // Closing hid the window without changing it.
  QCOMPARE(FindControl<QLabel>(&about, "Label6")->text(), hostBefore);
  QCOMPARE(about.size(), QSize(378, 253));
}

void AboutTest::centredFirstThenKeepsPlace() {
  ui::TfrmAbout about;
  QVERIFY(ShowActive(about));
  const QPoint screenCentre = about.screen()->geometry().center();
  // frameGeometry() includes the title bar and borders. The distance is the sum of both axes, so 2
  // pixels off in each direction still passes and 3 and 2 doesn't.
  QVERIFY2((about.frameGeometry().center() - screenCentre).manhattanLength() <= 4,
           "first showing is centred on the screen");

  // 57 + 31 = 88 pixels away, far outside the tolerance of 4, so a window that centred itself
  // again would be noticed.
  const QPoint elsewhere = about.pos() + QPoint(-57, 31);
  about.move(elsewhere);
  about.close();
  QVERIFY(ShowActive(about));
  // Exact this time: the place the user chose has to survive closing and showing without drift.
  QCOMPARE(about.pos(), elsewhere);
}

void AboutTest::readmePath_data() {
  QTest::addColumn<QString>("program");
  QTest::addColumn<QString>("readme");
  QTest::newRow("program in a folder") << "/opt/karvelo/karvelo"
                                       << "/opt/karvelo/readme.txt";
  // The folder already ends in a slash here; simply adding "/readme.txt" to it would give two.
  QTest::newRow("program in the filesystem root") << "/karvelo"
                                                  << "/readme.txt";
  QTest::newRow("folder with spaces and umlauts")
      << QStringLiteral("/home/jörg/Meine Programme/karvelo")
      << QStringLiteral("/home/jörg/Meine Programme/readme.txt");
}

void AboutTest::readmePath() {
  QFETCH(QString, program);
  QFETCH(QString, readme);
  ui::TfrmAbout about;
  FakeShell shell(33);
  about.SetShell(&shell);
  int asked = 0;
  // The window asks this function for the program's path. It captures locals by reference, so it
  // may only be called while this test is running.
  about.SetProgramPathSource([&] {
    ++asked;
    return program;
  });
  QVERIFY(ShowActive(about));
  // If a message did come up against expectation, it is answered and recorded, and the test fails
  // at the last check instead of hanging in a modal box.
  MessageAnswerer answerer;

  QTest::mouseClick(FindControl(&about, "BtnReadme"), Qt::LeftButton);
  QTest::mouseClick(FindControl(&about, "BtnReadme"), Qt::LeftButton);

  QCOMPARE(shell.targets, QStringList({readme, readme}));
  QCOMPARE(asked, 2);  // the path is formed anew on each click
  QVERIFY(answerer.seen().isEmpty());
}

void AboutTest::readmeBesideTheRealProgram_data() {
  QTest::addColumn<QString>("linkTarget");  // "" starts the program itself
  QTest::addColumn<bool>("linkToLink");

  QTest::newRow("started as itself") << QString() << false;
  // A relative link is resolved from the folder that holds it: bin/../lib/karvelo/karvelo.
  QTest::newRow("relative link, as bin/karvelo") << "../lib/karvelo/karvelo" << false;
  // A marker, replaced by the program's full path in the test, because the temporary folder
  // doesn't exist yet when the rows are made.
  QTest::newRow("absolute link") << "<absolute>" << false;
  // Two steps: links/karvelo points to ../bin/karvelo, and that to ../lib/karvelo/karvelo.
  QTest::newRow("link to a link") << "../lib/karvelo/karvelo" << true;
}

// The installed layout: <prefix>/lib/karvelo/karvelo with the read-me beside
// it, started through links in <prefix>/bin. The read-me is looked for beside
// the real program, never beside the link.
void AboutTest::readmeBesideTheRealProgram() {
  QFETCH(QString, linkTarget);
  QFETCH(bool, linkToLink);
  QTemporaryDir prefix;
  QVERIFY(prefix.isValid());
  QDir dir(prefix.path());
  QVERIFY(dir.mkpath("lib/karvelo") && dir.mkpath("bin") && dir.mkpath("links"));
  const QString program = dir.filePath("lib/karvelo/karvelo");
  // The probe is copied, not linked, so that the real file lies inside the temporary prefix.
  // PROGRAM_PATH_PROBE has to be defined as a string by the build.
  QVERIFY(QFile::copy(QStringLiteral(PROGRAM_PATH_PROBE), program));
  QVERIFY(QFile::setPermissions(program, QFile::ReadOwner | QFile::ExeOwner));

  QString started = program;
  if (!linkTarget.isEmpty()) {
    started = dir.filePath("bin/karvelo");
    // The target is stored in the link as given, so the relative rows really test a relative link.
    QVERIFY(QFile::link(linkTarget == "<absolute>" ? program : linkTarget, started));
    if (linkToLink) {
      const QString outer = dir.filePath("links/karvelo");
      QVERIFY(QFile::link("../bin/karvelo", outer));
      // Only the outermost link is started; finding the program then means following the whole
      // chain.
      started = outer;
    }
  }

  QProcess probe;
  probe.start(started, {});
  // Also false when the probe could not be started, so a broken link fails here and not in the
  // comparison of its output.
  QVERIFY(probe.waitForFinished(10000));
  QCOMPARE(probe.exitCode(), 0);
  const QStringList lines = QString::fromLocal8Bit(probe.readAllStandardOutput()).split('\n');
  // Guards the two index accesses below; a newline at the end of the output only adds an empty
  // third part.
  QVERIFY(lines.size() >= 2);
  // The temporary folder may itself lie behind a link, so the expected path is resolved completely
  // before it is compared.
  const QString real = QFileInfo(program).canonicalFilePath();
  QCOMPARE(lines[0], real);
  QCOMPARE(lines[1], QFileInfo(real).dir().filePath("readme.txt"));
}

void AboutTest::shellResult_data() {
  QTest::addColumn<QString>("control");
  QTest::addColumn<int>("code");
  QTest::addColumn<QString>("message");  // empty: no message expected

  const QString link = UiText(texts::CannotOpenUrlMessage("kurz.example.net"));
  const QString readme = UiText(texts::kCannotOpenReadme);
  // 32 and 33 are the two sides of the boundary between failure and success; 0 checks the low end.
  QTest::newRow("link, 32 fails") << "Label6" << 32 << link;
  QTest::newRow("link, 33 succeeds") << "Label6" << 33 << QString();
  QTest::newRow("link, 0 fails") << "Label6" << 0 << link;
  QTest::newRow("readme, 32 fails") << "BtnReadme" << 32 << readme;
  QTest::newRow("readme, 33 succeeds") << "BtnReadme" << 33 << QString();
  QTest::newRow("readme, file not found") << "BtnReadme" << ui::kShellFileNotFound << readme;
}

void AboutTest::shellResult() {
  QFETCH(QString, control);
  QFETCH(int, code);
  QFETCH(QString, message);
  ui::TfrmAbout about;
  FakeShell shell(code);
  about.SetShell(&shell);
  about.SetMakerSite("kurz.example.net", "https://kurz.example.net/");
  // The folder needn't exist, since the fake only records the path: "/nirgends/karvelo" becomes
  // "/nirgends/readme.txt".
  about.SetProgramPathSource([] { return QStringLiteral("/nirgends/karvelo"); });
  QVERIFY(ShowActive(about));
  MessageAnswerer answerer;

  QTest::mouseClick(about.findChild<QWidget*>(control), Qt::LeftButton);
  QVERIFY(answerer.seen().isEmpty());                 // the verdict comes from the event loop
  // A message that is expected can be waited for. One that must not come can't, so the pending
  // events are run first and its absence is checked after that.
  if (message.isEmpty()) QVERIFY(RunPostedEvents());  // the verdict's turn has passed
  else QTRY_COMPARE(answerer.seen().size(), 1);

  QCOMPARE(shell.targets.size(), 1);
  QCOMPARE(shell.targets.first(), control == "Label6" ? QStringLiteral("https://kurz.example.net/")
                                                      : QStringLiteral("/nirgends/readme.txt"));
  if (message.isEmpty()) {
    QVERIFY(answerer.seen().isEmpty());
  } else {
    QCOMPARE(answerer.seen().size(), 1);
    const SeenMessage& seen = answerer.seen().first();
    QCOMPARE(seen.text, message);
    QCOMPARE(seen.caption, UiText(texts::kErrorCaption));
    QCOMPARE(seen.icon, QMessageBox::Critical);
    QCOMPARE(seen.buttons, QStringList({UiText(texts::kOkButton)}));
  }
  QVERIFY(about.isVisible());  // the About window stays open either way
  // Active again, it has the focus on BtnOk.
  about.activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(&about));
  // Holds for the link too: it accepts focus by Tab only, so clicking it must not have moved the
  // focus away from BtnOk.
  QCOMPARE(QApplication::focusWidget(), about.findChild<QWidget*>("BtnOk"));
}

void AboutTest::realShell_data() {
  QTest::addColumn<QString>("target");     // "@" stands for the temporary folder
  QTest::addColumn<QByteArray>("opener");  // what the stand-in xdg-open does; null: none
  QTest::addColumn<int>("code");

  const QString readme = QStringLiteral("@/readme.txt");
  const QString site = QStringLiteral("https://karvelo.example.org/");
  QTest::newRow("document, opener succeeds") << readme << QByteArray("exit 0") << ui::kShellStarted;
  QTest::newRow("document missing")
      << "@/fehlt.txt" << QByteArray("exit 0") << ui::kShellFileNotFound;
  // The folder's path starts with a slash, so the result has the three slashes of a local file
  // URL. A URL of this kind is checked for its file just like a plain path.
  QTest::newRow("file URL of a missing document")
      << "file://@/fehlt.txt" << QByteArray("exit 0") << ui::kShellFileNotFound;
  // A null QByteArray, unlike one with "exit 0" in it, means that no xdg-open is put into the
  // folder on PATH.
  QTest::newRow("document, no xdg-open") << readme << QByteArray() << ui::kShellNoAssociation;
  QTest::newRow("document, xdg-open finds no program")
      << readme << QByteArray("exit 3") << ui::kShellNoAssociation;
  QTest::newRow("document, the program fails")
      << readme << QByteArray("exit 4") << ui::kShellNoAssociation;
  // The script ends itself by a signal, so there is no exit code to judge by; the crash alone must
  // count as failure.
  QTest::newRow("document, opener crashes")
      << readme << QByteArray("kill -SEGV $$") << ui::kShellNoAssociation;
  QTest::newRow("document, opener fails after 0.1 s")
      << readme << QByteArray("/bin/sleep 0.1; exit 3") << ui::kShellNoAssociation;
  // Together with the next row this rules out a verdict guessed after a short wait: two openers
  // that look alike for 4 seconds end differently.
  QTest::newRow("document, opener fails after 4 s")
      << readme << QByteArray("/bin/sleep 4; exit 3") << ui::kShellNoAssociation;
  QTest::newRow("document, opener succeeds after 4 s")
      << readme << QByteArray("/bin/sleep 4; exit 0") << ui::kShellStarted;
  // A space, a semicolon, a command substitution, quotes and a star: a target passed through a
  // shell command line would be split or changed on the way.
  QTest::newRow("document whose path holds shell characters")
      << QStringLiteral("@/a b;$(exit 3)'\"*/readme.txt") << QByteArray("exit 0")
      << ui::kShellStarted;
  QTest::newRow("web address, opener succeeds")
      << site << QByteArray("exit 0") << ui::kShellStarted;
  QTest::newRow("web address, no xdg-open") << site << QByteArray() << ui::kShellNoAssociation;
  QTest::newRow("web address, no browser")
      << site << QByteArray("exit 3") << ui::kShellNoAssociation;
  QTest::newRow("web address with a query, one argument")
      << "https://karvelo.example.org/?a=1&b=$(x) y" << QByteArray("exit 0") << ui::kShellStarted;
}

void AboutTest::realShell() {
  QFETCH(QString, target);
  QFETCH(QByteArray, opener);
  QFETCH(int, code);
  QTemporaryDir dir;
  QVERIFY(dir.isValid());
  target.replace('@', dir.path());
  // Only plain paths that are meant to exist get a file. The "fehlt" rows must stay without one,
  // and addresses have none.
  if (!ui::LooksLikeUrl(target) && !target.contains("fehlt")) {
    QVERIFY(QDir().mkpath(QFileInfo(target).path()));
    QFile readme(target);
    QVERIFY(readme.open(QIODevice::WriteOnly));
    readme.close();
  }
  // PATH holds only our folder: with or without a stand-in xdg-open.
  const QString bin = dir.filePath("bin");
  QVERIFY(QDir().mkpath(bin));
  // Without the script PATH names an empty folder, so no xdg-open installed on the machine can be
  // found instead.
  if (!opener.isNull()) QVERIFY(WriteFakeOpener(bin, opener));
  PathGuard guard;
  qputenv("PATH", bin.toLocal8Bit());

  QWidget owner;
  ui::SystemShell shell(&owner);
  // Empty until the verdict comes, which keeps "no answer yet" apart from every possible code.
  std::optional<int> result;
  int verdicts = 0;
  shell.Open(target.toStdString(), [&](int c) {
    result = c;
    ++verdicts;
  });
  // Open returned at once; the verdict comes from the event loop, however late.
  QVERIFY(!result);
  // 15 seconds leave ample room for the rows whose opener sleeps for 4.
  QTRY_VERIFY_WITH_TIMEOUT(result.has_value(), 15000);
  QCOMPARE(*result, code);
  QCOMPARE(ui::ShellSucceeded(*result), code > 32);
  // Gives a second verdict the chance to arrive before the count is checked; exactly one is
  // allowed.
  QVERIFY(RunPostedEvents());
  QCOMPARE(verdicts, 1);
  if (code != ui::kShellFileNotFound && !opener.isNull()) {
    // The stand-in was handed the target unchanged, as its one argument.
    QTRY_COMPARE(ReadAll(bin + "/opened"), target);
    QCOMPARE(ReadAll(bin + "/count"), QStringLiteral("1"));
  } else {
    QVERIFY(!QFile::exists(bin + "/opened"));  // nothing was started
  }
}

void AboutTest::verdictDroppedWithOwner() {
  QTemporaryDir dir;
  QVERIFY(dir.isValid());
  // `$$` is the script's own process number, saved so the test can tell when it has ended. sleep
  // is called by its full path because PATH holds only this folder.
  QVERIFY(WriteFakeOpener(
      dir.path(), "echo $$ > '" + QFile::encodeName(dir.path()) + "/pid'; /bin/sleep 0.2; exit 3"));
  PathGuard guard;
  qputenv("PATH", dir.path().toLocal8Bit());
  int verdicts = 0;
  {
    // The inner block destroys the shell and its owner right after the request, while the opener
    // still has its 0.2 seconds to run.
    QWidget owner;
    ui::SystemShell shell(&owner);
    shell.Open("https://karvelo.example.org/", [&](int) { ++verdicts; });
  }
  // The opener is started and runs although the owner is gone; only its verdict has to be dropped.
  QTRY_VERIFY(QFile::exists(dir.filePath("opened")));
  // Past the stand-in's end: its process is gone (reaped by Qt), and the
  // event loop has caught up with what that ending posted.
  QTRY_VERIFY(ReadAll(dir.filePath("pid")).trimmed().toInt() > 0);
  const pid_t pid = ReadAll(dir.filePath("pid")).trimmed().toInt();
  // Signal 0 sends nothing and only asks whether the process exists. An ended process still counts
  // as existing until its parent has collected it, so a failure here means Qt has dealt with the
  // ending.
  QTRY_VERIFY_WITH_TIMEOUT(::kill(pid, 0) != 0, 15000);
  QVERIFY(RunPostedEvents());
  // The callback writes to a local of this test; a count of 0 shows that it was not called after
  // its owner had gone.
  QCOMPARE(verdicts, 0);
}

void AboutTest::lateFailureShownWindowNotBlocked() {
  // The real shell layer; both requests fail only after 4 seconds.
  QTemporaryDir dir;
  QVERIFY(dir.isValid());
  // The read-me really exists, so the failure has to come from the opener and not from a missing
  // file.
  QFile readme(dir.filePath("readme.txt"));
  QVERIFY(readme.open(QIODevice::WriteOnly));
  readme.close();
  const QString bin = dir.filePath("bin");
  QVERIFY(QDir().mkpath(bin));
  // `>>` appends, so each opener adds a line of its own and two lines prove that both were
  // started.
  QVERIFY(WriteFakeOpener(
      bin, "echo $$ >> '" + QFile::encodeName(bin) + "/pids'; /bin/sleep 4; exit 3"));
  PathGuard guard;
  qputenv("PATH", bin.toLocal8Bit());

  ui::TfrmAbout about;
  about.SetMakerSite("kurz.example.net", "https://kurz.example.net/");
  about.SetProgramPathSource([&] { return dir.filePath("karvelo"); });
  QVERIFY(ShowActive(about));
  MessageAnswerer answerer;

  QTest::mouseClick(FindControl(&about, "Label6"), Qt::LeftButton);
  // Not blocked: the read-me button works at once, and nothing is reported
  // before the openers have given their verdicts.
  QTest::mouseClick(FindControl(&about, "BtnReadme"), Qt::LeftButton);
  QTRY_COMPARE(ReadAll(bin + "/pids").count(QLatin1Char('\n')), 2);  // both openers running
  QVERIFY(RunPostedEvents());
  QVERIFY(answerer.seen().isEmpty());
  QVERIFY(about.isVisible());

  // More than the 4 seconds the openers sleep. The boxes are answered by the MessageAnswerer while
  // this macro runs the event loop.
  QTRY_COMPARE_WITH_TIMEOUT(answerer.seen().size(), 2, 15000);
  QStringList texts;
  for (const SeenMessage& seen : answerer.seen()) texts << seen.text;
  // The two openers run side by side and may end in either order. Sorting removes that order, so
  // the expected list must be in sorted order too.
  texts.sort();
  QCOMPARE(texts, QStringList({UiText(texts::CannotOpenUrlMessage("kurz.example.net")),
                               UiText(texts::kCannotOpenReadme)}));
  QVERIFY(about.isVisible());
}

void AboutTest::missingReadmeShowsMessage() {
  // The real shell layer, a program folder without readme.txt.
  QTemporaryDir dir;
  QVERIFY(dir.isValid());
  ui::TfrmAbout about;
  // The path names a program file that needn't exist; only its folder is used to find readme.txt.
  about.SetProgramPathSource([&] { return QDir::toNativeSeparators(dir.filePath("karvelo")); });
  QVERIFY(ShowActive(about));
  MessageAnswerer answerer;

  QTest::mouseClick(FindControl(&about, "BtnReadme"), Qt::LeftButton);
  QTest::mouseClick(FindControl(&about, "BtnReadme"), Qt::LeftButton);

  // One message for each click: neither request is lost or merged with the other.
  QTRY_COMPARE(answerer.seen().size(), 2);
  for (const SeenMessage& seen : answerer.seen()) {
    QCOMPARE(seen.text, UiText(texts::kCannotOpenReadme));
    QCOMPARE(seen.buttons, QStringList({UiText(texts::kOkButton)}));
  }
  QVERIFY(about.isVisible());
}

void AboutTest::label6FollowsItsText_data() {
  QTest::addColumn<QString>("host");
  QTest::newRow("short host") << "k.de";
  QTest::newRow("usual host") << "karvelo.example.org";
  QTest::newRow("long host") << "www.ein-recht-langer-rechnername.example.org";
}

void AboutTest::label6FollowsItsText() {
  QFETCH(QString, host);
  ui::TfrmAbout about;
  about.SetMakerSite(host, "https://" + host + "/");
  auto* link = FindControl<QLabel>(&about, "Label6");
  // Measured with the label's own font, so the test holds for whichever face the system supplies.
  const int textWidth = link->fontMetrics().horizontalAdvance(host);
  QCOMPARE(link->text(), host);
  QCOMPARE(link->pos(), QPoint(275, 200));
  QCOMPARE(link->height(), 13);
  // The label may be up to 2 pixels wider than its text, but not narrower, which would cut the
  // host off.
  QVERIFY2(link->width() >= textWidth && link->width() <= textWidth + 2,
           qPrintable(QString("width %1 for text of %2").arg(link->width()).arg(textWidth)));
}

void AboutTest::hostShownAsText() {
  ui::TfrmAbout about;
  // 0 is a failure code, needed for the message box checked at the end.
  FakeShell shell(0);
  about.SetShell(&shell);
  // With Qt's automatic format this would count as rich text: the tags would vanish, x would turn
  // bold and the entity would become a single character.
  const QString host = QStringLiteral("<b>x</b>&lt;.example.org");
  about.SetMakerSite(host, "https://example.org/");
  auto* link = FindControl<QLabel>(&about, "Label6");
  QCOMPARE(link->text(), host);
  // As wide as the text itself, tags and entity included.
  QCOMPARE(link->width(), link->fontMetrics().horizontalAdvance(host));
  // Covers all labels, not just the link, so a label that interprets markup can't slip in later.
  for (QLabel* label : about.findChildren<QLabel*>())
    QVERIFY2(label->textFormat() == Qt::PlainText, qPrintable(label->objectName()));

  // The failure message repeats it as text too.
  QVERIFY(ShowActive(about));
  MessageAnswerer answerer;
  QTest::mouseClick(link, Qt::LeftButton);
  QTRY_COMPARE(answerer.seen().size(), 1);
  QCOMPARE(answerer.seen().first().text, UiText(texts::CannotOpenUrlMessage(host.toStdString())));
  // A message box also guesses its format by default, so plain text has to be set there
  // separately.
  QCOMPARE(answerer.seen().first().format, Qt::PlainText);
}

void AboutTest::readableUnderAnyTheme_data() {
  QTest::addColumn<QColor>("face");  // the theme's button face
  QTest::newRow("light theme") << QColor(0xEF, 0xEF, 0xEF);
  QTest::newRow("dark theme") << QColor(0x35, 0x35, 0x35);
  QTest::newRow("black theme") << QColor(Qt::black);
}

void AboutTest::readableUnderAnyTheme() {
  // Every text of the window stands out from what lies behind it, whatever
  // the theme's colours (WCAG's 4.5:1 for normal text).
  QFETCH(QColor, face);
  const QPalette saved = QApplication::palette();
  // Built from the one colour, the palette works out matching text and shade colours. It leaves
  // the link colour out, which is why that is set by hand.
  QPalette theme(face);  // texts light on a dark face, dark on a light one
  // Lightness below 128 counts as dark: 0x35 is 53 and gets the light blue, 0xEF is 239 and gets
  // plain blue.
  theme.setColor(QPalette::Link, face.lightness() < 128 ? QColor(0x8A, 0xB4, 0xF8) : Qt::blue);
  QApplication::setPalette(theme);
  {
    ui::TfrmAbout about;
    QVERIFY(ShowActive(about));
    int texts = 0;
    for (QWidget* w : about.findChildren<QWidget*>()) {
      QColor text, back;
      // Labels without text are the pictures and have no text colour to judge.
      if (auto* label = qobject_cast<QLabel*>(w); label && !label->text().isEmpty()) {
        // foregroundRole() is the palette entry the label really draws with, so a label using
        // another role than WindowText is still judged rightly.
        text = label->palette().color(label->foregroundRole());
        back = BackgroundBehind(label);
      } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
        // Buttons paint their own face, so their text is compared with that and not with the
        // window behind them.
        text = button->palette().color(QPalette::ButtonText);
        back = button->palette().color(QPalette::Button);
      } else {
        continue;
      }
      ++texts;
      QVERIFY2(Contrast(text, back) >= 4.5,
               qPrintable(
                   QStringLiteral("%1: %2 on %3").arg(w->objectName(), text.name(), back.name())));
    }
    // A fixed count, so that a control skipped by the loop above is noticed. It has to be changed
    // when a text is added to the window or taken away.
    QCOMPARE(texts, 8);  // six labels with text, the link among them, and two buttons
  }
  // The block above has already destroyed the window, so it doesn't get this change of palette.
  QApplication::setPalette(saved);
}

void AboutTest::followsTheTheme_data() {
  QTest::addColumn<QColor>("face");   // the theme's window colour
  QTest::addColumn<QColor>("shown");  // the About window's face
  QTest::addColumn<QColor>("text");   // its labels' text
  QTest::addColumn<QColor>("link");   // Label6
  QTest::addColumn<bool>("later");    // the theme changes while the window exists
  const QColor dark(0x35, 0x35, 0x35), link(0x8A, 0xB4, 0xF8);
  // The theme's 0xFA is expected to show as 0xF0: under a light theme the window uses its own grey
  // and not the theme's.
  QTest::newRow("light theme keeps the fixed colours")
      << QColor(0xFA, 0xFA, 0xFA) << QColor(0xF0, 0xF0, 0xF0) << QColor(Qt::black)
      << QColor(Qt::blue) << false;
  // The dark row takes the face unchanged and expects the text colour that QPalette itself derives
  // from it.
  QTest::newRow("dark theme") << dark << dark << QPalette(dark).color(QPalette::WindowText) << link
                              << false;
  QTest::newRow("dark theme chosen while open")
      << dark << dark << QPalette(dark).color(QPalette::WindowText) << link << true;
}

void AboutTest::followsTheTheme() {
  QFETCH(QColor, face);
  QFETCH(QColor, shown);
  QFETCH(QColor, text);
  QFETCH(QColor, link);
  QFETCH(bool, later);
  const QPalette saved = QApplication::palette();
  QPalette theme(face);
  if (face.lightness() < 128) theme.setColor(QPalette::Link, QColor(0x8A, 0xB4, 0xF8));
  // Either the window is built under the theme, or it is built first and must pick the theme up
  // from the palette change. The colours are compared at once, without a turn of the event loop.
  if (!later) QApplication::setPalette(theme);
  {
    ui::TfrmAbout about;
    if (later) QApplication::setPalette(theme);
    QCOMPARE(about.palette().color(QPalette::Window), shown);
    for (const char* name : {"Label7", "Label8", "Label9", "Label10"})
      QCOMPARE(FindControl(&about, name)->palette().color(QPalette::WindowText), text);
    QCOMPARE(FindControl(&about, "Label6")->palette().color(QPalette::WindowText), link);
    // The banner's strip stays white under every theme.
    QCOMPARE(FindControl<QFrame>(&about, "Panel1")->palette().color(QPalette::Window),
             QColor(Qt::white));
  }
  QApplication::setPalette(saved);
}

void AboutTest::pictures_data() {
  QTest::addColumn<QString>("file");
  QTest::addColumn<QSize>("size");

  QTest::newRow("program icon") << "karvelo.ico" << QSize(32, 32);
  QTest::newRow("add strip") << "add.png" << QSize(32, 16);
  QTest::newRow("remove strip") << "remove.png" << QSize(32, 16);
  QTest::newRow("execute") << "exec.png" << QSize(16, 16);
  QTest::newRow("about") << "about.png" << QSize(16, 16);
  QTest::newRow("exit") << "exit.png" << QSize(16, 16);
  QTest::newRow("OK tick") << "ok.png" << QSize(18, 18);
  QTest::newRow("OK tick, greyed") << "ok_disabled.png" << QSize(18, 18);
  QTest::newRow("read-me question mark") << "readme.png" << QSize(16, 16);
  QTest::newRow("banner") << "banner.bmp" << QSize(259, 70);
  QTest::newRow("logo") << "logo.jpg" << QSize(131, 65);
}

// The compiled-in pictures in their sizes and colour depths, read from the
// files' own headers.
void AboutTest::pictures() {
  QFETCH(QString, file);
  QFETCH(QSize, size);
  QFile f(":/images/" + file);
  QVERIFY(f.open(QIODevice::ReadOnly));
  const QByteArray bytes = f.readAll();
  // char may be signed, so the cast to uchar makes the byte 0xFF read as 255 and not as -1.
  auto u8 = [&](int at) { return int(uchar(bytes.at(at))); };
  // Low byte first, as the ICO and BMP headers store numbers: the bytes 0x00 0x01 give 0 | 1 << 8
  // = 256.
  auto le16 = [&](int at) { return u8(at) | u8(at + 1) << 8; };

  const QImage image = QImage::fromData(bytes);
  QCOMPARE(image.size(), size);
  // The ending picks the header checks. Whatever isn't .png, .ico or .bmp is treated as JPEG, so a
  // row with a new format needs its own branch.
  if (file.endsWith(".png")) {
    // In a PNG the 8-byte signature, the chunk's length and type, and the width and height take 8
    // + 4 + 4 + 4 + 4 = 24 bytes, so the bit depth is at 24 and the colour type at 25.
    QCOMPARE(u8(24), 4);  // bits per pixel
    QCOMPARE(u8(25), 3);  // palette
    // The background is see-through, the picture is not.
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    // Only fully transparent pixels count as clear; anything with some opacity is solid. Both
    // kinds must occur.
    int clear = 0, solid = 0;
    for (int y = 0; y < argb.height(); ++y)
      for (int x = 0; x < argb.width(); ++x) (qAlpha(argb.pixel(x, y)) == 0 ? clear : solid)++;
    QVERIFY(clear > 0 && solid > 0);
  } else if (file.endsWith(".ico")) {
    // The file header is 6 bytes long and the first picture's entry follows it, so its colour
    // count is at 6 + 2 and its bit depth at 6 + 6.
    QCOMPARE(le16(4), 1);   // one picture
    QCOMPARE(u8(8), 16);    // colours
    QCOMPARE(le16(12), 4);  // bits per pixel
  } else if (file.endsWith(".bmp")) {
    // The info header starts at 14, after the file header. The bit depth lies 14 bytes into it, at
    // 28, and the palette count 32 bytes into it, at 46; that one has four bytes, hence the two
    // halves.
    QCOMPARE(le16(28), 8);                     // bits per pixel
    QCOMPARE(le16(46) | le16(48) << 16, 256);  // palette entries
  } else {
    // The length is given because the identifier ends in a zero byte, at which a plain C string
    // would stop.
    QVERIFY(bytes.mid(6, 5) == QByteArray("JFIF\0", 5));
    QVERIFY(bytes.contains("\xff\xc0"));   // baseline frame
    QVERIFY(!bytes.contains("\xff\xc2"));  // no progressive frame
    QVERIFY(!image.isGrayscale());
  }
}

void AboutTest::startUpMakesOneHiddenAboutWindow() {
  // Stays -1 if the timer's function never ran or found no visible main window, so that case fails
  // the comparison with 1.
  int aboutWindows = -1;
  bool hiddenAtStart = false;
  QList<QWidget*> shown;  // the About window found modal, per click
  // Set up beforehand because RunMainWindow blocks; this function runs 50 ms into its event loop
  // and plays the user.
  QTimer::singleShot(50, [&] {
    ui::THaupt* haupt = nullptr;
    QList<ui::TfrmAbout*> abouts;
    for (QWidget* top : QApplication::topLevelWidgets()) {
      if (auto* h = qobject_cast<ui::THaupt*>(top); h && h->isVisible()) haupt = h;
      if (auto* a = qobject_cast<ui::TfrmAbout*>(top)) abouts << a;
    }
    // Nothing to click on, so the run is left to the guard timer, which ends it.
    if (!haupt) return;
    aboutWindows = static_cast<int>(abouts.size());
    // The count is tested first, so first() is not called on an empty list.
    hiddenAtStart = aboutWindows == 1 && !abouts.first()->isVisible();

    // The click on BtnAbout doesn't return while the window is open. This timer fires in the modal
    // loop meanwhile and presses BtnOk.
    QTimer answer;
    answer.setInterval(10);
    QObject::connect(&answer, &QTimer::timeout, [&] {
      auto* about = qobject_cast<ui::TfrmAbout*>(QApplication::activeModalWidget());
      if (!about || !about->isVisible()) return;
      shown << about;
      about->findChild<QPushButton*>(QStringLiteral("BtnOk"))->click();
    });
    answer.start();
    auto* btnAbout = haupt->findChild<QPushButton*>(QStringLiteral("BtnAbout"));
    QTest::mouseClick(btnAbout, Qt::LeftButton);  // returns when the window is closed
    QTest::mouseClick(btnAbout, Qt::LeftButton);
    answer.stop();
    // Closing the main window by its own button is what lets RunMainWindow return 0.
    QTest::mouseClick(haupt->findChild<QPushButton*>(QStringLiteral("BtnExit")), Qt::LeftButton);
  });
  QTimer guard;
  guard.setSingleShot(true);
  // A run that gets stuck ends after 5 seconds with code 1 and fails the check on RunMainWindow's
  // result instead of hanging the test.
  QObject::connect(&guard, &QTimer::timeout, [] { QApplication::exit(1); });
  guard.start(5000);

  QCOMPARE(ui::RunMainWindow(), 0);
  QCOMPARE(aboutWindows, 1);
  QVERIFY(hiddenAtStart);
  QCOMPARE(shown.size(), 2);
  // Only the addresses are compared. The windows may no longer exist once RunMainWindow has
  // returned, so the pointers must not be followed here.
  QCOMPARE(shown[0], shown[1]);  // the same window, shown again
}

// Supplies main() with a QApplication, which the widgets need. The .moc file has to be included
// after the class because its Q_OBJECT stands in a source file and not in a header.
QTEST_MAIN(AboutTest)
#include "AboutTest.moc"
