// The file list's "Vorschau..." and "Aus Sicherheitskopien
// wiederherstellen..." through the real main window on a temporary folder,
// worked by the keyboard: the menu key opens the list's menu, Enter picks
// the entry, Esc closes the preview. Checks that the preview's new side is
// what the run then writes, that the preview writes nothing, and that a
// restore after a run gives back every original byte.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <future>
#include <iterator>
#include <map>
#include <memory>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTimer>

#include "ModalAnswerer.h"
#include "WindowTestSupport.h"
#include "batch/Platform.h"
#include "files/ForwardingFileService.h"
#include "texts/Texts.h"
#include "ui/PreviewDialog.h"
#include "ui/ReportDialog.h"
#include "ui/UHaupt.h"
#include "ui/UiText.h"
#include "window/Preview.h"

using test_support::FindControl;
using test_support::ModalAnswerer;
using test_support::PressKey;
using test_support::ReadAll;
using test_support::Write;

using ui::UiText;

namespace {

// Every name below `folder` with its size and modification time in
// nanoseconds: what a preview must leave as it is.
std::map<QString, QString> Listing(const QString& folder) {
  std::map<QString, QString> listing;
  // Hidden entries and subfolders count too, so a stray temporary file would show up as an extra
  // key. The map sorts by path, which makes two listings comparable whatever order the iterator
  // gives.
  QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                  QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QFileInfo info(it.next());
    // Size, then modification time and metadata change time, both in milliseconds. The change time
    // also gives away a file that was rewritten with its old size and had its modification time
    // set back.
    listing[info.filePath()] = QString::number(info.size()) + QLatin1Char('@') +
                               QString::number(info.lastModified().toMSecsSinceEpoch()) +
                               QLatin1Char('/') +
                               QString::number(info.metadataChangeTime().toMSecsSinceEpoch());
  }
  return listing;
}

// Picks `text` in the next menu that shows, by the keyboard: Down until the
// entry is active, then Enter. Notes whether it was enabled.
void PickInMenuByKeyboard(const QString& text, bool* enabled = nullptr) {
  // On the heap because the menu opens only after this function has returned. Call it before the
  // menu is opened; `enabled`, if given, must live until the pick is done.
  auto* poll = new QTimer;
  poll->setInterval(10);
  QObject::connect(poll, &QTimer::timeout, [poll, text, enabled] {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (!menu) return;
    // Stopped before any key is sent: the picked entry may run a nested event loop, in which the
    // timer would fire again. Deletion is deferred because this code runs inside the timer's own
    // signal.
    poll->stop();
    poll->deleteLater();
    QAction* wanted = nullptr;
    for (QAction* action : menu->actions())
      if (action->text() == text) wanted = action;
    if (enabled) *enabled = wanted && wanted->isEnabled();
    // Without a usable entry the menu is closed, so that no popup stays open, and `enabled` has
    // already been set to false.
    if (!wanted || !wanted->isEnabled()) {
      menu->close();
      return;
    }
    // The count bounds the search: a menu of n actions needs at most n presses from no active
    // entry, and the loop cannot run on if the entry never becomes active.
    for (int i = 0; i < menu->actions().size() && menu->activeAction() != wanted; ++i)
      QTest::keyClick(menu, Qt::Key_Down);
    QTest::keyClick(menu, Qt::Key_Return);
  });
  poll->start();
}

const QByteArray kPage =
    "<HTML><HEAD><TITLE>Seite</TITLE></HEAD>\n<BODY>\n<P>eins</P>\n<P>zwei</P>\n"
    "<FONT FACE=\"Arial\" SIZE=2>Hallo</FONT>\n<P>drei</P>\n<P>vier</P>\n<P>fuenf</P>\n"
    "<P>sechs</P>\n<P>sieben</P>\n<P>acht</P>\n<P ALIGN=center>Mitte</P>\n<P>neun</P>\n"
    "<font size=1>klein</font></BODY></HTML>";

// Reads a file only once the test lets it go on.
class HeldReading : public files::ForwardingFileService {
 public:
  HeldReading(files::FileService& inner, std::shared_future<void> go)
      : ForwardingFileService(inner), go_(std::move(go)) {}
  std::string ReadWholeFile(const std::string& path, std::size_t spare) override {
    go_.wait();
    return inner().ReadWholeFile(path, spare);
  }

