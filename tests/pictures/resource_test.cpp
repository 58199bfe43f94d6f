// The Windows resource script, compiled by the mingw resource compiler into a .res file: the
// icon group with its three images, and the version block.
#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "tests/pictures/picture_bytes.h"

namespace picture_test {
namespace {

// Numeric resource types: icon image 3, icon group 14, version 16.
constexpr std::uint32_t kIconType = 3;
constexpr std::uint32_t kVersionType = 16;
constexpr std::uint32_t kIconGroupType = 14;
constexpr std::uint32_t kNeutral = 0x0000;
// Language ids: 0 is neutral and 0x0411 is Japanese.
constexpr std::uint32_t kJapanese = 0x0411;

struct Resource {
    std::uint32_t language;
    Bytes data;
};

// Resources keyed by (type, id); names given as strings are not used by this script.
using Resources = std::map<std::pair<std::uint32_t, std::uint32_t>, Resource>;

// Rounds up to a multiple of four: 5 becomes 8, and 8 stays 8.
std::size_t align4(std::size_t n) {
    return (n + 3) & ~std::size_t(3);
}

// A .res file is a sequence of entries, each a header (data size, header size, type, name,
// versions, flags, language) followed by its data, both padded to four bytes.
Resources parseRes(const Bytes& f) {
    Resources out;
    std::size_t at = 0;
    // 32 bytes is the header size when both type and name are numeric, so the walk stops once less
    // than that remains.
    while (at + 32 <= f.size()) {
        const std::uint32_t dataSize = le32(f, at);
        const std::uint32_t headerSize = le32(f, at + 4);
        // 0xFFFF marks a numeric type or name whose number is in the next word; the offsets used
        // below assume both are numeric.
        EXPECT_EQ(le16(f, at + 8), 0xFFFFu) << "type given by number";
        EXPECT_EQ(le16(f, at + 12), 0xFFFFu) << "name given by number";
        const std::uint32_t type = le16(f, at + 10);
        const std::uint32_t id = le16(f, at + 14);
        // The language word follows the 4-byte data version and the 2-byte memory flags, at +22.
        const std::uint32_t language = le16(f, at + 16 + 6);
        const std::size_t data = at + headerSize;
        // Entries of type 0, and any entry whose data runs past the end of the file, are skipped;
        // a repeated (type, id) overwrites the earlier entry.
        if (type != 0 && data + dataSize <= f.size())
            out[{type, id}] = {language,
                               Bytes(f.begin() + long(data), f.begin() + long(data + dataSize))};
        // The next header starts at the four-byte boundary after the data.
        at = align4(data + dataSize);
    }
    // The walk must land exactly on the end of the file, so trailing bytes or a bad size fail.
    EXPECT_EQ(at, f.size());
    return out;
}

Resources compiled() {
    return parseRes(readFile(NANTEN_RES_PATH));
}

TEST(WindowsResources, IconGroupListsThreeImages) {
    const Resources res = compiled();
    ASSERT_TRUE(res.contains({kIconGroupType, 1}));
    const Resource& group = res.at({kIconGroupType, 1});
    EXPECT_EQ(group.language, kNeutral);
    const Bytes& g = group.data;
    // A 6-byte group header plus three 14-byte entries; each group entry ends in a 2-byte resource
    // id where an icon-file entry holds a 4-byte offset.
    ASSERT_EQ(g.size(), 6u + 3 * 14);
    EXPECT_EQ(le16(g, 0), 0u);
    EXPECT_EQ(le16(g, 2), 1u);
    EXPECT_EQ(le16(g, 4), 3u);

    struct Entry {
        std::uint32_t id, size, colours, bits, bytes;
    };
    constexpr std::array<Entry, 3> kEntries{{
        {30001, 32, 2, 1, 304},
        {30002, 32, 16, 4, 744},
        {30003, 16, 16, 4, 296},
    }};
    const Bytes ico = readFile(assetPath("nanten.ico"));
    for (std::size_t i = 0; i < kEntries.size(); ++i) {
        const Entry& e = kEntries[i];
        SCOPED_TRACE(e.id);
        const std::size_t at = 6 + 14 * i;
        EXPECT_EQ(g[at], e.size);
        EXPECT_EQ(g[at + 1], e.size);
        EXPECT_EQ(g[at + 2], e.colours);
        EXPECT_EQ(g[at + 3], 0);
        EXPECT_EQ(le16(g, at + 4), 1u);
        EXPECT_EQ(le16(g, at + 6), e.bits);
        EXPECT_EQ(le32(g, at + 8), e.bytes);
        EXPECT_EQ(le16(g, at + 12), e.id);

        ASSERT_TRUE(res.contains({kIconType, e.id}));
        const Resource& image = res.at({kIconType, e.id});
        EXPECT_EQ(image.language, kNeutral);
        ASSERT_EQ(image.data.size(), e.bytes);
        EXPECT_EQ(le32(image.data, 0), 40u);
        EXPECT_EQ(le32(image.data, 4), e.size);
        EXPECT_EQ(le32(image.data, 8), 2 * e.size);
        EXPECT_EQ(le16(image.data, 14), e.bits);
        // The same image as in the icon file.
        const std::uint32_t offset = le32(ico, 6 + 16 * i + 12);
        // Compared against the icon file from that image's offset, over the resource's length.
        EXPECT_TRUE(std::equal(image.data.begin(), image.data.end(), ico.begin() + offset));
    }
    // Exactly three icon images exist, so there are none beyond those the group names.
    const auto icons = std::count_if(res.begin(), res.end(),
                                     [](const auto& r) { return r.first.first == kIconType; });
    EXPECT_EQ(icons, 3);
}

// One node of a version block: length, value length, type, key, then value and children.
struct Node {
    std::u16string key;
    Bytes value;
    std::size_t childrenAt;
    std::size_t end;
};

// length covers the node and its children. valueLength counts 16-bit characters when the type word
// is 1 and bytes otherwise. The key is a zero-terminated UTF-16 string.
Node readNode(const Bytes& b, std::size_t at) {
    Node n;
    const std::uint32_t length = le16(b, at);
    const std::uint32_t valueLength = le16(b, at + 2);
    const bool text = le16(b, at + 4) == 1;
    std::size_t p = at + 6;
    while (le16(b, p) != 0) {
        n.key.push_back(char16_t(le16(b, p)));
        p += 2;
    }
    // Skips the terminator, then pads: for VS_VERSION_INFO the key runs from 6 to 36, so 38 aligns
    // to 40.
    p = align4(p + 2);
    const std::size_t valueBytes = text ? 2 * std::size_t(valueLength) : valueLength;
    n.value.assign(b.begin() + long(p), b.begin() + long(p + valueBytes));
    n.childrenAt = align4(p + valueBytes);
    // end is left unaligned here; children() aligns it before reading the next sibling.
    n.end = at + length;
    return n;
}

std::map<std::u16string, Node> children(const Bytes& b, const Node& parent) {
    std::map<std::u16string, Node> out;
    // Siblings are read from childrenAt up to the parent's end, and emplace keeps the first of any
    // repeated key.
    for (std::size_t at = parent.childrenAt; at < parent.end;) {
        Node child = readNode(b, at);
        at = align4(child.end);
        out.emplace(child.key, std::move(child));
    }
    return out;
}

// The value is decoded as UTF-16 code units with trailing NULs dropped; an odd final byte is
// ignored.
std::u16string text(const Bytes& value) {
    std::u16string s;
    for (std::size_t i = 0; i + 1 < value.size(); i += 2)
        s.push_back(char16_t(le16(value, i)));
    while (!s.empty() && s.back() == u'\0')
        s.pop_back();
    return s;
}

TEST(WindowsResources, VersionBlockIsJapaneseOneZero) {
    const Resources res = compiled();
    ASSERT_TRUE(res.contains({kVersionType, 1}));
    const Resource& version = res.at({kVersionType, 1});
    EXPECT_EQ(version.language, kJapanese);
    const Bytes& b = version.data;
    const Node root = readNode(b, 0);
    EXPECT_EQ(root.key, u"VS_VERSION_INFO");
    ASSERT_EQ(root.value.size(), 52u);
    // Thirteen 32-bit fields, the 52 bytes of the fixed block.
    const std::array<std::uint32_t, 13> fixed{
        0xFEEF04BD, 0x00010000,      // signature, structure version
        0x00010000, 0x00000000,      // file version 1.0.0.0
        0x00010000, 0x00000000,      // product version 1.0.0.0
        0x3F,       0,               // flags mask, no flags
        0x4,        0x1,             // 32-bit Windows, application
        0,          0,          0};  // no subtype, no date
    for (std::size_t i = 0; i < fixed.size(); ++i)
        EXPECT_EQ(le32(root.value, 4 * i), fixed[i]) << "field " << i;

    const auto top = children(b, root);
    ASSERT_EQ(top.size(), 2u);
    ASSERT_TRUE(top.contains(u"StringFileInfo"));
    const auto tables = children(b, top.at(u"StringFileInfo"));
    ASSERT_EQ(tables.size(), 1u);
    ASSERT_TRUE(tables.contains(u"041104b0"));
    const auto strings = children(b, tables.at(u"041104b0"));
    ASSERT_EQ(strings.size(), 2u);
    ASSERT_TRUE(strings.contains(u"FileVersion"));
    ASSERT_TRUE(strings.contains(u"ProductVersion"));
    EXPECT_EQ(text(strings.at(u"FileVersion").value), u"1.00");
    EXPECT_EQ(text(strings.at(u"ProductVersion").value), u"1.00");

    ASSERT_TRUE(top.contains(u"VarFileInfo"));
    const auto vars = children(b, top.at(u"VarFileInfo"));
    ASSERT_EQ(vars.size(), 1u);
    ASSERT_TRUE(vars.contains(u"Translation"));
    // The language 0x0411 and the code page 0x04B0, each little-endian, matching the table key
    // 041104b0.
    EXPECT_EQ(vars.at(u"Translation").value, (Bytes{0x11, 0x04, 0xB0, 0x04}));
}

TEST(WindowsResources, NothingElseIsCarried) {
    const Resources res = compiled();
    EXPECT_EQ(res.size(), 5u);  // three icon images, the group and the version block
}

}  // namespace
}  // namespace picture_test
