/*
 * Hands reading and writing of a stored window description to the stored reader and writer, and
 * builds the message of DescriptionError.
 */
#include "platform/form/stored_description.h"

#include "platform/form/description_reader.h"
#include "platform/form/description_writer.h"

namespace platform {

// The place comes first and the offset is in decimal: offset 5 with the default place reads
// "window description, offset 5: PROBLEM", while problem() keeps the bare text.
DescriptionError::DescriptionError(std::size_t offset, const std::string& problem,
                                   const std::string& where)
    : std::runtime_error(where + ", offset " + std::to_string(offset) + ": " + problem),
      offset_(offset),
      problem_(problem) {}

Description readDescription(std::span<const std::uint8_t> bytes) {
    return stored::read(bytes);
}

std::vector<std::uint8_t> writeDescription(const DescriptionHeader& header,
                                           const FormLayout& form) {
    return stored::write(header, form);
}

}  // namespace platform
