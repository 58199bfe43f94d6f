/*
 * Turns a window layout into the stored description's bytes. write validates the menu order first,
 * then lays down the fixed header, the window's block numbered 0 and each control's block numbered
 * from 1 with structure codes between them, and lastly patches the remaining length. writeBlock
 * walks kProperties for its class and passes each held value to writeValue, and every integer goes
 * out little-endian. A setting the format cannot hold throws std::invalid_argument, and the
 * partial bytes are discarded with the temporary Writer.
 */
#include "platform/form/description_writer.h"

#include <algorithm>
#include <array>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

#include "platform/form/codepage.h"
#include "platform/form/description_schema.h"

namespace platform::stored {
namespace {

template <typename T, typename V>
T checked(V value, const std::string& what) {
    if (!std::in_range<T>(value))
        throw std::invalid_argument(what + " is too large for its field");
    return static_cast<T>(value);
}

std::string encoded(std::optional<std::string> stored, std::string_view what,
                    const std::string& owner) {
    // The encoder returns nullopt for text it cannot represent; this turns that into a message
    // naming the owner.
    if (!stored)
        throw std::invalid_argument(owner + ": " + std::string(what) +
                                    " has a character outside code page 932");
    return *std::move(stored);
}

std::array<std::int32_t, 4> members(const Rect& r) {
    return {r.left, r.top, r.width, r.height};
}

// The index of the menu that heads the drop-down, or the number of controls when there are no
// menus.
std::size_t checkMenus(const FormLayout& form) {
    const auto& controls = form.controls;
    const auto isMenu = [](const ControlLayout& c) { return c.kind == ControlKind::Menu; };
    const auto first = std::ranges::find_if(controls, isMenu);
    const std::size_t heads = static_cast<std::size_t>(first - controls.begin());
    // Example: Label, File, Open and Quit, where the last two have parent File, give heads 1. The
    // first menu must have no parent, every later menu must name it, and only menus may follow it,
    // so there is one drop-down and no deeper level.
    for (std::size_t i = 0; i < controls.size(); ++i) {
        const ControlLayout& c = controls[i];
        const bool item = i > heads;
        if (c.kind == ControlKind::Form)
            throw std::invalid_argument(c.name + ": a window cannot be a control");
        if (i > heads && !isMenu(c))
            throw std::invalid_argument(c.name + ": only menus may follow the menus");
        if (isMenu(c) && (item ? c.parentMenu != controls[heads].name : !c.parentMenu.empty()))
            throw std::invalid_argument(c.name + ": menus must be one drop-down and its items");
        if (!isMenu(c) && !c.parentMenu.empty())
            throw std::invalid_argument(c.name + ": only menus have a parent menu");
    }
    // A menu as the first control makes heads 0, which is rejected; an empty list passes.
    if (heads == 0 && !controls.empty())
        throw std::invalid_argument("the menus must follow at least one other control");
    // The window is number 0 and the controls 1 to N in one byte, so there can be at most 255.
    if (controls.size() > std::numeric_limits<std::uint8_t>::max())
        throw std::invalid_argument("more controls than their 8-bit numbers can count");
    return heads;
}

void checkStored(const ControlLayout& c) {
    // Position, Left and Top are left out because load always returns them; they are checked
    // below. An empty picture passes, since load gives nothing for it.
    for (Field field :
         {Field::Caption, Field::BackColour, Field::ForeColour, Field::TabIndex, Field::Interval,
          Field::Picture, Field::Font, Field::LabelSetting14, Field::MenuFlag07}) {
        if (!stores(c.kind, field) && load(c, field))
            throw std::invalid_argument(c.name + ": " + std::string(className(c.kind)) +
                                        " stores no such setting");
    }
    // A timer has Left and Top rows but no Position, so its corner may be nonzero while its width
    // and height must stay 0. A menu has neither, so its whole rect must be zeros.
    const bool leftTop = stores(c.kind, Field::Position) || stores(c.kind, Field::Left);
    if (!stores(c.kind, Field::Position) && (c.rect.width != 0 || c.rect.height != 0 ||
                                             (!leftTop && (c.rect.left != 0 || c.rect.top != 0))))
        throw std::invalid_argument(c.name + ": " + std::string(className(c.kind)) +
                                    " stores no such position or size");
}

class Writer {
public:
    std::vector<std::uint8_t> write(const DescriptionHeader& header, const FormLayout& form) {
        const std::size_t heads = checkMenus(form);
        out_.insert(out_.end(), kSignature.begin(), kSignature.end());
        // The value is 49, running from the header byte at offset 4 to the zero bytes at offset
        // 53.
        u16(kHeaderLength);
        u8(header.headerByte);
        guid(header.description);
        guid(header.formInterface);
        guid(kWindowClassId);
        out_.resize(out_.size() + kZeroBytes);
        u32(0);  // the remaining length, known at the end
        writeBlock(0, form.name, ControlKind::Form, [&](Field field) { return load(form, field); });
        u8(kOpenList);
        for (std::size_t i = 0; i < form.controls.size(); ++i) {
            const ControlLayout& control = form.controls[i];
            checkStored(control);
            writeBlock(i + 1, control.name, control.kind,
                       [&](Field field) { return load(control, field); });
            // Writes 0x02 when a menu comes next, with 0x05 added before the first menu, and 0x03
            // otherwise. For Label, File, Open, Quit the codes after the blocks are 02 05, 02, 02
            // and 03, followed by the 03 below and then 04.
            if (i + 1 < form.controls.size() && form.controls[i + 1].kind == ControlKind::Menu) {
                u8(kMenuFollows);
                if (i + 1 == heads)
                    u8(kOpenMenuLevel);
            } else {
                u8(kClose);
            }
        }
        if (heads < form.controls.size())
            u8(kClose);
        u8(kEnd);
        // The count includes the length field itself, at offset 89, so a 200-byte description
        // stores 111.
        patch32(kRemainingLengthOffset, out_.size() - kRemainingLengthOffset);
        return std::move(out_);
    }

private:
    template <typename Load>
    void writeBlock(std::size_t number, const std::string& name, ControlKind kind, Load load) {
        const std::size_t start = out_.size();
        u32(0);  // the block length, known at its end
        u8(static_cast<std::uint8_t>(number));
        const std::string stored = encoded(encoder_.fromUtf8(name), "name", name);
        // The name is a 16-bit byte count, the encoded name, then a NUL the count excludes. With
        // an empty name the block is 4+1+2+1+1+1 = 10 bytes, which is kShortestBlock.
        u16(checked<std::uint16_t>(stored.size(), name + ": name"));
        bytes(stored);
        u8(0);
        u8(static_cast<std::uint8_t>(kind));
        // The table lists each class's codes in ascending order, so records come out in code
        // order; rows whose load gives nothing are skipped.
        for (const PropertyRow& row : kProperties) {
            if (row.kind != kind)
                continue;
            if (std::optional<Value> value = load(row.field)) {
                u8(row.code);
                writeValue(row.encoding, *value, name);
            }
        }
        u8(kClosingByte);
        // The stored length counts its own four bytes through the closing byte.
        patch32(start, out_.size() - start);
    }

