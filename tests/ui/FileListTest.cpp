// The main window's file list beyond the add button: drops of files and
// folders, the context menu's two actions, the Delete key, program
// arguments, names whose bytes are not UTF-8, inputs locked during a run, and
// the hidden file dialogs watching no folder. The pure rules behind drops and
// program arguments (window/FileList.h, window/CommandLine.h) are tested in
// tests/window.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QDir>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QProcess>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include "ModalAnswerer.h"
#include "WindowTestSupport.h"
#include "karvelo/BuildInfo.h"
#include "texts/Texts.h"
#include "ui/FileEntries.h"
#include "ui/Startup.h"
#include "ui/UHaupt.h"
#include "ui/UiText.h"

using test_support::ChooseFiles;
using test_support::FindControl;
using test_support::ModalAnswerer;
using test_support::RunPostedEvents;

using ui::UiText;

namespace {

// Files and links under a folder, named by bytes ("sub/caf\xe9.html").
void MakeFile(const QByteArray& path, const QByteArray& content = "<HTML></HTML>") {
  std::filesystem::create_directories(std::filesystem::path(path.toStdString()).parent_path());
  const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  QVERIFY(fd >= 0);
  QCOMPARE(::write(fd, content.constData(), static_cast<size_t>(content.size())),
           static_cast<ssize_t>(content.size()));
  ::close(fd);
}

QByteArray ReadBytes(const QByteArray& path) {
  QByteArray bytes;
  const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return "<missing>";
  char buffer[4096];
  for (ssize_t got; (got = ::read(fd, buffer, sizeof buffer)) > 0;) bytes.append(buffer, got);
  ::close(fd);
  return bytes;
}

// The site every drop test starts from (a folder gives its pages alone, each
// file once):
//   site/b.html  site/a.HTM  site/notes.txt  site/link.html -> b.html
//   site/sub/c.css  site/sub/e.jpg  site/sub/deep/d.php3
//   site/loop -> site (a link to a folder: not followed)
QByteArray MakeSite(const QTemporaryDir& dir) {
  const QByteArray site = QFile::encodeName(dir.path()) + "/site";
  for (const char* name :
       {"b.html", "a.HTM", "notes.txt", "sub/c.css", "sub/e.jpg", "sub/deep/d.php3"})
    MakeFile(site + '/' + name);
  std::filesystem::create_symlink("b.html", (site + "/link.html").toStdString());
  std::filesystem::create_directory_symlink(site.toStdString(), (site + "/loop").toStdString());
  return site;
}

// Sends a drag of `paths` (as file URLs of their exact bytes) over the list
// and drops it; returns whether the drop was taken.
bool Drop(QListWidget* list, const QList<QByteArray>& paths) {
  auto* mime = new QMimeData;
  QByteArray uris;
  for (const QByteArray& path : paths) uris += "file://" + path.toPercentEncoding("/") + "\r\n";
  mime->setData(QStringLiteral("text/uri-list"), uris);
  QWidget* target = list->viewport();
  const QPointF at(10, 10);
  QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(target, &enter);
  bool taken = false;
  if (enter.isAccepted()) {
    QDropEvent drop(at, Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
    taken = drop.isAccepted();
  }
  delete mime;
  return taken;
}

QList<QByteArray> Entries(const ui::THaupt& window) {
  QList<QByteArray> entries;
  for (int i = 0; i < window.FileCount(); ++i) entries << window.EntryBytes(i);
  return entries;
}

QList<QByteArray> Under(const QByteArray& site, const QList<QByteArray>& names) {
  QList<QByteArray> paths;
  for (const QByteArray& name : names) paths << site + '/' + name;
  return paths;
}

// Inotify watches held by this process (Linux), over all its inotify handles.
int InotifyWatches() {
  int watches = 0;
  for (const auto& fd : std::filesystem::directory_iterator("/proc/self/fdinfo")) {
    QFile info(QString::fromStdString(fd.path().string()));
    if (!info.open(QIODevice::ReadOnly)) continue;
    for (const QByteArray& line : info.readAll().split('\n'))
      if (line.startsWith("inotify wd:")) ++watches;
  }
  return watches;
}

// Picks `text` in the context menu that shows next.
void ChooseInMenuWhenShown(const QString& text, QStringList* shown = nullptr) {
  auto* poll = new QTimer;
  poll->setInterval(10);
  QObject::connect(poll, &QTimer::timeout, [poll, text, shown] {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (!menu) return;
    poll->stop();
    poll->deleteLater();
    QAction* wanted = nullptr;
    for (QAction* action : menu->actions()) {
      if (shown) *shown << action->text();
      if (action->text() == text) wanted = action;
    }
    if (!wanted) {
      menu->close();
      return;
    }
    menu->setActiveAction(wanted);
    QTest::keyClick(menu, Qt::Key_Return);
  });
  poll->start();
}

}  // namespace

class FileListTest : public QObject {
  Q_OBJECT

