#pragma once

#include <QApplication>
#include <QLocale>
#include <QStringList>
#include <QTranslator>
#include <cstdint>
#include <string_view>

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

// The faces to draw a stored font in, best first: the face it names, the stand-ins the header
// gave for that face, then faces made for its character set. Where the desktop lacks the face
// and its stand-ins, the text so keeps its set's forms instead of the desktop language's.
QStringList fontFamilies(std::u16string_view face, std::int16_t charset);

}  // namespace platform
