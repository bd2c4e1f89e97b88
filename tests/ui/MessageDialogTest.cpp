// The program's message dialog, its default error display and the Qt
// platform side of a run, worked through the real dialogs.
#include <QAbstractButton>
#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTest>

#include "ModalAnswerer.h"
#include "texts/Texts.h"
#include "ui/MessageDialog.h"
#include "ui/QtPlatform.h"
#include "ui/UiText.h"

using test_support::ModalAnswerer;

using ui::UiText;

using batch::MessageAnswer;
using batch::MessageButtons;
using batch::MessageKind;

// Opens the program's real modal boxes and checks how they look, what they answer and what the
// platform object passes on to them. A modal call returns only once its box is closed, so each
// dialog test first queues a callback with ModalAnswerer, then makes the call. The callback copies
// what it sees into locals and closes the box, and the comparisons follow after the call. The
// _data slots fill the tables that the tests of the same name fetch row by row. The metatype
// declarations let the enums travel in those tables.
Q_DECLARE_METATYPE(batch::MessageAnswer)
Q_DECLARE_METATYPE(batch::MessageButtons)
Q_DECLARE_METATYPE(batch::MessageKind)
Q_DECLARE_METATYPE(QMessageBox::Icon)

namespace {

// Sorted, because the order in which a box lists its buttons can follow the platform's style.
// Whatever is compared with this list has to be sorted too.
QStringList ButtonTexts(QMessageBox* box) {
  QStringList texts;
  for (QAbstractButton* button : box->buttons()) texts << button->text();
  texts.sort();
  return texts;
}

// The match is exact, including an ampersand that marks an accelerator. Null when no button has
// that text; answers() then clicks nothing and its timeout closes the box.
QAbstractButton* ButtonWithText(QMessageBox* box, const QString& text) {
  for (QAbstractButton* button : box->buttons())
    if (button->text() == text) return button;
  return nullptr;
}

}  // namespace

class MessageDialogTest : public QObject {
  Q_OBJECT

 private slots:
  // Qt Test runs this once before the other slots. errorDisplayAddsFullStop later expects the same
  // name as the caption of the error box.
  void initTestCase() { QApplication::setApplicationName(UiText(texts::kProgramName)); }

  void looksByKind_data();
  void looksByKind();
  void answers_data();
  void answers();
  void errorDisplayAddsFullStop_data();
  void errorDisplayAddsFullStop();
  void platformPassesUtf8Text();
  void platformBusyCursor();
};

void MessageDialogTest::looksByKind_data() {
  QTest::addColumn<MessageKind>("kind");
  QTest::addColumn<MessageButtons>("buttons");
  QTest::addColumn<QString>("caption");
  QTest::addColumn<QMessageBox::Icon>("icon");
  QTest::addColumn<QStringList>("buttonTexts");
  QTest::addColumn<QString>("defaultButton");

  const QString okText = UiText(texts::kOkButton);
  const QStringList ok{okText};
  const QStringList yesNoCancel{UiText(texts::kYesButton), UiText(texts::kNoButton),
                                UiText(texts::kCancelButton)};
  QTest::newRow("warning with OK")
      << MessageKind::Warning << MessageButtons::Ok << UiText(texts::kWarningCaption)
      << QMessageBox::Warning << ok << okText;
  QTest::newRow("error with OK") << MessageKind::Error << MessageButtons::Ok
                                 << UiText(texts::kErrorCaption) << QMessageBox::Critical << ok
                                 << okText;
  QTest::newRow("information with OK")
      << MessageKind::Information << MessageButtons::Ok << UiText(texts::kInformationCaption)
      << QMessageBox::Information << ok << okText;
  QTest::newRow("warning question defaults to Ja")
      << MessageKind::Warning << MessageButtons::YesNoCancel << UiText(texts::kWarningCaption)
      << QMessageBox::Warning << yesNoCancel << UiText(texts::kYesButton);
  // The same three buttons as in the row above; only the expected default differs.
  QTest::newRow("question that gives something up defaults to Nein")
      << MessageKind::Warning << MessageButtons::YesNoCancelDefaultNo
      << UiText(texts::kWarningCaption) << QMessageBox::Warning << yesNoCancel
      << UiText(texts::kNoButton);
}

