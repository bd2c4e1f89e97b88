#include "ui/StatusLine.h"

#include <cmath>

#include <QEvent>
#include <QFontMetricsF>
#include <QPaintEngine>
#include <QPainter>
#include <QTextLayout>

namespace ui {
namespace {

// The glyph positions of QFont's layout are in 1/64 pixel.
constexpr int kSubpixels = 64;
// Step texts kept before the oldest are dropped.
constexpr int kMaxTails = 256;

// Characters laid out one by one left to right, none of which joins with
// its neighbours across ": " or starts another line: printable Latin,
// Greek, Cyrillic and Armenian (below the right-to-left scripts).
bool SimpleText(const QString& text) {
  for (const QChar c : text) {
    const char16_t u = c.unicode();
    if (u < 0x20 || (u >= 0x7f && u < 0xa0) || u >= 0x590) return false;
  }
  return true;
}

// The first and one past the last column of `image` that differ from `bg`.
void InkColumns(const QImage& image, QRgb bg, int& first, int& end) {
  const int w = image.width();
  first = w;
  end = 0;
  for (int y = 0; y < image.height(); ++y) {
    const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    for (int x = 0; x < first; ++x)
      if (row[x] != bg) {
        first = x;
        break;
      }
    for (int x = w - 1; x >= end; --x)
      if (row[x] != bg) {
        end = x + 1;
        break;
      }
  }
  if (first > end) first = end = 0;  // no ink
}

}  // namespace

StatusLine::StatusLine(QWidget* parent) : QLabel(parent) {}

void StatusLine::SetTextUnscheduled(const QString& text) {
  // QLabel::setText schedules an update of the label, a posted event each
  // time; the caller paints the line itself. With the label's size fixed it
  // posts no layout request to the panel either.
  const bool quiet = updatesEnabled();
  if (quiet) setAttribute(Qt::WA_UpdatesDisabled, true);
  setText(text);
  if (quiet) setAttribute(Qt::WA_UpdatesDisabled, false);
}

void StatusLine::changeEvent(QEvent* event) {
  switch (event->type()) {
    case QEvent::FontChange:
    case QEvent::PaletteChange:
    case QEvent::StyleChange:
    case QEvent::EnabledChange:
    case QEvent::LayoutDirectionChange:
      ForgetParts();
      break;
    default:
      break;
  }
  QLabel::changeEvent(event);
}

void StatusLine::resizeEvent(QResizeEvent* event) {
  ForgetParts();
  QLabel::resizeEvent(event);
}

void StatusLine::ForgetParts() {
  format_ = QImage::Format_Invalid;
  head_text_.clear();
  head_ = {};
  tails_.clear();
  colon_space_apart_ = -1;
}

bool StatusLine::event(QEvent* event) {
  // The label fills its background itself (below), so that a paint of the
  // line needs no painter for the background before its own.
  if (event->type() == QEvent::Polish) setAttribute(Qt::WA_OpaquePaintEvent, autoFillBackground());
  return QLabel::event(event);
}

void StatusLine::paintEvent(QPaintEvent* event) {
  {
    QPainter painter(this);
    if (PaintFromParts(painter)) return;
    if (testAttribute(Qt::WA_OpaquePaintEvent) && autoFillBackground()) {
      // As QWidget fills an automatic background.
      const QBrush background = palette().brush(backgroundRole());
      if (background.style() == Qt::TexturePattern)
        painter.drawTiledPixmap(rect(), background.texture(), rect().topLeft());
      else painter.fillRect(rect(), background);
    }
  }
  QLabel::paintEvent(event);
}

bool StatusLine::CanPaintFromParts() const {
  const QBrush background = palette().brush(backgroundRole());
  return isEnabled() && autoFillBackground() && background.style() == Qt::SolidPattern &&
         background.color().alpha() == 255 && textFormat() == Qt::PlainText &&
         alignment() == (Qt::AlignLeft | Qt::AlignTop) && !wordWrap() && margin() == 0 &&
         indent() <= 0 && frameWidth() == 0 && contentsRect() == rect() && pixmap().isNull() &&
         layoutDirection() == Qt::LeftToRight && devicePixelRatioF() == 1.0 &&
         styleSheet().isEmpty();
}

void StatusLine::DrawPart(const QString& text, qreal x, QImage::Format format, Part& part) const {
  // A picture of the right size is drawn again in place: it keeps its paint
  // engine from one file to the next.
  if (part.image.size() != size() || part.image.format() != format)
    part.image = QImage(size(), format);
  part.image.fill(palette().color(backgroundRole()));
  const QRgb bg = part.image.pixel(0, 0);

  // As QLabel's plain text: one line from the top left, in the label's font
  // and text colour.
  QTextLayout layout(text, font(), const_cast<StatusLine*>(this));
  layout.setCacheEnabled(true);  // the glyphs of the layout are drawn, not shaped again
  layout.beginLayout();
  QTextLine line = layout.createLine();
  line.setLineWidth(0x01000000);
  line.setPosition(QPointF(0, 0));
  layout.endLayout();
  part.advance = line.horizontalAdvance();
  part.ascent = line.ascent();

  QPainter painter(&part.image);
  painter.setFont(font());
  painter.setPen(palette().color(foregroundRole()));
  layout.draw(&painter, QPointF(x, 0));
  painter.end();
  InkColumns(part.image, bg, part.first_ink, part.end_ink);
}

bool StatusLine::PaintFromParts(QPainter& painter) {
  const QString shown = text();
  if (shown.isEmpty() || !SimpleText(shown) || !CanPaintFromParts()) return false;
  QPaintDevice* target = painter.paintEngine() ? painter.paintEngine()->paintDevice() : nullptr;
  if (!target || target->devType() != QInternal::Image) return false;
  const QImage::Format format = static_cast<QImage*>(target)->format();
  if (format != QImage::Format_RGB32 && format != QImage::Format_ARGB32_Premultiplied) return false;
  if (format != format_) {
    ForgetParts();
    format_ = format;
  }

  // The head, up to and with the last ':' before a space; the rest starts
  // with that space.
  const qsizetype colon = shown.lastIndexOf(QLatin1String(": "));
  const QString head = colon < 0 ? shown : shown.left(colon + 1);
  if (head != head_text_) {
    head_text_ = head;
    DrawPart(head, 0, format, head_);
  }
  if (colon < 0) {
    painter.drawImage(0, 0, head_.image);
    return true;
  }

  // Whole-text layout places the rest right after the head only when ':'
  // and ' ' are not kerned.
  if (colon_space_apart_ < 0) {
    const QFontMetricsF metrics(font(), this);
    colon_space_apart_ =
        metrics.horizontalAdvance(QStringLiteral(": ")) ==
        metrics.horizontalAdvance(QLatin1Char(':')) + metrics.horizontalAdvance(QLatin1Char(' '));
  }
  if (!colon_space_apart_) return false;

  const int whole = static_cast<int>(std::floor(head_.advance));
  const int subpixel = static_cast<int>(std::lround((head_.advance - whole) * kSubpixels));
  if (subpixel >= kSubpixels) return false;  // not a position of the layout
  const QString rest = shown.mid(colon + 1);
  const QString key = QChar(char16_t(subpixel)) + rest;
  auto tail = tails_.constFind(key);
  if (tail == tails_.cend()) {
    if (tails_.size() >= kMaxTails) tails_.clear();
    Part part;
    DrawPart(rest, qreal(subpixel) / kSubpixels, format, part);
    tail = tails_.insert(key, part);
  }

  // Both parts stand on the whole text's baseline only when their fonts
  // reach equally high (a letter from a fallback font may reach higher).
  if (tail->ascent != head_.ascent) return false;
  // The tail's picture is placed `whole` pixels to the right; the join lies
  // where the head's ink has ended and the tail's has not begun.
  const int join = whole + tail->first_ink;
  if (tail->end_ink > 0 && head_.end_ink > join) return false;
  const int w = width();
  const int h = height();
  const int left = std::min(tail->end_ink > 0 ? join : w, w);
  painter.drawImage(QPoint(0, 0), head_.image, QRect(0, 0, left, h));
  if (left < w)
    painter.drawImage(QPoint(left, 0), tail->image, QRect(left - whole, 0, w - left, h));
  return true;
}

}  // namespace ui
