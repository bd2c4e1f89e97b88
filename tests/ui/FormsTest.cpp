// The two forms of each window agree: every control of the Designer forms
// (resources/UHaupt.ui, resources/UAbout.ui) has its row in the Win32 forms
// (win/MainForm.h, win/AboutForm.h) and the other way round, with the same
// parent, place, size, caption and kind. The Win32 forms are plain data, so
// they are read here on any system. A caption the program sets when the
// window is made (the version, the maker's host) is not compared, nor the
// width of a control sized to such a caption.
#include <iterator>
#include <map>
#include <type_traits>

#include <QFile>
#include <QStringList>
#include <QTest>
#include <QXmlStreamReader>

#include "win/AboutForm.h"
#include "win/MainForm.h"
#include "window/Placement.h"

namespace {

// One control as a form gives it.
struct FormControl {
  QString name;
  QString parent;  // the window's name for a control placed on the window
  QString kind;    // a Designer class, or the Win32 form's kind as that class
  int x = 0, y = 0, width = 0, height = 0;
  QString text;
  // Disagreements() reads this flag and compare_width from the Win32 control alone. On a Designer
  // control they keep their defaults and change nothing.
  bool compare_text = true;
  bool compare_width = true;
  // Traits the kind of a Win32 control stands for, read from the Designer
  // form's properties.
  bool default_button = false;
  bool takes_no_focus = false;
  bool centred = false;
  bool picture = false;
};

struct Form {
  QString window;  // the top widget's name
  int width = 0, height = 0, minimum_height = 0;
  QString title;
  // Keyed by object name and therefore sorted by it, which fixes the order of the test rows. A
  // name can stand here once, so a second control with the same name would overwrite the first.
  std::map<QString, FormControl> controls;
};

// Reads the Designer form at `path`.
Form ReadDesignerForm(const QString& path) {
  // The XML is read as a stream of tokens. What an element means depends on where it stands, so
  // two pieces of state are carried along: the stack of open widgets says whose value it is, and
  // the open property's name says which field it fills. All other elements are passed over.
  Form form;
  QFile file(path);
  // Ends the whole test program. The rows of controlAgrees are themselves built from these files,
  // so without them there would be no row left to report a failure on.
  if (!file.open(QIODevice::ReadOnly)) qFatal("cannot read %s", qPrintable(path));
  QXmlStreamReader xml(&file);
  QStringList widgets;  // the open <widget> elements, outermost first
  QString property;     // the open <property>'s name
  QString size_of;      // "minimumSize" while its <size> is read
  // With one open widget the reader is on the window itself and gets null, so the callers fill the
  // Form instead. From two on, the innermost widget owns the value. Its map entry already exists
  // by then, because the widget's start element makes it before its properties are read.
  const auto current = [&]() -> FormControl* {
    if (widgets.size() < 2) return nullptr;
    return &form.controls[widgets.back()];
  };
  while (!xml.atEnd()) {
    xml.readNext();
    if (xml.isEndElement()) {
      // Takes the closed widget off the stack, so that properties and children that follow belong
      // to its parent again.
      if (xml.name() == QLatin1String("widget")) widgets.removeLast();
      if (xml.name() == QLatin1String("property") && widgets.size() >= 1) property.clear();
      continue;
    }
    if (!xml.isStartElement()) continue;
    const auto name = xml.name();
    if (name == QLatin1String("widget")) {
      const QString widget = xml.attributes().value(QLatin1String("name")).toString();
      if (widgets.isEmpty()) {
        form.window = widget;
      } else {
        // The parent is the innermost widget still open, so it has to be read before this widget
        // is pushed below. For a button inside a group box that is the box, and for a control
        // placed directly on the window it is the window's name.
        FormControl& control = form.controls[widget];
        control.name = widget;
        control.parent = widgets.back();
        control.kind = xml.attributes().value(QLatin1String("class")).toString();
      }
      widgets << widget;
    } else if (name == QLatin1String("property")) {
      property = xml.attributes().value(QLatin1String("name")).toString();
    } else if (property == QLatin1String("geometry") &&
               (name == QLatin1String("x") || name == QLatin1String("y") ||
                name == QLatin1String("width") || name == QLatin1String("height"))) {
      // Copied because name is only a view into the reader's current token, and readElementText()
      // on the next line moves the reader on.
      const QString which = name.toString();
      const int value = xml.readElementText().toInt();
      if (FormControl* control = current()) {
        (which == QLatin1String("x")       ? control->x
         : which == QLatin1String("y")     ? control->y
         : which == QLatin1String("width") ? control->width
                                           : control->height) = value;
      } else if (which == QLatin1String("width")) {
        // Reached for the window's own geometry only. Its x and y fall through both branches and
        // are dropped, since a form's place on the designer's desktop says nothing about the
        // layout.
        form.width = value;
      } else if (which == QLatin1String("height")) {
        form.height = value;
      }
    } else if (property == QLatin1String("minimumSize") && name == QLatin1String("height") &&
               widgets.size() == 1) {
      form.minimum_height = xml.readElementText().toInt();
    } else if (name == QLatin1String("string") &&
               (property == QLatin1String("text") || property == QLatin1String("title") ||
                property == QLatin1String("windowTitle"))) {
      // Group boxes keep their caption in "title", buttons and labels in "text", and the window in
      // "windowTitle". All three end in one text field, or in the form's title when no control is
      // open.
      const QString text = xml.readElementText();
      if (FormControl* control = current()) control->text = text;
      else form.title = text;
    } else if (FormControl* control = current()) {
      // These traits are set only when the form states them; otherwise the defaults of FormControl
      // stand. The alignment is a set written as one string, so it is searched instead of compared
      // whole. "Qt::AlignLeft|Qt::AlignVCenter" does not contain "Qt::AlignCenter" and so does not
      // count as centred.
      if (property == QLatin1String("pixmap") && name == QLatin1String("pixmap"))
        control->picture = true;
      else if (property == QLatin1String("default") && name == QLatin1String("bool"))
        control->default_button = xml.readElementText() == QLatin1String("true");
      else if (property == QLatin1String("focusPolicy") && name == QLatin1String("enum"))
        control->takes_no_focus = xml.readElementText() == QLatin1String("Qt::NoFocus");
      else if (property == QLatin1String("alignment") && name == QLatin1String("set"))
        control->centred = xml.readElementText().contains(QLatin1String("Qt::AlignCenter"));
    }
  }
  // The loop above also ends on malformed XML. Without this check a file broken half-way would
  // pass for a form with fewer controls.
  if (xml.hasError()) qFatal("%s: %s", qPrintable(path), qPrintable(xml.errorString()));
  return form;
}

// The Designer class and traits a Win32 kind stands for.
void DescribeKind(win::ControlKind kind, FormControl& control) {
  using enum win::ControlKind;
  // There is no default case: a kind without a case leaves control.kind empty, which then differs
  // from any Designer class and fails the comparison.
  switch (kind) {
    case kGroup:
      control.kind = "QGroupBox";
      break;
    case kList:
      control.kind = "QListWidget";
      break;
    case kButton:
      control.kind = "QPushButton";
      break;
    case kDefaultButton:
      control.kind = "QPushButton";
      control.default_button = true;
      break;
    case kFocuslessButton:
      control.kind = "QPushButton";
      control.takes_no_focus = true;
      break;
    case kCheck:
      control.kind = "QCheckBox";
      break;
    case kEdit:
      control.kind = "QLineEdit";
      break;
    // Both kinds are a QLabel in the Designer form, so exchanging one for the other in a Win32 row
    // is not noticed by the comparison. The same holds for kPanel and kStatusPanel below.
    case kLabel:
    case kLink:
      control.kind = "QLabel";
      break;
    case kCentredLabel:
      control.kind = "QLabel";
      control.centred = true;
      break;
    case kPicture:
      control.kind = "QLabel";
      control.picture = true;
      break;
    case kPanel:
    case kStatusPanel:
      control.kind = "QFrame";
      break;
    case kGauge:
      control.kind = "ui::PieGauge";
      break;
    case kStatusLine:
      control.kind = "ui::StatusLine";
      break;
  }
}

// Builds the same Form from a table of rows that ReadDesignerForm() builds from XML. It is a
// template because the row type may differ between the layouts, and the array is taken by
// reference so that its length is known.
template <typename Row, std::size_t N>
Form Win32Form(const QString& window, const Row (&layout)[N]) {
  Form form;
  form.window = window;
  for (const Row& row : layout) {
    FormControl control;
    control.name = QString::fromUtf8(row.name);
    // Assumes the window first, then looks for the row whose id this row names as its parent. A
    // parent id that belongs to no row means the control sits on the window itself.
    control.parent = window;
    for (const Row& holder : layout)
      if (holder.id == row.parent) control.parent = QString::fromUtf8(holder.name);
    DescribeKind(row.kind, control);
    control.x = row.x;
    control.y = row.y;
    control.width = row.width;
    control.height = row.height;
    control.text = QString::fromUtf8(row.text);
    // A row type without this member takes the other path at compile time, and both flags keep
    // their default of true, so every caption and width of such a layout is compared.
    if constexpr (requires { row.text_from_program; }) {
      control.compare_text = !row.text_from_program;
      // The width is left out only when both conditions hold. A control with a caption from the
      // program but a fixed width still has its width compared.
      control.compare_width = !(row.text_from_program && row.sized_to_text);
    }
    form.controls[control.name] = control;
  }
  return form;
}

// The title stays empty here, and windowAgrees() accordingly compares the title of the About form
// only.
Form MainWin32Form() { return Win32Form("Haupt", win::main_form::kLayout); }
Form AboutWin32Form() {
  Form form = Win32Form("frmAbout", win::about_form::kLayout);
  form.title = QString::fromUtf8(win::about_form::kTitle);
  return form;
}

QString DesignerPath(const QString& file) {
  return QStringLiteral(KARVELO_RESOURCES_DIR "/") + file;
}

// What `win32` says otherwise than `designer`, one line per difference.
QStringList Disagreements(const FormControl& designer, const FormControl& win32) {
  QStringList found;
  const auto shown = [](const auto& value) {
    if constexpr (std::is_same_v<std::decay_t<decltype(value)>, bool>)
      return QString::fromLatin1(value ? "true" : "false");
    else if constexpr (std::is_same_v<std::decay_t<decltype(value)>, int>)
      return QString::number(value);
    else return value;
  };
  // Adds a line such as "x: .ui 5, Win32 6". The three values go into one arg() call, which fills
  // the places in a single pass, so a caption that itself contains "%1" is not taken for a place
  // to fill.
  const auto differ = [&](const char* what, const auto& ui_value, const auto& win_value) {
    if (ui_value != win_value)
      found << QStringLiteral("%1: .ui %2, Win32 %3")
                   .arg(QLatin1String(what), shown(ui_value), shown(win_value));
  };
  differ("parent", designer.parent, win32.parent);
  differ("kind", designer.kind, win32.kind);
  differ("x", designer.x, win32.x);
  differ("y", designer.y, win32.y);
  if (win32.compare_width) differ("width", designer.width, win32.width);
  differ("height", designer.height, win32.height);
  if (win32.compare_text) differ("text", designer.text, win32.text);
  differ("default button", designer.default_button, win32.default_button);
  differ("takes no focus", designer.takes_no_focus, win32.takes_no_focus);
  differ("centred", designer.centred, win32.centred);
  differ("picture", designer.picture, win32.picture);
  return found;
}

struct FormPair {
  const char* file;
  Form (*win32)();
};
const FormPair kForms[] = {{"UHaupt.ui", MainWin32Form}, {"UAbout.ui", AboutWin32Form}};

}  // namespace

