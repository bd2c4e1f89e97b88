#include "ui/KarveloFont.h"

#include <QString>
#include <QStringList>

namespace ui {

QFont KarveloFont() {
  QFont font;
  // Microsoft Sans Serif, Arial and Liberation Sans share their metrics.
  font.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("Microsoft Sans Serif"),
                    QStringLiteral("Arial"), QStringLiteral("Liberation Sans"),
                    QStringLiteral("DejaVu Sans Condensed")});
  font.setStyleHint(QFont::SansSerif);
  font.setPixelSize(11);
  font.setWeight(QFont::Normal);
  return font;
}

}  // namespace ui
