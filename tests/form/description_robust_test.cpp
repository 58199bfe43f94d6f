/*
 * Damages the small description in many ways and checks that the reader either refuses it with a
 * DescriptionError or reads it within bounds. Truncations, truncations that rewrite their
 * remaining length to fit, and single-byte changes are tried across the whole input. Chosen
 * changes check the offset and text of each refusal, and one unknown property code checks what
 * reading keeps. A last group checks that the writer refuses layouts the description cannot hold.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <exception>
#include <functional>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/form/stored_description.h"
#include "tests/form/description_support.h"

namespace {

// Damaged descriptions live in vectors of their exact size, so that the sanitizer build
// catches any read past their end.
using Bytes = std::vector<std::uint8_t>;

// Every prefix, the empty one included, must be refused.
TEST(DescriptionDamage, EveryTruncationIsRefused) {
    const Bytes whole = support::smallDescription();
    for (std::size_t n = 0; n < whole.size(); ++n) {
        const Bytes part(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(n));
        EXPECT_THROW(platform::readDescription(part), platform::DescriptionError) << n;
    }
}

// Starts at 93 because the remaining-length field ends at byte 92. With the field rewritten to fit
// the prefix, the reader gets past the header, and readOrRefuse must report nothing.
TEST(DescriptionDamage, TruncationsThatClaimTheirOwnLengthStayWithinBounds) {
    const Bytes whole = support::smallDescription();
    for (std::size_t n = 93; n < whole.size(); ++n) {
        Bytes part(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(n));
        support::claimOwnLength(part);
        ASSERT_EQ(support::readOrRefuse(part), "") << "cut at " << n;
    }
}

// Under the sanitizers a read costs some forty times more: there each byte takes a fixed
// sample of values, and the fuzzer covers the rest.
constexpr bool kEveryValue = NANTEN_SANITIZED == 0;
// Using at % 16 as the start means that offsets 0 to 15 between them try every value.
constexpr int kSampleStride = 16;

// Every value, or a sample: the neighbours of the byte's own value, the ends and the middle of
// the range, and every 16th value from a start that moves with the offset, so that across 16
// bytes every value is met.
std::vector<int> valuesToTry(std::size_t at, std::uint8_t own) {
    // For own value 0x41 at offset 5, the sample is 0x42, 0x40, 0x00, 0x7F, 0x80 and 0xFF, then 5,
    // 21 and so on up to 245. A value can appear twice, which only repeats a trial.
    std::vector<int> values;
    if (kEveryValue) {
        for (int value = 0; value < 256; ++value)
            values.push_back(value);
    } else {
        values = {(own + 1) % 256, (own + 255) % 256, 0x00, 0x7F, 0x80, 0xFF};
        for (int value = static_cast<int>(at % kSampleStride); value < 256; value += kSampleStride)
            values.push_back(value);
    }
    // The byte's own value would leave the input unchanged.
    std::erase(values, own);
    return values;
}

TEST(DescriptionDamage, EverySingleByteChangeIsReadWithinBoundsOrRefused) {
    const Bytes whole = support::smallDescription();
    Bytes changed = whole;
    for (std::size_t at = 0; at < whole.size(); ++at) {
        for (const int value : valuesToTry(at, whole[at])) {
            changed[at] = static_cast<std::uint8_t>(value);
            ASSERT_EQ(support::readOrRefuse(changed), "") << "offset " << at << " set to " << value;
        }
        // Restores the byte so that each trial differs from the whole in one byte only.
        changed[at] = whole[at];
    }
}

TEST(DescriptionDamage, RefusalNamesTheOffsetAndTheProblem) {
    const Bytes whole = support::smallDescription();
    const std::size_t text = support::blockAt(whole, "Text1");
    const std::size_t image = support::blockAt(whole, "Image1");
    const std::size_t label = support::blockAt(whole, "Label1");
    // Label1's records start after 4 length bytes, the control number, 9 bytes of name and the
    // class code.
    const std::size_t labelRecords = label + 15;  // caption, fore colour, position, tab, 14, font
    // The records before the font take 28 bytes: caption 9 (code, count, five bytes, zero), fore
    // colour 5, position 9, tab 3, and 2 for code 0x14 with its one byte.
    const std::size_t font = labelRecords + 28;
    const std::size_t labelEnd = label + whole[label];  // a label's block is short
    struct Case {
        std::size_t at;
        std::uint8_t value;
        std::size_t offset;
        std::string problem;
    };
    // Where offset differs from at, the refusal names the start of what the byte belongs to. The
    // top length byte at 96 blames the block at 93. The trail byte of the fullwidth character at
    // labelRecords + 7 blames its lead byte at + 6. The face-name count at font + 11 blames the
    // name that follows it.
    const std::vector<Case> cases = {
        {0, 0x4D, 0, "signature"},
        {2, 50, 2, "header length is 50"},
        {37, 0x3B, 37, "is not a window's"},
        {89, 0x00, 89, "remaining length"},
        {93, 9, 93, "block length 9 is shorter"},
        {96, 0x7F, 93, "runs past the description's end"},
        {text + 26, 0x00, text + 26, "block closes with 0x00"},
        {text + 4, 5, text + 4, "control number 5 where 1"},
        {text + 13, 0x42, text + 13, "unknown class code 0x42"},
        {text + 13, 0x0D, text, "a window stands among"},
        {text + 23, 0x03, text + 23, "property code 0x03 does not ascend after 0x04"},
        {text + 27, 0x07, text + 27, "structure code 0x07 after a block"},
        {image + 20, 0x6D, image + 20, "picture stream signature"},
        {image + 24, 0x08, image + 24, "picture data length 8 does not match"},
        {labelRecords + 7, 0x20, labelRecords + 6, "not valid code page 932"},
        {labelRecords + 8, 0x01, labelRecords + 8, "not followed by a zero byte"},
        {font + 1, 2, font + 1, "font stream version 2"},
        {font + 11, 200, font + 12, "face name (200 bytes) runs past the block's closing byte"},
        {labelEnd + 1, 0x06, labelEnd + 1, "where 0x05 (opens a menu level)"},
        {whole.size() - 2, 0x04, whole.size() - 2, "where 0x03 (closes the menu level)"},
        {whole.size() - 1, 0x03, whole.size() - 1, "where 0x04 (ends the description)"},
    };
    for (const Case& c : cases) {
        Bytes bytes = whole;
        bytes[c.at] = c.value;
        try {
            platform::readDescription(bytes);
            ADD_FAILURE() << "offset " << c.at << " set to " << int(c.value) << " was read";
        } catch (const platform::DescriptionError& e) {
            EXPECT_EQ(e.offset(), c.offset) << e.what();
            EXPECT_NE(e.problem().find(c.problem), std::string::npos) << e.what();
        }
    }
}

TEST(DescriptionDamage, AnUnknownPropertyCodeLeavesTheRestOfItsBlockToDefaults) {
    Bytes bytes = support::smallDescription();
    const std::size_t label = support::blockAt(bytes, "Label1");
    ASSERT_EQ(bytes[label + 15 + 26], 0x14);
    // Reading stops at the unknown code. The caption and tab before it are kept, code 0x14 and the
    // font after it stay unset, and the menu block after the label is still read.
    bytes[label + 15 + 26] = 0x15;  // unknown to a label, and still ascending
    const platform::Description read = platform::readDescription(bytes);
    const platform::ControlLayout& after = *read.form.find("Label1");
    EXPECT_EQ(after.caption, u"ｱｲｳ！");
    EXPECT_EQ(after.tabIndex, 1);
    EXPECT_FALSE(after.labelSetting14.has_value());
    EXPECT_FALSE(after.font.has_value());
    EXPECT_EQ(read.form.find("MenuItem")->parentMenu, "MenuTop");
}

// Each case changes one thing in a fresh copy of the small layout, and the writer must throw
// invalid_argument for it.
TEST(DescriptionWriter, RefusesLayoutsTheDescriptionCannotHold) {
    using Change = std::function<void(platform::FormLayout&)>;
    const std::vector<std::pair<const char*, Change>> cases = {
        {"edit box with a text", [](auto& f) { f.controls[0].caption = u"0"; }},
        {"timer with a size", [](auto& f) { f.controls[1].rect.width = 15; }},
        {"menu with a position", [](auto& f) { f.controls[4].rect.left = 15; }},
        {"picture with a tab position", [](auto& f) { f.controls[2].tabIndex = 4; }},
        {"position beyond 16 bits", [](auto& f) { f.controls[0].rect.left = 40000; }},
        {"text outside code page 932", [](auto& f) { f.controls[3].caption = u"\U0001F600"; }},
        {"lone surrogate", [](auto& f) { f.caption = std::u16string(1, char16_t(0xD800)); }},
        {"face name beyond 255 bytes",
         [](auto& f) { f.controls[3].font->faceName = std::u16string(128, u'字'); }},
        {"menus first",
         [](auto& f) {
             // Moves the controls from index 4 on, the menus, to the front.
             std::rotate(f.controls.begin(), f.controls.begin() + 4, f.controls.end());
         }},
        {"control after the menus", [](auto& f) { std::swap(f.controls[3], f.controls[5]); }},
        {"item of another menu", [](auto& f) { f.controls[5].parentMenu = "Text1"; }},
        {"parent menu of a label", [](auto& f) { f.controls[3].parentMenu = "MenuTop"; }},
    };
    for (const auto& [what, change] : cases) {
        platform::FormLayout form = support::smallLayout();
        change(form);
        EXPECT_THROW(platform::writeDescription(support::smallHeader(), form),
                     std::invalid_argument)
            << what;
    }
}

}  // namespace