// Lets a FormControl travel through a test data column and QFETCH. The macro specialises a Qt
// template, so it has to stand at global scope, outside the unnamed namespace, and before the
// first use in a column.
Q_DECLARE_METATYPE(FormControl)

class FormsTest : public QObject {
  Q_OBJECT

 private slots:
  void controlAgrees_data();
  void controlAgrees();
  void windowAgrees();
  void aDifferenceIsFound_data();
  void aDifferenceIsFound();
};

void FormsTest::controlAgrees_data() {
  QTest::addColumn<QString>("file");
  QTest::addColumn<QString>("control");
  // The names come from both forms: first those of the Designer form, then those that only the
  // Win32 form has. A control missing on either side thus gets a row of its own, such as
  // "UHaupt.ui BtnExec", and fails there by name.
  for (const FormPair& pair : kForms) {
    // Every control of either form, once.
    QStringList names;
    for (const auto& [name, control] : ReadDesignerForm(DesignerPath(pair.file)).controls)
      names << name;
    for (const auto& [name, control] : pair.win32().controls)
      if (!names.contains(name)) names << name;
    for (const QString& name : names)
      QTest::addRow("%s %s", pair.file, qPrintable(name)) << QString::fromUtf8(pair.file) << name;
  }
}

void FormsTest::controlAgrees() {
  QFETCH(QString, file);
  QFETCH(QString, control);
  const FormPair* pair = nullptr;
  for (const FormPair& p : kForms)
    if (file == QLatin1String(p.file)) pair = &p;
  QVERIFY(pair != nullptr);
  // Both forms are held in local variables because the iterators found below point into their
  // maps.
  const Form designer = ReadDesignerForm(DesignerPath(file));
  const Form win32 = pair->win32();
  const auto in_designer = designer.controls.find(control);
  const auto in_win32 = win32.controls.find(control);
  // Both checks return from the test when they fail, so the iterators are not dereferenced below
  // when they stand at the end.
  QVERIFY2(in_designer != designer.controls.end(), "missing in the .ui form");
  QVERIFY2(in_win32 != win32.controls.end(), "missing in the Win32 form");
  const QStringList found = Disagreements(in_designer->second, in_win32->second);
  QVERIFY2(found.isEmpty(), qPrintable(found.join(QStringLiteral("; "))));
}