void MessageDialogTest::looksByKind() {
  QFETCH(MessageKind, kind);
  QFETCH(MessageButtons, buttons);
  QFETCH(QString, caption);
  QFETCH(QMessageBox::Icon, icon);
  QFETCH(QStringList, buttonTexts);
  QFETCH(QString, defaultButton);
  // Brought into the order ButtonTexts returns, since the rows list the buttons as Yes, No,
  // Cancel.
  buttonTexts.sort();

  QString seenCaption, seenText, seenDefault;
  QStringList seenButtons;
  // No row expects NoIcon, so a callback that never reached the box cannot pass the icon check by
  // accident.
  QMessageBox::Icon seenIcon = QMessageBox::NoIcon;
  bool modal = false;
  QPoint offCentre;
  // Declared after the locals its callback captures by reference, so it is destroyed before them.
  ModalAnswerer answers;
  answers.Then([&](QWidget* window) {
    auto* box = qobject_cast<QMessageBox*>(window);
    if (!box) return;
    seenCaption = box->windowTitle();
    seenText = box->text();
    seenIcon = box->icon();
    seenButtons = ButtonTexts(box);
    // A box without a default button leaves the text empty, which then differs from the row's
    // button text.
    if (box->defaultButton()) seenDefault = box->defaultButton()->text();
    modal = box->isModal();
    // Measured while the box is still open. The frame counts as part of the box, and the available
    // area leaves out space the desktop reserves, such as a task bar.
    offCentre = box->frameGeometry().center() - box->screen()->availableGeometry().center();
    // Ends the modal call without pressing a button. The answer is ignored here; answers() covers
    // it.
    box->done(0);
  });
  ui::ShowMessageDialog(nullptr, UiText(texts::kAllDone), kind, buttons);

  QVERIFY(answers.AllAnswered());
  QCOMPARE(seenCaption, caption);
  QCOMPARE(seenText, UiText(texts::kAllDone));
  QCOMPARE(seenIcon, icon);
  QCOMPARE(seenButtons, buttonTexts);
  QCOMPARE(seenDefault, defaultButton);
  QVERIFY(modal);
  // Integer centres are rounded, so one pixel on each axis is allowed: an offset of 1,-1 passes,
  // 2,0 fails.
  QVERIFY2(qAbs(offCentre.x()) <= 1 && qAbs(offCentre.y()) <= 1,
           qPrintable(QStringLiteral("off centre by %1,%2").arg(offCentre.x()).arg(offCentre.y())));
}

