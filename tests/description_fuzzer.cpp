// libFuzzer target: any bytes are either refused with a DescriptionError or read within
// bounds into a layout that writes back consistently. Run by scripts/fuzz-description.sh.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <span>
#include <string>
#include <vector>

#include "tests/description_support.h"

namespace {

constexpr std::size_t kHeader = 93;

void check(std::span<const std::uint8_t> bytes) {
    const std::string fault = support::readOrRefuse(bytes);
    if (!fault.empty()) {
        std::cerr << fault << '\n';
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    check({data, size});
    // Almost every change of length is refused at the remaining length; claiming the input's
    // own length lets the reader go on into the blocks.
    if (size >= kHeader) {
        std::vector<std::uint8_t> claimed(data, data + size);
        support::claimOwnLength(claimed);
        check(claimed);
    }
    return 0;
}