// The windows' sizes: the Designer forms' and the window layer's, which the
// Win32 windows use.
void FormsTest::windowAgrees() {
  const Form haupt = ReadDesignerForm(DesignerPath(QStringLiteral("UHaupt.ui")));
  QCOMPARE(haupt.window, MainWin32Form().window);
  // The Designer form is drawn at its full height with the status panel in view, and its minimum
  // height is the collapsed one. That is why the height is compared with the expanded constant.
  QCOMPARE(haupt.width, window::kMainClientWidth);
  QCOMPARE(haupt.height, window::kMainExpandedHeight);
  QCOMPARE(haupt.minimum_height, window::kMainCollapsedHeight);
  const Form about = ReadDesignerForm(DesignerPath(QStringLiteral("UAbout.ui")));
  QCOMPARE(about.window, AboutWin32Form().window);
  QCOMPARE(about.width, window::kAboutClientWidth);
  QCOMPARE(about.height, window::kAboutClientHeight);
  QCOMPARE(about.title, AboutWin32Form().title);
}

// The comparison names each way a Win32 row can differ from its .ui control.
void FormsTest::aDifferenceIsFound_data() {
  QTest::addColumn<QString>("expected");
  QTest::addColumn<FormControl>("win32");
  const FormControl exec = MainWin32Form().controls.at(QStringLiteral("BtnExec"));
  // Changes one field in a copy of the BtnExec row and pairs it with the single line expected for
  // it. The .ui values in those lines, such as x 5 or width 209, are those of the real form, so
  // moving the button in UHaupt.ui means changing them here too.
  const auto changed = [&](const char* row, const char* expected, auto change) {
    FormControl copy = exec;
    change(copy);
    QTest::newRow(row) << QString::fromUtf8(expected) << copy;
  };
  changed("moved", "x: .ui 5, Win32 6", [](FormControl& c) { c.x = 6; });
  changed("lower", "y: .ui 280, Win32 281", [](FormControl& c) { c.y = 281; });
  changed("wider", "width: .ui 209, Win32 210", [](FormControl& c) { c.width = 210; });
  changed("taller", "height: .ui 25, Win32 24", [](FormControl& c) { c.height = 24; });
  changed("other caption", "text: .ui &Ausf\u00fchren, Win32 Ausf\u00fchren",
          [](FormControl& c) { c.text = QString::fromUtf8("Ausf\u00fchren"); });
  changed("other parent", "parent: .ui Haupt, Win32 GroupBox1",
          [](FormControl& c) { c.parent = QStringLiteral("GroupBox1"); });
  changed("other kind", "kind: .ui QPushButton, Win32 QCheckBox",
          [](FormControl& c) { c.kind = QStringLiteral("QCheckBox"); });
  changed("default button", "default button: .ui false, Win32 true",
          [](FormControl& c) { c.default_button = true; });
}

void FormsTest::aDifferenceIsFound() {
  QFETCH(QString, expected);
  QFETCH(FormControl, win32);
  const Form designer = ReadDesignerForm(DesignerPath(QStringLiteral("UHaupt.ui")));
  // The whole list is compared, so the test also fails when an untouched field is reported along
  // with the changed one.
  QCOMPARE(Disagreements(designer.controls.at(QStringLiteral("BtnExec")), win32),
           QStringList{expected});
}

// No window is made here, only files and plain data are read, so an application object without a
// display is enough.
QTEST_GUILESS_MAIN(FormsTest)
#include "FormsTest.moc"