    void writeValue(ValueEncoding encoding, const Value& value, const std::string& owner) {
        switch (encoding) {
            case ValueEncoding::Byte:
                // Byte and Int16 keep only the low bits without a check; for these rows load gives
                // values of those widths.
                u8(static_cast<std::uint8_t>(std::get<std::uint32_t>(value)));
                break;
            case ValueEncoding::Int16:
                u16(static_cast<std::uint16_t>(std::get<std::uint32_t>(value)));
                break;
            case ValueEncoding::Int32:
            case ValueEncoding::Colour:
                u32(std::get<std::uint32_t>(value));
                break;
            case ValueEncoding::Text: {
                const std::string stored =
                    encoded(encoder_.fromUtf16(std::get<std::u16string>(value)), "text", owner);
                u16(checked<std::uint16_t>(stored.size(), owner + ": text"));
                bytes(stored);
                u8(0);
                break;
            }
            case ValueEncoding::ShortRect:
                // Each member must fit int16 and is stored as its 16-bit two's complement, so -15
                // becomes 0xFFF1. LongRect members go out unchecked.
                for (std::int32_t v : members(std::get<Rect>(value)))
                    u16(static_cast<std::uint16_t>(checked<std::int16_t>(v, owner + ": position")));
                break;
            case ValueEncoding::LongRect:
                for (std::int32_t v : members(std::get<Rect>(value)))
                    u32(static_cast<std::uint32_t>(v));
                break;
            case ValueEncoding::Picture:
                writePicture(std::get<std::span<const std::uint8_t>>(value), owner);
                break;
            case ValueEncoding::Font:
                writeFont(std::get<FontDescription>(value), owner);
                break;
        }
    }

