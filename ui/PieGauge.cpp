#include "ui/PieGauge.h"

#include <algorithm>

#include <QAccessible>
#include <QAccessibleWidget>
#include <QFontInfo>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>

#include "texts/Texts.h"
#include "ui/UiText.h"

namespace ui {
namespace {

// The gauge as screen readers see it: a progress bar whose value is the
// share in percent.
class PieGaugeAccessible : public QAccessibleWidget, public QAccessibleValueInterface {
 public:
  explicit PieGaugeAccessible(PieGauge* gauge)
      : QAccessibleWidget(gauge, QAccessible::ProgressBar) {}

  void* interface_cast(QAccessible::InterfaceType type) override {
    if (type == QAccessible::ValueInterface) return static_cast<QAccessibleValueInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
  }
  QString text(QAccessible::Text kind) const override {
    if (kind == QAccessible::Name && widget()->accessibleName().isEmpty())
      return UiText(texts::kProgressAccessibleName);
    if (kind == QAccessible::Value) return QString::number(Gauge()->Share()) + QLatin1Char('%');
    return QAccessibleWidget::text(kind);
  }
  QVariant currentValue() const override { return Gauge()->Share(); }
  void setCurrentValue(const QVariant&) override {}  // shown, not set by the user
  QVariant maximumValue() const override { return 100; }
  QVariant minimumValue() const override { return 0; }
  QVariant minimumStepSize() const override { return 1; }

 private:
  PieGauge* Gauge() const { return static_cast<PieGauge*>(widget()); }
};

QAccessibleInterface* GaugeAccessibleFactory(const QString& class_name, QObject* object) {
  if (class_name == QLatin1String(PieGauge::staticMetaObject.className()) && object &&
      object->isWidgetType())
    return new PieGaugeAccessible(static_cast<PieGauge*>(object));
  return nullptr;
}

}  // namespace

PieGauge::PieGauge(QWidget* parent) : QWidget(parent) {
  // paintEvent covers every pixel with its image, so the panel behind need
  // not be painted first on each progress repaint.
  setAttribute(Qt::WA_OpaquePaintEvent);
  static const bool factory_installed = [] {
    QAccessible::installFactory(&GaugeAccessibleFactory);
    return true;
  }();
  (void)factory_installed;
}

void PieGauge::AnnounceShare(int before) {
  if (Share() == before) return;
  QAccessibleValueChangeEvent event(this, Share());
  QAccessible::updateAccessibility(&event);
}

void PieGauge::SetMaximum(std::int32_t maximum) {
  const int before = Share();
  if (!values_.SetMaximum(maximum)) return;
  if (Share() != before) update();  // the picture shows the share alone
  AnnounceShare(before);
}

void PieGauge::SetPosition(std::int32_t position) {
  const int before = Share();
  if (!values_.SetPosition(position)) return;
  if (Share() != before) update();
  AnnounceShare(before);
}

QFont GaugeTextFont(const QFont& base, int disc_width) {
  QFont font = base;
  font.setStyleStrategy(QFont::NoAntialias);
  int pixels = QFontInfo(font).pixelSize();
  font.setPixelSize(pixels);
  // Inside the outline, with a pixel to spare on each side.
  const int room = disc_width - 4;
  const QString widest = QStringLiteral("100%");
  auto width = [&widest](const QFont& f) {
    const QFontMetrics metrics(f);
    return std::max(metrics.horizontalAdvance(widest), metrics.boundingRect(widest).width());
  };
  while (pixels > 6 && width(font) > room) font.setPixelSize(--pixels);
  return font;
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
    if (share >= 100) painter.drawEllipse(disc);
    else
      // Qt counts angles in 1/16 degree, counter-clockwise from three
      // o'clock: start at twelve and sweep clockwise (negative span).
      painter.drawPie(disc, 90 * 16, -share * 360 * 16 / 100);
  }

  // XOR with white turns every pixel under the text into its inverse; the
  // text is drawn without antialiasing so that each pixel is either kept or
  // inverted.
  const QFont font = GaugeTextFont(this->font(), width());
  painter.setFont(font);
  painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
  painter.setPen(Qt::white);
  painter.drawText(rect(), Qt::AlignCenter, QString::number(share) + QLatin1Char('%'));
  painter.end();

  QPainter(this).drawImage(0, 0, image);
}

}  // namespace ui
