// The build-time tools write through OUTPUT.tmp and rename it into place: a tool that cannot
// write its output must say so, so that the build stops instead of carrying on without it.
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;

struct Tool {
    const char* name;
    std::string command;  // runs the tool; OUTPUT stands for the output path
};

std::string run(const Tool& tool, const fs::path& output) {
    std::string command = tool.command;
    command.replace(command.find("OUTPUT"), 6, "'" + output.string() + "'");
    return command;
}

TEST(BuildTools, AnOutputThatCannotBeWrittenFailsTheTool) {
    const fs::path dir = fs::temp_directory_path() / ("tools-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path input = dir / "input.bin";
    {
        std::FILE* file = std::fopen(input.c_str(), "wb");
        ASSERT_NE(file, nullptr);
        std::fputs("abc", file);
        std::fclose(file);
    }
    const std::vector<Tool> tools = {
        {"embed", std::string("'") + EMBED_PATH + "' OUTPUT ns bytes='" + input.string() + "'"},
        {"describe_form1", std::string("'") + DESCRIBE_PATH + "' OUTPUT"},
    };
    for (const Tool& tool : tools) {
        const fs::path written = dir / (std::string(tool.name) + "-written");
        EXPECT_EQ(std::system(run(tool, written).c_str()), 0) << tool.name;
        EXPECT_GT(fs::file_size(written), 0u) << tool.name;

        // Every write into a full device fails, also the last one, made when the file closes.
        const fs::path full = dir / (std::string(tool.name) + "-full");
        fs::create_symlink("/dev/full", full.string() + ".tmp");
        EXPECT_NE(std::system(run(tool, full).c_str()), 0) << tool.name;
        EXPECT_FALSE(fs::exists(fs::symlink_status(full))) << tool.name << " put out nothing";
    }
    fs::remove_all(dir);
}

}  // namespace
