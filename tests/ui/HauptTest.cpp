// The main window: layout, heights, tab order, the window operations of a
// run, the list buttons with the open dialog, the About and exit buttons.
#include <memory>

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileDialog>
#include <QFontMetrics>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTemporaryDir>
#include <QTest>

#include "ModalAnswerer.h"
#include "WindowTestSupport.h"
#include "batch/EditTable.h"
#include "karvelo/BuildInfo.h"
#include "texts/Texts.h"
#include "ui/PieGauge.h"
#include "ui/UHaupt.h"
#include "ui/UiText.h"

using test_support::ChooseFiles;
using test_support::FindControl;
using test_support::ModalAnswerer;
using test_support::RunPostedEvents;

using ui::UiText;

namespace {

// Strips the mnemonic marks, which are not drawn as characters, so that a measured caption has its
// visible width: "Been&den" is measured as "Beenden".
QString Plain(QString text) { return text.remove(QLatin1Char('&')); }

// Counts the paint events a widget receives.
struct PaintCounter : QObject {
  explicit PaintCounter(QWidget* widget) { widget->installEventFilter(this); }
  // Runs before the widget itself handles the event. Returning false passes the event on, so the
  // widget still paints as usual and is only counted.
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++count;
    return false;
  }
  int count = 0;
};

}  // namespace

class HauptTest : public QObject {
  Q_OBJECT

 private:
  template <typename T = QWidget>
  T* Control(const char* name) {
    return FindControl<T>(window_.get(), name);
  }
  void ShowWindow() {
    window_->show();
    // Waits until the window system has put the window on the screen. Geometry and painting are
    // not settled before that.
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
  }
  QListWidget* List() { return Control<QListWidget>("BoxFiles"); }
  ui::PieGauge* Gauge() { return Control<ui::PieGauge>("GaugeStatus"); }
  QLabel* Status() { return Control<QLabel>("LblStatus"); }

  std::unique_ptr<ui::THaupt> window_;

 private slots:
  // Qt Test calls init() and cleanup() around each data row, not once per test function. Every row
  // therefore starts with a fresh window, and nothing a row ticks, lists or resizes reaches the
  // next one.
  void init() { window_ = std::make_unique<ui::THaupt>(); }
  void cleanup() { window_.reset(); }

  void controlGeometry_data();
  void controlGeometry();
  void controlTexts_data();
  void controlTexts();
  void textsFitTheirControls();
  void windowSettings();
  void firstShowingCollapsesAndCentres();
  void heights();
  void tabOrder();
  void enterPressesFocusedButton_data();
  void enterPressesFocusedButton();
  void accessibleNames_data();
  void accessibleNames();
  void showProgress_data();
  void showProgress();
  void showProgressRepaintsAtOnce();
  void showProgressShowsEachChange_data();
  void showProgressShowsEachChange();
  void resetStatus();
  void statusShowsNamesAsText_data();
  void statusShowsNamesAsText();
  void statusLineLooksAsAPlainLabel_data();
  void statusLineLooksAsAPlainLabel();
  void inputsDuringRun_data();
  void inputsDuringRun();
  void removeItem_data();
  void removeItem();
  void addItems_data();
  void addItems();
  void openDialogSettings();
  void filterIndexResetAndFolderKept();
  void nothingStoredBetweenLaunches();
  void batchWindowReadsControls();
  void aboutShownModally();
  void exitWhileIdleCloses();
  void buttonPictures_data();
  void buttonPictures();
};

// Places are relative to the parent in the second column. The status panel starts at y 312, below
// the collapsed height of 310, and ends at 345, which leaves 3 pixels at the expanded height of
// 348.
void HauptTest::controlGeometry_data() {
  QTest::addColumn<QString>("name");
  QTest::addColumn<QString>("parent");
  QTest::addColumn<QRect>("geometry");

  QTest::newRow("GroupBox1") << "GroupBox1"
                             << "Haupt" << QRect(5, 8, 209, 265);
  QTest::newRow("BoxFiles") << "BoxFiles"
                            << "GroupBox1" << QRect(16, 24, 177, 201);
  QTest::newRow("BtnAddItem") << "BtnAddItem"
                              << "GroupBox1" << QRect(14, 232, 99, 25);
  QTest::newRow("BtnRemoveItem") << "BtnRemoveItem"
                                 << "GroupBox1" << QRect(118, 232, 75, 25);
  QTest::newRow("GroupBox2") << "GroupBox2"
                             << "Haupt" << QRect(221, 8, 185, 81);
  QTest::newRow("CheckFONT") << "CheckFONT"
                             << "GroupBox2" << QRect(16, 24, 129, 17);
  QTest::newRow("CheckALIGN") << "CheckALIGN"
                              << "GroupBox2" << QRect(16, 48, 145, 17);
  QTest::newRow("GroupBox3") << "GroupBox3"
                             << "Haupt" << QRect(221, 200, 185, 73);
  QTest::newRow("CheckBackUp") << "CheckBackUp"
                               << "GroupBox3" << QRect(16, 24, 161, 17);
  QTest::newRow("EdBackUpPrefix") << "EdBackUpPrefix"
                                  << "GroupBox3" << QRect(104, 40, 73, 21);
  QTest::newRow("Label1") << "Label1"
                          << "GroupBox3" << QRect(40, 44, -1, 13);
  QTest::newRow("BtnExec") << "BtnExec"
                           << "Haupt" << QRect(5, 280, 209, 25);
  QTest::newRow("BtnAbout") << "BtnAbout"
                            << "Haupt" << QRect(223, 280, 89, 25);
  QTest::newRow("BtnExit") << "BtnExit"
                           << "Haupt" << QRect(319, 280, 89, 25);
  QTest::newRow("GroupBox4") << "GroupBox4"
                             << "Haupt" << QRect(221, 96, 185, 97);
  QTest::newRow("CheckDelCSS") << "CheckDelCSS"
                               << "GroupBox4" << QRect(16, 24, 97, 17);
  QTest::newRow("CheckAddCSS") << "CheckAddCSS"
                               << "GroupBox4" << QRect(16, 48, 97, 17);
  QTest::newRow("EdLinkHref") << "EdLinkHref"
                              << "GroupBox4" << QRect(72, 64, 105, 21);
  QTest::newRow("Label2") << "Label2"
                          << "GroupBox4" << QRect(40, 68, -1, 13);
  QTest::newRow("Panel1") << "Panel1"
                          << "Haupt" << QRect(6, 312, 401, 33);
  QTest::newRow("GaugeStatus") << "GaugeStatus"
                               << "Panel1" << QRect(4, 4, 25, 25);
  QTest::newRow("LblStatus") << "LblStatus"
                             << "Panel1" << QRect(40, 10, 353, 13);
}

void HauptTest::controlGeometry() {
  QFETCH(QString, name);
  QFETCH(QString, parent);
  QFETCH(QRect, geometry);
  ShowWindow();
  // The temporary byte array lives until the end of the full expression, so the pointer into it is
  // valid for the duration of the call. The same pattern recurs in the tests below.
  QWidget* control = Control(name.toLatin1().constData());
  QCOMPARE(control->parentWidget()->objectName(), parent);
  // Width -1: a label as wide as its text.
  if (geometry.width() < 0) geometry.setWidth(control->sizeHint().width());
  QCOMPARE(control->geometry(), geometry);
  // isVisibleTo() asks whether the control is hidden, not whether it lies inside the window's
  // edges. It therefore holds for the status panel too, although the collapsed window ends above
  // it.
  QVERIFY(control->isVisibleTo(window_.get()));
}

