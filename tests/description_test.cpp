/*
 * Checks Form1's stored description byte by byte against values spelled out here independently of
 * the writer, and then through the reader, the writer and the loader. The header test pins the 93
 * bytes before the first block. The block tests walk the blocks in order by their length fields
 * and the structure codes between them. Reading must return every layout value with pictures left
 * as views into the input. Writing what was read must give back the same bytes, both for the
 * game's description and for the small one from the support code.
 */
#include "platform/description.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "assets/embedded.h"
#include "platform/program.h"
#include "tests/description_support.h"
#include "window/description.h"
#include "window/layout.h"
#include "window/project.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Little-endian bytes, spelled out independently of the writer.
struct Spell {
    // The bytes spelled so far; each method appends to them and returns the builder so that calls
    // chain.
    Bytes bytes;
    Spell& u8(std::uint8_t v) {
        bytes.push_back(v);
        return *this;
    }
    // Low byte first: u16(0x4E26) appends 0x26 then 0x4E, and u32 splits likewise into two 16-bit
    // halves, low half first.
    Spell& u16(std::uint16_t v) { return u8(v & 0xFF).u8(v >> 8); }
    Spell& u32(std::uint32_t v) { return u16(v & 0xFFFF).u16(v >> 16); }
    Spell& raw(std::initializer_list<std::uint8_t> b) {
        bytes.insert(bytes.end(), b);
        return *this;
    }
    Spell& ascii(std::string_view s) {
        bytes.insert(bytes.end(), s.begin(), s.end());
        return *this;
    }
    // A text value: its byte count, its bytes, a zero byte.
    Spell& text(std::initializer_list<std::uint8_t> b) { return u16(b.size()).raw(b).u8(0); }
    // A name is counted like a text: a 16-bit count of its characters, the characters, then a
    // closing zero, so "Form1" takes 8 bytes.
    Spell& name(std::string_view s) { return u16(s.size()).ascii(s).u8(0); }
};

// Code page 932 as Windows writes it.
constexpr std::initializer_list<std::uint8_t> kHintSjis{0x91, 0xAC, 0x82, 0xA2, 0x8A, 0xE7, 0x82,
                                                        0xF0, 0x91, 0x5F, 0x82, 0xA6, 0x81, 0x49};
constexpr std::initializer_list<std::uint8_t> kMenuGameSjis{
    0x89, 0xBD, 0x93, 0x5F, 0x82, 0xCD, 0x82, 0xA2, 0x82, 0xE9, 0x82, 0xA9, 0x82, 0xC8, 0x81, 0x48};
constexpr std::initializer_list<std::uint8_t> kMenuStartSjis{0x8E, 0x6E, 0x82, 0xDF,
                                                             0x82, 0xE9, 0x81, 0x48};
constexpr std::initializer_list<std::uint8_t> kMenuEndSjis{0x82, 0xE0, 0x82, 0xA4, 0x82, 0xE2,
                                                           0x82, 0xDF, 0x82, 0xE9, 0x81, 0x48};
constexpr std::initializer_list<std::uint8_t> kFaceSjis{
    0x48, 0x47, 0x53, 0x91, 0x6E, 0x89, 0x70, 0x8A, 0x70, 0xCE, 0xDF, 0xAF, 0xCC, 0xDF, 0x91, 0xCC};

// The game's embedded Form1 description, which every test here reads in place.
std::span<const std::uint8_t> stored() {
    return game::form1Description();
}

// Copies one block out of a description. blockAt gives its start, and the little-endian 32-bit
// length there counts the whole block from that start, its own four bytes included. The top byte
// is widened to 32 bits before its shift so that a value of 0x80 or more cannot overflow int.
Bytes blockBytes(std::span<const std::uint8_t> bytes, std::string_view name) {
    const std::size_t start = support::blockAt(bytes, name);
    const std::uint32_t length = bytes[start] | bytes[start + 1] << 8 | bytes[start + 2] << 16 |
                                 std::uint32_t{bytes[start + 3]} << 24;
    return {bytes.begin() + start, bytes.begin() + start + length};
}