 private:
  std::shared_future<void> go_;
};

}  // namespace

class PreviewWindowTest : public QObject {
  Q_OBJECT

 private:
  template <typename T = QWidget>
  T* Control(const char* name) {
    return FindControl<T>(window_.get(), name);
  }
  QListWidget* List() { return Control<QListWidget>("BoxFiles"); }
  // The list's menu, opened by the keyboard's menu key.
  void MenuKey() {
    List()->setFocus();
    // The event is sent straight to the list with the keyboard as its reason; the local and the
    // global position must name the same spot.
    QContextMenuEvent event(QContextMenuEvent::Keyboard, QPoint(5, 5),
                            List()->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(List(), &event);
  }
  QString Path(const char* name) const { return folder_->filePath(QLatin1String(name)); }
  // Lists the files and waits for the window.
  void ShowWith(const QList<QByteArray>& paths) {
    window_->show();
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
    // Paths go in as bytes, not as QString, so that a name that is not UTF-8 can be listed as
    // well.
    window_->AddPaths(paths);
  }

  std::unique_ptr<QTemporaryDir> folder_;
  std::unique_ptr<ui::THaupt> window_;

 private slots:
  void init() {
    folder_ = std::make_unique<QTemporaryDir>();
    QVERIFY(folder_->isValid());
    window_ = std::make_unique<ui::THaupt>();
  }
  void cleanup() {
    // The window goes first, so that it no longer exists when the folder with its listed files is
    // removed.
    window_.reset();
    folder_.reset();
    // The override cursor belongs to the whole application and would outlive the window; one left
    // set by a run or a preview fails here.
    QVERIFY(!QApplication::overrideCursor());
  }

  void previewShowsWhatTheRunWritesAndWritesNothing();
  void previewMessages_data();
  void previewMessages();
  void restoreAfterRunGivesBackEveryByte();
  void restoreLeavesAnUnrelatedOlderCopyAlone();
  void readableInLightAndDarkThemes_data();
  void readableInLightAndDarkThemes();
  void warningsLeadToTheirLines();
  void ctrlFFindsTextInTheDiff();
  void changedBytesAreMarkedWithinTheirLines();
  void reportShowsTheTextAndCopiesIt();
  void slowPreviewLeavesTheWindowWorking();
};

void PreviewWindowTest::previewShowsWhatTheRunWritesAndWritesNothing() {
  QVERIFY(Write(Path("a.html"), kPage));
  QVERIFY(Write(Path("b.html"), "<P>b</P>"));
  // b.html is listed first and row 1 made current, so a preview that took the first entry would
  // show the wrong title.
  ShowWith({QFile::encodeName(Path("b.html")), QFile::encodeName(Path("a.html"))});
  List()->setCurrentRow(1);
  // Both ticks stay as they are until the run below, since the preview's lines are compared with
  // what that run writes.
  Control<QCheckBox>("CheckFONT")->setChecked(true);
  Control<QCheckBox>("CheckALIGN")->setChecked(true);
  Control<QCheckBox>("CheckBackUp")->setChecked(true);  // a preview makes no backup
  // Taken after the files are written and listed, so that only the preview lies between the two
  // listings.
  const std::map<QString, QString> before = Listing(folder_->path());

  QString title, counts, diff, countsName, diffName;
  QColor removedBackground;
  bool closedByEsc = false;
  ModalAnswerer answers;
  answers.Then([&](QWidget* modal) {
    auto* dialog = qobject_cast<ui::PreviewDialog*>(modal);
    if (!dialog) return;
    title = dialog->windowTitle();
    auto* countsLabel = FindControl<QLabel>(dialog, "PreviewCounts");
    auto* diffView = FindControl<QPlainTextEdit>(dialog, "PreviewDiff");
    counts = countsLabel->text();
    countsName = countsLabel->accessibleName();
    diff = diffView->toPlainText();
    diffName = diffView->accessibleName();
    // The mark stands between two spaces, so " - " finds a removed line; the validity check keeps
    // the colour of the first one.
    for (QTextBlock block = diffView->document()->begin(); block.isValid(); block = block.next())
      if (block.text().contains(QLatin1String(" - ")) && !removedBackground.isValid())
        removedBackground = block.blockFormat().background().color();
    PressKey(dialog, Qt::Key_Escape);
    closedByEsc = !dialog->isVisible();
  });
  PickInMenuByKeyboard(UiText(texts::kPreviewMenu));
  MenuKey();
  // Retried with the event loop running, as the dialog need not have been answered when MenuKey()
  // returns.
  QTRY_VERIFY(answers.AllAnswered());
  QVERIFY(closedByEsc);
  QCOMPARE(title, UiText(texts::PreviewTitle("a.html")));
  QCOMPARE(counts, QStringLiteral("4 FONT-Tags, 1 ALIGN-Attribut"));
  QCOMPARE(countsName, UiText(texts::kPreviewCountsAccessibleName));
  QCOMPARE(diffName, UiText(texts::kPreviewDiffAccessibleName));
  QCOMPARE(removedBackground,
           ui::PreviewDialog::RemovedBackground(window_->palette().color(QPalette::Base)));
  // Nothing written: the same names, sizes and times.
  QCOMPARE(Listing(folder_->path()), before);

  // The run, then: every line the preview gave the new side stands in the
  // written file under its number.
  Control<QCheckBox>("CheckBackUp")->setChecked(false);
  List()->clearSelection();
  ModalAnswerer done;
  done.Then([](QWidget* modal) {
    if (auto* box = qobject_cast<QMessageBox*>(modal)) QTest::keyClick(box, Qt::Key_Return);
  });
  window_->BtnExecClick();
  // Checked without retrying: the closing message box must have been answered by the time
  // BtnExecClick() returns.
  QVERIFY(done.AllAnswered());
  const QList<QByteArray> written = ReadAll(Path("a.html")).split('\n');
  const QList<QByteArray> old = kPage.split('\n');
  int newLines = 0, oldLines = 0;
  for (const QString& line : diff.split(QLatin1Char('\n'))) {
    // "old new mark text", numbers right-aligned in columns of two.
    const QString oldNumber = line.left(2).trimmed(), newNumber = line.mid(3, 2).trimmed();
    const QString text = line.mid(8);
    if (!newNumber.isEmpty()) {
      QCOMPARE(text.toUtf8(), written.at(newNumber.toInt() - 1));
      ++newLines;
    }
    if (!oldNumber.isEmpty()) {
      QCOMPARE(text.toUtf8(), old.at(oldNumber.toInt() - 1));
      ++oldLines;
    }
  }
  // Keeps the loop from passing with nothing compared, as it would on an empty diff.
  QVERIFY(newLines > 5 && oldLines > 5);
}

void PreviewWindowTest::previewMessages_data() {
  QTest::addColumn<bool>("tick");
  QTest::addColumn<QByteArray>("content");  // "<missing>": no file
  QTest::addColumn<QString>("caption");
  QTest::addColumn<QString>("text");  // %1: the file's path
  // The file does hold a FONT tag, so the missing tick is the only reason for the message.
  QTest::newRow("no edit ticked") << false << QByteArray("<FONT>") << UiText(texts::kWarningCaption)
                                  << UiText(texts::kNoActionSelected);
  // Qt runs the data function before init() has made the folder, so the path is not known yet.
  // "%1" passes through the message as a literal and is replaced in the test.
  QTest::newRow("unreadable file")
      << true << QByteArray("<missing>") << QCoreApplication::applicationName()
      << UiText(batch::ErrorDisplayText(texts::CannotOpenMessage("%1")));
  QTest::newRow("unchanged file") << true << QByteArray("<P>nichts</P>")
                                  << UiText(texts::kInformationCaption)
                                  << UiText(texts::PreviewUnchangedMessage("%1"));
}

void PreviewWindowTest::previewMessages() {
  QFETCH(bool, tick);
  QFETCH(QByteArray, content);
  QFETCH(QString, caption);
  QFETCH(QString, text);  // changed below: not const
  // For the missing file nothing is written, yet its path is listed all the same.
  if (content != "<missing>") QVERIFY(Write(Path("a.html"), content));
  ShowWith({QFile::encodeName(Path("a.html"))});
  List()->setCurrentRow(0);
  Control<QCheckBox>("CheckFONT")->setChecked(tick);
  QString seen;
  ModalAnswerer answers;
  answers.Then([&](QWidget* modal) {
    auto* box = qobject_cast<QMessageBox*>(modal);
    if (!box) return;
    seen = box->windowTitle() + QLatin1Char('|') + box->text();
    QTest::keyClick(box, Qt::Key_Return);
  });
  PickInMenuByKeyboard(UiText(texts::kPreviewMenu));
  MenuKey();
  QTRY_VERIFY(answers.AllAnswered());
  // QString::arg() warns when the text has no marker, and the first row has none.
  if (text.contains(QLatin1String("%1"))) text = text.arg(Path("a.html"));
  QCOMPARE(seen, caption + QLatin1Char('|') + text);
  // For the missing file ReadAll() gives the same marker as the row, so this also checks that the
  // file was not created.
  QCOMPARE(ReadAll(Path("a.html")), content);
  QCOMPARE(QDir(folder_->path()).entryList(QDir::Files).size(), content == "<missing>" ? 0 : 1);
}

void PreviewWindowTest::restoreAfterRunGivesBackEveryByte() {
  // CRLF, NUL bytes, Latin-1 text, a name that is not UTF-8, an empty file.
  const QByteArray crlf = "<HEAD>\r\n<FONT SIZE=2>a</FONT>\r\n<P ALIGN=left>b</P>\r\n";
  // An array, not a pointer, so that sizeof sees past the NUL bytes: 23 with the terminator, 22
  // bytes of content. Building the QByteArray from a plain pointer would stop after "<P ALIGN=x>".
  static constexpr char kNul[] = "<P ALIGN=x>\0\0eins\0</P>";
  const QByteArray nul(kNul, sizeof kNul - 1);  // every byte but the terminator
  const QByteArray latin1 = "<font>caf\xe9 \xfc</font>";
  QVERIFY(Write(Path("crlf.html"), crlf));
  QVERIFY(Write(Path("nul.htm"), nul));
  const QByteArray oddName = QFile::encodeName(folder_->path()) + "/caf\xe9.html";
  // By its bytes: a name that is not UTF-8 has no QString of its own.
  std::ofstream(oddName.toStdString(), std::ios::binary) << latin1.toStdString();
  QVERIFY(Write(Path("leer.html"), QByteArray()));
  ShowWith({QFile::encodeName(Path("crlf.html")), QFile::encodeName(Path("nul.htm")), oddName,
            QFile::encodeName(Path("leer.html"))});
  Control<QCheckBox>("CheckFONT")->setChecked(true);
  Control<QCheckBox>("CheckALIGN")->setChecked(true);
  Control<QCheckBox>("CheckAddCSS")->setChecked(true);
  // The restore below depends on the backups that this run makes.
  Control<QCheckBox>("CheckBackUp")->setChecked(true);
  {
    ModalAnswerer done;
    done.Then([](QWidget* modal) {
      if (auto* box = qobject_cast<QMessageBox*>(modal)) QTest::keyClick(box, Qt::Key_Return);
    });
    window_->BtnExecClick();
    QVERIFY(done.AllAnswered());
  }
  // Shows that the run did change the file; otherwise the comparison after the restore would prove
  // nothing.
  QVERIFY(ReadAll(Path("crlf.html")) != crlf);

  // No entry selected: every entry is restored, after one question.
  List()->clearSelection();
  QStringList seen;
  QString statusDuring;
  ModalAnswerer answers;
  // "&Ja" to the question, then "OK".
  const auto answer = [&seen](QWidget* modal, const QString& button) {
    // The button is found by its exact label, so the wording is checked too and the answer does
    // not depend on which button is the default.
    auto* box = qobject_cast<QMessageBox*>(modal);
    if (!box) return;
    seen << box->text();
    for (QAbstractButton* b : box->buttons())
      if (b->text() == button) QTest::mouseClick(b, Qt::LeftButton);
  };
  answers.Then([&](QWidget* modal) { answer(modal, UiText(texts::kYesButton)); })
      .Then([&](QWidget* modal) {
        // Read while the final box is still open: the status must be set before the box appears,
        // not after it closes.
        statusDuring = FindControl<QLabel>(window_.get(), "LblStatus")->text();
        answer(modal, UiText(texts::kOkButton));
      });
  PickInMenuByKeyboard(UiText(texts::kRestoreMenu));
  MenuKey();
  QTRY_VERIFY(answers.AllAnswered());
  // The 4 matches the four listed files, the empty one and the one with the odd name included.
  QCOMPARE(seen,
           (QStringList{UiText(texts::RestoreQuestion(4, 0, "backup_")), UiText(texts::kAllDone)}));
  QCOMPARE(statusDuring, UiText(texts::kFinished));
  QCOMPARE(ReadAll(Path("crlf.html")), crlf);
  QCOMPARE(ReadAll(Path("nul.htm")), nul);
  std::ifstream odd(oddName.toStdString(), std::ios::binary);
  QCOMPARE(QByteArray::fromStdString(std::string(std::istreambuf_iterator<char>(odd), {})), latin1);
  QCOMPARE(ReadAll(Path("leer.html")), QByteArray());
  // The backups stay.
  QCOMPARE(ReadAll(Path("backup_crlf.html")), crlf);
  // Names QTemporaryDir cannot remove.
  std::remove(oddName.constData());
  std::remove((QFile::encodeName(folder_->path()) + "/backup_caf\xe9.html").constData());
}

// A 2003 page beside a 1999 copy that an earlier webmaster left under the
// backup's name. The run cannot make its backup, the user answers "&Ja" and
// the page is edited; the restore then restores nothing: it names the page,
// and its second question is answered "&Nein" by Enter, its default. Asked
// again and answered "&Ja", it puts the old copy back.
void PreviewWindowTest::restoreLeavesAnUnrelatedOlderCopyAlone() {
  const QByteArray page2003 = "<HTML><HEAD></HEAD><FONT SIZE=2>Preise 2003: 12 Euro</FONT>\n";
  const QByteArray copy1999 = "<HTML><HEAD></HEAD>Preise 1999: 20 DM\n";
  QVERIFY(Write(Path("preise.htm"), page2003));
  QVERIFY(Write(Path("backup_preise.htm"), copy1999));
  ShowWith({QFile::encodeName(Path("preise.htm"))});
  Control<QCheckBox>("CheckFONT")->setChecked(true);
  Control<QCheckBox>("CheckBackUp")->setChecked(true);
  QStringList seen;
  // Clicks `button` when the box has it, else presses Enter (its default).
  const auto answer = [&seen](QWidget* modal, const QString& button) {
    auto* box = qobject_cast<QMessageBox*>(modal);
    if (!box) return;
    seen << box->text();
    for (QAbstractButton* b : box->buttons()) {
      if (b->text() == button) {
        QTest::mouseClick(b, Qt::LeftButton);
        return;
      }
    }
    QTest::keyClick(box, Qt::Key_Return);
  };
  const QString yes = UiText(texts::kYesButton);
  {
    ModalAnswerer run;
    run.Then([&](QWidget* m) { answer(m, QString()); })  // the failed backup
        .Then([&](QWidget* m) { answer(m, yes); })       // "Trotzdem fortfahren ?"
        .Then([&](QWidget* m) { answer(m, QString()); });
    window_->BtnExecClick();
    QVERIFY(run.AllAnswered());
  }
  QCOMPARE(seen.size(), 3);
  QCOMPARE(seen[1], UiText(texts::kBackupErrorsContinue));
  const QByteArray edited = ReadAll(Path("preise.htm"));
  QVERIFY(edited != page2003);

  const QString named = UiText(std::string(texts::kNotRestored) + "\n" +
                               batch::ErrorDisplayText(texts::ChangedOtherwiseMessage(
                                   QFile::encodeName(Path("preise.htm")).toStdString(),
                                   QFile::encodeName(Path("backup_preise.htm")).toStdString())));
  for (const bool again : {false, true}) {
    seen.clear();
    ModalAnswerer restore;
    restore.Then([&](QWidget* m) { answer(m, QString()); }).Then([&](QWidget* m) {
      answer(m, again ? yes : QString());
    });
    if (again) restore.Then([&](QWidget* m) { answer(m, QString()); });
    PickInMenuByKeyboard(UiText(texts::kRestoreMenu));
    MenuKey();
    QTRY_VERIFY(restore.AllAnswered());
    // No first question: nothing would be restored.
    QCOMPARE(seen.mid(0, 2), (QStringList{named, UiText(texts::ForceRestoreQuestion(1))}));
    QCOMPARE(ReadAll(Path("preise.htm")), again ? copy1999 : edited);
    QCOMPARE(ReadAll(Path("backup_preise.htm")), copy1999);
  }
  QCOMPARE(seen.last(), UiText(texts::kAllDone));
}

namespace {

// WCAG's contrast ratio of two colours.
double Luminance(const QColor& c) {
  const auto channel = [](double v) {
    return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}
// The order of the arguments does not matter. Equal colours give 1, black and white give 1.05 /
// 0.05 = 21.
double Contrast(const QColor& a, const QColor& b) {
  const double la = Luminance(a), lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

}  // namespace

void PreviewWindowTest::readableInLightAndDarkThemes_data() {
  QTest::addColumn<QColor>("base");
  QTest::addColumn<QColor>("text");
  QTest::newRow("light") << QColor(Qt::white) << QColor(Qt::black);
  // These two colours alone have a contrast of about 14, which leaves room for a tinted line
  // background above the 7 demanded below.
  QTest::newRow("dark") << QColor(0x1e, 0x1e, 0x1e) << QColor(0xee, 0xee, 0xee);
}

void PreviewWindowTest::readableInLightAndDarkThemes() {
  QFETCH(QColor, base);
  QFETCH(QColor, text);
  QPalette palette = QApplication::palette();
  palette.setColor(QPalette::Base, base);
  palette.setColor(QPalette::Text, text);
  palette.setColor(QPalette::Window, base.darker(110));
  palette.setColor(QPalette::WindowText, text);
  palette.setColor(QPalette::AlternateBase,
                   base.lightness() < 128 ? base.lighter(150) : base.darker(105));
  const QPalette saved = QApplication::palette();
  QApplication::setPalette(palette);
  window::Preview preview;
  preview.title = "Vorschau: a.html";
  preview.path = "/site/a.html";
  preview.counts = "1 FONT-Tag";
  using Kind = window::PreviewLine::Kind;
  preview.lines = {{Kind::kHunk, 0, 0, "@@ -1,2 +1,2 @@"},
                   {Kind::kSame, 1, 1, "<HTML>"},
                   {Kind::kRemoved, 2, 0, "<FONT>a"},
                   {Kind::kAdded, 0, 2, "a"}};
  ui::PreviewDialog dialog(nullptr, preview);
  dialog.show();
  QVERIFY(QTest::qWaitForWindowExposed(&dialog));
  auto* diff = FindControl<QPlainTextEdit>(&dialog, "PreviewDiff");
  QCOMPARE(diff->palette().color(QPalette::Base), base);
  // The removed and the added line, red and green.
  QColor removed, added;
  for (QTextBlock block = diff->document()->begin(); block.isValid(); block = block.next()) {
    if (block.text().endsWith(QLatin1String("- <FONT>a")))
      removed = block.blockFormat().background().color();
    if (block.text().endsWith(QLatin1String("+ a")))
      added = block.blockFormat().background().color();
  }
  QVERIFY(removed.red() > removed.green() && added.green() > added.red());
  // The changed bytes within the pair on a stronger colour, still readable.
  for (const QColor& mark :
       {ui::PreviewDialog::RemovedMark(base), ui::PreviewDialog::AddedMark(base)}) {
    QVERIFY2(Contrast(mark, text) >= 7.0, qPrintable(QString::number(Contrast(mark, text))));
  }
  QVERIFY(ui::PreviewDialog::RemovedMark(base) != removed);
  QVERIFY(ui::PreviewDialog::AddedMark(base) != added);
  QVERIFY2(Contrast(removed, text) >= 7.0, qPrintable(QString::number(Contrast(removed, text))));
  QVERIFY2(Contrast(added, text) >= 7.0, qPrintable(QString::number(Contrast(added, text))));
  QTest::keyClick(diff, Qt::Key_Escape);
  QVERIFY(!dialog.isVisible());
  QApplication::setPalette(saved);
}

// The warnings stand above the diff only when there are any; picking one
// puts the diff's cursor on the line it names.
void PreviewWindowTest::warningsLeadToTheirLines() {
  window::Preview preview;
  preview.title = "Vorschau: a.html";
  preview.path = "/site/a.html";
  preview.counts = "2 ALIGN-Attribute";
  using Kind = window::PreviewLine::Kind;
  preview.lines = {{Kind::kHunk, 0, 0, "@@ -1,40 +1,40 @@"}};
  for (std::size_t line = 1; line <= 40; ++line) {
    if (line == 30) {
      preview.lines.push_back({Kind::kRemoved, 30, 0, "<script>a.align=1</script>"});
      preview.lines.push_back({Kind::kAdded, 0, 30, "<script>a.1</script>"});
    } else {
      preview.lines.push_back({Kind::kSame, line, line, "x"});
    }
  }
  {
    ui::PreviewDialog plain(nullptr, preview);
    QVERIFY(plain.findChild<QListWidget*>(QStringLiteral("PreviewWarnings")) == nullptr);
  }
  preview.warnings = {
      {30, 11, "Zeile 30, Spalte 11: ALIGN-Attribut in einem Skript wird entfernt"}};
  preview.warning_counts = "1 Warnung: 1 in einem Skript";
  ui::PreviewDialog dialog(nullptr, preview);
  dialog.show();
  QVERIFY(QTest::qWaitForWindowExposed(&dialog));
  auto* list = FindControl<QListWidget>(&dialog, "PreviewWarnings");
  QCOMPARE(list->count(), 1);
  QCOMPARE(list->item(0)->text(), QString::fromUtf8(preview.warnings[0].text));
  QCOMPARE(FindControl<QLabel>(&dialog, "PreviewWarningCounts")->text(),
           QStringLiteral("1 Warnung: 1 in einem Skript"));
  auto* diff = FindControl<QPlainTextEdit>(&dialog, "PreviewDiff");
  QCOMPARE(diff->textCursor().blockNumber(), 0);
  list->setCurrentRow(0);
  QVERIFY(
      diff->textCursor().block().text().endsWith(QLatin1String("- <script>a.align=1</script>")));
}

// Ctrl+F opens the search field; typing finds the first match, Enter the
// next, and after the last one the first again.
void PreviewWindowTest::ctrlFFindsTextInTheDiff() {
  window::Preview preview;
  preview.title = "Vorschau: a.html";
  preview.path = "/site/a.html";
  using Kind = window::PreviewLine::Kind;
  preview.lines = {{Kind::kHunk, 0, 0, "@@ -1,3 +1,3 @@"},
                   {Kind::kSame, 1, 1, "eins"},
                   {Kind::kRemoved, 2, 0, "<font>zwei</font>"},
                   {Kind::kAdded, 0, 2, "zwei"}};
  ui::PreviewDialog dialog(nullptr, preview);
  dialog.show();
  QVERIFY(QTest::qWaitForWindowExposed(&dialog));
  auto* find = FindControl<QLineEdit>(&dialog, "PreviewFind");
  auto* diff = FindControl<QPlainTextEdit>(&dialog, "PreviewDiff");
  QVERIFY(!find->isVisible());
  QTest::keyClick(diff, Qt::Key_F, Qt::ControlModifier);
  QVERIFY(find->isVisible());
  QVERIFY(find->hasFocus());
  QTest::keyClicks(find, QStringLiteral("zwei"));
  QCOMPARE(diff->textCursor().selectedText(), QStringLiteral("zwei"));
  QVERIFY(diff->textCursor().block().text().contains(QLatin1String("<font>")));
  QTest::keyClick(find, Qt::Key_Return);
  QVERIFY(diff->textCursor().block().text().endsWith(QLatin1String("+ zwei")));
  QTest::keyClick(find, Qt::Key_Return);
  QVERIFY(diff->textCursor().block().text().contains(QLatin1String("<font>")));
  QVERIFY(dialog.isVisible());
}

// The bytes a pair of lines differs in carry the stronger background; the
// rest of the line its line's colour only.
void PreviewWindowTest::changedBytesAreMarkedWithinTheirLines() {
  window::Preview preview;
  preview.title = "Vorschau: a.html";
  preview.path = "/site/a.html";
  using Kind = window::PreviewLine::Kind;
  preview.lines = {{Kind::kHunk, 0, 0, "@@ -1 +1 @@"},
                   {Kind::kRemoved, 1, 0, "<p align=x>ä</p>", {{3, 7}}},
                   {Kind::kAdded, 0, 1, "<p >ä</p>", {}}};
  ui::PreviewDialog dialog(nullptr, preview);
  auto* diff = FindControl<QPlainTextEdit>(&dialog, "PreviewDiff");
  const QColor mark = ui::PreviewDialog::RemovedMark(diff->palette().color(QPalette::Base));
  const QTextBlock block = diff->document()->findBlockByNumber(1);
  QString marked;
  for (auto it = block.begin(); !it.atEnd(); ++it) {
    const QTextFragment fragment = it.fragment();
    if (fragment.charFormat().background().color() == mark) marked += fragment.text();
  }
  QCOMPARE(marked, QStringLiteral("align=x"));
}

// The report of the last run: its text read-only, "Kopieren" puts the whole
// of it on the clipboard, Esc closes.
void PreviewWindowTest::reportShowsTheTextAndCopiesIt() {
  const QString text = QStringLiteral("1 Datei: 1 geändert\n/s/a.html: 2 FONT-Tags\n");
  ui::ReportDialog dialog(nullptr, QStringLiteral("Bericht des letzten Laufs"), text);
  dialog.show();
  QVERIFY(QTest::qWaitForWindowExposed(&dialog));
  auto* field = FindControl<QPlainTextEdit>(&dialog, "ReportText");
  QCOMPARE(field->toPlainText(), text);
  QVERIFY(field->isReadOnly());
  QGuiApplication::clipboard()->clear();
  QTest::mouseClick(FindControl<QPushButton>(&dialog, "BtnCopy"), Qt::LeftButton);
  QCOMPARE(QGuiApplication::clipboard()->text(), text);
  QTest::keyClick(field, Qt::Key_Escape);
  QVERIFY(!dialog.isVisible());
}

// A preview still being made on its worker: the window handles its events,
// locked as during a run, and shows the preview once the worker is done.
void PreviewWindowTest::slowPreviewLeavesTheWindowWorking() {
  QVERIFY(Write(Path("a.html"), kPage));
  ShowWith({QFile::encodeName(Path("a.html"))});
  List()->setCurrentRow(0);
  Control<QCheckBox>("CheckFONT")->setChecked(true);
  const std::unique_ptr<files::FileService> system = files::MakeSystemFileService();
  std::promise<void> go;
  const std::shared_future<void> going = go.get_future().share();
  window_->Presenter().SetPreviewFiles(
      [&] { return std::make_unique<HeldReading>(*system, going); });

  // Runs only from an event loop: the one that waits for the worker.
  bool events_handled = false, inputs_locked = false;
  QTimer::singleShot(0, window_.get(), [&] {
    events_handled = true;
    inputs_locked = !Control("GroupBox1")->isEnabled() && !Control("BtnExec")->isEnabled();
    go.set_value();
  });
  QString counts;
  ModalAnswerer answers;
  answers.Then([&](QWidget* modal) {
    if (auto* dialog = qobject_cast<ui::PreviewDialog*>(modal)) {
      counts = FindControl<QLabel>(dialog, "PreviewCounts")->text();
      PressKey(dialog, Qt::Key_Escape);
    }
  });
  window_->Presenter().ListActionChosen(window::ListAction::kPreview);
  QVERIFY(events_handled);
  QVERIFY(inputs_locked);
  QVERIFY(answers.AllAnswered());
  QCOMPARE(counts, QStringLiteral("4 FONT-Tags"));
  QVERIFY(Control("GroupBox1")->isEnabled());
  QVERIFY(!window_->Presenter().Running());
}

QTEST_MAIN(PreviewWindowTest)
#include "PreviewWindowTest.moc"
