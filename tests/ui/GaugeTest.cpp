// The pie gauge: its share rule, the clamping of its values and a few pixels
// of its drawing.
#include <cstdint>
#include <limits>

#include <QAccessible>
#include <QColor>
#include <QFontInfo>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QTest>

#include "texts/Texts.h"
#include "ui/PieGauge.h"
#include "ui/UiText.h"

using ui::UiText;

namespace {

// A hundred times this value does not fit in 32 bits, so the share rows built on it fail for any
// share computed as position * 100 in 32-bit arithmetic.
constexpr std::int32_t kMax32 = std::numeric_limits<std::int32_t>::max();

// The two thresholds leave the greys from 64 to 240 in neither class. A pixel that is not dark is
// therefore not yet proven white, and drawing() asks for both where it matters.
bool IsDark(QRgb pixel) { return qGray(pixel) < 64; }
bool IsWhite(QRgb pixel) { return qGray(pixel) > 240; }

// Paints one gauge without showing it, through grab(). The fixed 11-pixel font keeps the text
// independent of the desktop's font. The maximum has to be set before the position, because a
// position is cut to the maximum in force: with the start maximum of 100, position 200 of 300 set
// first would end as 100.
QImage Draw(std::int32_t position, std::int32_t maximum) {
  ui::PieGauge gauge;
  QFont font;
  font.setPixelSize(11);
  gauge.setFont(font);
  gauge.resize(25, 25);
  gauge.SetMaximum(maximum);
  gauge.SetPosition(position);
  return gauge.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// The gauge's drawing without its text, painted the way the gauge paints.
QImage DiscOnly(int share) {
  QImage image(25, 25, QImage::Format_RGB32);
  image.fill(ui::PieGauge().palette().color(QPalette::Window));
  QPainter painter(&image);
  // Qt's outline with a one-pixel pen reaches one pixel past the rectangle's width and height, so
  // 24 by 24 fills the 25 by 25 image.
  const QRect disc(0, 0, 24, 24);
  painter.setPen(Qt::black);
  painter.setBrush(Qt::white);
  painter.drawEllipse(disc);
  if (share > 0) {
    painter.setBrush(Qt::black);
    // drawPie counts in sixteenths of a degree, from three o'clock and counterclockwise. Starting
    // at 90 * 16 means twelve o'clock, and the negative span runs clockwise: share 50 gives -50 *
    // 360 * 16 / 100 = -2880, which is half a turn.
    if (share >= 100) painter.drawEllipse(disc);
    else painter.drawPie(disc, 90 * 16, -share * 360 * 16 / 100);
  }
  return image;
}

}  // namespace

// Qt Test runs each slot once per row of the "_data" slot that shares its name. No gauge outlives
// its test: the value tests build their own, and the pixel tests get finished images from Draw(),
// which textFitsTheDisc() compares with the textless image from DiscOnly().
class GaugeTest : public QObject {
  Q_OBJECT

