// What the stored layout decides for any toolkit: the menu tree, the tab order and the
// start-up window.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <span>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/form/menu_tree.h"
#include "platform/form/program.h"
#include "platform/form/stored_description.h"
#include "platform/form/tab_order.h"
#include "tests/form/description_support.h"

namespace {

using platform::ControlKind;
using platform::ControlLayout;

// Apart from name and kind, the control keeps the fields as a default-constructed ControlLayout
// holds them.
ControlLayout control(std::string name, ControlKind kind) {
    ControlLayout c;
    c.name = std::move(name);
    c.kind = kind;
    return c;
}

// An empty parent puts the menu on the bar.
ControlLayout menu(std::string name, std::u16string caption, std::string parent = {}) {
    ControlLayout c = control(std::move(name), ControlKind::Menu);
    c.caption = std::move(caption);
    c.parentMenu = std::move(parent);
    return c;
}

ControlLayout tabStop(std::string name, ControlKind kind, std::int16_t tabIndex) {
    ControlLayout c = control(std::move(name), kind);
    c.tabIndex = tabIndex;
    return c;
}

// What a toolkit needs of one entry, in one line.
std::string describe(const platform::MenuEntry& entry) {
    // The caption length is counted in UTF-16 code units: "何点はいるかな？" gives 8 and "&Sub" gives 4.
    return std::string(entry.name) + (entry.headsDropDown ? " heads" : " item") + " in " +
           (entry.parent.empty() ? "bar" : std::string(entry.parent)) + " " +
           std::to_string(entry.caption.size());
}

// An entry heads a drop-down when a later entry names it as parent. A parent that comes only later
// leaves the child on the bar. Text1 is not a menu and does not appear in the tree.
TEST(MenuTree, ParentsHeadDropDownsAndItemsFallInStoredOrder) {
    platform::FormLayout layout;
    layout.controls = {
        control("Text1", ControlKind::EditBox),
        menu("MenuGame", u"何点はいるかな？"),
        menu("MenuStart", u"始める？", "MenuGame"),
        menu("MenuSub", u"&Sub", "MenuGame"),
        menu("MenuDeep", u"", "MenuSub"),
        menu("MenuEnd", u"もうやめる？", "MenuGame"),
        menu("MenuHelp", u"Help"),
        // Names a parent that comes only later: it stands on the bar, yet heads nothing.
        menu("MenuEarly", u"x", "MenuLate"),
        menu("MenuLate", u"y"),
    };
    std::vector<std::string> tree;
    for (const platform::MenuEntry& entry : platform::menuTree(layout))
        tree.push_back(describe(entry));
    // MenuHelp heads nothing, so it shows as an item on the bar. MenuLate still heads, because
    // MenuEarly names it.
    EXPECT_THAT(tree,
                testing::ElementsAre("MenuGame heads in bar 8", "MenuStart item in MenuGame 4",
                                     "MenuSub heads in MenuGame 4", "MenuDeep item in MenuSub 0",
                                     "MenuEnd item in MenuGame 6", "MenuHelp item in bar 4",
                                     "MenuEarly item in bar 1", "MenuLate heads in bar 1"));
}

// Only edit boxes with a tab position take part. Label1 and Image1 are left out despite their
// positions. Text3 and TextB both hold 2 and keep their stored order, and an empty layout gives an
// empty order.
TEST(TabOrder, EditBoxesByTabPositionStoredOrderAmongEquals) {
    platform::FormLayout layout;
    layout.controls = {
        tabStop("Text3", ControlKind::EditBox, 2),
        tabStop("Label1", ControlKind::Label, 0),
        tabStop("Text1", ControlKind::EditBox, 0),
        control("Text9", ControlKind::EditBox),  // no tab position: the focus passes it by
        tabStop("Image1", ControlKind::Picture, 1),
        tabStop("Text2", ControlKind::EditBox, 1),
        tabStop("TextB", ControlKind::EditBox, 2),
    };
    EXPECT_THAT(platform::tabOrder(layout),
                testing::ElementsAre("Text1", "Text2", "Text3", "TextB"));
    EXPECT_TRUE(platform::tabOrder({}).empty());
}

// The small description, whose header names it; its bytes live as long as the program.
const std::vector<std::uint8_t> kSmallDescription = support::smallDescription();

// The view points into a vector that lives for the whole program, so descriptors can reach it
// through a plain function pointer.
std::span<const std::uint8_t> smallBytes() {
    return kSmallDescription;
}

std::span<const std::uint8_t> cutBytes() {
    // One byte short of the whole description, so reading fails partway and the error names an
    // offset.
    return smallBytes().first(smallBytes().size() - 1);
}

platform::ProjectHeader header(std::span<const platform::FormDescriptor> forms) {
    platform::ProjectHeader h;
    // "Small" matches the name given to the descriptors the tests build.
    h.startupObject = "Small";
    h.forms = forms;
    return h;
}

TEST(StartupWindow, IsTheStartUpObjectLoadedFromItsDescription) {
    const platform::Guid id = support::smallHeader().description;
    // Both descriptors share the identifier and the bytes, so only the name picks the start-up
    // window. The result must point at the second array element itself.
    const platform::FormDescriptor forms[] = {{"Other", id, &smallBytes, nullptr},
                                              {"Small", id, &smallBytes, nullptr}};
    std::ostringstream errors;
    const auto startup = platform::loadStartupWindow(header(forms), errors);
    ASSERT_TRUE(startup) << errors.str();
    EXPECT_EQ(startup->descriptor, &forms[1]);
    EXPECT_EQ(startup->layout.controls.size(), support::smallLayout().controls.size());
    EXPECT_EQ(errors.str(), "");
}

TEST(StartupWindow, IsRefusedInOneLineWhenTheProgramAsksWhatThePlatformCannotRun) {
    const platform::Guid id = support::smallHeader().description;
    const platform::FormDescriptor good[] = {{"Small", id, &smallBytes, nullptr}};
    const platform::FormDescriptor cut[] = {{"Small", id, &cutBytes, nullptr}};
    const platform::FormDescriptor none[] = {{"Small", id, nullptr, nullptr}};
    const platform::FormDescriptor otherId[] = {{"Small", platform::Guid{}, &smallBytes, nullptr}};
    // Seven copies of a working header, each broken one way, with a phrase the single error line
    // must contain.
    std::vector<std::pair<platform::ProjectHeader, std::string>> refused(7, {header(good), ""});
    refused[0].first.startupObject = "Form2";
    refused[0].second = "start-up object";
    refused[1].first.threading = platform::ThreadingModel::Apartment;
    refused[1].second = "threading model";
    refused[2].first.threadCount = 2;
    refused[2].second = "threading model";
    refused[3].first.forms = cut;
    refused[3].second = "Small's stored description, offset";
    refused[4].first.forms = none;
    refused[4].second = "there is none";
    refused[5].first.forms = otherId;
    refused[5].second = "identifier";
    // With no forms at all, the start-up object cannot be found.
    refused[6].first.forms = {};
    refused[6].second = "start-up object";
    for (const auto& [h, says] : refused) {
        std::ostringstream errors;
        EXPECT_FALSE(platform::loadStartupWindow(h, errors)) << says;
        EXPECT_THAT(errors.str(), testing::HasSubstr(says));
        // Each refusal is reported in exactly one line.
        EXPECT_EQ(std::ranges::count(errors.str(), '\n'), 1) << errors.str();
    }
}

}  // namespace
