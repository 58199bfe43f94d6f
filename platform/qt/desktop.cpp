#include "platform/qt/desktop.h"

#include <QFont>
#include <QLibraryInfo>
#include <QStringList>
#include <algorithm>
#include <array>
#include <memory>
#include <span>
#include <string_view>

#include "platform/qt/controls.h"

namespace platform {
namespace {

struct LocaleId {
    std::uint16_t lcid;
    QLocale::Language language;
    QLocale::Territory territory;
};

constexpr std::array<LocaleId, 1> kLocales{{
    {0x0411, QLocale::Japanese, QLocale::Japan},
}};

// A locale the table does not know leaves the system's own.
void setDefaultLocale(std::uint16_t lcid) {
    const auto known = std::ranges::find(kLocales, lcid, &LocaleId::lcid);
    if (known != kLocales.end())
        QLocale::setDefault(QLocale(known->language, known->territory));
}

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

}  // namespace

bool loadToolkitTranslation(QTranslator& translator, const QLocale& locale) {
    return translator.load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                           QLibraryInfo::path(QLibraryInfo::TranslationsPath));
}

void applyHeader(QApplication& application, const ProjectHeader& header) {
    followDesktop(application);
    setDefaultLocale(header.locale);
    QApplication::setWindowIcon(decodeIcon(header.icon));
    // A Wayland desktop matches the window to the desktop entry by this name.
    QGuiApplication::setDesktopFileName(
        QString::fromUtf8(header.desktopId.data(), qsizetype(header.desktopId.size())));
    installFontSubstitutes(header.fontSubstitutes);
}

}  // namespace platform
