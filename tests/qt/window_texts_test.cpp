// The window's texts drawn in fonts that have their characters, on any desktop.
#include <gtest/gtest.h>

#include <QFontDatabase>
#include <QGlyphRun>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QRawFont>
#include <QTextLayout>
#include <QTranslator>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/qt/desktop.h"
#include "tests/qt/window_fixture.h"
#include "window/faces.h"
#include "window/form1.h"

namespace {

using window_test::qs;
using window_test::Window;

using GameWindow = Window<game::Form1>;

// Every glyph the text is drawn with, fallbacks included; glyph 0 is the empty box.
struct Drawn {
    bool complete = true;
    QStringList families;
};

Drawn draw(const QString& text, const QFont& font) {
    QTextLayout layout(text, font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    Drawn drawn;
    for (const QGlyphRun& run : layout.glyphRuns()) {
        drawn.families << run.rawFont().familyName();
        for (quint32 glyph : run.glyphIndexes())
            drawn.complete = drawn.complete && glyph != 0;
    }
    return drawn;
}

// The run on a Chinese desktop hides the message line's stand-in (tests/qt/CMakeLists.txt).
bool standInHidden() {
    return qEnvironmentVariableIsSet("NANTEN_TEST_STAND_IN_HIDDEN");
}

TEST_F(GameWindow, EveryTextIsDrawnFromFontsThatHaveItsCharacters) {
    show();
    // The message line's stand-in where the desktop has it. Without it, the line's Japanese
    // character set keeps its texts in Japanese forms, whatever the desktop's language.
    ASSERT_NE(QFontDatabase::hasFamily("RocknRoll One"), standInHidden());
    const QString lineFace = standInHidden() ? "noto sans cjk jp" : "rocknroll one";
    const QFont lineFont = control<QLabel>("Label1")->font();
    std::vector<std::u16string_view> messages = {u"速い顔を狙え！"};
    for (const game::Face& face : game::kFaces) {
        for (const game::CheerRow& row : face.cheers)
            messages.push_back(row.message);
    }
    EXPECT_EQ(messages.size(), 9u);
    for (std::u16string_view message : messages) {
        const Drawn drawn = draw(qs(message), lineFont);
        EXPECT_TRUE(drawn.complete) << qs(message).toStdString();
        for (const QString& family : drawn.families)
            EXPECT_EQ(family.toLower(), lineFace) << qs(message).toStdString();
    }

    // The rest is drawn in the application's faces, Japanese in the one the program prefers for
    // it on any desktop: the system's own fallback for Japanese changes with the language.
    QMenu* menu = form.window().menuBar()->actions()[0]->menu();
    const std::vector<std::pair<QString, QFont>> japaneseTexts = {
        {qs(u"何点はいるかな？"), form.window().menuBar()->font()},
        {qs(u"始める？もうやめる？"), menu->font()},
        {qs(u"速い顔を狙え！１２３"), control("Text1")->font()},
    };
    for (const auto& [text, font] : japaneseTexts) {
        const Drawn drawn = draw(text, font);
        EXPECT_TRUE(drawn.complete) << text.toStdString();
        for (const QString& family : drawn.families)
            EXPECT_EQ(family.toStdString(), "Noto Sans CJK JP") << text.toStdString();
    }
    EXPECT_TRUE(draw("Form1", form.window().font()).complete);
    const QRawFont japanese = QRawFont::fromFont(menu->font(), QFontDatabase::Japanese);
    for (char16_t c : std::u16string_view(u"何点はいるかな？始める？もうやめる？")) {
        EXPECT_TRUE(japanese.supportsCharacter(QChar(c))) << japanese.familyName().toStdString();
    }
}

QString firstEditAction() {
    QLineEdit box;
    const std::unique_ptr<QMenu> menu(box.createStandardContextMenu());
    return menu->actions().value(0)->text();
}

// Qt's own texts, such as a score box's context menu, are in the desktop's language, whatever
// the program's locale; Japanese when Qt is given the Japanese translation.
TEST(Desktop, QtsOwnTextsFollowTheDesktopsLanguage) {
    const bool japaneseDesktop = QLocale::system().language() == QLocale::Japanese;
    EXPECT_EQ(firstEditAction().startsWith("&Undo"), !japaneseDesktop)
        << firstEditAction().toStdString();

    QTranslator japanese;
    ASSERT_TRUE(platform::loadToolkitTranslation(japanese, QLocale(QLocale::Japanese)));
    QCoreApplication::installTranslator(&japanese);
    const QString undo = firstEditAction();
    QCoreApplication::removeTranslator(&japanese);
    EXPECT_FALSE(undo.isEmpty());
    EXPECT_FALSE(undo.startsWith("&Undo")) << undo.toStdString();
}

}  // namespace