void HauptTest::controlTexts_data() {
  QTest::addColumn<QString>("name");
  QTest::addColumn<QString>("text");

  QTest::newRow("GroupBox1") << "GroupBox1"
                             << "Dateien";
  QTest::newRow("BtnAddItem") << "BtnAddItem"
                              << "&Hinzufügen";
  QTest::newRow("BtnRemoveItem") << "BtnRemoveItem"
                                 << "&Entfernen";
  QTest::newRow("GroupBox2") << "GroupBox2"
                             << "Allgemein";
  QTest::newRow("CheckFONT") << "CheckFONT"
                             << "FONT-Tags entfernen";
  QTest::newRow("CheckALIGN") << "CheckALIGN"
                              << "ALIGN-Attribute entfernen";
  QTest::newRow("GroupBox3") << "GroupBox3"
                             << "Optionen";
  QTest::newRow("CheckBackUp") << "CheckBackUp"
                               << "Sicherheitskopien erstellen";
  QTest::newRow("EdBackUpPrefix") << "EdBackUpPrefix"
                                  << "backup_";
  QTest::newRow("Label1") << "Label1"
                          << "Dateiprefix:";
  QTest::newRow("BtnExec") << "BtnExec"
                           << "&Ausführen";
  QTest::newRow("BtnAbout") << "BtnAbout"
                            << "Ü&ber";
  QTest::newRow("BtnExit") << "BtnExit"
                           << "Been&den";
  QTest::newRow("GroupBox4") << "GroupBox4"
                             << "Link Rel=\"Stylesheet\"";
  QTest::newRow("CheckDelCSS") << "CheckDelCSS"
                               << "Entfernen";
  QTest::newRow("CheckAddCSS") << "CheckAddCSS"
                               << "Hinzufügen";
  QTest::newRow("EdLinkHref") << "EdLinkHref"
                              << "stylesheet.css";
  QTest::newRow("Label2") << "Label2"
                          << "Href:";
}

// The class of the control decides where its caption is read. Check boxes and push buttons share
// the QAbstractButton branch and are told apart inside it for their own start state.
void HauptTest::controlTexts() {
  QFETCH(QString, name);
  QFETCH(QString, text);
  QWidget* control = Control(name.toLatin1().constData());
  if (auto* box = qobject_cast<QGroupBox*>(control)) {
    QCOMPARE(box->title(), text);
  } else if (auto* button = qobject_cast<QAbstractButton*>(control)) {
    QCOMPARE(button->text(), text);
    if (auto* check = qobject_cast<QCheckBox*>(control)) QVERIFY(!check->isChecked());
    if (auto* push = qobject_cast<QPushButton*>(control)) {
      // Neither default nor auto-default: an auto-default button may turn into the default button
      // of a dialog when it gets the focus, and would then be drawn differently. Enter on a
      // focused button is covered by enterPressesFocusedButton().
      QVERIFY(!push->isDefault());
      QVERIFY(!push->autoDefault());
    }
  } else if (auto* edit = qobject_cast<QLineEdit*>(control)) {
    QCOMPARE(edit->text(), text);
  } else if (auto* label = qobject_cast<QLabel*>(control)) {
    QCOMPARE(label->text(), text);
  } else {
    QFAIL("unexpected control class");
  }
}

void HauptTest::textsFitTheirControls() {
  // Each caption, in the window's font, fits inside its control.
  const QFontMetrics metrics(window_->font());
  // A check of the test's own ground: with a font of another height the widths measured below
  // would say nothing about the real window.
  QVERIFY(metrics.height() >= 12 && metrics.height() <= 14);
  for (QCheckBox* check : window_->findChildren<QCheckBox*>()) {
    // The room the style leaves for the text right of the indicator.
    QStyleOptionButton option;
    // initFrom() copies the rectangle and state of the check box into the option, from which the
    // style works out the room. The caption is not part of that and is set separately.
    option.initFrom(check);
    option.text = check->text();
    const QRect room = check->style()->subElementRect(QStyle::SE_CheckBoxContents, &option, check);
    QVERIFY2(metrics.horizontalAdvance(Plain(check->text())) <= room.width(),
             qPrintable(check->objectName()));
  }
  for (QPushButton* button : window_->findChildren<QPushButton*>()) {
    // findChildren() searches the whole tree, and the open dialog is a child of the window as
    // well. Buttons with Qt's internal names are passed over here, and others outside the group
    // boxes and the window just below.
    if (button->objectName().startsWith(QLatin1String("qt_"))) continue;
    if (!button->parentWidget()->objectName().startsWith(QLatin1String("GroupBox")) &&
        button->parentWidget() != window_.get())
      continue;  // the open dialog's own buttons
    // Adds 16 + 4 + 6 = 26 pixels to the caption. BtnRemoveItem, the narrowest button at 75
    // pixels, thus has 49 left for its text.
    const int needed = metrics.horizontalAdvance(Plain(button->text())) + 16 + 4 + 2 * 3;
    QVERIFY2(needed <= button->width(), qPrintable(button->objectName()));
  }
  for (QGroupBox* box : window_->findChildren<QGroupBox*>())
    QVERIFY2(metrics.horizontalAdvance(box->title()) + 2 * 8 <= box->width(),
             qPrintable(box->objectName()));
  // The labels end before the fields they name.
  QVERIFY(Control("Label1")->geometry().right() < Control("EdBackUpPrefix")->x());
  QVERIFY(Control("Label2")->geometry().right() < Control("EdLinkHref")->x());
  for (const char* name : {"EdBackUpPrefix", "EdLinkHref"}) {
    QLineEdit* edit = Control<QLineEdit>(name);
    // Six pixels are kept free of the text. The 73 pixels of EdBackUpPrefix leave 67 for its start
    // value, and the 105 of EdLinkHref leave 99.
    QVERIFY2(metrics.horizontalAdvance(edit->text()) + 2 * 3 <= edit->width(), name);
  }
  // The longest status texts of a run with a short file name stay on one line.
  QVERIFY(metrics.horizontalAdvance(UiText(texts::InsertingStylesheetText("index.html"))) <=
          Status()->width());
}