 private:
  QListWidget* List() { return FindControl<QListWidget>(window_.get(), "BoxFiles"); }
  void ShowWindow() {
    window_->show();
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
  }

  std::unique_ptr<ui::THaupt> window_;

 private slots:
  void init() { window_ = std::make_unique<ui::THaupt>(); }
  void cleanup() { window_.reset(); }

  void drop_data();
  void drop();
  void dropOfNothingLocalIsRefused();
  void dropTellsWhatTheFolderRuleLeftOut();
  void menuAddsFolder();
  void menuClearsList();
  void deleteKey_data();
  void deleteKey();
  void bytesOfNamesKept();
  void inputsLockedDuringRun();
  void startsWithArguments();
  void programPrintsHelpAndVersion_data();
  void programPrintsHelpAndVersion();
  void hiddenDialogWatchesNothing();
  void longEntriesShowTheirPathAndScroll();
};

void FileListTest::drop_data() {
  QTest::addColumn<QList<QByteArray>>("listed");   // under site/, before the drop
  QTest::addColumn<QList<QByteArray>>("dropped");  // under site/; "" is site itself
  QTest::addColumn<QList<QByteArray>>("want");     // under site/

  // The pages alone: no stylesheet, and link.html is b.html once more.
  const QList<QByteArray> site_files{"a.HTM", "b.html", "sub/deep/d.php3"};
  QTest::newRow("nested folder: pages sorted by bytes, each file once, no folder link followed")
      << QList<QByteArray>{} << QList<QByteArray>{""} << site_files;
  QTest::newRow("files in drop order, any type")
      << QList<QByteArray>{} << QList<QByteArray>{"sub/e.jpg", "b.html"}
      << QList<QByteArray>{"sub/e.jpg", "b.html"};
  QTest::newRow("listed paths and repeats in one drop are skipped")
      << QList<QByteArray>{"b.html"} << QList<QByteArray>{"sub/c.css", "", "sub/c.css"}
      << QList<QByteArray>{"b.html", "sub/c.css", "a.HTM", "sub/deep/d.php3"};
  QTest::newRow("a subfolder, then the whole folder")
      << QList<QByteArray>{} << QList<QByteArray>{"sub", ""}
      << QList<QByteArray>{"sub/deep/d.php3", "a.HTM", "b.html"};
}

void FileListTest::drop() {
  QFETCH(QList<QByteArray>, listed);
  QFETCH(QList<QByteArray>, dropped);
  QFETCH(QList<QByteArray>, want);
  QTemporaryDir dir;
  QVERIFY(dir.isValid());
  const QByteArray site = MakeSite(dir);
  ShowWindow();
  window_->AddPaths(Under(site, listed));
  QList<QByteArray> paths;
  for (const QByteArray& name : dropped) paths << (name.isEmpty() ? site : site + '/' + name);

  QVERIFY(Drop(List(), paths));
  QCOMPARE(Entries(*window_), Under(site, want));
  // Shown as they are named, selection untouched.
  QCOMPARE(List()->item(0)->text(), QString::fromUtf8(site + '/' + want.first()));
  QVERIFY(List()->selectedItems().isEmpty());
}

void FileListTest::dropOfNothingLocalIsRefused() {
  ShowWindow();
  auto* mime = new QMimeData;
  mime->setText(QStringLiteral("/etc/hosts"));
  QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(List()->viewport(), &enter);
  QVERIFY(!enter.isAccepted());
  mime->setData(QStringLiteral("text/uri-list"), "https://example.org/a.html\r\n");
  QDropEvent drop(QPointF(10, 10), Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(List()->viewport(), &drop);
  QVERIFY(!drop.isAccepted());
  QCOMPARE(List()->count(), 0);
  delete mime;
}

void FileListTest::dropTellsWhatTheFolderRuleLeftOut() {
  // One information box per drop: the backups by the window's prefix and the
  // link that leads out of the dropped folder, with its target.
  QTemporaryDir dir;
  QVERIFY(dir.isValid());
  const QByteArray site = MakeSite(dir);
  MakeFile(site + "/backup_b.html");
  MakeFile(QFile::encodeName(dir.path()) + "/draussen.html");
  std::filesystem::create_symlink("../draussen.html", (site + "/raus.html").toStdString());
  ShowWindow();

  QStringList texts;
  ModalAnswerer answers;
  answers.Then([&](QWidget* box) {
    texts << box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))->text();
    static_cast<QDialog*>(box)->accept();
  });
  QVERIFY(Drop(List(), {site}));
  QVERIFY(answers.AllAnswered());
  const QByteArray target =
      QByteArray::fromStdString(std::filesystem::canonical(dir.path().toStdString()).string()) +
      "/draussen.html";
  QCOMPARE(texts, QStringList{UiText(texts::BackupsNotListedNote(1, "backup_") + "\n" +
                                     std::string(texts::kLinksOutsideNotListed) + "\n" +
                                     (site + "/raus.html").toStdString() + " -> " +
                                     target.toStdString())});
  QCOMPARE(Entries(*window_), Under(site, {"a.HTM", "b.html", "sub/deep/d.php3"}));
}

