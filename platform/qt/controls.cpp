#include "platform/qt/controls.h"

#include <QBuffer>
#include <QByteArrayView>
#include <QCloseEvent>
#include <QImageReader>
#include <QPaintEvent>
#include <QPainter>
#include <QPixmap>
#include <QRegion>
#include <algorithm>
#include <cmath>

#include "platform/qt/desktop.h"

namespace platform {
namespace {

constexpr double kPixelsPerInch = 96;
constexpr double kPointsPerInch = 72;
constexpr double kSizeUnitsPerPoint = 10000;

// The stored size is in points; the window is laid out in pixels at 96 per inch, and the
// font follows that scale whatever the screen's own.
QFont toQFont(const FontDescription& description) {
    QFont font;
    font.setFamilies(fontFamilies(description.faceName, description.charset));
    const auto pixels = std::lround(description.sizeTenThousandths * kPixelsPerInch /
                                    (kPointsPerInch * kSizeUnitsPerPoint));
    if (pixels > 0)
        font.setPixelSize(int(pixels));
    font.setWeight(QFont::Weight(std::clamp<int>(description.weight, 1, 1000)));
    font.setItalic(description.italic);
    font.setUnderline(description.underline);
    font.setStrikeOut(description.strikethrough);
    return font;
}

}  // namespace

QString toQString(std::u16string_view text) {
    return QString::fromUtf16(text.data(), qsizetype(text.size()));
}

QRect toPixels(const Rect& twips) {
    return {toPixel(twips.left), toPixel(twips.top), toPixel(twips.width), toPixel(twips.height)};
}

QColor toQColor(Colour colour) {
    return QColor(int(colour & 0xFF), int((colour >> 8) & 0xFF), int((colour >> 16) & 0xFF));
}

QImage decodePicture(std::span<const std::uint8_t> file) {
    const QByteArrayView bytes(file.data(), qsizetype(file.size()));
    return QImage::fromData(bytes).convertToFormat(QImage::Format_RGB32);
}

QIcon decodeIcon(std::span<const std::uint8_t> file) {
    QByteArray bytes(reinterpret_cast<const char*>(file.data()), qsizetype(file.size()));
    QBuffer buffer(&bytes);
    QImageReader reader(&buffer, "ico");
    QIcon icon;
    for (int i = 0; i < reader.imageCount(); ++i) {
        if (reader.jumpToImage(i))
            icon.addPixmap(QPixmap::fromImage(reader.read()));
    }
    return icon;
}

QString plainMenuText(std::u16string_view caption) {
    return toQString(caption).replace(u'&', QStringLiteral("&&"));
}

QtClientArea::QtClientArea(const FormLayout& layout, Deliver deliver, QWidget* parent)
    : Clickable("Form", std::move(deliver), parent),
      back_(toQColor(layout.backColour)),
      picture_(decodePicture(layout.picture)) {
    setAttribute(Qt::WA_OpaquePaintEvent);
}

// Each face's move damages a few thin strips: those are all that is drawn, from the picture
// where it lies and in the back colour beyond it.
void QtClientArea::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    for (const QRect& damaged : event->region()) {
        const QRect onPicture = damaged & picture_.rect();
        if (!onPicture.isEmpty())
            painter.drawImage(onPicture.topLeft(), picture_, onPicture);
        for (const QRect& beyond : QRegion(damaged).subtracted(onPicture))
            painter.fillRect(beyond, back_);
    }
}