void HauptTest::windowSettings() {
  QCOMPARE(window_->objectName(), QStringLiteral("Haupt"));
  QCOMPARE(window_->windowTitle(), UiText(texts::MainWindowTitle("1.1", build_info::kMakerHost)));
  const Qt::WindowFlags flags = window_->windowFlags();
  QVERIFY(flags & Qt::WindowMinimizeButtonHint);
  QVERIFY(flags & Qt::WindowCloseButtonHint);
  QVERIFY(flags & Qt::WindowSystemMenuHint);
  QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
  // Equal widths in minimum and maximum fix the width at 413, while the height may lie anywhere
  // from 310 to 348. heights() tries out both.
  QCOMPARE(window_->minimumSize(), QSize(413, 310));
  QCOMPARE(window_->maximumSize(), QSize(413, 348));
  // A size in pixels does not change with the screen's resolution, which matters because every
  // control has a fixed place and size in pixels.
  QCOMPARE(window_->font().pixelSize(), 11);
  // Every control uses the window's font.
  QCOMPARE(Control("CheckBackUp")->font(), window_->font());
  QCOMPARE(Gauge()->font(), window_->font());
  // Start values of the status panel.
  QCOMPARE(Gauge()->Maximum(), 100);
  QCOMPARE(Gauge()->Position(), 0);
  QCOMPARE(List()->count(), 0);
  QCOMPARE(List()->selectionMode(), QAbstractItemView::SingleSelection);
  QVERIFY(!List()->isSortingEnabled());
}

void HauptTest::firstShowingCollapsesAndCentres() {
  QCOMPARE(window_->height(), 348);  // the layout's size before the first showing
  ShowWindow();
  // Showing the window is what collapses it: the height was 348 just above and is 310 now, with no
  // other call in between.
  QCOMPARE(window_->size(), QSize(413, 310));
  QCOMPARE(Status()->text(), UiText(texts::kReady));
  // Centred on the pointer's screen (the only one here) at the collapsed
  // size, frame included; placement_tests has two screens.
  QTRY_COMPARE(window_->frameGeometry().center(), window_->screen()->geometry().center());
  // The status panel lies below the bottom edge, just under the button row.
  QVERIFY(Control("Panel1")->y() >= window_->height());
  // The buttons begin at y 280 and are 25 high, so their last row of pixels is 304, inside the
  // collapsed height.
  QVERIFY(Control("BtnExec")->geometry().bottom() < window_->height());

  // Shown again later: collapsed again, not moved back to the centre.
  window_->ShowProgress(-1, -1, "x");
  // Moves the window off the centre. Without this, a second centring on showing would leave the
  // position as it was and go unseen.
  window_->move(window_->pos() + QPoint(30, 20));
  const QPoint moved = window_->pos();
  window_->hide();
  window_->show();
  QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
  // Lets anything the showing has queued run first, so that a late move or resize would still be
  // caught by the comparisons below.
  QVERIFY(RunPostedEvents());
  QCOMPARE(window_->pos(), moved);
  QCOMPARE(window_->height(), 310);
}

void HauptTest::heights() {
  ShowWindow();
  // None of the three values asks for a change, yet the call still expands the window: the height
  // does not depend on what is shown.
  window_->ShowProgress(-1, -1, "");
  QCOMPARE(window_->size(), QSize(413, 348));
  // The status panel is fully in view with 3 pixels below it.
  QCOMPARE(window_->height() - Control("Panel1")->geometry().bottom() - 1, 3);
  // The user may drag between the heights, not beyond, and not the width.
  window_->resize(500, 330);
  // The width of 500 is cut back to 413, while 330 lies within the allowed heights and is kept.
  // The next two calls run into the upper limit and then the lower one.
  QCOMPARE(window_->size(), QSize(413, 330));
  window_->resize(413, 400);
  QCOMPARE(window_->height(), 348);
  window_->resize(413, 200);
  QCOMPARE(window_->height(), 310);
}

void HauptTest::enterPressesFocusedButton_data() {
  QTest::addColumn<QString>("button");
  QTest::addColumn<int>("key");
  QTest::addColumn<bool>("enabled");
  QTest::addColumn<int>("clicks");

  for (const char* name : {"BtnAddItem", "BtnRemoveItem", "BtnExec", "BtnAbout", "BtnExit"}) {
    QTest::addRow("%s, Enter", name) << name << int(Qt::Key_Return) << true << 1;
    QTest::addRow("%s, keypad Enter", name) << name << int(Qt::Key_Enter) << true << 1;
    QTest::addRow("%s, Space", name) << name << int(Qt::Key_Space) << true << 1;
  }
  // The counterpart to the rows above: the same key on a disabled button must not count as a
  // click.
  QTest::newRow("disabled button, Enter") << "BtnExec" << int(Qt::Key_Return) << false << 0;
}

void HauptTest::enterPressesFocusedButton() {
  QFETCH(QString, button);
  QFETCH(int, key);
  QFETCH(bool, enabled);
  QFETCH(int, clicks);
  ShowWindow();
  // A window that is not active has no focus widget, so the check of the focus below needs the
  // activation first.
  window_->activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(window_.get()));
  auto* target = Control<QPushButton>(button.toLatin1().constData());
  // Only the press is counted: the button's own handler is taken off.
  QObject::disconnect(target, &QPushButton::clicked, window_.get(), nullptr);
  int clicked = 0;
  connect(target, &QPushButton::clicked, this, [&] { ++clicked; });
  // The focus is set while the button is still enabled, since a disabled widget does not accept
  // it. Disabling may move the focus away afterwards, but the key is sent to the button itself and
  // does not depend on it.
  target->setFocus();
  QCOMPARE(QApplication::focusWidget(), target);
  target->setEnabled(enabled);

  // A real keypad Enter arrives with the keypad modifier, so the simulated one carries it too.
  const Qt::KeyboardModifiers modifiers =
      key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier;
  QTest::keyClick(target, Qt::Key(key), modifiers);
  QCOMPARE(clicked, clicks);
  // Still no default button: nothing is drawn as one.
  QVERIFY(!target->isDefault());
}

void HauptTest::accessibleNames_data() {
  QTest::addColumn<QString>("control");
  QTest::addColumn<QString>("name");
  QTest::newRow("file list") << "BoxFiles" << UiText(texts::kFilesAccessibleName);
  QTest::newRow("prefix field, by its label") << "EdBackUpPrefix"
                                              << "Dateiprefix:";
  QTest::newRow("href field, by its label") << "EdLinkHref"
                                            << "Href:";
  QTest::newRow("stylesheet removal")
      << "CheckDelCSS" << UiText(texts::kDeleteStylesheetAccessibleName);
  QTest::newRow("stylesheet insertion")
      << "CheckAddCSS" << UiText(texts::kAddStylesheetAccessibleName);
  QTest::newRow("gauge") << "GaugeStatus" << UiText(texts::kProgressAccessibleName);
  // The caption is "&Entfernen", and the name read out has no mark. CheckDelCSS bears the word
  // "Entfernen" as well, which is why that check box has a name of its own above: two controls may
  // not share one.
  QTest::newRow("remove button keeps its caption") << "BtnRemoveItem"
                                                   << "Entfernen";
  QTest::newRow("FONT check box keeps its caption") << "CheckFONT"
                                                    << "FONT-Tags entfernen";
}