void FileListTest::menuAddsFolder() {
  QTemporaryDir dir;
  QVERIFY(dir.isValid());
  const QByteArray site = MakeSite(dir);
  ShowWindow();
  window_->AddPaths({site + "/b.html"});

  QStringList shown;
  ChooseInMenuWhenShown(UiText(texts::kAddFolderMenu), &shown);
  QString title;
  ModalAnswerer answers;
  answers.Then([&](QWidget* modal) {
    auto* dialog = qobject_cast<QFileDialog*>(modal);
    if (!dialog) return;
    title = dialog->windowTitle();
    dialog->setDirectory(QFile::decodeName(site) + QStringLiteral("/sub"));
    // The folder chooser's name field takes the chosen folder.
    if (auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
      edit->setText(QFile::decodeName(site));
    static_cast<QDialog*>(dialog)->accept();
    if (dialog->isVisible()) dialog->reject();
  });
  QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(10, 10),
                          List()->viewport()->mapToGlobal(QPoint(10, 10)));
  QApplication::sendEvent(List()->viewport(), &event);
  QVERIFY(answers.AllAnswered());
  // The preview, the restores and the deletions follow (PreviewWindowTest.cpp).
  QCOMPARE(shown, (QStringList{UiText(texts::kAddFolderMenu), UiText(texts::kClearListMenu),
                               UiText(texts::kPreviewMenu), UiText(texts::kRestoreMenu),
                               UiText(texts::kRestoreAllMenu), UiText(texts::kDeleteBackupsMenu),
                               UiText(texts::kDeleteAllBackupsMenu), UiText(texts::kReportMenu)}));
  QCOMPARE(title, UiText(texts::kFolderDialogTitle));
  QCOMPARE(Entries(*window_), Under(site, {"b.html", "a.HTM", "sub/deep/d.php3"}));
}

void FileListTest::menuClearsList() {
  QTemporaryDir dir;
  QVERIFY(dir.isValid());
  const QByteArray site = MakeSite(dir);
  ShowWindow();
  window_->AddPaths({site});
  QVERIFY(List()->count() > 0);
  List()->setCurrentRow(1);

  ChooseInMenuWhenShown(UiText(texts::kClearListMenu));
  // The keyboard's menu key opens the same menu.
  List()->setFocus();
  QContextMenuEvent event(QContextMenuEvent::Keyboard, QPoint(5, 5),
                          List()->mapToGlobal(QPoint(5, 5)));
  QApplication::sendEvent(List(), &event);
  QCOMPARE(List()->count(), 0);
  QVERIFY(List()->selectedItems().isEmpty());
  // Cleared paths may come back.
  QVERIFY(Drop(List(), {site + "/b.html"}));
  QCOMPARE(Entries(*window_), Under(site, {"b.html"}));
}

