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
// before the system's fallback would; the message line names its own face and keeps it,
// with this one behind the face's stand-in.
constexpr std::u16string_view kJapaneseFace = u"Noto Sans CJK JP";

// A stored font's character set, by the number Windows gives it, and faces made for it.
struct CharsetFaces {
    std::int16_t charset;
    std::array<std::u16string_view, 2> faces;
};

// IPAGothic draws Japanese where Noto's faces are not installed.
constexpr std::int16_t kShiftJisCharset = 128;
constexpr std::array<CharsetFaces, 1> kCharsetFaces{{
    {kShiftJisCharset, {kJapaneseFace, u"IPAGothic"}},
}};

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

// Qt tries a family's substitutes only after every family in the list, so the stand-ins are
// listed before the character set's faces, which would otherwise take their place.
QStringList fontFamilies(std::u16string_view face, std::int16_t charset) {
    const QString named = toQString(face);
    QStringList families = QStringList{named} + QFont::substitutes(named);
    const auto known = std::ranges::find(kCharsetFaces, charset, &CharsetFaces::charset);
    if (known != kCharsetFaces.end()) {
        for (std::u16string_view charsetFace : known->faces)
            families << toQString(charsetFace);
    }
    families.removeDuplicates();
    return families;
}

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
