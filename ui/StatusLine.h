// The status line of the main window's status panel: a plain-text label
// that shows the same pixels as QLabel and paints a new text cheaply.
//
// The run's texts are a file name and a step, "a.html: wird geladen...",
// several steps per file. The line is painted from two pictures: the part
// up to the last ": " (laid out and drawn once per new text head, that is
// once per file) and the rest (drawn once per step text and place within the
// pixel, then kept). The two are joined at a column where neither picture
// has ink, so that every pixel is the one a whole-text paint gives. Whenever
// that cannot be assured, the line is painted by QLabel as it is: a text
// with control characters or characters of right-to-left or later scripts,
// a font that kerns ':' with ' ', parts whose fonts reach to different
// heights above the baseline, ink that would overlap at the join, a
// disabled label, a scaled screen, a look other than the status line's.
//
// SetTextUnscheduled sets the text like setText without scheduling a later
// paint: for a caller that repaints the line at once.
#pragma once

#include <QHash>
#include <QImage>
#include <QLabel>
#include <QString>

namespace ui {

class StatusLine : public QLabel {
  Q_OBJECT

 public:
  explicit StatusLine(QWidget* parent = nullptr);

  void SetTextUnscheduled(const QString& text);

 protected:
  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void changeEvent(QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  // A drawn part: the picture of the whole line with only this part's text,
  // the first and one past the last column with ink, and the part's width
  // and height above the baseline as laid out.
  struct Part {
    QImage image;
    int first_ink = 0;
    int end_ink = 0;
    qreal advance = 0;
    qreal ascent = 0;
  };

  // Paints the line from its parts; false when that would not give the
  // whole-text pixels, and nothing was painted.
  bool PaintFromParts(QPainter& painter);
  // `text` laid out as the label lays out its text and drawn at `x` on the
  // label's background into `part`, a picture of the label's size and
  // `format`.
  void DrawPart(const QString& text, qreal x, QImage::Format format, Part& part) const;
  bool CanPaintFromParts() const;
  void ForgetParts();

  QImage::Format format_ = QImage::Format_Invalid;
  QString head_text_;
  Part head_;
  // The step texts, each by the place of its start within the pixel (in
  // 1/64 pixel, as one character) followed by the text.
  QHash<QString, Part> tails_;
  // Whether ':' followed by ' ' is as wide as the two apart (-1 unknown).
  int colon_space_apart_ = -1;
};

}  // namespace ui