 private slots:
  void startValues();
  void share_data();
  void share();
  void clamping_data();
  void clamping();
  void drawing_data();
  void drawing();
  void textIsInverted();
  void textFitsTheDisc_data();
  void textFitsTheDisc();
  void screenReadersSeeAProgressBar();
};

void GaugeTest::startValues() {
  ui::PieGauge gauge;
  QCOMPARE(gauge.Minimum(), 0);
  QCOMPARE(gauge.Maximum(), 100);
  QCOMPARE(gauge.Position(), 0);
  QCOMPARE(gauge.Share(), 0);
}

void GaugeTest::share_data() {
  QTest::addColumn<int>("position");
  QTest::addColumn<int>("maximum");
  QTest::addColumn<int>("percent");

  QTest::newRow("nothing done") << 0 << 100 << 0;
  // 100 / 3 is 33.3 and 200 / 3 is 66.7. The second case tells cutting from rounding, which would
  // give 67.
  QTest::newRow("one third cut toward zero") << 1 << 3 << 33;
  QTest::newRow("two thirds cut toward zero") << 2 << 3 << 66;
  QTest::newRow("full") << 4 << 4 << 100;
  // The share is a division by the maximum, so 0 needs an answer of its own.
  QTest::newRow("maximum 0 shows 0") << 0 << 0 << 0;
  QTest::newRow("largest values without overflow") << kMax32 << kMax32 << 100;
  QTest::newRow("one short of the largest") << kMax32 - 1 << kMax32 << 99;
  // The limit for one percent lies between these two rows: 21474836 * 100 = 2147483600 is below
  // the maximum 2147483647, while 21474837 * 100 = 2147483700 is above it.
  QTest::newRow("tiny share of a huge maximum") << 21474836 << kMax32 << 0;
  QTest::newRow("one percent of a huge maximum") << 21474837 << kMax32 << 1;
}

void GaugeTest::share() {
  QFETCH(int, position);
  QFETCH(int, maximum);
  QFETCH(int, percent);
  // The free function and the widget are held to the same row, so the two cannot drift apart.
  QCOMPARE(ui::GaugeShare(position, maximum), percent);

  ui::PieGauge gauge;
  gauge.SetMaximum(maximum);
  gauge.SetPosition(position);
  QCOMPARE(gauge.Share(), percent);
}

void GaugeTest::clamping_data() {
  QTest::addColumn<int>("maximum");
  QTest::addColumn<int>("position");
  QTest::addColumn<int>("newMaximum");  // applied after the position; -1: none
  QTest::addColumn<int>("wantMaximum");
  QTest::addColumn<int>("wantPosition");

  QTest::newRow("position above maximum is cut to it") << 4 << 7 << -1 << 4 << 4;
  QTest::newRow("negative position becomes 0") << 100 << -5 << -1 << 100 << 0;
  QTest::newRow("lower maximum pulls position down") << 100 << 50 << 3 << 3 << 3;
  QTest::newRow("higher maximum keeps position") << 10 << 5 << 20 << 20 << 5;
  QTest::newRow("maximum 0 leaves only position 0") << 100 << 50 << 0 << 0 << 0;
}

void GaugeTest::clamping() {
  QFETCH(int, maximum);
  QFETCH(int, position);
  QFETCH(int, newMaximum);
  QFETCH(int, wantMaximum);
  QFETCH(int, wantPosition);

  ui::PieGauge gauge;
  gauge.SetMaximum(maximum);
  gauge.SetPosition(position);
  // The test is for >= 0 because 0 is a real maximum that must be applied; only the marker -1
  // skips the second call.
  if (newMaximum >= 0) gauge.SetMaximum(newMaximum);
  QCOMPARE(gauge.Maximum(), wantMaximum);
  QCOMPARE(gauge.Position(), wantPosition);
}

void GaugeTest::drawing_data() {
  QTest::addColumn<int>("position");
  QTest::addColumn<int>("maximum");
  QTest::addColumn<bool>("upperRightDark");  // inside the disc, off the text
  QTest::addColumn<bool>("upperLeftDark");
  QTest::addColumn<bool>("lowerLeftDark");

  QTest::newRow("empty disc is white") << 0 << 100 << false << false << false;
  QTest::newRow("maximum 0 is white") << 0 << 0 << false << false << false;
  QTest::newRow("quarter covers twelve to three o'clock") << 25 << 100 << true << false << false;
  // The dark part grows clockwise, so 75 percent passes three and six o'clock and ends at nine,
  // leaving the upper left quarter white.
  QTest::newRow("three quarters leave the upper left") << 75 << 100 << true << false << true;
  QTest::newRow("full disc is dark") << 4 << 4 << true << true << true;
}

void GaugeTest::drawing() {
  QFETCH(int, position);
  QFETCH(int, maximum);
  QFETCH(bool, upperRightDark);
  QFETCH(bool, upperLeftDark);
  QFETCH(bool, lowerLeftDark);

  const QImage image = Draw(position, maximum);
  QCOMPARE(image.size(), QSize(25, 25));
  // The outline is black, the corners show the panel's colour.
  QVERIFY(IsDark(image.pixel(12, 0)));
  QVERIFY(IsDark(image.pixel(0, 12)));
  QCOMPARE(QColor(image.pixel(0, 0)), ui::PieGauge().palette().color(QPalette::Window));

  // Points inside the disc, above and below the centred text.
  const QPoint upperRight(17, 4), upperLeft(7, 4), lowerLeft(7, 20);
  // Seen from the centre (12, 12), each point is 5 pixels sideways and 8 up or down, about 9.4
  // away and so inside the disc. Clockwise from twelve they lie at about 32, 328 and 212 degrees,
  // which the dark part reaches at roughly 9, 91 and 59 percent.
  QCOMPARE(IsDark(image.pixel(upperRight)), upperRightDark);
  QCOMPARE(IsDark(image.pixel(upperLeft)), upperLeftDark);
  QCOMPARE(IsDark(image.pixel(lowerLeft)), lowerLeftDark);
  if (!upperRightDark) QVERIFY(IsWhite(image.pixel(upperRight)));
  if (!lowerLeftDark) QVERIFY(IsWhite(image.pixel(lowerLeft)));
}

void GaugeTest::textIsInverted() {
  // "0%" on the white disc is black, "100%" on the black disc is white: the
  // centre rows hold pixels of the opposite colour to the disc under them.
  auto countInCentreRows = [](const QImage& image, bool dark) {
    int count = 0;
    // The area is 13 by 9 pixels around the centre, well clear of the black outline, so on an
    // empty disc dark pixels here can come only from the text.
    for (int y = 8; y <= 16; ++y)
      for (int x = 6; x <= 18; ++x)
        count += (dark ? IsDark(image.pixel(x, y)) : IsWhite(image.pixel(x, y))) ? 1 : 0;
    return count;
  };
  const QImage empty = Draw(0, 100);
  const QImage full = Draw(100, 100);
  QVERIFY(countInCentreRows(empty, true) > 5);
  QVERIFY(countInCentreRows(full, false) > 5);
}

void GaugeTest::textFitsTheDisc_data() {
  QTest::addColumn<int>("share");
  QTest::newRow("0%") << 0;
  QTest::newRow("50%") << 50;
  QTest::newRow("100%") << 100;
}

void GaugeTest::textFitsTheDisc() {
  // The pixels where the text changed the disc lie inside the outline, with
  // a pixel to spare, and span the whole text.
  QFETCH(int, share);
  const QImage drawn = Draw(share, 100);
  const QImage disc = DiscOnly(share);
  // The rectangle starts null, and uniting it with a pixel gives that pixel. It therefore grows
  // into the bounding box of the differing pixels and stays empty if the images are equal.
  QRect text;
  for (int y = 0; y < 25; ++y)
    for (int x = 0; x < 25; ++x)
      if (drawn.pixel(x, y) != disc.pixel(x, y)) text |= QRect(x, y, 1, 1);
  const QString label = QString::number(share) + QLatin1Char('%');
  QVERIFY2(!text.isEmpty(), "no text drawn");
  // right() and bottom() name the last covered pixel. With the outline at 0 and 24, the range 2 to
  // 22 leaves pixels 1 and 23 free.
  QVERIFY2(text.left() >= 2 && text.right() <= 22 && text.top() >= 2 && text.bottom() <= 22,
           qPrintable(QStringLiteral("text at x %1..%2, y %3..%4")
                          .arg(text.left())
                          .arg(text.right())
                          .arg(text.top())
                          .arg(text.bottom())));
  QFont base;
  base.setPixelSize(11);
  const QFont font = ui::GaugeTextFont(base, 25);
  // QFontInfo reports the font really in use after matching, not the size asked for.
  QVERIFY(QFontInfo(font).pixelSize() >= 6);
  // Text cut off at a side would make the box narrower than the label; one pixel of difference is
  // allowed.
  QVERIFY(text.width() >= QFontMetrics(font).tightBoundingRect(label).width() - 1);
  // The same size for every share, and the window's size while it fits.
  QCOMPARE(ui::GaugeTextFont(base, 200).pixelSize(), 11);
}

void GaugeTest::screenReadersSeeAProgressBar() {
  ui::PieGauge gauge;
  gauge.SetMaximum(4);
  gauge.SetPosition(2);
  // Qt keeps ownership of the interface, so the test must not delete it.
  QAccessibleInterface* access = QAccessible::queryAccessibleInterface(&gauge);
  QVERIFY(access);
  QCOMPARE(access->role(), QAccessible::ProgressBar);
  QCOMPARE(access->text(QAccessible::Name), UiText(texts::kProgressAccessibleName));
  QCOMPARE(access->text(QAccessible::Value), QStringLiteral("50%"));
  QAccessibleValueInterface* value = access->valueInterface();
  QVERIFY(value);
  // The interface speaks in percent, not in raw positions: 2 of 4 reads as 50 in a range of 0 to
  // 100.
  QCOMPARE(value->currentValue().toInt(), 50);
  QCOMPARE(value->minimumValue().toInt(), 0);
  QCOMPARE(value->maximumValue().toInt(), 100);

  // The value follows the gauge.
  gauge.SetMaximum(300);
  // Position 2 of 300 is 0.67 percent and reads as 0; position 4 is 1.33 and reads as 1. Both go
  // through the interfaces fetched earlier, so those must read the gauge anew.
  QCOMPARE(value->currentValue().toInt(), 0);
  gauge.SetPosition(4);
  QCOMPARE(access->text(QAccessible::Value), QStringLiteral("1%"));
}

QTEST_MAIN(GaugeTest)
#include "GaugeTest.moc"
