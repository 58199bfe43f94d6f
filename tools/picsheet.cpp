// Lays the program's pictures and icon images side by side, enlarged, on one PNG, and writes
// the sixteen-colour icon images, the program's and the desktop's, as PNGs for the icon theme:
//   picsheet ASSETS_DIR OUTPUT_DIR
// It reads the files with Qt's own decoders, so the sheet also shows how another reader sees
// them.
#include <QColor>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QPainter>

#include <algorithm>
#include <array>
#include <cstdio>
#include <vector>

namespace {

constexpr int kFaceScale = 4;
constexpr int kIconShownSize = 256;  // every icon image, enlarged to the same size
constexpr int kGap = 16;
constexpr int kHeadingScale = 3;
constexpr QRgb kSheetColour = 0xFF707070;
// The background's heading and underline, shown enlarged beside the whole picture.
constexpr QRect kHeading(540, 24, 290, 100);

QImage load(const QString& path) {
    QImageReader reader(path);
    QImage image = reader.read();
    if (image.isNull())
        std::fprintf(stderr, "picsheet: cannot read %s\n", qPrintable(path));
    return image;
}

// Every image of an icon file, or none when one of them cannot be read.
std::vector<QImage> loadIcons(const QString& path) {
    std::vector<QImage> icons;
    QImageReader reader(path);
    for (int i = 0; i < reader.imageCount(); ++i) {
        reader.jumpToImage(i);
        icons.push_back(reader.read());
        if (icons.back().isNull()) {
            std::fprintf(stderr, "picsheet: cannot read image %d of %s\n", i, qPrintable(path));
            return {};
        }
    }
    return icons;
}

// Pictures in rows: the background at its own size, then the faces, then the icon images.
QImage contactSheet(const QImage& background, const std::vector<QImage>& faces,
                    const std::vector<QImage>& icons) {
    int facesWidth = kGap;
    int facesHeight = 0;
    for (const QImage& face : faces) {
        facesWidth += face.width() * kFaceScale + kGap;
        facesHeight = std::max(facesHeight, face.height() * kFaceScale);
    }
    const int iconsWidth = int(icons.size()) * (kIconShownSize + kGap) + kGap;
    const int iconsHeight = kIconShownSize;
    const int headingHeight = kHeading.height() * kHeadingScale;
    const int width = std::max({background.width() + 2 * kGap, facesWidth,
                                kHeading.width() * kHeadingScale + 2 * kGap, iconsWidth});
    const int height = background.height() + headingHeight + facesHeight + iconsHeight + 5 * kGap;
    QImage sheet(width, height, QImage::Format_ARGB32);
    sheet.fill(kSheetColour);
    QPainter painter(&sheet);
    painter.drawImage(kGap, kGap, background);
    const int headingTop = background.height() + 2 * kGap;
    painter.drawImage(QRect(kGap, headingTop, kHeading.width() * kHeadingScale, headingHeight),
                      background.copy(kHeading));
    int x = kGap;
    const int facesTop = headingTop + headingHeight + kGap;
    for (const QImage& face : faces) {
        painter.drawImage(QRect(x, facesTop, face.width() * kFaceScale, face.height() * kFaceScale),
                          face);
        x += face.width() * kFaceScale + kGap;
    }
    x = kGap;
    const int iconsTop = facesTop + facesHeight + kGap;
    for (const QImage& icon : icons) {
        const int scale = kIconShownSize / icon.width();
        painter.drawImage(QRect(x, iconsTop, icon.width() * scale, icon.height() * scale), icon);
        x += kIconShownSize + kGap;
    }
    return sheet;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: picsheet ASSETS_DIR OUTPUT_DIR\n");
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QDir in(QString::fromLocal8Bit(argv[1]));
    const QDir out(QString::fromLocal8Bit(argv[2]));
    const QImage background = load(in.filePath("background.bmp"));
    const std::vector<QImage> faces{load(in.filePath("image1.gif")),
                                    load(in.filePath("image2.bmp")),
                                    load(in.filePath("image3.bmp"))};
    std::vector<QImage> icons = loadIcons(in.filePath("nanten.ico"));
    const std::vector<QImage> desktopIcons = loadIcons(in.filePath("nanten_desktop.ico"));
    if (background.isNull() || icons.size() != 3 || desktopIcons.size() != 2)
        return 1;
    for (const QImage& face : faces) {
        if (face.isNull())
            return 1;
    }
    // The icon theme takes the sixteen-colour images, each at its own size.
    const std::array<QImage, 4> theme{icons[2], icons[1], desktopIcons[0], desktopIcons[1]};
    icons.insert(icons.end(), desktopIcons.begin(), desktopIcons.end());
    bool ok = contactSheet(background, faces, icons).save(out.filePath("contact_sheet.png"));
    for (const QImage& image : theme) {
        const QString dir = QString("hicolor/%1x%1/apps").arg(image.width());
        ok = out.mkpath(dir) && image.save(out.filePath(dir + "/nanten.png")) && ok;
    }
    return ok ? 0 : 1;
}