void FileListTest::deleteKey_data() {
  QTest::addColumn<int>("count");
  QTest::addColumn<int>("selected");  // -1: none
  QTest::addColumn<QList<QByteArray>>("left");
  QTest::addColumn<int>("nowSelected");

  QTest::newRow("middle of three selects the follower")
      << 3 << 1 << QList<QByteArray>{"a.htm", "c.htm"} << 1;
  QTest::newRow("last of three selects the new last")
      << 3 << 2 << QList<QByteArray>{"a.htm", "b.htm"} << 1;
  QTest::newRow("only entry leaves nothing selected") << 1 << 0 << QList<QByteArray>{} << -1;
  QTest::newRow("no selection removes nothing")
      << 3 << -1 << QList<QByteArray>{"a.htm", "b.htm", "c.htm"} << -1;
}

void FileListTest::deleteKey() {
  QFETCH(int, count);
  QFETCH(int, selected);
  QFETCH(QList<QByteArray>, left);
  QFETCH(int, nowSelected);
  QTemporaryDir dir;
  QVERIFY(dir.isValid());
  const QByteArray folder = QFile::encodeName(dir.path());
  const QList<QByteArray> all{"a.htm", "b.htm", "c.htm"};
  for (const QByteArray& name : all) MakeFile(folder + '/' + name);
  ShowWindow();
  window_->AddPaths(Under(folder, all.mid(0, count)));
  if (count > 0) {
    List()->setCurrentRow(0, QItemSelectionModel::NoUpdate);
    List()->clearSelection();
  }
  if (selected >= 0) List()->setCurrentRow(selected);
  List()->setFocus();

  QTest::keyClick(List(), Qt::Key_Delete);

  QCOMPARE(Entries(*window_), Under(folder, left));
  const QList<QListWidgetItem*> chosen = List()->selectedItems();
  QCOMPARE(chosen.isEmpty() ? -1 : List()->row(chosen.first()), nowSelected);
  // A removed path is no longer counted as listed: a drop brings it back.
  if (selected >= 0) {
    QVERIFY(Drop(List(), {folder + '/' + all[selected]}));
    QCOMPARE(Entries(*window_).last(), folder + '/' + all[selected]);
    QCOMPARE(List()->count(), left.size() + 1);
  }
}

void FileListTest::bytesOfNamesKept() {
  // A Latin-1 name from an old system: listed through a drop of its folder,
  // shown with a replacement character, edited and backed up under its own
  // bytes.
  QTemporaryDir dir;
  QVERIFY(dir.isValid());
  const QByteArray folder = QFile::encodeName(dir.path()) + "/alt";
  const QByteArray name = "caf\xe9.html";
  const QByteArray old_text = "<HTML><FONT size=2>Caf\xe9</FONT></HTML>";
  MakeFile(folder + '/' + name, old_text);
  ShowWindow();

  QVERIFY(Drop(List(), {folder}));
  QCOMPARE(Entries(*window_), QList<QByteArray>{folder + '/' + name});
  QCOMPARE(window_->FileAt(0), (folder + '/' + name).toStdString());
  QCOMPARE(List()->item(0)->text(), QFile::decodeName(folder) + QStringLiteral("/caf\uFFFD.html"));

  FindControl<QCheckBox>(window_.get(), "CheckFONT")->setChecked(true);
  FindControl<QCheckBox>(window_.get(), "CheckBackUp")->setChecked(true);
  QString message;
  ModalAnswerer answers;
  answers.Then([&](QWidget* box) {
    message = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))->text();
    static_cast<QDialog*>(box)->accept();
  });
  QTest::mouseClick(FindControl<QAbstractButton>(window_.get(), "BtnExec"), Qt::LeftButton);
  QVERIFY(answers.AllAnswered());
  QCOMPARE(message, UiText(texts::kAllDone));
  QCOMPARE(ReadBytes(folder + '/' + name), QByteArray("<HTML>Caf\xe9</HTML>"));
  QCOMPARE(ReadBytes(folder + "/backup_" + name), old_text);
  // Nothing else beside them: no file under a replacement-character name.
  int files = 0;
  for ([[maybe_unused]] const auto& entry :
       std::filesystem::directory_iterator(folder.toStdString()))
    ++files;
  QCOMPARE(files, 2);
  // QTemporaryDir cannot remove names that are not UTF-8.
  std::filesystem::remove_all(folder.toStdString());
}

