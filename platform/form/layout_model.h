#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// 0x00BBGGRR: red in the low byte.
using Colour = std::uint32_t;

// Each kind carries its class code in the stored window description.
enum class ControlKind : std::uint8_t {
    Label = 0x01,
    EditBox = 0x02,
    Timer = 0x0B,
    Form = 0x0D,
    Menu = 0x13,
    Picture = 0x18,
};

// Twips, from the top left corner of the window's client area.
struct Rect {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;

    friend bool operator==(const Rect&, const Rect&) = default;
};

struct FontDescription {
    std::u16string faceName;
    std::int16_t charset = 0;
    std::int16_t weight = 400;
    std::int32_t sizeTenThousandths = 0;  // ten-thousandths of a point
    bool italic = false;
    bool underline = false;
    bool strikethrough = false;

    friend bool operator==(const FontDescription&, const FontDescription&) = default;
};

// One control as the window stores it. Settings the description does not hold stay empty
// and take the platform's default.
struct ControlLayout {
    std::string name;
    ControlKind kind = ControlKind::Label;
    Rect rect;  // timers store left and top only
    std::optional<std::int16_t> tabIndex;
    std::optional<std::u16string> caption;
    std::optional<Colour> backColour;
    std::optional<Colour> foreColour;
    std::optional<FontDescription> font;
    std::span<const std::uint8_t> picture;  // a whole picture file, BMP or GIF
    std::optional<std::int32_t> interval;   // milliseconds
    std::string parentMenu;                 // menus: the entry whose drop-down holds this item
    // Stored settings with no settled meaning; kept so they can be written back as stored.
    std::optional<std::uint8_t> labelSetting14;
    std::optional<std::uint8_t> menuFlag07;  // 0xFF on the menu that heads a drop-down
};

struct FormLayout {
    std::string name;
    std::u16string caption;
    Rect client;  // offset of the client area inside the outer window, and its size
    Colour backColour = 0x00FFFFFF;
    std::span<const std::uint8_t> picture;
    std::vector<ControlLayout> controls;  // in stored order
    // Stored settings with no settled meaning; kept so they can be written back as stored.
    std::optional<std::u16string> setting19;
    std::optional<std::uint32_t> setting23;
    std::optional<std::u16string> setting24;
    std::optional<std::uint8_t> setting46;

    const ControlLayout* find(std::string_view controlName) const {
        for (const ControlLayout& control : controls) {
            if (control.name == controlName)
                return &control;
        }
        return nullptr;
    }
    ControlLayout* find(std::string_view controlName) {
        for (ControlLayout& control : controls) {
            if (control.name == controlName)
                return &control;
        }
        return nullptr;
    }
};

}  // namespace platform
