/*
 * Maps stored bytes to the layout model and back: kindOf and findRow turn a class byte and a
 * property code into a row of kProperties, and the load and store pairs move one setting between a
 * window or control and a Value. A writer calls load for each of a class's rows and writes only
 * what comes back. A reader decodes by the row's encoding and passes the Value to store, which
 * expects uint32 for numbers, u16string for texts, and a Rect, a span or a FontDescription for the
 * rest.
 */
#include "platform/form/description_schema.h"

#include <algorithm>
#include <cstdio>
#include <type_traits>
#include <utility>

namespace platform::stored {
namespace {

// Widens through the unsigned type of T's own width, so an int16 tab index of -1 becomes
// 0x0000FFFF, not 0xFFFFFFFF, and store's cast back to int16 gives -1 again. An empty optional
// stays empty, so no record is written.
template <typename T>
std::optional<Value> unsignedValue(const std::optional<T>& value) {
    if (!value)
        return std::nullopt;
    return static_cast<std::uint32_t>(static_cast<std::make_unsigned_t<T>>(*value));
}

// An empty picture is no picture.
std::optional<Value> picture(std::span<const std::uint8_t> bytes) {
    if (bytes.empty())
        return std::nullopt;
    return bytes;
}

}  // namespace

std::optional<ControlKind> kindOf(std::uint8_t classCode) {
    // Any byte may be cast to this uint8_t-based enum; the switch keeps only the six declared
    // codes, so a byte such as 0x03 gives nullopt.
    const auto kind = static_cast<ControlKind>(classCode);
    switch (kind) {
        case ControlKind::Label:
        case ControlKind::EditBox:
        case ControlKind::Timer:
        case ControlKind::Form:
        case ControlKind::Menu:
        case ControlKind::Picture:
            return kind;
    }
    return std::nullopt;
}

const PropertyRow* findRow(ControlKind kind, std::uint8_t code) {
    // A code is unique only within its class: 0x03 is BackColour for a window but Interval for a
    // timer, so kind and code must both match.
    for (const PropertyRow& row : kProperties) {
        if (row.kind == kind && row.code == code)
            return &row;
    }
    return nullptr;
}

bool stores(ControlKind kind, Field field) {
    return std::ranges::any_of(kProperties, [&](const PropertyRow& row) {
        return row.kind == kind && row.field == field;
    });
}

std::string_view className(ControlKind kind) {
    switch (kind) {
        case ControlKind::Label:
            return "a label";
        case ControlKind::EditBox:
            return "an edit box";
        case ControlKind::Timer:
            return "a timer";
        case ControlKind::Form:
            return "a window";
        case ControlKind::Menu:
            return "a menu";
        case ControlKind::Picture:
            return "a picture";
    }
    // Reached only for a value outside the six enumerators.
    return "a control";
}

std::string hex(unsigned value, int digits) {
    char text[16];
    // The * takes digits as a zero-padded minimum width, and wider values are not cut, so
    // hex(0x1234) gives "0x1234".
    std::snprintf(text, sizeof text, "0x%0*X", digits, value);
    return text;
}

std::optional<Value> load(const FormLayout& form, Field field) {
    // Caption, back colour and client area are always returned, so a window block always carries
    // those three records. The picture and the four settings are returned only when held, and
    // fields with no window row give nullopt.
    switch (field) {
        case Field::Caption:
            return form.caption;
        case Field::BackColour:
            return form.backColour;
        case Field::Position:
            return form.client;
        case Field::Picture:
            return picture(form.picture);
        case Field::FormSetting19:
            return form.setting19;
        case Field::FormSetting23:
            return unsignedValue(form.setting23);
        case Field::FormSetting24:
            return form.setting24;
        case Field::FormSetting46:
            return unsignedValue(form.setting46);
        default:
            return std::nullopt;
    }
}

void store(FormLayout& form, Field field, Value&& value) {
    // std::get throws std::bad_variant_access if value holds an alternative other than the
    // field's. Fields that a window has no member for are ignored.
    switch (field) {
        case Field::Caption:
            form.caption = std::get<std::u16string>(std::move(value));
            break;
        case Field::BackColour:
            form.backColour = std::get<std::uint32_t>(value);
            break;
        case Field::Position:
            form.client = std::get<Rect>(value);
            break;
        case Field::Picture:
            form.picture = std::get<std::span<const std::uint8_t>>(value);
            break;
        case Field::FormSetting19:
            form.setting19 = std::get<std::u16string>(std::move(value));
            break;
        case Field::FormSetting23:
            form.setting23 = std::get<std::uint32_t>(value);
            break;
        case Field::FormSetting24:
            form.setting24 = std::get<std::u16string>(std::move(value));
            break;
        case Field::FormSetting46:
            form.setting46 = static_cast<std::uint8_t>(std::get<std::uint32_t>(value));
            break;
        default:
            break;
    }
}

// A control's position is always written where its class stores one; its absence reads as
// zeros.
std::optional<Value> load(const ControlLayout& control, Field field) {
    // Left and Top reinterpret the signed coordinate, so -1 becomes 0xFFFFFFFF. Whether Position,
    // Left or Top is written depends only on the class's rows.
    switch (field) {
        case Field::Caption:
            return control.caption;
        case Field::BackColour:
            return unsignedValue(control.backColour);
        case Field::ForeColour:
            return unsignedValue(control.foreColour);
        case Field::Position:
            return control.rect;
        case Field::Left:
            return static_cast<std::uint32_t>(control.rect.left);
        case Field::Top:
            return static_cast<std::uint32_t>(control.rect.top);
        case Field::TabIndex:
            return unsignedValue(control.tabIndex);
        case Field::Interval:
            return unsignedValue(control.interval);
        case Field::Picture:
            return picture(control.picture);
        case Field::Font:
            return control.font;
        case Field::LabelSetting14:
            return unsignedValue(control.labelSetting14);
        case Field::MenuFlag07:
            return unsignedValue(control.menuFlag07);
        default:
            return std::nullopt;
    }
}

void store(ControlLayout& control, Field field, Value&& value) {
    // Called only in the numeric cases, so a field holding a string, Rect, span or font never asks
    // for the uint32 alternative.
    const auto number = [&] { return std::get<std::uint32_t>(value); };
    switch (field) {
        case Field::Caption:
            control.caption = std::get<std::u16string>(std::move(value));
            break;
        case Field::BackColour:
            control.backColour = number();
            break;
        case Field::ForeColour:
            control.foreColour = number();
            break;
        case Field::Position:
            control.rect = std::get<Rect>(value);
            break;
        case Field::Left:
            // Only the corner moves; width and height keep their values.
            control.rect.left = static_cast<std::int32_t>(number());
            break;
        case Field::Top:
            control.rect.top = static_cast<std::int32_t>(number());
            break;
        case Field::TabIndex:
            control.tabIndex = static_cast<std::int16_t>(number());
            break;
        case Field::Interval:
            control.interval = static_cast<std::int32_t>(number());
            break;
        case Field::Picture:
            control.picture = std::get<std::span<const std::uint8_t>>(value);
            break;
        case Field::Font:
            control.font = std::get<FontDescription>(std::move(value));
            break;
        case Field::LabelSetting14:
            control.labelSetting14 = static_cast<std::uint8_t>(number());
            break;
        case Field::MenuFlag07:
            control.menuFlag07 = static_cast<std::uint8_t>(number());
            break;
        default:
            break;
    }
}

}  // namespace platform::stored