// The first 53 bytes must match the spelled header exactly and bytes 53 to 88 must all be zero.
// The 32-bit count at 89 covers the rest of the description, so the first block, Form1, starts at
// 93 = 89 + 4.
TEST(Description, HeaderNamesTheDescriptionAndAWindowAndCountsTheRest) {
    const auto bytes = stored();
    const Bytes header = Spell{}
                             .raw({0xFF, 0xCC})
                             .u16(49)
                             .u8(0x0D)
                             .u32(0x8B8EBEC4)
                             .u16(0x4E26)
                             .u16(0x4531)
                             .raw({0xAC, 0x5A, 0xB9, 0xA6, 0x7C, 0x76, 0x20, 0x7A})
                             .u32(0x70471D41)
                             .u16(0x7455)
                             .u16(0x4748)
                             .raw({0x98, 0x84, 0x48, 0xB5, 0xAA, 0xBE, 0x4C, 0x32})
                             .raw({0x3A, 0x4F, 0xAD, 0x33, 0x99, 0x66, 0xCF, 0x11, 0xB7, 0x0C, 0x00,
                                   0xAA, 0x00, 0x60, 0xD3, 0x93})
                             .bytes;
    ASSERT_EQ(header.size(), 53u);
    EXPECT_TRUE(std::equal(header.begin(), header.end(), bytes.begin()));
    EXPECT_TRUE(std::all_of(bytes.begin() + 53, bytes.begin() + 89, [](auto b) { return b == 0; }));
    const std::uint32_t remaining =
        bytes[89] | bytes[90] << 8 | bytes[91] << 16 | std::uint32_t{bytes[92]} << 24;
    EXPECT_EQ(remaining, bytes.size() - 89);  // counts its own four bytes
    EXPECT_EQ(support::blockAt(bytes, "Form1"), 93u);
    // 1,637,720 with the original 2,074-byte face; ours may differ in length.
    EXPECT_EQ(bytes.size(), 1637720u + assets::image1Gif().size() - 2074u);
}

// Walks the whole description from offset 93. Each block must start where the previous block and
// its structure codes ended, carry its zero-based position in this list as its control number at
// byte 4, and have the expected length. The walk must end exactly at the description's last byte.
TEST(Description, BlocksFollowInStoredOrderWithTheirLengthsAndStructureCodes) {
    struct Expected {
        std::string_view name;
        std::size_t length;
        Bytes codes;
    };
    // Images differ only in picture size, so each face's block is its asset's size plus this fixed
    // 38.
    const std::size_t picture = 38;  // a face's block beyond its picture data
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
    // Pins the background picture at 1,612,262 bytes, since the window block adds 80 bytes of
    // records around it.
    EXPECT_EQ(expected[0].length, 1612342u);
    const auto bytes = stored();
    std::size_t at = 93;
    for (std::size_t number = 0; number < expected.size(); ++number) {
        const Expected& e = expected[number];
        ASSERT_EQ(support::blockAt(bytes, e.name), at) << e.name;
        EXPECT_EQ(bytes[at + 4], number) << e.name;
        ASSERT_EQ(blockBytes(bytes, e.name).size(), e.length) << e.name;
        at += e.length;
        // The structure codes are whatever lies between this block's end and the next block's
        // start.
        EXPECT_EQ(Bytes(bytes.begin() + at, bytes.begin() + at + e.codes.size()), e.codes)
            << e.name;
        at += e.codes.size();
    }
    EXPECT_EQ(at, bytes.size());
}

