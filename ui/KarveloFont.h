// The font of both windows: a small sans-serif at 11 pixels ("MS Sans Serif"
// where it exists, else a face of Arial's metrics, which keeps the texts
// inside their fixed places), text height about 13 pixels.
//   setFont(KarveloFont());
#pragma once

#include <QFont>

namespace ui {

QFont KarveloFont();

}  // namespace ui
