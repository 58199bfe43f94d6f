#pragma once

#include <QApplication>
#include <QLocale>
#include <QTranslator>

#include "platform/form/program.h"

namespace platform {

// Loads Qt's own texts (the edit boxes' context menu, its standard dialogs) in the locale's
// languages. Returns false when Qt carries none for them.
bool loadToolkitTranslation(QTranslator& translator, const QLocale& locale);

// Sets the application up for the program the header describes: what the desktop decides for
// every program (Qt's own texts in the desktop's language, whatever the program's locale, and
// Japanese text in a face made for the screen), then the program's locale, icon, desktop id
// and the stand-ins for the faces its texts name. Whatever shows the program's window, the
// program itself or a test of it, starts from here.
void applyHeader(QApplication& application, const ProjectHeader& header);

}  // namespace platform
