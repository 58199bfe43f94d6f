// libFuzzer target: any bytes are either refused with a DescriptionError or read within
// bounds into a layout that writes back consistently. Run by scripts/fuzz-description.sh.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <string>

#include "tests/form/description_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string fault = support::checkFuzzInput({data, size});
    if (!fault.empty()) {
        std::cerr << fault << '\n';
        std::abort();
    }
    return 0;
}