void MessageDialogTest::answers_data() {
  QTest::addColumn<MessageButtons>("buttons");
  QTest::addColumn<QString>("press");  // a button's text, or "Esc" / "Enter"
  QTest::addColumn<MessageAnswer>("answer");

  QTest::newRow("OK button") << MessageButtons::Ok << UiText(texts::kOkButton) << MessageAnswer::Ok;
  // OK is the only button, so Esc is expected to give Ok although the box has no Cancel.
  QTest::newRow("Esc on OK box") << MessageButtons::Ok << "Esc" << MessageAnswer::Ok;
  QTest::newRow("Enter on OK box") << MessageButtons::Ok << "Enter" << MessageAnswer::Ok;
  QTest::newRow("Ja button") << MessageButtons::YesNoCancel << UiText(texts::kYesButton)
                             << MessageAnswer::Yes;
  QTest::newRow("Nein button") << MessageButtons::YesNoCancel << UiText(texts::kNoButton)
                               << MessageAnswer::No;
  QTest::newRow("Abbrechen button")
      << MessageButtons::YesNoCancel << UiText(texts::kCancelButton) << MessageAnswer::Cancel;
  QTest::newRow("Esc answers Abbrechen")
      << MessageButtons::YesNoCancel << "Esc" << MessageAnswer::Cancel;
  QTest::newRow("Enter answers the default Ja")
      << MessageButtons::YesNoCancel << "Enter" << MessageAnswer::Yes;
  QTest::newRow("Alt+N answers Nein")
      << MessageButtons::YesNoCancel << "Alt+N" << MessageAnswer::No;
  QTest::newRow("Enter answers the default Nein")
      << MessageButtons::YesNoCancelDefaultNo << "Enter" << MessageAnswer::No;
  // Esc has to follow Cancel and not the default button, which is why it is tried with both
  // defaults.
  QTest::newRow("Esc answers Abbrechen where Nein is the default")
      << MessageButtons::YesNoCancelDefaultNo << "Esc" << MessageAnswer::Cancel;
  QTest::newRow("Ja button where Nein is the default")
      << MessageButtons::YesNoCancelDefaultNo << UiText(texts::kYesButton) << MessageAnswer::Yes;
}

void MessageDialogTest::answers() {
  QFETCH(MessageButtons, buttons);
  QFETCH(QString, press);
  QFETCH(MessageAnswer, answer);

  ModalAnswerer answers;
  answers.Then([&](QWidget* window) {
    auto* box = qobject_cast<QMessageBox*>(window);
    if (!box) return;
    // The key names are compared first; any other text is looked up as a button.
    if (press == QLatin1String("Esc")) {
      QTest::keyClick(box, Qt::Key_Escape);
    } else if (press == QLatin1String("Enter")) {
      QTest::keyClick(box, Qt::Key_Return);
    } else if (press == QLatin1String("Alt+N")) {
      // Accelerators work in the active window only.
      box->activateWindow();
      QVERIFY(QTest::qWaitForWindowActive(box));
      QTest::keyClick(box, Qt::Key_N, Qt::AltModifier);
    } else if (QAbstractButton* button = ButtonWithText(box, press)) {
      QTest::mouseClick(button, Qt::LeftButton);
    }
    // A button worked by its accelerator clicks after a short animation.
    // Whatever did not close the box is closed here, so a wrong key shows up
    // as a wrong answer instead of a hang.
    if (!QTest::qWaitFor([box] { return !box->isVisible(); }, 1000)) box->done(-1);
  });
  const MessageAnswer got = ui::ShowMessageDialog(nullptr, QStringLiteral("Trotzdem fortfahren ?"),
                                                  MessageKind::Warning, buttons);
  QVERIFY(answers.AllAnswered());
  QCOMPARE(got, answer);
}

// The rows fix the rule by the last character's code against the full stop, 46: a comma (44) or a
// quote (39) stays as it is, a slash (47) or a digit 5 (53) gets a full stop added.
void MessageDialogTest::errorDisplayAddsFullStop_data() {
  QTest::addColumn<QString>("message");
  QTest::addColumn<QString>("shown");

  QTest::newRow("letter gets a full stop")
      << UiText(texts::kStreamWriteError) << UiText(texts::kStreamWriteError) + ".";
  QTest::newRow("full stop kept single") << UiText(texts::kFinished) << UiText(texts::kFinished);
  QTest::newRow("comma is below the full stop") << "a,"
                                                << "a,";
  QTest::newRow("closing quote is below the full stop") << "Datei 'x'"
                                                        << "Datei 'x'";
  QTest::newRow("slash is above the full stop") << "/tmp/a/"
                                                << "/tmp/a/.";
  QTest::newRow("digit gets a full stop") << "Fehler 5"
                                          << "Fehler 5.";
  // In UTF-8 the last byte of ä is 0xA4, 164 as an unsigned value and so above 46. Compared as a
  // signed char it would be negative and the full stop would be missing.
  QTest::newRow("umlaut gets a full stop") << "geöffnet werden ä"
                                           << "geöffnet werden ä.";
  // There is no last character to look at, yet a box is still expected to appear.
  QTest::newRow("empty message stays empty") << ""
                                             << "";
}