void HauptTest::accessibleNames() {
  QFETCH(QString, control);
  QFETCH(QString, name);
  QWidget* widget = Control(control.toLatin1().constData());
  // Asks the same interface that assistive programs use, so names derived from captions and label
  // buddies are covered along with those set explicitly.
  QAccessibleInterface* access = QAccessible::queryAccessibleInterface(widget);
  QVERIFY(access);
  QCOMPARE(access->text(QAccessible::Name), name);

  // Every control that takes the focus has a name, and no two share one.
  QStringList names;
  for (QWidget* w : window_->findChildren<QWidget*>()) {
    // Leaves out the open dialog's controls, which are found as children but belong to another
    // window, and whatever cannot take the focus.
    if (w->window() != window_.get() || w->focusPolicy() == Qt::NoFocus) continue;
    if (qobject_cast<QScrollBar*>(w) || w->parentWidget() == List()) continue;  // the list's own
    const QString n = QAccessible::queryAccessibleInterface(w)->text(QAccessible::Name);
    QVERIFY2(!n.isEmpty(), qPrintable(w->objectName()));
    QVERIFY2(!names.contains(n), qPrintable(n));
    names << n;
  }
  // The same 13 controls that tabOrder() passes through. A new control that takes the focus
  // changes this number and the list there.
  QCOMPARE(names.size(), 13);
  // The fields' labels name them, no layout changed by that.
  QCOMPARE(Control<QLabel>("Label1")->buddy(), Control("EdBackUpPrefix"));
  QCOMPARE(Control<QLabel>("Label2")->buddy(), Control("EdLinkHref"));
}

void HauptTest::tabOrder() {
  ShowWindow();
  window_->activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(window_.get()));
  List()->setFocus();
  // Ends with the first control again: 13 Tab presses from the file list pass through the other 12
  // and come back round to it.
  const QStringList expected{"BoxFiles",   "BtnAddItem",  "BtnRemoveItem",  "CheckFONT",
                             "CheckALIGN", "CheckBackUp", "EdBackUpPrefix", "BtnExec",
                             "BtnAbout",   "BtnExit",     "CheckDelCSS",    "CheckAddCSS",
                             "EdLinkHref", "BoxFiles"};
  QStringList seen{QApplication::focusWidget()->objectName()};
  for (int i = 1; i < expected.size(); ++i) {
    // The key goes to whichever control has the focus at that moment, so one wrong step shows in
    // every later entry of the list as well.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    seen << QApplication::focusWidget()->objectName();
  }
  QCOMPARE(seen, expected);
}

void HauptTest::showProgress_data() {
  QTest::addColumn<int>("position");
  QTest::addColumn<int>("maximum");
  QTest::addColumn<QString>("text");
  QTest::addColumn<int>("wantPosition");
  QTest::addColumn<int>("wantMaximum");
  QTest::addColumn<QString>("wantText");

  // Before each row: maximum 9, position 3, status "vorher", window collapsed
  // or dragged half-way.
  QTest::newRow("maximum 0 leaves the maximum") << 5 << 0 << "a" << 5 << 9 << "a";
  QTest::newRow("maximum -1 leaves the maximum") << 5 << -1 << "a" << 5 << 9 << "a";
  QTest::newRow("position 0 leaves the position") << 0 << 20 << "a" << 3 << 20 << "a";
  QTest::newRow("position -1 leaves the position") << -1 << 20 << "a" << 3 << 20 << "a";
  QTest::newRow("empty text leaves the status line") << 4 << 9 << "" << 4 << 9 << "vorher";
  // The position never ends up above the maximum: 7 of 4 becomes 4 of 4. The next row gives only a
  // new maximum of 2, and the position of 3 already shown is pulled down to 2.
  QTest::newRow("position 7 with maximum 4 fills the gauge") << 7 << 4 << "a" << 4 << 4 << "a";
  QTest::newRow("lower maximum pulls the position down") << -1 << 2 << "a" << 2 << 2 << "a";
  QTest::newRow("nothing given changes nothing") << -1 << -1 << "" << 3 << 9 << "vorher";
  QTest::newRow("umlauts reach the status line")
      << 1 << 1 << UiText(texts::InsertingStylesheetText("index.html")) << 1 << 1
      << UiText(texts::InsertingStylesheetText("index.html"));
}

void HauptTest::showProgress() {
  QFETCH(int, position);
  QFETCH(int, maximum);
  QFETCH(QString, text);
  QFETCH(int, wantPosition);
  QFETCH(int, wantMaximum);
  QFETCH(QString, wantText);

  // Runs once from the collapsed height and once from one the user may have dragged to. The window
  // is made anew for each, because the first pass has already changed the gauge and the status
  // line.
  for (int startHeight : {310, 329}) {
    window_ = std::make_unique<ui::THaupt>();
    ShowWindow();
    // Sets the known starting values. This also expands the window, so the resize to the starting
    // height has to come after it.
    window_->ShowProgress(3, 9, "vorher");
    window_->resize(413, startHeight);
    QCOMPARE(window_->height(), startHeight);

    // toStdString() gives UTF-8, the form in which the call takes its text; the row with umlauts
    // depends on it.
    window_->ShowProgress(position, maximum, text.toStdString());
    QCOMPARE(window_->height(), 348);
    QCOMPARE(Gauge()->Position(), wantPosition);
    QCOMPARE(Gauge()->Maximum(), wantMaximum);
    QCOMPARE(Status()->text(), wantText);
  }
}

void HauptTest::showProgressRepaintsAtOnce() {
  // Gauge and status line are painted inside ShowProgress before it handles
  // pending events: an event queued before the call sees them painted
  // already (a mere update() would paint only after it).
  ShowWindow();
  window_->ShowProgress(0, 4, std::string(texts::kPreparing));
  // Finishes the painting left over from showing and expanding the window, so that the counters
  // made next see only what the following call causes.
  QVERIFY(RunPostedEvents());
  PaintCounter gaugePaints(Gauge());
  PaintCounter statusPaints(Status());
  bool paintedBeforeEvents = false;
  // Queued before the call under test. If ShowProgress() handled this event before painting, both
  // counts would still be 0 and the flag would stay false.
  QMetaObject::invokeMethod(
      window_.get(), [&] { paintedBeforeEvents = gaugePaints.count > 0 && statusPaints.count > 0; },
      Qt::QueuedConnection);
  window_->ShowProgress(4, -1, texts::LoadingText("a.html"));
  QVERIFY(paintedBeforeEvents);
  const QImage gauge = Gauge()->grab().toImage();
  QVERIFY(qGray(gauge.pixel(7, 4)) < 64);  // upper left of the disc: dark when full
}

void HauptTest::showProgressShowsEachChange_data() {
  QTest::addColumn<int>("position");
  QTest::addColumn<QString>("text");
  QTest::addColumn<int>("wantPosition");
  QTest::addColumn<QString>("wantText");

  // The gauge stands at 100 of 1000 (10 %) with "a.html: wird geladen...".
  const QString loading_a = UiText(texts::LoadingText("a.html"));
  // The maximum stays at 1000, so one percent is 10 steps: positions 101 and 105 still show 10 %,
  // 500 shows 50 % and 990 shows 99 %. A position of -1 keeps 100, and an empty text keeps the
  // line.
  QTest::newRow("same share, same text") << 101 << loading_a << 101 << loading_a;
  QTest::newRow("new position, same share, no text") << 105 << "" << 105 << loading_a;
  QTest::newRow("new share only") << 500 << "" << 500 << loading_a;
  const QString writing_a = UiText(texts::WritingText("a.html"));
  QTest::newRow("new text only") << -1 << writing_a << 100 << writing_a;
  const QString loading_b = UiText(texts::LoadingText("b.html"));
  QTest::newRow("both") << 990 << loading_b << 990 << loading_b;
}