    void writePicture(std::span<const std::uint8_t> data, const std::string& owner) {
        const auto length = checked<std::uint32_t>(data.size(), owner + ": picture");
        // The sum is taken in 64 bits, so a length near the uint32 limit throws rather than
        // wrapping. A 1000-byte picture stores 1008, the four signature bytes, 1000, then the
        // data.
        u32(checked<std::uint32_t>(std::uint64_t{length} + kPictureHeader, owner + ": picture"));
        out_.insert(out_.end(), kPictureStream.begin(), kPictureStream.end());
        u32(length);
        out_.insert(out_.end(), data.begin(), data.end());
    }

    void writeFont(const FontDescription& font, const std::string& owner) {
        u8(kFontVersion);
        u16(static_cast<std::uint16_t>(font.charset));
        u8(static_cast<std::uint8_t>((font.italic ? kItalic : 0) |
                                     (font.underline ? kUnderline : 0) |
                                     (font.strikethrough ? kStrikethrough : 0)));
        u16(static_cast<std::uint16_t>(font.weight));
        u32(static_cast<std::uint32_t>(font.sizeTenThousandths));
        const std::string face = encoded(encoder_.fromUtf16(font.faceName), "face name", owner);
        // The count is one byte, so the face name can hold at most 255 encoded bytes, and unlike
        // Text it has no trailing NUL.
        u8(checked<std::uint8_t>(face.size(), owner + ": face name"));
        bytes(face);
    }

    void u8(std::uint8_t v) { out_.push_back(v); }
    // Writes the low byte first; u32 writes two u16 halves, low half first.
    void u16(std::uint16_t v) {
        u8(static_cast<std::uint8_t>(v));
        u8(static_cast<std::uint8_t>(v >> 8));
    }
    void u32(std::uint32_t v) {
        u16(static_cast<std::uint16_t>(v));
        u16(static_cast<std::uint16_t>(v >> 16));
    }
    void guid(const Guid& g) {
        u32(g.data1);
        u16(g.data2);
        u16(g.data3);
        out_.insert(out_.end(), g.data4.begin(), g.data4.end());
    }
    void bytes(std::string_view b) { out_.insert(out_.end(), b.begin(), b.end()); }
    void patch32(std::size_t at, std::size_t value) {
        // Throws once a block or the whole description passes the uint32 range.
        const auto v = checked<std::uint32_t>(value, "the description");
        for (int i = 0; i < 4; ++i)
            out_[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
    }

    std::vector<std::uint8_t> out_;
    CodePageEncoder encoder_;
};

}  // namespace

std::vector<std::uint8_t> write(const DescriptionHeader& header, const FormLayout& form) {
    return Writer().write(header, form);
}

}  // namespace platform::stored
