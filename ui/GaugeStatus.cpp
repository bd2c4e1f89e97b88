#include "ui/GaugeStatus.h"

#include <QImage>
#include <QPainter>

#include <algorithm>

namespace ui {

PieGauge::PieGauge(QWidget* parent) : QWidget(parent) {}

void PieGauge::SetMaximum(std::int32_t maximum) {
  maximum = std::max<std::int32_t>(maximum, 0);
  if (maximum == maximum_) return;
  const int shown = Share();
  maximum_ = maximum;
  position_ = std::min(position_, maximum_);
  if (Share() != shown) update();  // the picture shows the share alone
}

void PieGauge::SetPosition(std::int32_t position) {
  position = std::clamp<std::int32_t>(position, 0, maximum_);
  if (position == position_) return;
  const int shown = Share();
  position_ = position;
  if (Share() != shown) update();
}

void PieGauge::paintEvent(QPaintEvent*) {
  // Drawn into an image first: the inverting text needs a raster operation,
  // which only the raster engine offers.
  const qreal dpr = devicePixelRatioF();
  QImage image(size() * dpr, QImage::Format_RGB32);
  image.setDevicePixelRatio(dpr);
  image.fill(palette().color(backgroundRole()));

  QPainter painter(&image);
  const QRect disc = rect().adjusted(0, 0, -1, -1);
  painter.setPen(Qt::black);
  painter.setBrush(Qt::white);
  painter.drawEllipse(disc);

  const int share = Share();
  if (share > 0) {
    painter.setBrush(Qt::black);
    if (share >= 100)
      painter.drawEllipse(disc);
    else
      // Qt counts angles in 1/16 degree, counter-clockwise from three
      // o'clock: start at twelve and sweep clockwise (negative span).
      painter.drawPie(disc, 90 * 16, -share * 360 * 16 / 100);
  }

  // XOR with white turns every pixel under the text into its inverse; the
  // text is drawn without antialiasing so that each pixel is either kept or
  // inverted.
  QFont font = this->font();
  font.setStyleStrategy(QFont::NoAntialias);
  painter.setFont(font);
  painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
  painter.setPen(Qt::white);
  painter.drawText(rect(), Qt::AlignCenter, QString::number(share) + QLatin1Char('%'));
  painter.end();

  QPainter(this).drawImage(0, 0, image);
}

}  // namespace ui