void HauptTest::showProgressShowsEachChange() {
  // Whatever a call changes is on the screen before the events queued
  // before it are handled, and stays so afterwards: the gauge shows the new
  // share and the status line the new text.
  QFETCH(int, position);
  QFETCH(QString, text);
  QFETCH(int, wantPosition);
  QFETCH(QString, wantText);
  ShowWindow();
  // Goes through 1 % before the 10 % each row starts from, and sets the text that the second call
  // leaves alone because its own is empty.
  window_->ShowProgress(10, 1000, texts::LoadingText("a.html"));
  window_->ShowProgress(100, 1000, "");  // 10 %
  QVERIFY(RunPostedEvents());
  // Taken after the pending events have run, so this is the settled picture of 10 % against which
  // an unchanged share is compared.
  const QImage gauge_before = Gauge()->grab().toImage();
  const QString text_before = Status()->text();
  PaintCounter gauge_paints(Gauge());
  PaintCounter status_paints(Status());
  bool gauge_painted = false, status_painted = false;
  QMetaObject::invokeMethod(
      window_.get(),
      [&] {
        gauge_painted = gauge_paints.count > 0;
        status_painted = status_paints.count > 0;
      },
      Qt::QueuedConnection);
  window_->ShowProgress(position, -1, text.toStdString());
  QVERIFY(RunPostedEvents());
  QCOMPARE(Gauge()->Position(), wantPosition);
  QCOMPARE(Gauge()->Maximum(), 1000);
  QCOMPARE(Status()->text(), wantText);
  // With a maximum of 1000, dividing by 10 gives the whole percent: 105 / 10 is 10, the share
  // shown before, while 500 / 10 is 50 and counts as new.
  const bool new_share = wantPosition / 10 != 10;
  // A new share must have been painted before the queued event ran. For an unchanged share nothing
  // is said about painting, only that the picture is the same as before.
  if (new_share) QVERIFY(gauge_painted);
  else QCOMPARE(Gauge()->grab().toImage(), gauge_before);
  // Only a changed text requires a painting. With the same text the line may be painted or not.
  if (wantText != text_before) QVERIFY(status_painted);
}

void HauptTest::resetStatus() {
  ShowWindow();
  // Leaves the window expanded with all three values away from their start, so that each thing
  // ResetStatus() puts back is seen to change.
  window_->ShowProgress(3, 9, texts::WritingText("a.html"));
  window_->ResetStatus();
  QCOMPARE(window_->height(), 310);
  QCOMPARE(Gauge()->Position(), 0);
  QCOMPARE(Gauge()->Maximum(), 9);  // the maximum stays
  QCOMPARE(Status()->text(), UiText(texts::kReady));
  // From a dragged height too.
  window_->resize(413, 333);
  window_->ResetStatus();
  QCOMPARE(window_->height(), 310);
}

void HauptTest::statusShowsNamesAsText_data() {
  QTest::addColumn<QString>("name");
  // Each name contains something that rich text would interpret: a tag, an entity or a line break.
  // With automatic detection of the format a label could swallow parts of such a file name.
  QTest::newRow("tags in the name") << "<b>x</b>.html";
  QTest::newRow("entity in the name") << "a&lt;b.html";
  QTest::newRow("line break tag and ampersand") << "a<br>b & c.htm";
}

void HauptTest::statusShowsNamesAsText() {
  // The status line shows exactly what a plain-text label shows for the
  // same text, in the same place.
  QFETCH(QString, name);
  ShowWindow();
  const QString text = UiText(texts::LoadingText(name.toStdString()));
  window_->ShowProgress(1, 2, text.toStdString());
  QCOMPARE(Status()->text(), text);
  QCOMPARE(Status()->textFormat(), Qt::PlainText);

  QLabel reference(Status()->parentWidget());
  // Place and alignment are copied from the status line, and the font comes from the parent both
  // share, so only the way the text is drawn can make a difference.
  reference.setTextFormat(Qt::PlainText);
  reference.setGeometry(Status()->geometry());
  reference.setAlignment(Status()->alignment());
  reference.setAutoFillBackground(true);
  reference.setText(text);
  // grab() renders a widget even when it has not been shown, so the reference label does not need
  // to appear on the screen here.
  QCOMPARE(Status()->grab().toImage(), reference.grab().toImage());
  // Every label of the window takes its text as text.
  for (QLabel* label : window_->findChildren<QLabel*>()) {
    if (label->window() != window_.get()) continue;  // the open dialog's own
    QVERIFY2(label->textFormat() == Qt::PlainText, qPrintable(label->objectName()));
  }
}

void HauptTest::statusLineLooksAsAPlainLabel_data() {
  QTest::addColumn<QStringList>("texts");

  // Gives the status texts for one file from loading to writing. Neighbouring texts begin with the
  // same name and differ after it, so a wrong redraw of only a part of the line would show.
  auto steps = [](const std::string& name) {
    QStringList all;
    for (const std::string& text :
         {texts::LoadingText(name), texts::RemovingFontText(name), texts::RemovingAlignText(name),
          texts::RemovingStylesheetText(name), texts::InsertingStylesheetText(name),
          texts::WritingText(name)})
      all << UiText(text);
    return all;
  };
  auto loading = [](const QStringList& names) {
    QStringList all;
    for (const QString& name : names) all << UiText(texts::LoadingText(name.toStdString()));
    return all;
  };
  QTest::newRow("the steps of one file") << steps("index.html");
  QTest::newRow("the steps of two files") << steps("a.html") + steps("seite00042.htm");
  QTest::newRow("umlauts and sharp s in the name") << steps("Übersicht_Größe_ä.html");
  // Names that run past the 353 pixels of the line, one of wide letters and one of many narrow
  // ones. The cut at the right edge has to be the same as a plain label's.
  QTest::newRow("a name wider than the line")
      << steps(std::string(70, 'W') + ".html") + loading({QString(200, QLatin1Char('i'))});
  // The name is followed directly by a colon, and some letters move closer to their neighbour. The
  // pixels therefore depend on the pair, not on the name and the rest drawn each for itself.
  QTest::newRow("names ending in letters that kern")
      << loading({"AT", "AY", "LT", "f", "r", "7", "1", "W", "V", "a.", "x,"});
  // The colon also separates the name from the step, so names that contain one, or consist of
  // nothing else, must not shift where the text is taken apart.
  QTest::newRow("colons in the name") << loading({"a: b.html", "x:.html", ":", ": :"});
  QTest::newRow("texts without a step")
      << QStringList{UiText(texts::kPreparing), UiText(texts::kAllDone), UiText(texts::kReady)};
  // In the last name an accent is a character of its own that is drawn over the letter before it,
  // so the number of characters is not the number of drawn signs.
  QTest::newRow("Greek, Cyrillic and a combining accent")
      << loading({QStringLiteral("Ωμέγα.html"), QStringLiteral("Привет.html"),
                  QStringLiteral("e\u0301t\u0308.html")});
  QTest::newRow("letters from a fallback font")
      << loading({QStringLiteral("\u0532\u0561\u0580\u0565\u0582.html"),
                  QStringLiteral("\u0250\u0283.html"), QStringLiteral("a.html")}) +
             steps("\u0532.html");
  // Ends with an ordinary name, to see that nothing of the special texts before it is left on the
  // line.
  QTest::newRow("right to left, line break and tab in the name")
      << loading({QStringLiteral("\u05e9\u05dc\u05d5\u05dd.html"), QStringLiteral("a\nb.html"),
                  QStringLiteral("a\tb.html"), QStringLiteral("after.html")});
}