void FileListTest::inputsLockedDuringRun() {
  // While the run processes pending events, a drop, the context menu and the
  // Delete key reach a disabled list and do nothing.
  QTemporaryDir dir;
  QVERIFY(dir.isValid());
  const QByteArray site = MakeSite(dir);
  ShowWindow();
  window_->AddPaths({site + "/b.html", site + "/a.HTM"});
  List()->setCurrentRow(0);
  List()->setFocus();
  FindControl<QCheckBox>(window_.get(), "CheckFONT")->setChecked(true);

  bool during = false, listEnabled = true, dropTaken = true, menuShown = false, menuLooked = false;
  int countDuring = -1;
  QTimer::singleShot(0, this, [&] {
    during = !FindControl<QWidget>(window_.get(), "BtnExec")->isEnabled();
    listEnabled = List()->isEnabled();
    dropTaken = Drop(List(), {site + "/sub"});
    // Runs inside the menu's own event loop when it opens, else right after.
    QTimer::singleShot(0, [&] {
      menuShown = QApplication::activePopupWidget() != nullptr;
      if (auto* popup = QApplication::activePopupWidget()) popup->close();
      menuLooked = true;
    });
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(10, 10),
                            List()->viewport()->mapToGlobal(QPoint(10, 10)));
    QApplication::sendEvent(List()->viewport(), &event);
    static_cast<void>(QTest::qWaitFor([&] { return menuLooked; }));  // checked below
    QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    QApplication::sendEvent(List(), &del);
    countDuring = List()->count();
  });
  ModalAnswerer answers;
  answers.Then([](QWidget* box) { static_cast<QDialog*>(box)->accept(); });
  QTest::mouseClick(FindControl<QAbstractButton>(window_.get(), "BtnExec"), Qt::LeftButton);
  QVERIFY(answers.AllAnswered());
  QVERIFY(during);
  QVERIFY(!listEnabled);
  QVERIFY(!dropTaken);
  QVERIFY(!menuShown);
  QCOMPARE(countDuring, 2);
  QCOMPARE(Entries(*window_), Under(site, {"b.html", "a.HTM"}));
  // Afterwards the same inputs work again.
  QVERIFY(Drop(List(), {site + "/sub"}));
  QCOMPARE(List()->count(), 3);
}

void FileListTest::startsWithArguments() {
  // The main window comes up with the arguments' entries, by the drop rules.
  QTemporaryDir dir;
  QVERIFY(dir.isValid());
  const QByteArray site = MakeSite(dir);
  QList<QByteArray> listed;
  bool visible = false;
  QTimer::singleShot(50, [&] {
    for (QWidget* top : QApplication::topLevelWidgets()) {
      auto* haupt = qobject_cast<ui::THaupt*>(top);
      if (!haupt || !haupt->isVisible()) continue;
      visible = true;
      listed = Entries(*haupt);
      haupt->close();
    }
  });
  QTimer guard;
  guard.setSingleShot(true);
  connect(&guard, &QTimer::timeout, [] { QApplication::exit(1); });
  guard.start(5000);
  QCOMPARE(ui::RunMainWindow({site + "/sub/e.jpg", site + "/sub", site + "/sub/c.css"}), 0);
  QVERIFY(visible);
  QCOMPARE(listed, Under(site, {"sub/e.jpg", "sub/deep/d.php3", "sub/c.css"}));
}

void FileListTest::programPrintsHelpAndVersion_data() {
  QTest::addColumn<QStringList>("arguments");
  QTest::addColumn<int>("exitCode");
  QTest::addColumn<QString>("out");
  QTest::addColumn<QString>("err");

  QTest::newRow("--help") << QStringList{"--help"} << 0 << QStringLiteral("Aufruf: karvelo")
                          << QString();
  QTest::newRow("--version") << QStringList{"x.html", "--version"} << 0
                             << QStringLiteral("Karvelo ") +
                                    QString::fromLatin1(build_info::kVersion)
                             << QString();
  QTest::newRow("unknown option") << QStringList{"--nein"} << 2 << QString()
                                  << QStringLiteral("karvelo: unbekannte Option --nein");
}

