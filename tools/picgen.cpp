// Draws the program's pictures and icon and writes them into a directory:
//   picgen OUTPUT_DIR
// The files are committed under assets/; running this again reproduces them byte for byte.
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include "tools/encode.h"
#include "tools/pictures.h"

namespace {

// Only background.bmp gets this in its header; the face bitmaps get zero.
constexpr std::int32_t kScreenPixelsPerMetre = 3780;  // 96 dots per inch
constexpr std::int32_t kNoResolution = 0;
constexpr int kIconGroupId = 1;
// drawIcon's three images become resources 30001 to 30003 in order, listed by group 1.
constexpr int kFirstIconId = 30001;

// Binary mode keeps bytes untranslated; checking after close also catches flush failures.
void write(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    out.close();
    if (!out)
        throw std::runtime_error("cannot write " + path.string());
}

// Bytes go through the string form and its checks.
void write(const std::filesystem::path& path, const picgen::Bytes& bytes) {
    write(path, std::string(bytes.begin(), bytes.end()));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: picgen OUTPUT_DIR\n";
        return 2;
    }
    try {
        const std::filesystem::path dir = argv[1];
        // Succeeds when the directory already exists; filesystem errors throw and are caught
        // below.
        std::filesystem::create_directories(dir);
        write(dir / "background.bmp",
              picgen::encodeBmp(picgen::drawBackground(), kScreenPixelsPerMetre));
        write(dir / "image1.gif", picgen::encodeGif(picgen::drawImage1()));
        write(dir / "image2.bmp", picgen::encodeBmp(picgen::drawImage2(), kNoResolution));
        write(dir / "image3.bmp", picgen::encodeBmp(picgen::drawImage3(), kNoResolution));
        // The .ico and the resource script share one image list, so their orders match.
        const auto icon = picgen::drawIcon();
        write(dir / "nanten.ico", picgen::encodeIco(icon));
        write(dir / "nanten_icon.rc", picgen::iconResourceScript(icon, kIconGroupId, kFirstIconId));
        write(dir / "nanten_desktop.ico", picgen::encodeIco(picgen::drawDesktopIcon()));
    } catch (const std::exception& e) {
        // The run stops at the failing file, keeping those already written; 1 separates this from
        // the usage error's 2.
        std::cerr << "picgen: " << e.what() << '\n';
        return 1;
    }
    return 0;
}