void HauptTest::statusLineLooksAsAPlainLabel() {
  // Each text, shown in turn as a run shows it, gives the pixels that a
  // plain-text QLabel of the same place and look gives: in the window as
  // painted by ShowProgress, and as grabbed.
  QFETCH(QStringList, texts);
  ShowWindow();
  QLabel* status = Status();
  // The place is needed in the window's coordinates, because the pixels are read from the window
  // as a whole, while the label's own geometry is relative to the panel.
  const QRect place(status->mapTo(window_.get(), QPoint(0, 0)), status->size());
  auto painted = [&] {
    // Reads what is on the screen now. Unlike grab() it does not make the widget paint again, so
    // it shows whether ShowProgress() itself has painted correctly.
    return window_->screen()
        ->grabWindow(window_->winId(), place.x(), place.y(), place.width(), place.height())
        .toImage();
  };
  for (const QString& text : texts) {
    // The same window is used for all texts of a row, so remains of a longer text before would be
    // found. Position and maximum are left alone.
    window_->ShowProgress(-1, -1, text.toStdString());
    QCOMPARE(status->text(), text);
    // Has to be taken before the reference label is made, as that one is about to cover the same
    // place.
    const QImage shown = painted();
    const QImage grabbed = status->grab().toImage();

    QLabel reference(status->parentWidget());
    reference.setTextFormat(Qt::PlainText);
    reference.setGeometry(status->geometry());
    reference.setAlignment(status->alignment());
    reference.setAutoFillBackground(true);
    reference.setText(text);
    // A child added to a visible parent stays hidden until it is shown. It then lies on top of the
    // status line, and the repaint brings it to the screen at once.
    reference.show();
    reference.repaint();
    // The second reading of the same place now sees the reference label, while shown still holds
    // the status line. The label is destroyed at the end of the pass and uncovers the line for the
    // next text.
    QVERIFY2(painted() == shown, qPrintable(text));
    QVERIFY2(reference.grab().toImage() == grabbed, qPrintable(text));
  }
}

void HauptTest::inputsDuringRun_data() {
  QTest::addColumn<QString>("name");
  QTest::addColumn<bool>("takesInput");

  // The inputs locked during a run and those left usable are listed by name in two groups.
  // Together they are the 13 controls of the tab order.
  for (const char* locked : {"BoxFiles", "BtnAddItem", "BtnRemoveItem", "CheckFONT", "CheckALIGN",
                             "CheckBackUp", "EdBackUpPrefix", "BtnExec"})
    QTest::addRow("%s locked", locked) << QString::fromLatin1(locked) << false;
  for (const char* open : {"CheckDelCSS", "CheckAddCSS", "EdLinkHref", "BtnAbout", "BtnExit"})
    QTest::addRow("%s usable", open) << QString::fromLatin1(open) << true;
}

void HauptTest::inputsDuringRun() {
  QFETCH(QString, name);
  QFETCH(bool, takesInput);
  ShowWindow();
  QWidget* control = Control(name.toLatin1().constData());
  window_->EnableInputs(false);
  QCOMPARE(control->isEnabled(), takesInput);
  // The window itself must stay enabled: isEnabled() is false for every child of a disabled
  // parent, which would lock the exit button as well.
  QVERIFY(window_->isEnabled());
  window_->EnableInputs(true);
  QVERIFY(control->isEnabled());
}

void HauptTest::removeItem_data() {
  QTest::addColumn<int>("count");
  QTest::addColumn<int>("selected");  // -1: none
  QTest::addColumn<QStringList>("left");
  QTest::addColumn<int>("nowSelected");

  // Removing entry 1 of a, b, c moves c up to row 1, so the selected row number stays the same.
  // When the last entry, row 2, goes, no entry follows it, and the selection falls back to row 1.
  QTest::newRow("middle of three selects the follower")
      << 3 << 1 << QStringList{"/d/a.html", "/d/c.html"} << 1;
  QTest::newRow("last of three selects the new last")
      << 3 << 2 << QStringList{"/d/a.html", "/d/b.html"} << 1;
  QTest::newRow("first of three selects the follower")
      << 3 << 0 << QStringList{"/d/b.html", "/d/c.html"} << 0;
  QTest::newRow("only entry leaves nothing selected") << 1 << 0 << QStringList{} << -1;
  QTest::newRow("no selection removes nothing")
      << 3 << -1 << QStringList{"/d/a.html", "/d/b.html", "/d/c.html"} << -1;
  QTest::newRow("empty list stays empty") << 0 << -1 << QStringList{} << -1;
}

void HauptTest::removeItem() {
  QFETCH(int, count);
  QFETCH(int, selected);
  QFETCH(QStringList, left);
  QFETCH(int, nowSelected);
  ShowWindow();
  const QStringList all{"/d/a.html", "/d/b.html", "/d/c.html"};
  List()->addItems(all.mid(0, count));
  // A current entry without a selection does not count as selected.
  if (count > 0) {
    // Makes the first row current without selecting it, the state in which a click on the button
    // has to remove nothing.
    List()->setCurrentRow(0, QItemSelectionModel::NoUpdate);
    List()->clearSelection();
  }
  if (selected >= 0) List()->setCurrentRow(selected);

  QTest::mouseClick(Control("BtnRemoveItem"), Qt::LeftButton);

  QStringList entries;
  for (int i = 0; i < List()->count(); ++i) entries << List()->item(i)->text();
  QCOMPARE(entries, left);
  const QList<QListWidgetItem*> chosen = List()->selectedItems();
  // Takes the row from the selection and not from currentRow(), since a list can have a current
  // entry with nothing selected. An empty selection becomes -1 as in the table.
  QCOMPARE(chosen.isEmpty() ? -1 : List()->row(chosen.first()), nowSelected);
}

void HauptTest::addItems_data() {
  QTest::addColumn<QStringList>("listed");  // before the click
  QTest::addColumn<QStringList>("choose");  // empty: cancel the dialog
  QTest::addColumn<QStringList>("want");

  QTest::newRow("two files in the dialog's order")
      << QStringList{} << QStringList{"b.html", "a.htm"} << QStringList{"b.html", "a.htm"};
  // The list does not check for duplicates: choosing a file that is already there adds a second
  // entry with the same path.
  QTest::newRow("a listed file is listed twice")
      << QStringList{"a.htm"} << QStringList{"a.htm"} << QStringList{"a.htm", "a.htm"};
  QTest::newRow("cancel adds nothing")
      << QStringList{"a.htm"} << QStringList{} << QStringList{"a.htm"};
}

