#include "ui/PreviewDialog.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <QDialogButtonBox>
#include <QFileInfo>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTextBlock>
#include <QTextCursor>
#include <QVBoxLayout>

#include "texts/Texts.h"
#include "ui/FileEntries.h"
#include "ui/Placement.h"
#include "ui/UiText.h"
#include "window/Preview.h"

namespace ui {
namespace {

// Lightness runs from 0 to 255, so 128 and above counts as light.
bool IsDark(const QColor& base) { return base.lightness() < 128; }

QColor Colour(const window::PreviewRgb& rgb) { return QColor(rgb.red, rgb.green, rgb.blue); }

// Enter in the search field finds the next match rather than pressing the
// dialog's default button.
class ReturnFinds : public QObject {
 public:
  ReturnFinds(QObject* parent, std::function<void()> find_next)
      : QObject(parent), find_next_(std::move(find_next)) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::KeyPress) {
      const int key = static_cast<QKeyEvent*>(event)->key();
      if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        find_next_();
        return true;
      }
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  std::function<void()> find_next_;
};

}  // namespace

QColor PreviewDialog::RemovedBackground(const QColor& base) {
  return Colour(window::PreviewColoursFor(IsDark(base)).removed);
}

QColor PreviewDialog::AddedBackground(const QColor& base) {
  return Colour(window::PreviewColoursFor(IsDark(base)).added);
}

QColor PreviewDialog::RemovedMark(const QColor& base) {
  return Colour(window::PreviewColoursFor(IsDark(base)).removed_mark);
}

QColor PreviewDialog::AddedMark(const QColor& base) {
  return Colour(window::PreviewColoursFor(IsDark(base)).added_mark);
}

