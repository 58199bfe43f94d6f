#pragma once

#include <gtest/gtest.h>

#include <QMainWindow>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <memory>
#include <ostream>
#include <sstream>
#include <string_view>

#include "platform/form/layout_model.h"
#include "platform/qt/controls.h"
#include "platform/qt/form.h"
#include "platform/runtime/seam.h"
#include "tests/qt/wait.h"
#include "window/form1.h"
#include "window/form1_layout.h"

// Readable failures.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}
inline void PrintTo(QPoint p, std::ostream* out) {
    *out << '(' << p.x() << ", " << p.y() << ')';
}
inline void PrintTo(QPointF p, std::ostream* out) {
    *out << '(' << p.x() << ", " << p.y() << ')';
}
inline void PrintTo(const QRect& r, std::ostream* out) {
    *out << '(' << r.x() << ", " << r.y() << ' ' << r.width() << 'x' << r.height() << ')';
}

namespace window_test {

inline QString qs(std::u16string_view text) {
    return platform::toQString(text);
}

// The game's own window object with the timers' ticks held back: only the ticks a test hands
// over reach the game, so the faces stand still while the test clicks, types or resizes, and
// move exactly as often as the test says.
struct HeldTicks final : platform::FormObject {
    HeldTicks(platform::FormHost& self, platform::FormHost& programForm1)
        : game(self, programForm1) {}

    bool raise(std::string_view control, platform::Event event) override {
        if (event == platform::Event::Timer && !handedOver)
            return false;
        return game.raise(control, event);
    }

    game::Form1 game;
    bool handedOver = false;
};

// The game's real window, loaded, with Object as its window object; shown when the test asks.
template <typename Object>
struct Window : ::testing::Test {
    platform::FormLayout layout = game::form1Layout();
    std::ostringstream errors;
    platform::QtForm form{layout,
                          [](platform::FormHost& self, platform::FormHost& programForm1) {
                              return std::make_unique<Object>(self, programForm1);
                          },
                          errors};

    Window() { form.load(); }
    ~Window() override { form.window().hide(); }

    void show() {
        form.show();
        ASSERT_TRUE(test_wait::exposed(form.window()));
    }
    // Resizes the window as the player does, by its frame; the client area follows.
    void resizeClientArea(QSize size) {
        form.window().resize(form.window().size() + size - form.clientArea().size());
        ASSERT_TRUE(test_wait::until([&] { return form.clientArea().size() == size; }))
            << "the client area stayed " << form.clientArea().width() << "x"
            << form.clientArea().height();
    }
    Object& object() { return dynamic_cast<Object&>(form.object()); }
    template <typename T = QWidget>
    T* control(std::string_view name) {
        return form.clientArea().findChild<T*>(QString::fromUtf8(name.data(), name.size()));
    }
    QTimer* timer(std::string_view name) {
        return form.window().findChild<QTimer*>(QString::fromUtf8(name.data(), name.size()));
    }
};

}  // namespace window_test
