// Writes the small description that seeds the fuzzer:
//   description_seed OUTPUT
#include <fstream>
#include <iostream>
#include <vector>

#include "tests/form/description_support.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: description_seed OUTPUT\n";
        return 2;
    }
    const std::vector<std::uint8_t> bytes = support::smallDescription();
    std::ofstream out(argv[1], std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    return out ? 0 : 1;
}
