// The preview window of one file (window::Preview, from "Vorschau..." in the
// file list's menu), in Qt: the file, the line that counts the changes of
// each ticked edit, the unified diff with old and new line numbers (removed
// lines on red, added lines on green, each also marked '-' or '+'), the note
// when the diff is cut short, and "Schließen". Esc closes it too. Above the
// diff, when there are any, the places where the edits touch code or text;
// picking one shows its line. Ctrl+F searches the diff. The window fits on
// the screen it opens on. It shows
// what window::MakePreview decided and decides nothing itself.
//
//   PreviewDialog dialog(main_window, preview);
//   dialog.exec();
//
// Colours: the text, base and hunk-line colours come from the palette; the
// red and green backgrounds are a light and a dark pair, picked by the
// lightness of the palette's base, each keeping the palette's text colour
// readable (contrast above 7:1 with black or near-white text).
#pragma once

#include <QColor>
#include <QDialog>

namespace window {
struct Preview;
}

namespace ui {

class PreviewDialog : public QDialog {
  Q_OBJECT

 public:
  PreviewDialog(QWidget* parent, const window::Preview& preview);

  // The backgrounds of removed and added lines over a base colour.
  static QColor RemovedBackground(const QColor& base);
  static QColor AddedBackground(const QColor& base);
  // The stronger backgrounds of the bytes that changed within such lines.
  static QColor RemovedMark(const QColor& base);
  static QColor AddedMark(const QColor& base);
};

}  // namespace ui