PreviewDialog::PreviewDialog(QWidget* parent, const window::Preview& preview) : QDialog(parent) {
  setObjectName(QStringLiteral("PreviewDialog"));
  // The file's name as the list shows it, also when it is not UTF-8.
  const QString shown_path = DisplayPath(QByteArray::fromStdString(preview.path));
  setWindowTitle(UiText(texts::PreviewTitle("")) + QFileInfo(shown_path).fileName());
  setModal(true);
  setSizeGripEnabled(true);
  // 720x480, or less where the screen it opens on is smaller at its scale.
  resize(FittedDialogSize(parent, QSize(720, 480)));

  auto* layout = new QVBoxLayout(this);
  auto* path = new QLabel(shown_path, this);
  path->setObjectName(QStringLiteral("PreviewPath"));
  path->setTextFormat(Qt::PlainText);
  path->setTextInteractionFlags(Qt::TextSelectableByMouse);
  layout->addWidget(path);

  auto* counts = new QLabel(UiText(preview.counts), this);
  counts->setObjectName(QStringLiteral("PreviewCounts"));
  counts->setTextFormat(Qt::PlainText);
  counts->setWordWrap(true);
  counts->setAccessibleName(UiText(texts::kPreviewCountsAccessibleName));
  QFont bold = counts->font();
  bold.setBold(true);
  counts->setFont(bold);
  layout->addWidget(counts);

  // Where the edits touch code or text: a count per kind and one entry per
  // place; picking an entry shows its line in the diff below.
  QListWidget* warnings = nullptr;
  if (!preview.warnings.empty()) {
    auto* warning_counts = new QLabel(UiText(preview.warning_counts), this);
    warning_counts->setObjectName(QStringLiteral("PreviewWarningCounts"));
    warning_counts->setTextFormat(Qt::PlainText);
    warning_counts->setWordWrap(true);
    layout->addWidget(warning_counts);
    warnings = new QListWidget(this);
    warnings->setObjectName(QStringLiteral("PreviewWarnings"));
    warnings->setAccessibleName(UiText(texts::kPreviewWarningsAccessibleName));
    for (const window::PreviewWarning& warning : preview.warnings)
      warnings->addItem(UiText(warning.text));
    warnings->setMaximumHeight(warnings->sizeHintForRow(0) * 5 + 2 * warnings->frameWidth());
    layout->addWidget(warnings);
  }

  auto* diff = new QPlainTextEdit(this);
  diff->setObjectName(QStringLiteral("PreviewDiff"));
  diff->setReadOnly(true);
  diff->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  diff->setLineWrapMode(QPlainTextEdit::NoWrap);
  diff->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  diff->setAccessibleName(UiText(texts::kPreviewDiffAccessibleName));
  diff->setUndoRedoEnabled(false);
  layout->addWidget(diff, 1);

  // Columns: old number, new number, the mark, the text (window::PreviewRow).
  const std::size_t width = window::NumberWidth(preview);
  const QColor base = diff->palette().color(QPalette::Base);
  QTextBlockFormat removed, added, hunk, plain;
  removed.setBackground(RemovedBackground(base));
  added.setBackground(AddedBackground(base));
  hunk.setBackground(diff->palette().color(QPalette::AlternateBase));
  QTextCharFormat removed_mark, added_mark;
  removed_mark.setBackground(RemovedMark(base));
  added_mark.setBackground(AddedMark(base));
  QTextCharFormat hunk_text;
  hunk_text.setFontItalic(true);
  QTextCursor cursor(diff->document());
  cursor.beginEditBlock();
  bool first = true;
  for (const window::PreviewLine& line : preview.lines) {
    using Kind = window::PreviewLine::Kind;
    const QTextBlockFormat& format = line.kind == Kind::kRemoved ? removed
                                     : line.kind == Kind::kAdded ? added
                                     : line.kind == Kind::kHunk  ? hunk
                                                                 : plain;
    if (first) {
      cursor.setBlockFormat(format);
      first = false;
    } else {
      cursor.insertBlock(format);
    }
    const std::string row = window::PreviewRow(line, width);
    if (line.kind == Kind::kHunk || line.kind == Kind::kNoNewline) {
      cursor.insertText(UiText(row), hunk_text);
      continue;
    }
    // The bytes that differ from the paired line, on a stronger colour.
    const QTextCharFormat& marked = line.kind == Kind::kRemoved ? removed_mark : added_mark;
    const std::string_view rest(row);
    std::size_t at = 0;
    for (const markup::ByteRange& range : line.marks) {
      const std::size_t start = window::PreviewTextColumn(width) + range.start;
      cursor.insertText(UiText(rest.substr(at, start - at)), QTextCharFormat());
      cursor.insertText(UiText(rest.substr(start, range.length)), marked);
      at = start + range.length;
    }
    cursor.insertText(UiText(rest.substr(at)), QTextCharFormat());
  }
  cursor.endEditBlock();
  diff->moveCursor(QTextCursor::Start);

  if (warnings != nullptr) {
    std::vector<std::size_t> targets;
    targets.reserve(preview.warnings.size());
    for (const window::PreviewWarning& warning : preview.warnings)
      targets.push_back(window::LineIndexOf(preview, warning.line));
    connect(warnings, &QListWidget::currentRowChanged, this, [diff, targets](int row) {
      if (row < 0 || targets[static_cast<std::size_t>(row)] == std::string::npos) return;
      QTextCursor at(diff->document()->findBlockByNumber(
          static_cast<int>(targets[static_cast<std::size_t>(row)])));
      diff->setTextCursor(at);
      diff->centerCursor();
    });
  }

  // Ctrl+F opens a search field below the diff; Enter finds the next match,
  // from the top again after the last one.
  auto* find = new QLineEdit(this);
  find->setObjectName(QStringLiteral("PreviewFind"));
  find->setPlaceholderText(UiText(texts::kPreviewFindPlaceholder));
  find->setAccessibleName(UiText(texts::kPreviewFindPlaceholder));
  find->setClearButtonEnabled(true);
  find->hide();
  layout->addWidget(find);
  auto* find_shortcut = new QShortcut(QKeySequence::Find, this);
  connect(find_shortcut, &QShortcut::activated, this, [find] {
    find->show();
    find->setFocus();
    find->selectAll();
  });
  const auto find_next = [diff, find] {
    if (find->text().isEmpty()) return;
    if (!diff->find(find->text())) {
      diff->moveCursor(QTextCursor::Start);
      diff->find(find->text());
    }
  };
  find->installEventFilter(new ReturnFinds(find, find_next));
  connect(find, &QLineEdit::textEdited, this, [diff, find_next] {
    // Searching again from the start of the current match as the text grows.
    QTextCursor from = diff->textCursor();
    from.setPosition(from.selectionStart());
    diff->setTextCursor(from);
    find_next();
  });

  if (!preview.limit_note.empty()) {
    auto* note = new QLabel(UiText(preview.limit_note), this);
    note->setObjectName(QStringLiteral("PreviewNote"));
    note->setTextFormat(Qt::PlainText);
    note->setWordWrap(true);
    layout->addWidget(note);
  }

  auto* buttons = new QDialogButtonBox(this);
  QPushButton* close =
      buttons->addButton(UiText(texts::kPreviewCloseButton), QDialogButtonBox::RejectRole);
  close->setObjectName(QStringLiteral("BtnClose"));
  close->setDefault(true);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);
  diff->setFocus();
}

}  // namespace ui