void HauptTest::addItems() {
  QFETCH(QStringList, listed);
  QFETCH(QStringList, choose);
  QFETCH(QStringList, want);
  QTemporaryDir folder;
  QVERIFY(folder.isValid());
  // The dialog accepts only existing files, so both have to be there before it opens. They may be
  // empty, since adding does not need their contents here.
  for (const char* name : {"a.htm", "b.html"}) {
    QFile file(folder.filePath(QLatin1String(name)));
    QVERIFY(file.open(QIODevice::WriteOnly));
  }
  auto full = [&folder](const QStringList& names) {
    QStringList paths;
    for (const QString& name : names) paths << QDir::toNativeSeparators(folder.filePath(name));
    return paths;
  };
  ShowWindow();
  List()->addItems(full(listed));
  List()->setCurrentRow(0);

  // The click below returns only once the dialog has closed. The answer must therefore be prepared
  // before it, and may refer to the local variables, which live longer than the dialog.
  ModalAnswerer answers;
  answers.Then([&](QWidget* modal) {
    auto* dialog = qobject_cast<QFileDialog*>(modal);
    if (!dialog) return;
    if (choose.isEmpty()) {
      dialog->reject();
      return;
    }
    ChooseFiles(dialog, folder.path(), choose);
  });
  QTest::mouseClick(Control("BtnAddItem"), Qt::LeftButton);
  // Fails when no modal window came up for the prepared answer; the contents of the list alone
  // would not tell that in the cancel row.
  QVERIFY(answers.AllAnswered());

  QStringList entries;
  for (int i = 0; i < List()->count(); ++i) entries << List()->item(i)->text();
  QCOMPARE(entries, full(want));
  if (!listed.isEmpty()) QCOMPARE(List()->currentRow(), 0);  // selection unchanged
}

void HauptTest::openDialogSettings() {
  ShowWindow();
  QString title;
  QStringList shownFilters;
  QStringList filters;
  QFileDialog::FileMode mode = QFileDialog::AnyFile;
  QString suffix;
  bool modal = false;
  ModalAnswerer answers;
  // The settings are read while the dialog is open and compared after it has closed. The lambda
  // has to reach reject(), because BtnAddItemClick() waits for the dialog to end.
  answers.Then([&](QWidget* modal_widget) {
    auto* dialog = qobject_cast<QFileDialog*>(modal_widget);
    if (!dialog) return;
    QCOMPARE(dialog->objectName(), QStringLiteral("MyOpenDlg"));
    title = dialog->windowTitle();
    auto* types = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
    for (int i = 0; types && i < types->count(); ++i) shownFilters << types->itemText(i);
    filters = dialog->nameFilters();
    mode = dialog->fileMode();
    suffix = dialog->defaultSuffix();
    modal = dialog->isModal();
    dialog->reject();
  });
  window_->BtnAddItemClick();
  QVERIFY(answers.AllAnswered());
  QCOMPARE(title, UiText(texts::kOpenDialogTitle));
  // The selection box shows the descriptions without the patterns. Behind "*.*" stands the pattern
  // "*", so files without a dot in their name are listed as well.
  QCOMPARE(shownFilters, (QStringList{"htm/html/php3/css", "*.*"}));
  // The patterns behind the descriptions: the four types, then every file.
  QCOMPARE(filters, (QStringList{"htm/html/php3/css (*.htm *.html *.php3 *.css)", "*.* (*)"}));
  QCOMPARE(mode, QFileDialog::ExistingFiles);
  QCOMPARE(suffix, QStringLiteral("html"));
  QVERIFY(modal);
  QCOMPARE(List()->count(), 0);
}

void HauptTest::filterIndexResetAndFolderKept() {
  QTemporaryDir folder;
  QVERIFY(folder.isValid());
  QFile file(folder.filePath(QStringLiteral("x.css")));
  QVERIFY(file.open(QIODevice::WriteOnly));
  file.close();
  ShowWindow();

  QString filterSecondTime;
  QString folderSecondTime;
  ModalAnswerer answers;
  // Two answers in order, one for each showing of the dialog. The first changes the filter and
  // chooses a file, the second notes what the dialog starts with and cancels.
  answers
      .Then([&](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        if (!dialog) return;
        dialog->selectNameFilter(dialog->nameFilters().value(1));  // the user picks "*.*"
        dialog->setDirectory(folder.path());
        // The full path typed while the dialog shows another folder.
        ChooseFiles(dialog, QDir::rootPath(), {folder.filePath(QStringLiteral("x.css"))});
      })
      .Then([&](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        if (!dialog) return;
        auto* types = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
        // When the box is not found the string stays empty, and the comparison at the end fails
        // instead of the program crashing.
        filterSecondTime = types ? types->currentText() : QString();
        folderSecondTime = dialog->directory().absolutePath();
        dialog->reject();
      });
  window_->BtnAddItemClick();
  // Elsewhere in between: the next showing still starts in the chosen folder.
  QDir::setCurrent(QDir::tempPath());
  // The second showing starts with the first filter again although "*.*" was picked, but keeps the
  // folder of the chosen file, even with the current directory changed just before.
  window_->BtnAddItemClick();
  QVERIFY(answers.AllAnswered());
  QCOMPARE(List()->count(), 1);
  QCOMPARE(filterSecondTime, QStringLiteral("htm/html/php3/css"));
  QCOMPARE(folderSecondTime, QDir(folder.path()).absolutePath());
}

// Every file and folder below `dir`, hidden ones included.
static QStringList Contents(const QString& dir) {
  // The iterator promises no order, which does not matter to the callers: they compare with an
  // empty list or with a single entry.
  QStringList found;
  QDirIterator it(dir, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                  QDirIterator::Subdirectories);
  while (it.hasNext()) found << it.next();
  return found;
}

void HauptTest::nothingStoredBetweenLaunches() {
  // Sessions in child processes whose home and configuration folders are
  // empty: each adds a file through the open dialog and ends.
  QTemporaryDir root;
  QVERIFY(root.isValid());
  const QString home = root.filePath("home");
  const QString config = root.filePath("config");
  const QString files = root.filePath("files");
  for (const QString& dir : {home, config, files}) QVERIFY(QDir().mkpath(dir));
  QFile page(files + "/a.html");
  QVERIFY(page.open(QIODevice::WriteOnly));
  page.close();

  // The child inherits the normal environment, with only the home and configuration folders turned
  // to the empty ones and a platform that needs no display. Anything Qt or the program stores for
  // the user then lands where Contents() can see it.
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("HOME", home);
  env.insert("XDG_CONFIG_HOME", config);
  env.insert("QT_QPA_PLATFORM", "offscreen");
  auto session = [&](const QStringList& extra) {
    QProcess child;
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QStringLiteral(KARVELO_NO_SETTINGS_CHILD), QStringList{files} + extra);
    // A child still running after 30 seconds is killed. It then does not count as ended normally,
    // so the session returns false and the test fails instead of hanging.
    if (!child.waitForFinished(30000)) child.kill();
    const QByteArray output = child.readAll();
    if (child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0)
      qWarning("child: %s", output.constData());
    return child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0;
  };

  // The first session writes nothing; the second finds nothing of it.
  QVERIFY(session({}));
  QCOMPARE(Contents(home), QStringList());
  QCOMPARE(Contents(config), QStringList());
  QVERIFY(session({"fresh"}));
  QCOMPARE(Contents(home), QStringList());
  QCOMPARE(Contents(config), QStringList());

  // State left by some earlier program version is neither used nor changed.
  const QString old = config + "/QtProject.conf";
  QFile conf(old);
  QVERIFY(conf.open(QIODevice::WriteOnly));
  // Written the way Qt's file dialog keeps its history, and pointing to the folder with the test
  // page, so a dialog that reads this file would start there.
  const QByteArray state = "[FileDialog]\nhistory=file://" + QFile::encodeName(files) +
                           "\nlastVisited=file://" + QFile::encodeName(files) +
                           "\nviewMode=Detail\n";
  conf.write(state);
  conf.close();
  QVERIFY(session({"fresh"}));
  // No file has been added beside the old one, and the comparison of the bytes below shows that
  // the old one was not rewritten either.
  QCOMPARE(Contents(config), QStringList({old}));
  QVERIFY(conf.open(QIODevice::ReadOnly));
  QCOMPARE(conf.readAll(), state);
  QCOMPARE(Contents(home), QStringList());
}

