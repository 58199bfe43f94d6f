// Writes the descriptions that seed the fuzzer into a folder:
//   description_seed FOLDER
#include <filesystem>
#include <fstream>
#include <iostream>

#include "tests/form/description_support.h"

// Writes every seed that fuzzSeeds returns into FOLDER, one file per seed, using the seed's name
// as the file name.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: description_seed FOLDER\n";
        return 2;
    }
    for (const auto& [name, bytes] : support::fuzzSeeds()) {
        std::ofstream out(std::filesystem::path(argv[1]) / name, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
        // The stream state after the write catches both a file that did not open and a short
        // write, and it stops the run with status 1 before any later seed is written.
        if (!out) {
            std::cerr << "description_seed: cannot write " << name << '\n';
            return 1;
        }
    }
    return 0;
}
