// The files carried whole: the program's embedded copies and the desktop's entry and metadata.
#include <algorithm>
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "assets/embedded.h"
#include "tests/pictures/picture_bytes.h"

namespace picture_test {
namespace {

TEST(PictureFiles, ProgramCarriesTheCommittedFiles) {
    const std::array<std::pair<std::span<const std::uint8_t>, const char*>, 5> carried{{
        {assets::backgroundBmp(), "background.bmp"},
        {assets::image1Gif(), "image1.gif"},
        {assets::image2Bmp(), "image2.bmp"},
        {assets::image3Bmp(), "image3.bmp"},
        {assets::iconIco(), "nanten.ico"},
    }};
    for (const auto& [bytes, file] : carried) {
        const Bytes f = readFile(assetPath(file));
        EXPECT_TRUE(std::equal(bytes.begin(), bytes.end(), f.begin(), f.end())) << file;
    }
}

std::string readText(const std::string& name) {
    const Bytes f = readFile(assetPath(name.c_str()));
    return std::string(f.begin(), f.end());
}

// The text between the first `open` and the next `close`, or "" when either is missing.
std::string between(const std::string& text, const std::string& open, const std::string& close) {
    const std::size_t start = text.find(open);
    if (start == std::string::npos)
        return {};
    const std::size_t end = text.find(close, start + open.size());
    if (end == std::string::npos)
        return {};
    return text.substr(start + open.size(), end - start - open.size());
}

// The entry is named by the game's id, but the window's class is the program's name: the
// StartupWMClass line lets a desktop match the running window to its entry.
TEST(DesktopEntry, NamesTheGameAndItsIcon) {
    const std::string entry = readText(NANTEN_APP_ID ".desktop");
    for (const char* line :
         {"[Desktop Entry]\n", "\nType=Application\n", "\nName=何点はいるかな？\n",
          "\nExec=nanten\n", "\nIcon=nanten\n", "\nStartupWMClass=nanten\n"})
        EXPECT_NE(entry.find(line), std::string::npos) << line;
}

// A software centre shows the metadata, a launcher the entry: they must say the same.
TEST(DesktopEntry, MetadataDescribesTheSameGame) {
    const std::string entry = readText(NANTEN_APP_ID ".desktop");
    const std::string metainfo = readText(NANTEN_APP_ID ".metainfo.xml");
    EXPECT_EQ(between(metainfo, "<name>", "</name>"), "何点はいるかな？");
    const std::string summary = between(metainfo, "<summary>", "</summary>");
    EXPECT_FALSE(summary.empty());
    EXPECT_EQ(between(entry, "\nComment=", "\n"), summary);
    const std::string summaryJa = between(metainfo, "<summary xml:lang=\"ja\">", "</summary>");
    EXPECT_FALSE(summaryJa.empty());
    EXPECT_EQ(between(entry, "\nComment[ja]=", "\n"), summaryJa);
    // The one release is the version block's FileVersion and ProductVersion.
    EXPECT_EQ(between(metainfo, "<release version=\"", "\""), "1.00");
    EXPECT_EQ(metainfo.find("<release ", metainfo.find("<release ") + 1), std::string::npos);
}

}  // namespace
}  // namespace picture_test