void HauptTest::batchWindowReadsControls() {
  // The run reads each choice from its control at the moment it asks.
  batch::RunHost& run_side = window_->Presenter();
  QCOMPARE(run_side.FileCount(), 0);
  QVERIFY(batch::TickedEdits(run_side).empty());
  QVERIFY(!run_side.BackUpChecked());
  QCOMPARE(run_side.BackUpPrefix(), std::string("backup_"));
  QCOMPARE(run_side.LinkHref(), std::string("stylesheet.css"));

  List()->addItems({QStringLiteral("/tmp/ä/ö.html"), QStringLiteral("/tmp/b.htm")});
  Control<QCheckBox>("CheckFONT")->setChecked(true);
  Control<QCheckBox>("CheckAddCSS")->setChecked(true);
  Control<QLineEdit>("EdLinkHref")->setText(QStringLiteral(" ä.css "));
  QCOMPARE(run_side.FileCount(), 2);
  // File names and texts reach the run as UTF-8: "ä" is the two bytes C3 A4 and "ö" is C3 B6.
  QCOMPARE(run_side.FileAt(0), std::string("/tmp/\xC3\xA4/\xC3\xB6.html"));
  QCOMPARE(run_side.FileAt(1), std::string("/tmp/b.htm"));
  QVERIFY(batch::TickedEdits(run_side) ==
          markup::EditSet({markup::Edit::kRemoveFont, markup::Edit::kInsertStylesheet}));
  QCOMPARE(run_side.LinkHref(), std::string(" \xC3\xA4.css "));  // used untrimmed
  QVERIFY(!run_side.EndRequested());

  // Each edit reads the check box its row of the edit table names, and no other.
  Control<QCheckBox>("CheckFONT")->setChecked(false);
  Control<QCheckBox>("CheckAddCSS")->setChecked(false);
  // Ticks one box at a time and unticks it before the next, so each result must hold exactly one
  // edit. Two rows with their boxes exchanged would be found here.
  for (const batch::EditRow& row : batch::kEditTable) {
    QCheckBox* check = Control<QCheckBox>(std::string(row.check_box).c_str());
    QVERIFY(check != nullptr);
    check->setChecked(true);
    QVERIFY(batch::TickedEdits(run_side) == markup::EditSet({row.edit}));
    QVERIFY(!run_side.BackUpChecked());
    check->setChecked(false);
  }
  // The backup check box is a choice of its own and not an edit, so the set of edits stays empty.
  Control<QCheckBox>("CheckBackUp")->setChecked(true);
  QVERIFY(run_side.BackUpChecked());
  QVERIFY(batch::TickedEdits(run_side).empty());
}

void HauptTest::aboutShownModally() {
  ShowWindow();
  QDialog about(window_.get());
  // The window shows whichever dialog it is given here, so a plain QDialog is enough to see that
  // the button opens exactly that one, modally.
  window_->SetAboutWindow(&about);
  ModalAnswerer answers;
  QWidget* shown = nullptr;
  answers.Then([&](QWidget* modal) {
    shown = modal;
    // Ends the modal showing; without it the mouse click below would not return.
    about.accept();
  });
  QTest::mouseClick(Control("BtnAbout"), Qt::LeftButton);
  QVERIFY(answers.AllAnswered());
  QCOMPARE(shown, &about);
  QVERIFY(window_->isVisible());
}

void HauptTest::exitWhileIdleCloses() {
  // The application's event loop ends as soon as the exit button is
  // clicked: no question in between. A guard ends a loop that keeps running.
  ShowWindow();
  // Queued so that the click comes after exec() has started. Ending an event loop that is not
  // running yet would have no effect on the later exec().
  QTimer::singleShot(0, this, [this] { QTest::mouseClick(Control("BtnExit"), Qt::LeftButton); });
  QTimer guard;
  guard.setSingleShot(true);
  // A loop still running after five seconds is ended with 1, which the comparison with 0 below
  // turns into a failure.
  connect(&guard, &QTimer::timeout, [] { QApplication::exit(1); });
  guard.start(5000);
  QCOMPARE(QApplication::exec(), 0);
  QVERIFY(!window_->isVisible());
}

void HauptTest::buttonPictures_data() {
  QTest::addColumn<QString>("name");
  QTest::addColumn<bool>("ownDisabledPicture");

  QTest::newRow("BtnAddItem") << "BtnAddItem" << true;
  QTest::newRow("BtnRemoveItem") << "BtnRemoveItem" << true;
  QTest::newRow("BtnExec") << "BtnExec" << false;
  QTest::newRow("BtnAbout") << "BtnAbout" << false;
  QTest::newRow("BtnExit") << "BtnExit" << false;
}

void HauptTest::buttonPictures() {
  QFETCH(QString, name);
  QFETCH(bool, ownDisabledPicture);
  const QIcon icon = Control<QPushButton>(name.toLatin1().constData())->icon();
  QVERIFY(!icon.isNull());
  // Both states are asked for at the size of the strip's halves. Where an icon has no picture for
  // the disabled state, Qt makes a greyed one from the normal picture, so the two differ for every
  // button.
  const QImage normal = icon.pixmap(16, 16, QIcon::Normal).toImage();
  const QImage disabled = icon.pixmap(16, 16, QIcon::Disabled).toImage();
  QCOMPARE(normal.size(), QSize(16, 16));
  QVERIFY(normal != disabled);
  if (ownDisabledPicture) {
    // The right half of the strip, not a greyed copy of the left half.
    QPixmap strip(QStringLiteral(":/images/") +
                  (name == QLatin1String("BtnAddItem") ? "add.png" : "remove.png"));
    // The strip is 32 pixels wide in use: normal picture from x 0, disabled one from x 16. Both
    // images are brought to one format first, so that the comparison is about pixels and not about
    // how they are stored.
    QCOMPARE(disabled.convertToFormat(QImage::Format_ARGB32),
             strip.copy(16, 0, 16, 16).toImage().convertToFormat(QImage::Format_ARGB32));
  }
  QVERIFY(!window_->windowIcon().isNull());
}

QTEST_MAIN(HauptTest)
#include "HauptTest.moc"
