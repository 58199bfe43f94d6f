#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/form/stored_description.h"

// What the description tests and the fuzzer share.
namespace support {

// A window with one control of every class, a drop-down menu and pictures of a few bytes:
// small enough to damage at every byte.
platform::FormLayout smallLayout();
platform::DescriptionHeader smallHeader();
std::vector<std::uint8_t> smallDescription();

// The inputs the fuzzer starts from, by file name: the small description, and the same window
// with pictures as long as the game's faces (a 12,154-byte bitmap behind the window, a
// 2,074-byte GIF face), so that picture records start from lengths of a realistic size.
std::vector<std::pair<std::string, std::vector<std::uint8_t>>> fuzzSeeds();

// The offset of the block of the control or window of that name; throws std::invalid_argument
// when there is none.
std::size_t blockAt(std::span<const std::uint8_t> bytes, std::string_view name);

// Sets the remaining length in the header to what follows it in bytes, which hold at least a
// header, so that a reader gets past the header to the blocks.
void claimOwnLength(std::vector<std::uint8_t>& bytes);

// Empty when bytes are refused with a DescriptionError, or are read with every picture inside
// them and a layout that writes back to a description that reads and writes the same again;
// otherwise what went wrong.
std::string readOrRefuse(std::span<const std::uint8_t> bytes);

// What the fuzzer asks of every input, and the replay of its findings: readOrRefuse of the
// bytes as they are and, where they hold a header, once more claiming their own length.
std::string checkFuzzInput(std::span<const std::uint8_t> bytes);

}  // namespace support