void MessageDialogTest::errorDisplayAddsFullStop() {
  QFETCH(QString, message);
  QFETCH(QString, shown);

  QString title, text, buttons;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  ModalAnswerer answers;
  answers.Then([&](QWidget* window) {
    auto* box = qobject_cast<QMessageBox*>(window);
    if (!box) return;
    title = box->windowTitle();
    text = box->text();
    icon = box->icon();
    buttons = ButtonTexts(box).join(QLatin1Char(','));
    QTest::keyClick(box, Qt::Key_Escape);
    // Keeps the test from hanging if Esc did not close the box.
    if (box->isVisible()) box->done(0);
  });
  ui::QtPlatform platform(nullptr);
  // toStdString gives UTF-8, so the umlaut row arrives as bytes and must come back as the same
  // text.
  platform.ShowError(message.toStdString());

  QVERIFY(answers.AllAnswered());
  QCOMPARE(title, UiText(texts::kProgramName));
  QCOMPARE(text, shown);
  QCOMPARE(icon, QMessageBox::Critical);
  // A second button would put a comma into the joined text and fail here.
  QCOMPARE(buttons, UiText(texts::kOkButton));
}

void MessageDialogTest::platformPassesUtf8Text() {
  // The escapes spell ä and ö in UTF-8. A hex escape runs on over following hex digits, so the
  // characters after them, here a slash and a dot, must not be hex digits.
  const QString text = UiText(texts::BackupFailedMessage("/tmp/\xC3\xA4/backup_\xC3\xB6.html"));
  QString seen, caption;
  ModalAnswerer answers;
  answers.Then([&](QWidget* window) {
    auto* box = qobject_cast<QMessageBox*>(window);
    if (!box) return;
    seen = box->text();
    caption = box->windowTitle();
    // No button is pressed, yet an OK box is still expected to answer Ok.
    box->done(0);
  });
  ui::QtPlatform platform(nullptr);
  const MessageAnswer got =
      platform.ShowMessage(text.toStdString(), MessageKind::Error, MessageButtons::Ok);
  QCOMPARE(got, MessageAnswer::Ok);
  QCOMPARE(seen, text);
  QCOMPARE(caption, UiText(texts::kErrorCaption));
}

void MessageDialogTest::platformBusyCursor() {
  // Override cursors form one stack for the whole application, so one left over from elsewhere
  // would spoil the checks below.
  QVERIFY(!QApplication::overrideCursor());
  {
    ui::QtPlatform platform(nullptr);
    platform.SetBusyCursor(true);
    // Checked before the next line dereferences the pointer.
    QVERIFY(QApplication::overrideCursor());
    QCOMPARE(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    platform.SetBusyCursor(false);
    QVERIFY(!QApplication::overrideCursor());
    // A restore without a matching set leaves others' cursors alone.
    QApplication::setOverrideCursor(Qt::CrossCursor);
    platform.SetBusyCursor(false);
    QCOMPARE(QApplication::overrideCursor()->shape(), Qt::CrossCursor);
    // Takes off the test's own cross cursor, which would otherwise still be there at the last
    // check.
    QApplication::restoreOverrideCursor();
    // Gone with its platform object, as after a run that ends by an error.
    platform.SetBusyCursor(true);
  }
  // The block ended with the busy cursor set, so this holds only if destroying the platform object
  // took it off.
  QVERIFY(!QApplication::overrideCursor());
}

// Supplies a main with a QApplication, which the widgets need. The moc include below it is
// required because the Q_OBJECT class is defined in a source file.
QTEST_MAIN(MessageDialogTest)
#include "MessageDialogTest.moc"
