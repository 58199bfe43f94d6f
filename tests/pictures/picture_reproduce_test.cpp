// The generator, run again, writes the committed picture files byte for byte.
#include <array>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

#include <gtest/gtest.h>

#include "tests/pictures/picture_bytes.h"

namespace picture_test {
namespace {

// These are the generator outputs compared with their committed copies; each name is read both
// from the temporary directory and from the asset path.
constexpr std::array<const char*, 7> kGenerated{"background.bmp",    "image1.gif", "image2.bmp",
                                                "image3.bmp",        "nanten.ico", "nanten_icon.rc",
                                                "nanten_desktop.ico"};

TEST(PictureGenerator, ReproducesTheCommittedFiles) {
    const auto* info = testing::UnitTest::GetInstance()->current_test_info();
    // The process id and test name go into the directory name so separate runs write to separate
    // places.
    const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                      ("picgen-" + std::to_string(::getpid()) + info->name());
    // Leftovers from an earlier run with the same name are removed first, so stale files cannot
    // stand in for fresh output.
    std::filesystem::remove_all(dir);
    // The generator path and the output directory are single-quoted so the shell keeps paths with
    // spaces whole.
    const std::string command = std::string("'") + PICGEN_PATH + "' '" + dir.string() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    for (const char* name : kGenerated) {
        const Bytes made = readFile(dir / name);
        // This is checked apart from the comparison, so a zero-length result fails even when the
        // committed copy also reads as empty.
        EXPECT_FALSE(made.empty()) << name;
        EXPECT_TRUE(made == readFile(assetPath(name)))
            << name << " differs from the committed file";
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace picture_test
