/*
 * Checks the program's stored Form1 description byte by byte against expectations built by small
 * local encoders, then checks reading, writing and loading. le16, le32, cat, text, record and
 * block spell out the format without going through the writer. blockBytes uses the support blockAt
 * to cut one block out by name and stored length. The byte tests pin the header, the order of
 * blocks with their numbers and trailing codes, the control records, and how the window block
 * frames its background picture. The remaining tests compare what is read with the program's
 * layout field by field, check that pictures point into the stored bytes, round-trip both
 * descriptions through the writer, and check how the loader refuses a wrong identifier or a
 * missing description.
 */
#include "platform/form/stored_description.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "assets/embedded.h"
#include "platform/form/program.h"
#include "tests/form/description_support.h"
#include "window/form1_description.h"
#include "window/form1_layout.h"
#include "window/project.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Little-endian bytes, spelled out independently of the writer.
Bytes le16(std::uint16_t v) {
    // Low byte first: 0x1234 gives {0x34, 0x12}.
    return {static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8)};
}
Bytes le32(std::uint32_t v) {
    // 0x00FFFFFF gives FF FF FF 00.
    return {static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8),
            static_cast<std::uint8_t>(v >> 16), static_cast<std::uint8_t>(v >> 24)};
}
Bytes cat(std::initializer_list<Bytes> parts) {
    Bytes all;
    // Parts are appended in the order given.
    for (const Bytes& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}
// A text value: its byte count, its bytes, a zero byte.
Bytes text(std::span<const std::uint8_t> bytes) {
    // The count leaves out the trailing zero: "Form1" gives 05 00, the five letters and 00, eight
    // bytes in all.
    return cat({le16(static_cast<std::uint16_t>(bytes.size())), {bytes.begin(), bytes.end()}, {0}});
}
Bytes text(std::string_view ascii) {
    return text({reinterpret_cast<const std::uint8_t*>(ascii.data()), ascii.size()});
}
Bytes record(std::uint8_t code, std::initializer_list<Bytes> value) {
    // A record is one code byte followed directly by its values, with no length of its own.
    return cat({{code}, cat(value)});
}
Bytes block(std::uint32_t length, std::uint8_t number, std::string_view name, std::uint8_t cls,
            std::initializer_list<Bytes> records) {
    // The length is not computed here, so every case states the block's stored length and the
    // comparison checks it. Text3, for example: 4 + 1 + 8 for the name + 1 class + 9 + 3 for the
    // records + 1 end byte = 27.
    return cat({le32(length), {number}, text(name), {cls}, cat(records), {0xFF}});
}

// Code page 932 as Windows writes it.
constexpr std::array<std::uint8_t, 14> kHintSjis{0x91, 0xAC, 0x82, 0xA2, 0x8A, 0xE7, 0x82,
                                                 0xF0, 0x91, 0x5F, 0x82, 0xA6, 0x81, 0x49};
constexpr std::array<std::uint8_t, 16> kMenuGameSjis{
    0x89, 0xBD, 0x93, 0x5F, 0x82, 0xCD, 0x82, 0xA2, 0x82, 0xE9, 0x82, 0xA9, 0x82, 0xC8, 0x81, 0x48};
constexpr std::array<std::uint8_t, 8> kMenuStartSjis{0x8E, 0x6E, 0x82, 0xDF,
                                                     0x82, 0xE9, 0x81, 0x48};
constexpr std::array<std::uint8_t, 12> kMenuEndSjis{0x82, 0xE0, 0x82, 0xA4, 0x82, 0xE2,
                                                    0x82, 0xDF, 0x82, 0xE9, 0x81, 0x48};
constexpr std::array<std::uint8_t, 16> kFaceSjis{0x48, 0x47, 0x53, 0x91, 0x6E, 0x89, 0x70, 0x8A,
                                                 0x70, 0xCE, 0xDF, 0xAF, 0xCC, 0xDF, 0x91, 0xCC};

std::span<const std::uint8_t> stored() {
    return game::form1Description();
}

Bytes blockBytes(std::span<const std::uint8_t> bytes, std::string_view name) {
    // The stored length counts the whole block, including its own four bytes, so the slice runs
    // from the length field to the 0xFF end byte.
    const std::size_t start = support::blockAt(bytes, name);
    // The top byte is widened to 32 bits before the shift by 24. The other shifts work on promoted
    // int, which holds them.
    const std::uint32_t length = bytes[start] | bytes[start + 1] << 8 | bytes[start + 2] << 16 |
                                 std::uint32_t{bytes[start + 3]} << 24;
    return {bytes.begin() + start, bytes.begin() + start + length};
}

TEST(Description, HeaderNamesTheDescriptionAndAWindowAndCountsTheRest) {
    const auto bytes = stored();
    // The 53 bytes are two fixed bytes, a 16-bit 49, a 0x0D byte, then two identifiers each
    // written as a 32-bit value, two 16-bit values and eight plain bytes, then 24 more plain
    // bytes.
    const Bytes header = cat({
        {0xFF, 0xCC},
        le16(49),
        {0x0D},
        cat({le32(0x8B8EBEC4), le16(0x4E26), le16(0x4531)}),
        {0xAC, 0x5A, 0xB9, 0xA6, 0x7C, 0x76, 0x20, 0x7A},
        cat({le32(0x70471D41), le16(0x7455), le16(0x4748)}),
        {0x98, 0x84, 0x48, 0xB5, 0xAA, 0xBE, 0x4C, 0x32},
        {0x3A, 0x4F, 0xAD, 0x33, 0x99, 0x66, 0xCF, 0x11},
        {0xB7, 0x0C, 0x00, 0xAA, 0x00, 0x60, 0xD3, 0x93},
    });
    ASSERT_EQ(header.size(), 53u);
    EXPECT_TRUE(std::equal(header.begin(), header.end(), bytes.begin()));
    // Bytes 53 to 88 are all zero. The remaining length sits right after them.
    EXPECT_TRUE(std::all_of(bytes.begin() + 53, bytes.begin() + 89, [](auto b) { return b == 0; }));
    const std::uint32_t remaining =
        bytes[89] | bytes[90] << 8 | bytes[91] << 16 | std::uint32_t{bytes[92]} << 24;
    EXPECT_EQ(remaining, bytes.size() - 89);  // counts its own four bytes
    // The window's block starts directly after the remaining-length field.
    EXPECT_EQ(support::blockAt(bytes, "Form1"), 93u);
    // The stored description states 1,637,720 bytes with a 2,074-byte face; the face this
    // program carries may differ in length.
    EXPECT_EQ(bytes.size(), 1637720u + assets::image1Gif().size() - 2074u);
}

TEST(Description, BlocksFollowInStoredOrderWithTheirLengthsAndStructureCodes) {
    struct Expected {
        std::string_view name;
        std::size_t length;
        Bytes codes;
    };
    const std::size_t picture = 38;  // a face's block beyond its picture data
    // Each entry gives a block's stored length and the code bytes that sit between it and the next
    // block. Form1's length is its background's size plus 80.
    const std::vector<Expected> expected = {
        {"Form1", assets::backgroundBmp().size() + 80, {0x01}},
        {"Text3", 27, {0x03}},
        {"Text2", 27, {0x03}},
        {"Text1", 27, {0x03}},
        {"Timer3", 31, {0x03}},
        {"Timer2", 31, {0x03}},
        {"Timer1", 31, {0x03}},
        {"Image1", assets::image1Gif().size() + picture, {0x03}},
        {"Image3", assets::image3Bmp().size() + picture, {0x03}},
        {"Image2", assets::image2Bmp().size() + picture, {0x03}},
        {"Label1", 86, {0x02, 0x05}},
        {"MenuGame", 40, {0x02}},
        {"MenuStart", 31, {0x02}},
        {"MenuEnd", 33, {0x03, 0x03, 0x04}},
    };
    // With the 80 bytes of framing, this pins the background at 1,612,262 bytes.
    EXPECT_EQ(expected[0].length, 1612342u);
    const auto bytes = stored();
    // Each block starts where the previous block's length and trailing codes end. Form1 at 93 plus
    // 1,612,342 plus its one code puts Text3 at 1,612,436.
    std::size_t at = 93;
    for (std::size_t number = 0; number < expected.size(); ++number) {
        const Expected& e = expected[number];
        ASSERT_EQ(support::blockAt(bytes, e.name), at) << e.name;
        // The number byte after the length equals the block's position in this list.
        EXPECT_EQ(bytes[at + 4], number) << e.name;
        ASSERT_EQ(blockBytes(bytes, e.name).size(), e.length) << e.name;
        at += e.length;
        EXPECT_EQ(Bytes(bytes.begin() + at, bytes.begin() + at + e.codes.size()), e.codes)
            << e.name;
        at += e.codes.size();
    }
    // The walk must end exactly at the last byte, so nothing follows MenuEnd's codes.
    EXPECT_EQ(at, bytes.size());
}

TEST(Description, ControlBlocksHoldTheirRecordsByteForByteInAscendingCodeOrder) {
    struct Case {
        std::string_view name;
        Bytes bytes;
    };
    // Label1 checks the arithmetic: 15 bytes of framing, 70 of records and the end byte give 86.
    // MenuGame gives 17, then 20 and 2 for its records, then 1, which is 40.
    const std::vector<Case> cases = {
        {"Text3", block(27, 1, "Text3", 0x02,
                        {
                            record(0x04, {le16(6120), le16(720), le16(1095), le16(495)}),
                            record(0x12, {le16(2)}),
                        })},
        {"Timer3", block(31, 4, "Timer3", 0x0B,
                         {
                             record(0x03, {le32(13)}),
                             record(0x07, {le32(7680)}),
                             record(0x08, {le32(3120)}),
                         })},
        {"Label1", block(86, 10, "Label1", 0x01,
                         {
                             record(0x01, {text(kHintSjis)}),
                             record(0x03, {le32(0x00FFFFFF)}),
                             record(0x04, {le32(0x00008000)}),
                             record(0x05, {le16(3000), le16(4440), le16(4935), le16(375)}),
                             record(0x12, {le16(3)}),
                             record(0x14, {{2}}),
                             // version, charset, italic, weight, size, 16 bytes of face name
                             record(0x25, {{1},
                                           le16(128),
                                           {0x02},
                                           le16(400),
                                           le32(202500),
                                           {16},
                                           {kFaceSjis.begin(), kFaceSjis.end()}}),
                         })},
        {"MenuGame", block(40, 11, "MenuGame", 0x13,
                           {
                               record(0x03, {text(kMenuGameSjis)}),
                               record(0x07, {{0xFF}}),
                           })},
        {"MenuStart", block(31, 12, "MenuStart", 0x13, {record(0x03, {text(kMenuStartSjis)})})},
        {"MenuEnd", block(33, 13, "MenuEnd", 0x13, {record(0x03, {text(kMenuEndSjis)})})},
    };
    // Each expected block is built whole, length included, so one comparison checks framing,
    // values and the order of the records.
    for (const Case& c : cases)
        EXPECT_EQ(blockBytes(stored(), c.name), c.bytes) << c.name;
}

TEST(Description, WindowBlockFramesItsBackgroundPicture) {
    const auto background = assets::backgroundBmp();
    const auto length = static_cast<std::uint32_t>(background.size());
    const Bytes before = cat({
        le32(length + 80),
        {0},
        text("Form1"),
        {0x0D},
        record(0x01, {text("Form1")}),
        record(0x03, {le32(0x00FFFFFF)}),
        record(0x19, {text("B")}),
        record(0x21, {le32(length + 8), {0x6C, 0x74, 0x00, 0x00}, le32(length)}),
    });
    const Bytes after = cat({
        record(0x23, {le32(0xFFFFFFFF)}),
        record(0x24, {text("Form1")}),
        record(0x35, {le32(165), le32(855), le32(11010), le32(9435)}),
        record(0x46, {{3}}),
        {0xFF},
    });
    const Bytes window = blockBytes(stored(), "Form1");
    // The size is asserted first so the three slices below stay inside the block. The framing adds
    // up to 46 bytes before the picture and 34 after it.
    ASSERT_EQ(window.size(), before.size() + length + after.size());
    EXPECT_EQ(Bytes(window.begin(), window.begin() + before.size()), before);
    EXPECT_TRUE(std::equal(background.begin(), background.end(), window.begin() + before.size()));
    EXPECT_EQ(Bytes(window.end() - after.size(), window.end()), after);
}

void expectSameLayout(const platform::FormLayout& read, const platform::FormLayout& written) {
    // Pictures are compared by content and length. Read pictures point into the input, so their
    // pointers differ from the layout's.
    const auto samePicture = [](auto a, auto b) { return std::ranges::equal(a, b); };
    EXPECT_EQ(read.name, written.name);
    EXPECT_EQ(read.caption, written.caption);
    EXPECT_EQ(read.client, written.client);
    EXPECT_EQ(read.backColour, written.backColour);
    EXPECT_TRUE(samePicture(read.picture, written.picture));
    EXPECT_EQ(read.setting19, written.setting19);
    EXPECT_EQ(read.setting23, written.setting23);
    EXPECT_EQ(read.setting24, written.setting24);
    EXPECT_EQ(read.setting46, written.setting46);
    // A size mismatch ends only this helper, as an ASSERT does in a void function, so the loop
    // never indexes past either list.
    ASSERT_EQ(read.controls.size(), written.controls.size());
    for (std::size_t i = 0; i < read.controls.size(); ++i) {
        const platform::ControlLayout& r = read.controls[i];
        const platform::ControlLayout& w = written.controls[i];
        // The control's name is attached to any failure raised in this iteration.
        SCOPED_TRACE(w.name);
        EXPECT_EQ(r.name, w.name);
        EXPECT_EQ(r.kind, w.kind);
        EXPECT_EQ(r.rect, w.rect);
        EXPECT_EQ(r.tabIndex, w.tabIndex);
        EXPECT_EQ(r.caption, w.caption);
        EXPECT_EQ(r.backColour, w.backColour);
        EXPECT_EQ(r.foreColour, w.foreColour);
        EXPECT_EQ(r.font, w.font);
        EXPECT_TRUE(samePicture(r.picture, w.picture));
        EXPECT_EQ(r.interval, w.interval);
        EXPECT_EQ(r.parentMenu, w.parentMenu);
        EXPECT_EQ(r.labelSetting14, w.labelSetting14);
        EXPECT_EQ(r.menuFlag07, w.menuFlag07);
    }
}

bool within(std::span<const std::uint8_t> part, std::span<const std::uint8_t> whole) {
    // Unlike the support version, an empty picture passes only if its pointer still lies within
    // the bytes.
    return part.data() >= whole.data() && part.data() + part.size() <= whole.data() + whole.size();
}

TEST(Description, ReadsBackEveryLayoutValueWithPicturesInPlace) {
    const platform::Description read = platform::readDescription(stored());
    // Both identifiers and the 0x0D header byte must come back from the header unchanged.
    EXPECT_EQ(read.header.description, game::kForm1DescriptionId);
    EXPECT_EQ(read.header.formInterface, game::kForm1InterfaceId);
    EXPECT_EQ(read.header.headerByte, 0x0D);
    expectSameLayout(read.form, game::form1Layout());
    EXPECT_TRUE(within(read.form.picture, stored()));
    for (const char* face : {"Image1", "Image2", "Image3"})
        EXPECT_TRUE(within(read.form.find(face)->picture, stored())) << face;
}

TEST(Description, WritingWhatWasReadGivesTheSameBytes) {
    // Both the program's description and the small one must come back byte for byte. The stored
    // bytes are copied into a vector so they compare with the writer's output.
    for (const Bytes& bytes :
         {Bytes(stored().begin(), stored().end()), support::smallDescription()}) {
        const platform::Description read = platform::readDescription(bytes);
        EXPECT_EQ(platform::writeDescription(read.header, read.form), bytes);
    }
}

TEST(Description, SmallDescriptionReadsBackEverySetting) {
    // Negative positions, font flags, halfwidth and fullwidth texts, a drop-down of one item.
    const Bytes bytes = support::smallDescription();
    const platform::Description read = platform::readDescription(bytes);
    EXPECT_EQ(read.header.description, support::smallHeader().description);
    expectSameLayout(read.form, support::smallLayout());
    // "小窓～": U+FF5E is 0x8160 in Windows' code page 932.
    const std::array<std::uint8_t, 6> stored{0x8F, 0xAC, 0x91, 0x8B, 0x81, 0x60};
    // The caption record is code 0x01, a 16-bit count of 6, the six bytes and a zero.
    const Bytes caption = record(0x01, {text(stored)});
    EXPECT_NE(std::search(bytes.begin(), bytes.end(), caption.begin(), caption.end()), bytes.end());
}

TEST(Description, LoaderFindsTheProgramsDescriptionByItsIdentifier) {
    const platform::FormDescriptor& form1 = game::projectHeader().forms[0];
    expectSameLayout(platform::loadFormLayout(form1), game::form1Layout());

    platform::FormDescriptor other = form1;
    // Flipping the lowest bit of data1 is enough to change the identifier.
    other.descriptionId.data1 ^= 1;
    try {
        platform::loadFormLayout(other);
        FAIL() << "a description under another identifier was taken";
    } catch (const platform::DescriptionError& e) {
        // Offset 5 is where the first identifier starts: two fixed bytes, the 16-bit count and one
        // more byte come before it.
        EXPECT_EQ(e.offset(), 5u);
        // rfind at position 0 returns 0 only when the message starts with this prefix.
        EXPECT_EQ(std::string(e.what()).rfind("Form1's stored description, offset 5: ", 0), 0u)
            << e.what();
    }
    other = form1;
    // A descriptor with no description at all must also be refused with a DescriptionError.
    other.description = nullptr;
    EXPECT_THROW(platform::loadFormLayout(other), platform::DescriptionError);
}

}  // namespace