// Each case spells a whole block: length, control number, name, class code, then records of a
// property code and its value in ascending code order, closed by 0xFF. For Text3 that is 4 + 1 + 8
// for the name + 1 for the class = 14, then 9 for code 0x04 with four 16-bit values, 3 for 0x12
// and 1 for 0xFF, making 27.
TEST(Description, ControlBlocksHoldTheirRecordsInAscendingCodeOrder) {
    const auto block = [](std::uint32_t length, std::uint8_t number, std::string_view name,
                          std::uint8_t cls) {
        return Spell{}.u32(length).u8(number).name(name).u8(cls);
    };
    struct Case {
        std::string_view name;
        Bytes bytes;
    };
    const std::vector<Case> cases = {
        {"Text3", block(27, 1, "Text3", 0x02)
                      .u8(0x04)
                      .u16(6120)
                      .u16(720)
                      .u16(1095)
                      .u16(495)
                      .u8(0x12)
                      .u16(2)
                      .u8(0xFF)
                      .bytes},
        {"Timer3", block(31, 4, "Timer3", 0x0B)
                       .u8(0x03)
                       .u32(13)
                       .u8(0x07)
                       .u32(7680)
                       .u8(0x08)
                       .u32(3120)
                       .u8(0xFF)
                       .bytes},
        {"Label1", block(86, 10, "Label1", 0x01)
                       .u8(0x01)
                       .text(kHintSjis)
                       .u8(0x03)
                       .u32(0x00FFFFFF)
                       .u8(0x04)
                       .u32(0x00008000)
                       .u8(0x05)
                       .u16(3000)
                       .u16(4440)
                       .u16(4935)
                       .u16(375)
                       .u8(0x12)
                       .u16(3)
                       .u8(0x14)
                       .u8(2)
                       // font: version, charset, italic, weight, size, 16 bytes of name
                       .u8(0x25)
                       .u8(1)
                       .u16(128)
                       .u8(0x02)
                       .u16(400)
                       .u32(202500)
                       .u8(16)
                       .raw(kFaceSjis)
                       .u8(0xFF)
                       .bytes},
        {"MenuGame", block(40, 11, "MenuGame", 0x13)
                         .u8(0x03)
                         .text(kMenuGameSjis)
                         .u8(0x07)
                         .u8(0xFF)
                         .u8(0xFF)
                         .bytes},
        {"MenuStart",
         block(31, 12, "MenuStart", 0x13).u8(0x03).text(kMenuStartSjis).u8(0xFF).bytes},
        {"MenuEnd", block(33, 13, "MenuEnd", 0x13).u8(0x03).text(kMenuEndSjis).u8(0xFF).bytes},
    };
    for (const Case& c : cases)
        EXPECT_EQ(blockBytes(stored(), c.name), c.bytes) << c.name;
}

// The window block is its records up to the picture's length, the picture's bytes unchanged, then
// its remaining records. Counting the spelled parts gives 46 bytes before the picture and 34 after
// it, which is the 80 added to the picture size in the block's length field.
TEST(Description, WindowBlockFramesItsBackgroundPicture) {
    const auto background = assets::backgroundBmp();
    const auto length = static_cast<std::uint32_t>(background.size());
    // Under code 0x21 the first length is the picture's size plus 8, covering the four raw bytes
    // and the four-byte picture length that come before the data.
    const Bytes before = Spell{}
                             .u32(length + 80)
                             .u8(0)
                             .name("Form1")
                             .u8(0x0D)
                             .u8(0x01)
                             .name("Form1")
                             .u8(0x03)
                             .u32(0x00FFFFFF)
                             .u8(0x19)
                             .name("B")
                             .u8(0x21)
                             .u32(length + 8)
                             .raw({0x6C, 0x74, 0x00, 0x00})
                             .u32(length)
                             .bytes;
    const Bytes after = Spell{}
                            .u8(0x23)
                            .u32(0xFFFFFFFF)
                            .u8(0x24)
                            .name("Form1")
                            .u8(0x35)
                            .u32(165)
                            .u32(855)
                            .u32(11010)
                            .u32(9435)
                            .u8(0x46)
                            .u8(3)
                            .u8(0xFF)
                            .bytes;
    const Bytes block = blockBytes(stored(), "Form1");
    // The block must be exactly these three parts, so nothing can sit between them.
    ASSERT_EQ(block.size(), before.size() + length + after.size());
    EXPECT_EQ(Bytes(block.begin(), block.begin() + before.size()), before);
    EXPECT_TRUE(std::equal(background.begin(), background.end(), block.begin() + before.size()));
    EXPECT_EQ(Bytes(block.end() - after.size(), block.end()), after);
}

