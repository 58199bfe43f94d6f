/*
 * Checks what form1Layout stores: the window's caption, client rectangle, colour and picture size,
 * and each control's name, order and rectangle. It also checks the tab order of the score boxes
 * and message line, the timers' starting intervals, the message line's text, colours and font, and
 * the menu captions and nesting.
 */
#include "window/form1_layout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using platform::ControlKind;

// A control's expected rectangle in pixels, compared with the stored twips.
struct PixelRect {
    std::string name;
    int left, top, width, height;
};

TEST(Layout, WindowIsStoredAsDescribed) {
    const platform::FormLayout form = game::form1Layout();
    EXPECT_EQ(form.caption, u"Form1");
    EXPECT_EQ(form.client, (platform::Rect{165, 855, 11010, 9435}));
    EXPECT_EQ(form.backColour, 0x00FFFFFFu);
    // Only the picture's byte count is checked, not its contents.
    EXPECT_EQ(form.picture.size(), 1612262u);
}

TEST(Layout, EveryControlStandsOnWholePixelsWhereTheTableSays) {
    const std::vector<PixelRect> expected = {
        {"Text3", 408, 48, 73, 33},    {"Text2", 296, 48, 73, 33},   {"Text1", 200, 48, 65, 33},
        {"Timer3", 512, 208, 0, 0},    {"Timer2", 512, 160, 0, 0},   {"Timer1", 512, 104, 0, 0},
        {"Image1", 80, 96, 77, 68},    {"Image3", 600, 264, 49, 71}, {"Image2", 64, 416, 73, 55},
        {"Label1", 200, 296, 329, 25}, {"MenuGame", 0, 0, 0, 0},     {"MenuStart", 0, 0, 0, 0},
        {"MenuEnd", 0, 0, 0, 0},
    };
    const platform::FormLayout form = game::form1Layout();
    ASSERT_EQ(form.controls.size(), expected.size());
    // Controls are compared in stored order, so the test fails if a control is reordered, not only
    // if it is moved.
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const platform::ControlLayout& c = form.controls[i];
        const PixelRect& e = expected[i];
        EXPECT_EQ(c.name, e.name);
        // Each stored coordinate must be a whole number of 15-twip pixels. The next check compares
        // each pixel value times 15, e.g. Text1's left of 200 px is stored as 3000.
        for (int twips : {c.rect.left, c.rect.top, c.rect.width, c.rect.height}) {
            EXPECT_EQ(twips % 15, 0) << c.name;
        }
        EXPECT_EQ(c.rect, (platform::Rect{e.left * 15, e.top * 15, e.width * 15, e.height * 15}))
            << c.name;
    }
}

TEST(Layout, ScoreBoxesStartEmptyAndTabLeftToRight) {
    const platform::FormLayout form = game::form1Layout();
    const char* order[] = {"Text1", "Text2", "Text3", "Label1"};
    for (int i = 0; i < 4; ++i) {
        const platform::ControlLayout* c = form.find(order[i]);
        ASSERT_NE(c, nullptr);
        // Tab indexes run 0 to 3 in the order listed; each edit box must store no caption at all,
        // not an empty one.
        EXPECT_EQ(c->tabIndex, i);
        if (c->kind == ControlKind::EditBox) {
            EXPECT_FALSE(c->caption.has_value());
        }
    }
}

TEST(Layout, TimersStoreTheirStartingIntervals) {
    const platform::FormLayout form = game::form1Layout();
    EXPECT_EQ(form.find("Timer1")->interval, 100);
    EXPECT_EQ(form.find("Timer2")->interval, 50);
    EXPECT_EQ(form.find("Timer3")->interval, 13);
}

TEST(Layout, MessageLineAndMenu) {
    const platform::FormLayout form = game::form1Layout();
    const platform::ControlLayout& label = *form.find("Label1");
    EXPECT_EQ(label.caption, u"速い顔を狙え！");
    EXPECT_EQ(label.foreColour, 0x00008000u);
    EXPECT_EQ(label.backColour, 0x00FFFFFFu);
    ASSERT_TRUE(label.font.has_value());
    EXPECT_EQ(label.font->faceName, u"HGS創英角ﾎﾟｯﾌﾟ体");
    EXPECT_EQ(label.font->charset, 128);
    EXPECT_EQ(label.font->sizeTenThousandths, 202500);
    EXPECT_EQ(label.font->weight, 400);
    EXPECT_TRUE(label.font->italic);
    EXPECT_FALSE(label.font->underline || label.font->strikethrough);

    EXPECT_EQ(form.find("MenuGame")->caption, u"何点はいるかな？");
    // An empty parentMenu marks the top-level item; the other two items are nested under MenuGame.
    EXPECT_EQ(form.find("MenuGame")->parentMenu, "");
    EXPECT_EQ(form.find("MenuStart")->caption, u"始める？");
    EXPECT_EQ(form.find("MenuStart")->parentMenu, "MenuGame");
    EXPECT_EQ(form.find("MenuEnd")->caption, u"もうやめる？");
    EXPECT_EQ(form.find("MenuEnd")->parentMenu, "MenuGame");
}

}  // namespace
