#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/form/guid.h"
#include "platform/form/layout_model.h"

// The stored window description: the byte record from which the platform builds a window and
// its controls. Texts are stored in code page 932 as Windows maps it; the layout model holds
// them as UTF-16 (captions, font names) and UTF-8 (control names).
namespace platform {

// The platform's class identifier of a window: a description of anything else is not ours.
constexpr Guid kWindowClassId{
    0x33AD4F3A, 0x6699, 0x11CF, {0xB7, 0x0C, 0x00, 0xAA, 0x00, 0x60, 0xD3, 0x93}};

// Where the description's own identifier stands, for a refusal that names it.
constexpr std::size_t kDescriptionIdOffset = 5;

struct DescriptionHeader {
    Guid description;    // names the description in the program's list of windows
    Guid formInterface;  // the program's interface of the window's class
    std::uint8_t headerByte = 0x0D;
};

struct Description {
    DescriptionHeader header;
    FormLayout form;  // pictures are spans into the description's bytes
};

// A description that does not hold together. The message, "WHERE, offset N: PROBLEM", names
// the offset of the first byte that disagrees and what was wrong there.
class DescriptionError : public std::runtime_error {
public:
    DescriptionError(std::size_t offset, const std::string& problem,
                     const std::string& where = "window description");

    std::size_t offset() const { return offset_; }
    const std::string& problem() const { return problem_; }

private:
    std::size_t offset_;
    std::string problem_;
};

// Reads a whole description; bytes must be exactly the description, no more. Never reads
// outside bytes. Throws DescriptionError when the description does not hold together.
Description readDescription(std::span<const std::uint8_t> bytes);

// Writes form as a description. Throws std::invalid_argument for a layout the description
// cannot hold: a setting its control's class does not store, a value too wide for its field,
// a text outside code page 932, or menus that are not one drop-down after the other controls.
std::vector<std::uint8_t> writeDescription(const DescriptionHeader& header, const FormLayout& form);

}  // namespace platform
