#pragma once

#include <QImage>
#include <QObject>
#include <QPainter>
#include <QPoint>
#include <QRect>
#include <QRegion>
#include <QScreen>
#include <QString>
#include <QWidget>
#include <map>

#include "assets/embedded.h"
#include "platform/form/layout_model.h"
#include "platform/qt/controls.h"
#include "platform/qt/form.h"

// The window's client area as a real screen shows it, and what the controls' current places
// compose there, for the tests that read the window back pixel for pixel.
namespace screen_test {

// The client area, or a part of it, as the screen shows it now.
inline QImage grabClientArea(platform::QtForm& form, QRect part = QRect()) {
    QWidget& client = form.clientArea();
    if (part.isNull())
        part = client.rect();
    const QPoint at = client.mapTo(&form.window(), part.topLeft());
    return form.window()
        .screen()
        ->grabWindow(form.window().winId(), at.x(), at.y(), part.width(), part.height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

// What the client area must show: the background picture on white, then each face where it
// stands, in the order the controls lie. The score boxes and the message line are drawn by
// the toolkit's style, so what they cover is left out of the comparison.
struct Composition {
    QImage image;
    QRegion compared;
};

// Composes the client area from the controls' current places, the pictures decoded once.
class Composer {
public:
    explicit Composer(const platform::FormLayout& layout)
        : background_(platform::decodePicture(assets::backgroundBmp())) {
        for (const platform::ControlLayout& control : layout.controls) {
            if (control.kind == platform::ControlKind::Picture)
                faces_.emplace(QString::fromStdString(control.name),
                               platform::decodePicture(control.picture));
        }
    }

    Composition operator()(QWidget& client) const {
        Composition c{QImage(client.size(), QImage::Format_RGB32), QRegion(client.rect())};
        c.image.fill(Qt::white);
        QPainter painter(&c.image);
        painter.drawImage(QPoint(0, 0), background_);
        for (QObject* child : client.children()) {  // from the bottom up
            auto* control = qobject_cast<QWidget*>(child);
            if (control == nullptr || !control->isVisible())
                continue;
            const auto face = faces_.find(control->objectName());
            if (face != faces_.end()) {
                painter.drawImage(control->pos(), face->second);
                c.compared += control->geometry();
            } else {
                c.compared -= control->geometry();
            }
        }
        return c;
    }

private:
    QImage background_;
    std::map<QString, QImage> faces_;
};

// The pixels that differ from the composition, and the first of them.
struct Differences {
    int count = 0;
    QPoint first{-1, -1};
};

// The screen image shows the client area from its top left corner, or from `at`.
inline Differences differences(const QImage& screen, const Composition& c, QPoint at = QPoint()) {
    Differences found;
    for (const QRect& r : c.compared& QRect(at, screen.size())) {
        for (int y = r.top(); y <= r.bottom(); ++y) {
            const auto* shown = reinterpret_cast<const QRgb*>(screen.constScanLine(y - at.y()));
            const auto* meant = reinterpret_cast<const QRgb*>(c.image.constScanLine(y));
            for (int x = r.left(); x <= r.right(); ++x) {
                if (shown[x - at.x()] != meant[x] && found.count++ == 0)
                    found.first = QPoint(x, y);
            }
        }
    }
    return found;
}

}  // namespace screen_test