// Compares two layouts member by member so that a failure names the member. Pictures are compared
// by content, because a read layout's pictures are views into the bytes they came from.
void expectSameLayout(const platform::FormLayout& read, const platform::FormLayout& written) {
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
    ASSERT_EQ(read.controls.size(), written.controls.size());
    for (std::size_t i = 0; i < read.controls.size(); ++i) {
        const platform::ControlLayout& r = read.controls[i];
        const platform::ControlLayout& w = written.controls[i];
        // Names the control in every failure reported inside this iteration.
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

// True when part lies entirely inside whole's memory, which shows the reader handed out a view of
// the input and not a separate buffer.
bool within(std::span<const std::uint8_t> part, std::span<const std::uint8_t> whole) {
    return part.data() >= whole.data() && part.data() + part.size() <= whole.data() + whole.size();
}

// Besides the header identifiers and the layout, the window's picture and each face's picture must
// point into the stored bytes.
TEST(Description, ReadsBackEveryLayoutValueWithPicturesInPlace) {
    const platform::Description read = platform::readDescription(stored());
    EXPECT_EQ(read.header.description, game::kForm1DescriptionId);
    EXPECT_EQ(read.header.formInterface, game::kForm1InterfaceId);
    EXPECT_EQ(read.header.headerByte, 0x0D);
    expectSameLayout(read.form, game::form1Layout());
    EXPECT_TRUE(within(read.form.picture, stored()));
    for (const char* face : {"Image1", "Image2", "Image3"})
        EXPECT_TRUE(within(read.form.find(face)->picture, stored())) << face;
}

// A round trip over both descriptions: the writer must reproduce each input byte for byte, lengths
// and zero bytes included.
TEST(Description, WritingWhatWasReadGivesTheSameBytes) {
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
    const Bytes caption = Spell{}.u8(0x01).text({0x8F, 0xAC, 0x91, 0x8B, 0x81, 0x60}).bytes;
    // The caption record, code 0x01 followed by its counted text, must appear somewhere in the
    // bytes, so the description holds the caption in code page 932.
    EXPECT_NE(std::search(bytes.begin(), bytes.end(), caption.begin(), caption.end()), bytes.end());
}

// The loader takes a description only when its identifier matches the form's. Flipping the low bit
// of data1 is refused at offset 5, where the identifier's first 32 bits follow the two signature
// bytes, the 16-bit header length and the header byte. The message must open with the form's name
// and that offset.
TEST(Description, LoaderFindsTheProgramsDescriptionByItsIdentifier) {
    const platform::FormDescriptor& form1 = game::projectHeader().forms[0];
    expectSameLayout(platform::loadFormLayout(form1), game::form1Layout());

    platform::FormDescriptor other = form1;
    other.descriptionId.data1 ^= 1;
    try {
        platform::loadFormLayout(other);
        FAIL() << "a description under another identifier was taken";
    } catch (const platform::DescriptionError& e) {
        EXPECT_EQ(e.offset(), 5u);
        EXPECT_EQ(std::string(e.what()).rfind("Form1's stored description, offset 5: ", 0), 0u)
            << e.what();
    }
    other = form1;
    // A form without a stored description is refused the same way.
    other.description = nullptr;
    EXPECT_THROW(platform::loadFormLayout(other), platform::DescriptionError);
}

}  // namespace
