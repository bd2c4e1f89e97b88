// The program's modal message dialog and its default error display, in Qt.
//
// ShowMessageDialog: a box centred on the screen with the caption and icon of
// its kind ("Warnung", "Fehler", "Information") and the buttons "OK" or
// "&Ja", "&Nein", "Abbrechen". The default button is "OK" when present, else
// "&Ja"; Esc (and the close box) answers "Abbrechen" when present, else "OK".
//
// ShowErrorBox: an error box titled with the application's name showing
// batch::ErrorDisplayText(message) with one "OK" button.
#pragma once

#include <QString>

#include "batch/Platform.h"

class QWidget;

namespace ui {

batch::MessageAnswer ShowMessageDialog(QWidget* parent, const QString& text,
                                       batch::MessageKind kind, batch::MessageButtons buttons);

void ShowErrorBox(QWidget* parent, const QString& message);

}  // namespace ui
