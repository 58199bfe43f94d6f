/*
 * Builds a small test window, its header and its description bytes, the fuzzer's seed inputs, and
 * the check the fuzzer applies to every input. smallLayout and smallHeader go through
 * writeDescription to give smallDescription. fuzzSeeds reuses that layout but swaps its pictures
 * for padded ones of realistic length. checkFuzzInput runs readOrRefuse on the input as given.
 * When the input holds a whole header, it runs it again after claimOwnLength rewrites the
 * remaining-length field.
 */
#include "tests/form/description_support.h"

#include <algorithm>
#include <array>
#include <exception>
#include <stdexcept>
#include <string>
#include <utility>

namespace support {
namespace {

// The reader does not look inside pictures; these only need to be recognisable.
constexpr std::array<std::uint8_t, 6> kBackground{'B', 'M', 6, 0, 0, 0};
constexpr std::array<std::uint8_t, 7> kFace{'G', 'I', 'F', '8', '9', 'a', 0x3B};

// Apart from name and kind, the control keeps the fields as a default-constructed ControlLayout
// holds them.
platform::ControlLayout control(std::string name, platform::ControlKind kind) {
    platform::ControlLayout c;
    c.name = std::move(name);
    c.kind = kind;
    return c;
}

// A picture file of the given length: its first bytes, then zeros, then its last byte.
std::vector<std::uint8_t> padded(std::span<const std::uint8_t> head, std::size_t length,
                                 std::uint8_t last) {
    // length must be nonzero and at least head.size(). For the bitmap seed this gives the 6 head
    // bytes, 12,147 zeros and the final byte, 12,154 in all.
    std::vector<std::uint8_t> bytes(length, 0);
    std::ranges::copy(head, bytes.begin());
    bytes.back() = last;
    return bytes;
}

// An empty part counts as inside whatever its pointer is. Otherwise part must start no earlier
// than whole and end no later, so a picture passes only when it points into the bytes that were
// read.
bool within(std::span<const std::uint8_t> part, std::span<const std::uint8_t> whole) {
    return part.empty() || (part.data() >= whole.data() &&
                            part.data() + part.size() <= whole.data() + whole.size());
}

}  // namespace

platform::FormLayout smallLayout() {
    using platform::ControlKind;
    platform::FormLayout form;
    form.name = "Small";
    form.caption = u"小窓～";
    form.client = {15, 30, 3000, 1500};
    form.backColour = 0x00C0C0C0;
    form.picture = kBackground;
    form.setting19 = u"B";
    form.setting23 = 0xFFFFFFFF;
    form.setting46 = 3;

    platform::ControlLayout text = control("Text1", ControlKind::EditBox);
    text.rect = {15, 15, 300, 240};
    text.tabIndex = 0;
    platform::ControlLayout timer = control("Timer1", ControlKind::Timer);
    timer.rect = {600, 45, 0, 0};
    timer.interval = 10;
    platform::ControlLayout image = control("Image1", ControlKind::Picture);
    // The negative left edge makes a round trip carry signed coordinates.
    image.rect = {-15, 300, 105, 105};
    image.picture = kFace;
    platform::ControlLayout label = control("Label1", ControlKind::Label);
    label.rect = {30, 600, 900, 300};
    label.tabIndex = 1;
    label.caption = u"ｱｲｳ！";
    label.foreColour = 0x000000FF;
    label.labelSetting14 = 2;
    label.font = platform::FontDescription{u"ＭＳ ゴシック", 128, 700, 90000, false, true, true};
    platform::ControlLayout head = control("MenuTop", ControlKind::Menu);
    head.caption = u"遊ぶ？";
    head.menuFlag07 = 0xFF;
    platform::ControlLayout item = control("MenuItem", ControlKind::Menu);
    item.caption = u"終わり";
    // parentMenu names MenuTop, which comes before this item in controls, so the window has a
    // drop-down holding one item.
    item.parentMenu = "MenuTop";
    form.controls = {text, timer, image, label, head, item};
    return form;
}

platform::DescriptionHeader smallHeader() {
    // No byte repeats across the two identifiers, so a field read from the wrong offset, or the
    // two identifiers swapped, would not compare equal.
    return {{0x01020304, 0x0506, 0x0708, {9, 10, 11, 12, 13, 14, 15, 16}},
            {0x11121314, 0x1516, 0x1718, {0x19, 0x1A, 0x1B, 0x1C, 0x1D, 0x1E, 0x1F, 0x20}}};
}

std::vector<std::uint8_t> smallDescription() {
    return platform::writeDescription(smallHeader(), smallLayout());
}

std::vector<std::pair<std::string, std::vector<std::uint8_t>>> fuzzSeeds() {
    constexpr std::size_t kBitmapLength = 12'154;
    constexpr std::size_t kGifLength = 2'074;
    // The length is stored low byte first in bytes 2 and 3: 12,154 is 0x2F7A, so the bytes are
    // 0x7A, then 0x2F, then two zeros.
    constexpr std::array<std::uint8_t, 6> kBitmapHead{
        'B', 'M', kBitmapLength & 0xFF, kBitmapLength >> 8, 0, 0};
    const std::vector<std::uint8_t> background = padded(kBitmapHead, kBitmapLength, 0);
    // The face keeps kFace's first six bytes and ends with its last byte, 0x3B, with 2,067 zeros
    // in between.
    const std::vector<std::uint8_t> face = padded(std::span(kFace).first(6), kGifLength, 0x3B);
    platform::FormLayout faceSized = smallLayout();
    faceSized.picture = background;
    // Only controls that already carry a picture get the longer face. In smallLayout that is
    // Image1 alone.
    for (platform::ControlLayout& control : faceSized.controls) {
        if (!control.picture.empty())
            control.picture = face;
    }
    return {{"small-description", smallDescription()},
            {"face-sized-description", platform::writeDescription(smallHeader(), faceSized)}};
}

std::size_t blockAt(std::span<const std::uint8_t> bytes, std::string_view name) {
    // The needle starts at the name length's high byte: after the block length, the control
    // number and the name length's low byte.
    constexpr std::size_t kBeforeNeedle = 6;
    // The block starts with a 4-byte length, then a number byte, then the name as a 16-bit
    // little-endian count followed by the letters and a zero. For any name under 256 bytes the
    // count's high byte is zero, and that zero is the needle's leading zero. The first match wins.
    // For Form1 the needle is found at 99, which gives a block at 93.
    const std::string needle = std::string(1, '\0') + std::string(name) + '\0';
    const auto at = std::search(bytes.begin(), bytes.end(), needle.begin(), needle.end());
    const auto offset = static_cast<std::size_t>(at - bytes.begin());
    // A match closer than six bytes to the start would make the subtraction wrap, so it counts as
    // no block.
    if (at == bytes.end() || offset < kBeforeNeedle)
        throw std::invalid_argument("no block named " + std::string(name));
    return offset - kBeforeNeedle;
}

// The remaining length is a little-endian 32-bit value in bytes 89 to 92, and the first block
// follows at 93.
constexpr std::size_t kRemainingLengthOffset = 89;
constexpr std::size_t kHeaderSize = 93;

void claimOwnLength(std::vector<std::uint8_t>& bytes) {
    // The count includes the field's own four bytes: a 1,000-byte input gets 911. bytes must hold
    // at least 93 bytes.
    const std::size_t remaining = bytes.size() - kRemainingLengthOffset;
    for (std::size_t i = 0; i < 4; ++i)
        bytes[kRemainingLengthOffset + i] = static_cast<std::uint8_t>(remaining >> (8 * i));
}

std::string readOrRefuse(std::span<const std::uint8_t> bytes) {
    try {
        // A DescriptionError counts as a proper refusal and leaves the result empty. Reaching the
        // next line means the reader accepted the bytes.
        const platform::Description read = platform::readDescription(bytes);
        // Pictures must be views into the input, so every picture's pointer is compared against
        // the input bytes.
        bool inside = within(read.form.picture, bytes);
        for (const platform::ControlLayout& control : read.form.controls)
            inside = inside && within(control.picture, bytes);
        if (!inside)
            return "a picture lies outside the description";
        // The second write is compared with the first write, not with the input. An accepted input
        // need not be in written form, so what is checked is that a write then a read is stable.
        const std::vector<std::uint8_t> written =
            platform::writeDescription(read.header, read.form);
        const platform::Description reread = platform::readDescription(written);
        if (platform::writeDescription(reread.header, reread.form) != written)
            return "what was read does not write back the same";
    } catch (const platform::DescriptionError&) {
    } catch (const std::exception& e) {
        // Any exception other than DescriptionError is reported with its message.
        return std::string("unexpected failure: ") + e.what();
    }
    return {};
}

// Almost every change of length is refused at the remaining length; claiming the input's own
// length lets the reader go on into the blocks.
std::string checkFuzzInput(std::span<const std::uint8_t> bytes) {
    std::string fault = readOrRefuse(bytes);
    // Only a first pass with no fault is retried, and only for inputs of at least 93 bytes,
    // because claimOwnLength writes bytes 89 to 92.
    if (fault.empty() && bytes.size() >= kHeaderSize) {
        std::vector<std::uint8_t> claimed(bytes.begin(), bytes.end());
        claimOwnLength(claimed);
        fault = readOrRefuse(claimed);
        if (!fault.empty())
            fault += " (claiming its own length)";
    }
    return fault;
}

}  // namespace support
