/*
 * Builds the game window's stored layout. form1Layout fills in the window's own settings, then
 * pushes one control per table row, in table order, through toLayout. Only after that does it look
 * controls up by name to attach the pictures, the label's caption, colours and font, and the menu
 * captions and parent links. Those lookups rely on every row having been pushed first.
 */
#include "window/form1_layout.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "assets/embedded.h"

namespace game {
namespace {

using platform::ControlKind;

constexpr platform::Colour kWhite = 0x00FFFFFF;
constexpr platform::Colour kGreen = 0x00008000;
constexpr std::int16_t kNoTab = -1;
constexpr std::int32_t kNoInterval = 0;

// One row of the layout table. Twips; kNoTab and kNoInterval mark settings not stored.
struct ControlRow {
    std::string_view name;
    ControlKind kind;
    platform::Rect rect;
    std::int16_t tabIndex;
    std::int32_t interval;
};

// Row order is the stored order the window keeps, which is why the pictures run Image1, Image3,
// Image2. Timers carry only a position, and menus an empty rectangle.
constexpr auto kControls = std::to_array<ControlRow>({
    {"Text3", ControlKind::EditBox, {6120, 720, 1095, 495}, 2, kNoInterval},
    {"Text2", ControlKind::EditBox, {4440, 720, 1095, 495}, 1, kNoInterval},
    {"Text1", ControlKind::EditBox, {3000, 720, 975, 495}, 0, kNoInterval},
    {"Timer3", ControlKind::Timer, {7680, 3120, 0, 0}, kNoTab, 13},
    {"Timer2", ControlKind::Timer, {7680, 2400, 0, 0}, kNoTab, 50},
    {"Timer1", ControlKind::Timer, {7680, 1560, 0, 0}, kNoTab, 100},
    {"Image1", ControlKind::Picture, {1200, 1440, 1155, 1020}, kNoTab, kNoInterval},
    {"Image3", ControlKind::Picture, {9000, 3960, 735, 1065}, kNoTab, kNoInterval},
    {"Image2", ControlKind::Picture, {960, 6240, 1095, 825}, kNoTab, kNoInterval},
    {"Label1", ControlKind::Label, {3000, 4440, 4935, 375}, 3, kNoInterval},
    {"MenuGame", ControlKind::Menu, {}, kNoTab, kNoInterval},
    {"MenuStart", ControlKind::Menu, {}, kNoTab, kNoInterval},
    {"MenuEnd", ControlKind::Menu, {}, kNoTab, kNoInterval},
});

constexpr std::u16string_view kHint = u"速い顔を狙え！";
constexpr std::u16string_view kFontFace = u"HGS創英角ﾎﾟｯﾌﾟ体";
constexpr std::int16_t kShiftJisCharset = 128;
constexpr std::int32_t kFontSize = 202500;  // 20.25 points

// A sentinel leaves its optional setting unset. Text1 stores tab index 0, because only -1 means
// none, while Image1 gets neither setting. An interval of 0 can never be stored through a row.
platform::ControlLayout toLayout(const ControlRow& row) {
    platform::ControlLayout control;
    control.name = row.name;
    control.kind = row.kind;
    control.rect = row.rect;
    if (row.tabIndex != kNoTab)
        control.tabIndex = row.tabIndex;
    if (row.interval != kNoInterval)
        control.interval = row.interval;
    return control;
}

// The name must already be among form.controls, because the result of find is dereferenced
// directly.
platform::ControlLayout& control(platform::FormLayout& form, std::string_view name) {
    return *form.find(name);
}

}  // namespace

platform::FormLayout form1Layout() {
    platform::FormLayout form;
    form.name = "Form1";
    form.caption = u"Form1";
    form.client = {165, 855, 11010, 9435};
    form.backColour = kWhite;
    form.picture = assets::backgroundBmp();
    form.setting19 = u"B";
    form.setting23 = 0xFFFFFFFF;
    form.setting24 = u"Form1";
    form.setting46 = 3;
    for (const ControlRow& row : kControls)
        form.controls.push_back(toLayout(row));

    control(form, "Image1").picture = assets::image1Gif();
    control(form, "Image3").picture = assets::image3Bmp();
    control(form, "Image2").picture = assets::image2Bmp();

    platform::ControlLayout& label = control(form, "Label1");
    label.caption = std::u16string(kHint);
    label.backColour = kWhite;
    label.foreColour = kGreen;
    label.labelSetting14 = 2;
    // The face and charset come from the constants above, so the face name matches the
    // substitution entry that the program header keeps for it.
    label.font = platform::FontDescription{
        std::u16string(kFontFace), kShiftJisCharset, 400, kFontSize, true, false, false};

    platform::ControlLayout& menuGame = control(form, "MenuGame");
    menuGame.caption = u"何点はいるかな？";
    menuGame.menuFlag07 = 0xFF;
    platform::ControlLayout& menuStart = control(form, "MenuStart");
    menuStart.caption = u"始める？";
    // MenuStart and MenuEnd hang under MenuGame by name, so renaming MenuGame means updating both
    // links.
    menuStart.parentMenu = "MenuGame";
    platform::ControlLayout& menuEnd = control(form, "MenuEnd");
    menuEnd.caption = u"もうやめる？";
    menuEnd.parentMenu = "MenuGame";
    return form;
}

}  // namespace game
