#pragma once

#include <QApplication>
#include <QLocale>
#include <QTranslator>
#include <span>

#include "platform/form/program.h"

namespace platform {

// Loads Qt's own texts (the edit boxes' context menu, its standard dialogs) in the locale's
// languages. Returns false when Qt carries none for them.
bool loadToolkitTranslation(QTranslator& translator, const QLocale& locale);

// Takes on what the desktop decides for every program: Qt's own texts in the desktop's
// language, whatever the program's locale, and Japanese text in a face made for the screen.
void followDesktop(QApplication& application);

// Every face the program names, wherever the toolkit looks one up, shows its stand-in when the
// system lacks it.
void installFontSubstitutes(std::span<const FontSubstitute> substitutes);

}  // namespace platform
