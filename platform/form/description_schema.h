#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "platform/form/layout_model.h"
#include "platform/form/stored_description.h"

// The byte form of the stored window description that its reader and its writer share: where
// the header's fields stand, the structure codes, and which property codes each class stores
// in which value encoding.
namespace platform::stored {

constexpr auto kSignature = std::to_array<std::uint8_t>({0xFF, 0xCC});
constexpr std::size_t kGuidSize = 16;
constexpr std::size_t kZeroBytes = 36;

// Offsets from the description's first byte; each field follows the one before.
constexpr std::size_t kSignatureOffset = 0;
constexpr std::size_t kHeaderLengthOffset = kSignatureOffset + kSignature.size();
constexpr std::size_t kHeaderByteOffset = kHeaderLengthOffset + 2;
static_assert(kDescriptionIdOffset == kHeaderByteOffset + 1);
constexpr std::size_t kInterfaceIdOffset = kDescriptionIdOffset + kGuidSize;
constexpr std::size_t kClassIdOffset = kInterfaceIdOffset + kGuidSize;
constexpr std::size_t kZeroBytesOffset = kClassIdOffset + kGuidSize;
constexpr std::size_t kRemainingLengthOffset = kZeroBytesOffset + kZeroBytes;
constexpr std::size_t kFirstBlockOffset = kRemainingLengthOffset + 4;

// Counts the header byte and the three identifiers.
constexpr std::uint16_t kHeaderLength = kZeroBytesOffset - kHeaderByteOffset;

constexpr std::size_t kShortestBlock = 10;  // length, number, empty name, class, closing byte
constexpr std::uint8_t kClosingByte = 0xFF;
constexpr auto kPictureStream = std::to_array<std::uint8_t>({0x6C, 0x74, 0x00, 0x00});
constexpr std::uint32_t kPictureHeader = 8;  // stream signature and data length
constexpr std::uint8_t kFontVersion = 1;
constexpr std::uint8_t kItalic = 0x02;
constexpr std::uint8_t kUnderline = 0x04;
constexpr std::uint8_t kStrikethrough = 0x08;

// Structure codes between the blocks.
constexpr std::uint8_t kOpenList = 0x01;
constexpr std::uint8_t kMenuFollows = 0x02;
constexpr std::uint8_t kClose = 0x03;
constexpr std::uint8_t kEnd = 0x04;
constexpr std::uint8_t kOpenMenuLevel = 0x05;

// How a record's value is laid out after its property code.
enum class ValueEncoding : std::uint8_t {
    Byte,
    Int16,
    Int32,
    Colour,
    Text,
    ShortRect,  // left, top, width, height, 16 bits each
    LongRect,   // the same, 32 bits each
    Picture,
    Font,
};

// The layout settings that records carry. Position is a whole rectangle: a control's place
// and size, or the window's client area offset and size; Left and Top are a timer's two
// records of its own.
enum class Field : std::uint8_t {
    Caption,
    BackColour,
    ForeColour,
    Position,
    Left,
    Top,
    TabIndex,
    Interval,
    Picture,
    Font,
    FormSetting19,
    FormSetting23,
    FormSetting24,
    FormSetting46,
    LabelSetting14,
    MenuFlag07,
};

struct PropertyRow {
    ControlKind kind;
    std::uint8_t code;
    ValueEncoding encoding;
    Field field;
};

// Every record a reader understands and a writer writes, grouped by class, codes ascending.
constexpr auto kProperties = std::to_array<PropertyRow>({
    {ControlKind::Form, 0x01, ValueEncoding::Text, Field::Caption},
    {ControlKind::Form, 0x03, ValueEncoding::Colour, Field::BackColour},
    {ControlKind::Form, 0x19, ValueEncoding::Text, Field::FormSetting19},
    {ControlKind::Form, 0x21, ValueEncoding::Picture, Field::Picture},
    {ControlKind::Form, 0x23, ValueEncoding::Int32, Field::FormSetting23},
    {ControlKind::Form, 0x24, ValueEncoding::Text, Field::FormSetting24},
    {ControlKind::Form, 0x35, ValueEncoding::LongRect, Field::Position},
    {ControlKind::Form, 0x46, ValueEncoding::Byte, Field::FormSetting46},
    {ControlKind::EditBox, 0x04, ValueEncoding::ShortRect, Field::Position},
    {ControlKind::EditBox, 0x12, ValueEncoding::Int16, Field::TabIndex},
    {ControlKind::Timer, 0x03, ValueEncoding::Int32, Field::Interval},
    {ControlKind::Timer, 0x07, ValueEncoding::Int32, Field::Left},
    {ControlKind::Timer, 0x08, ValueEncoding::Int32, Field::Top},
    {ControlKind::Picture, 0x02, ValueEncoding::Picture, Field::Picture},
    {ControlKind::Picture, 0x03, ValueEncoding::ShortRect, Field::Position},
    {ControlKind::Label, 0x01, ValueEncoding::Text, Field::Caption},
    {ControlKind::Label, 0x03, ValueEncoding::Colour, Field::BackColour},
    {ControlKind::Label, 0x04, ValueEncoding::Colour, Field::ForeColour},
    {ControlKind::Label, 0x05, ValueEncoding::ShortRect, Field::Position},
    {ControlKind::Label, 0x12, ValueEncoding::Int16, Field::TabIndex},
    {ControlKind::Label, 0x14, ValueEncoding::Byte, Field::LabelSetting14},
    {ControlKind::Label, 0x25, ValueEncoding::Font, Field::Font},
    {ControlKind::Menu, 0x03, ValueEncoding::Text, Field::Caption},
    {ControlKind::Menu, 0x07, ValueEncoding::Byte, Field::MenuFlag07},
});

constexpr bool codesAscend() {
    for (std::size_t i = 1; i < kProperties.size(); ++i) {
        const PropertyRow& before = kProperties[i - 1];
        if (before.kind == kProperties[i].kind && before.code >= kProperties[i].code)
            return false;
    }
    return true;
}
static_assert(codesAscend(), "a writer must emit each class's records in ascending code order");

// The class of a class code, or nothing for a code no class has.
std::optional<ControlKind> kindOf(std::uint8_t classCode);
// The row of a class's property code, or null for a code the class does not store.
const PropertyRow* findRow(ControlKind kind, std::uint8_t code);
bool stores(ControlKind kind, Field field);
// "a label", "a window", ...
std::string_view className(ControlKind kind);
// "0x0D": a stored byte or code as messages show it.
std::string hex(unsigned value, int digits = 2);

// One record's value; integers and colours as stored, unsigned, in the width of their
// encoding.
using Value = std::variant<std::uint32_t, std::u16string, Rect, std::span<const std::uint8_t>,
                           FontDescription>;

// The value of a setting that the window or a control holds, or nothing when it holds none
// and the description stores no record for it.
std::optional<Value> load(const FormLayout& form, Field field);
std::optional<Value> load(const ControlLayout& control, Field field);
// Takes a value read from the record of field into the window or the control.
void store(FormLayout& form, Field field, Value&& value);
void store(ControlLayout& control, Field field, Value&& value);

}  // namespace platform::stored
