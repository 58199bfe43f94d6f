// Every input in the description corpus, the fuzzer's findings among them, is read within
// bounds or refused: in the sanitizer build a read past an input's end stops the test.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "tests/form/description_support.h"

namespace {

namespace fs = std::filesystem;

// In a vector of its exact size, so that the sanitizers see a read past its end.
std::vector<std::uint8_t> contents(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(DescriptionCorpus, EveryInputIsReadWithinBoundsOrRefused) {
    int inputs = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator(NANTEN_DESCRIPTION_CORPUS)) {
        if (!entry.is_regular_file())
            continue;
        const std::vector<std::uint8_t> bytes = contents(entry.path());
        EXPECT_EQ(support::checkFuzzInput(bytes), "") << entry.path().filename();
        ++inputs;
    }
    EXPECT_GT(inputs, 0) << "the corpus is empty";
}

// A seed that is refused would start the fuzzer at the header.
TEST(DescriptionCorpus, TheFuzzersSeedsAreRead) {
    for (const auto& [name, bytes] : support::fuzzSeeds()) {
        EXPECT_NO_THROW(platform::readDescription(bytes)) << name;
        EXPECT_EQ(support::checkFuzzInput(bytes), "") << name;
    }
}

}  // namespace