void FileListTest::programPrintsHelpAndVersion() {
  // The real program, with no window system at all: --help and --version
  // print and end before Qt starts.
  QFETCH(QStringList, arguments);
  QFETCH(int, exitCode);
  QFETCH(QString, out);
  QFETCH(QString, err);
  QProcess program;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  if (exitCode == 0) environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("none"));
  program.setProcessEnvironment(environment);
  program.start(QStringLiteral(KARVELO_PROGRAM), arguments);
  QVERIFY(program.waitForFinished(20000));
  QCOMPARE(program.exitStatus(), QProcess::NormalExit);
  QCOMPARE(program.exitCode(), exitCode);
  QVERIFY(QString::fromLocal8Bit(program.readAllStandardOutput()).startsWith(out));
  const QString error = QString::fromLocal8Bit(program.readAllStandardError());
  QVERIFY2(err.isEmpty() || error.contains(err), qPrintable(error));
}

void FileListTest::hiddenDialogWatchesNothing() {
  // The hidden open dialog watches no folder, so a run in the folder it
  // showed last costs the window nothing; shown again it starts in that
  // folder and lists what came into it meanwhile.
  QTemporaryDir dir;
  QVERIFY(dir.isValid());
  const QByteArray folder = QFile::encodeName(dir.path());
  MakeFile(folder + "/a.html");
  QCOMPARE(InotifyWatches(), 0);
  ShowWindow();
  QCOMPARE(InotifyWatches(), 0);

  int watchesWhileShown = 0;
  bool listsNewFile = false;
  QString folderSecondTime;
  ModalAnswerer answers;
  answers
      .Then([&](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        if (!dialog) return;
        dialog->setDirectory(dir.path());
        static_cast<void>(QTest::qWaitFor([&] { return InotifyWatches() > 0; }));
        watchesWhileShown = InotifyWatches();
        ChooseFiles(dialog, dir.path(), {QStringLiteral("a.html")});
      })
      .Then([&](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        if (!dialog) return;
        folderSecondTime = dialog->directory().absolutePath();
        // a.html, b0.html .. b49.html and new.html, not a stale listing.
        auto* model = dialog->findChild<QFileSystemModel*>();
        listsNewFile =
            model &&
            QTest::qWaitFor([&] { return model->rowCount(model->index(dir.path())) == 52; }, 5000);
        dialog->reject();
      });
  window_->BtnAddItemClick();
  QCOMPARE(InotifyWatches(), 0);
  // A run's worth of changes in that folder while the dialog is hidden.
  for (int i = 0; i < 50; ++i) MakeFile(folder + "/b" + QByteArray::number(i) + ".html");
  MakeFile(folder + "/new.html");
  QVERIFY(RunPostedEvents());
  QCOMPARE(InotifyWatches(), 0);
  window_->BtnAddItemClick();
  QVERIFY(answers.AllAnswered());
  QVERIFY(watchesWhileShown > 0);
  QCOMPARE(folderSecondTime, QDir(dir.path()).absolutePath());
  QVERIFY(listsNewFile);
  QCOMPARE(InotifyWatches(), 0);
  QCOMPARE(Entries(*window_), QList<QByteArray>{folder + "/a.html"});
}

// A path wider than the list: its entry's tooltip is the whole path and the
// list scrolls sideways to it; short entries need no scroll bar.
void FileListTest::longEntriesShowTheirPathAndScroll() {
  QTemporaryDir dir;
  QVERIFY(dir.isValid());
  const QByteArray short_path = QFile::encodeName(dir.path()) + "/a.html";
  const QByteArray long_path =
      QFile::encodeName(dir.path()) + "/mysite/archiv/2003/unterseiten/preise/preise.htm";
  MakeFile(short_path, "x");
  MakeFile(long_path, "x");
  ShowWindow();
  QVERIFY(Drop(List(), {short_path}));
  QTRY_COMPARE(List()->count(), 1);
  QCoreApplication::processEvents();
  // The temporary folder's own name may already be wider than the list.
  const int short_range = List()->horizontalScrollBar()->maximum();
  QVERIFY(Drop(List(), {long_path}));
  QTRY_COMPARE(List()->count(), 2);
  QCOMPARE(List()->item(1)->toolTip(), QFile::decodeName(long_path));
  // The list lays its entries out once events are processed; the longer
  // entry scrolls further.
  QTRY_VERIFY(List()->horizontalScrollBar()->maximum() > std::max(short_range, 0));
}

QTEST_MAIN(FileListTest)
#include "FileListTest.moc"