QtPicture::QtPicture(const ControlLayout& layout, Deliver deliver, QWidget* parent)
    : Clickable(layout.name, std::move(deliver), parent),
      picture_(decodePicture(layout.picture)),
      left_(float(layout.rect.left)),
      top_(float(layout.rect.top)),
      width_(float(layout.rect.width)),
      height_(float(layout.rect.height)) {
    setGeometry(toPixels(layout.rect));
    // The picture covers the whole rectangle: a move then copies the face's pixels and paints
    // only the strip it uncovers, instead of the background under both rectangles.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void QtPicture::move(float left, const Variant& top) {
    // Converting first keeps the picture where it was if the top is not a number.
    const float newTop = top.isMissing() ? top_ : vbaR4Var(top);
    left_ = left;
    top_ = newTop;
    const QRect from = geometry();
    QWidget::move(toPixel(left_), toPixel(top_));
    repaintOnFacesBeneath(from);
}

// An opaque face's move copies its old place as the window holds it, and until the next paint
// the window holds there whatever a face left behind when it moved off. So what this face
// uncovers is marked for painting on each face beneath it too: a face's marks go with it, and
// if it moves before the paint they are painted over what it carried along.
void QtPicture::repaintOnFacesBeneath(const QRect& from) {
    for (QObject* sibling : parentWidget()->children()) {  // from the bottom up
        if (sibling == this)
            return;
        auto* face = dynamic_cast<QtPicture*>(sibling);
        if (face == nullptr || !face->geometry().intersects(from))
            continue;
        const QRegion uncovered = QRegion(from & face->geometry()).subtracted(geometry());
        if (!uncovered.isEmpty())
            face->update(uncovered.translated(-face->pos()));
    }
}

void QtPicture::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawImage(QPoint(0, 0), picture_);
}

QtTextBox::QtTextBox(const ControlLayout& layout, Deliver deliver, QWidget* parent)
    : Clickable(layout.name, std::move(deliver), parent) {
    setGeometry(toPixels(layout.rect));
    setText(layout.caption.value_or(u""));
}

std::u16string QtTextBox::text() const {
    return QLineEdit::text().toStdU16String();
}

// Qt leaves the cursor, and with it the view, at the end of a text set this way.
void QtTextBox::setText(std::u16string_view text) {
    QLineEdit::setText(toQString(text));
    setCursorPosition(0);
}

QtLabel::QtLabel(const ControlLayout& layout, Deliver deliver, QWidget* parent)
    : Clickable(layout.name, std::move(deliver), parent) {
    setGeometry(toPixels(layout.rect));
    setTextFormat(Qt::PlainText);
    // The font is taller than the line; centred, its stand-in face loses the least of its ink.
    setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    QPalette colours = palette();
    if (layout.backColour)
        colours.setColor(QPalette::Window, toQColor(*layout.backColour));
    if (layout.foreColour)
        colours.setColor(QPalette::WindowText, toQColor(*layout.foreColour));
    setPalette(colours);
    setAutoFillBackground(true);
    if (layout.font)
        setFont(toQFont(*layout.font));
    QLabel::setText(toQString(layout.caption.value_or(u"")));
}

std::u16string QtLabel::caption() const {
    return QLabel::text().toStdU16String();
}

void QtLabel::setCaption(std::u16string_view caption) {
    QLabel::setText(toQString(caption));
}

QtTimer::QtTimer(const ControlLayout& layout, Deliver deliver, QObject* parent)
    : timer_(new QTimer(parent)), rule_(layout.interval.value_or(0)) {
    timer_->setObjectName(QString::fromStdString(layout.name));
    timer_->setTimerType(Qt::PreciseTimer);
    QObject::connect(
        timer_, &QTimer::timeout, timer_,
        [name = layout.name, deliver = std::move(deliver)] { deliver(name, Event::Timer); });
}

void QtTimer::apply() {
    switch (rule_.settle()) {
        case TimerRule::Change::Start:
            timer_->start(rule_.interval());
            break;
        case TimerRule::Change::Stop:
            timer_->stop();
            break;
        case TimerRule::Change::None:
            break;
    }
}

void QtTimer::stop() {
    timer_->stop();
    rule_.stopped();
}

void QtMainWindow::closeEvent(QCloseEvent* event) {
    onClose_();
    event->accept();
}

}  // namespace platform
