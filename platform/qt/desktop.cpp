#include "platform/qt/desktop.h"

#include <QFont>
#include <QLibraryInfo>
#include <QStringList>
#include <memory>
#include <string_view>

#include "platform/qt/controls.h"

namespace platform {
namespace {

// Debian's first choice for Japanese sans-serif, IPAGothic, asks through its gasp table for
// hinted glyphs without smoothing at 9 to 16 pixels, the size of menus and edit boxes, and
// looks jagged there. Placed after the desktop's own faces, this one takes the Japanese text
// before the system's fallback would; the message line names its own face and keeps it.
constexpr std::u16string_view kJapaneseFace = u"Noto Sans CJK JP";

void preferJapaneseFace() {
    QFont font = QApplication::font();
    QStringList families = font.families();
    const QString face = toQString(kJapaneseFace);
    if (families.contains(face))
        return;
    families << face;
    font.setFamilies(families);
    QApplication::setFont(font);
}

}  // namespace

bool loadToolkitTranslation(QTranslator& translator, const QLocale& locale) {
    return translator.load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                           QLibraryInfo::path(QLibraryInfo::TranslationsPath));
}

void followDesktop(QApplication& application) {
    auto translator = std::make_unique<QTranslator>();
    if (loadToolkitTranslation(*translator, QLocale::system())) {
        translator->setParent(&application);
        QCoreApplication::installTranslator(translator.release());
    }
    preferJapaneseFace();
}

void installFontSubstitutes(std::span<const FontSubstitute> substitutes) {
    for (const FontSubstitute& substitute : substitutes)
        QFont::insertSubstitution(toQString(substitute.face), toQString(substitute.standIn));
}

}  // namespace platform
