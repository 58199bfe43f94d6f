#pragma once

#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMouseEvent>
#include <QRect>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "platform/form/layout_model.h"
#include "platform/runtime/click_rule.h"
#include "platform/runtime/seam.h"
#include "platform/runtime/timer_rule.h"
#include "platform/runtime/twips.h"

// The window's controls as Qt widgets. Each hands its input to the window as events of the
// control it stands for; what runs is the window object's business.
namespace platform {

using Deliver = std::function<void(std::string_view control, Event event)>;

QString toQString(std::u16string_view text);
QRect toPixels(const Rect& twips);
QColor toQColor(Colour colour);
// A picture file, BMP or GIF, as drawn: opaque, one picture pixel to one screen pixel.
QImage decodePicture(std::span<const std::uint8_t> file);
// Every image of an icon file (ICO), so that each place picks the size it shows best.
QIcon decodeIcon(std::span<const std::uint8_t> file);
// Menu captions mark no access key: every '&' is shown as itself.
QString plainMenuText(std::u16string_view caption);

// Hands a widget's mouse input to its control's click rule, and the rule's Click and DblClick
// to the window. The input stops here: what lies beneath, the client area included, gets no
// click of its own.
template <typename Base>
class Clickable : public Base {
public:
    Clickable(std::string name, Deliver deliver, QWidget* parent)
        : Base(parent), name_(std::move(name)), deliver_(std::move(deliver)) {
        Base::setObjectName(QString::fromStdString(name_));
    }

protected:
    void mousePressEvent(QMouseEvent* event) override {
        clicks_.press(button(*event));
        Base::mousePressEvent(event);
        event->accept();
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        Base::mouseReleaseEvent(event);
        event->accept();
        deliverIf(clicks_.release(button(*event)));
    }
    void mouseDoubleClickEvent(QMouseEvent* event) override {
        Base::mouseDoubleClickEvent(event);
        event->accept();
        deliverIf(clicks_.doubleClick(button(*event)));
    }

private:
    static MouseButton button(const QMouseEvent& event) {
        return event.button() == Qt::LeftButton ? MouseButton::Left : MouseButton::Other;
    }
    void deliverIf(std::optional<Event> event) {
        if (event)
            deliver_(name_, *event);
    }

    std::string name_;
    Deliver deliver_;
    ClickRule clicks_;
};

// The client area: the back colour with the window's picture at its top left, unscaled.
class QtClientArea final : public Clickable<QWidget> {
public:
    QtClientArea(const FormLayout& layout, Deliver deliver, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor back_;
    QImage picture_;
};

// A face: a picture without a native window of its own. The position is kept in twips exactly
// as set and drawn at the nearest pixel; the size never changes.
class QtPicture final : public Clickable<QWidget>, public Picture {
public:
    QtPicture(const ControlLayout& layout, Deliver deliver, QWidget* parent);

    float left() const override { return left_; }
    float top() const override { return top_; }
    float width() const override { return width_; }
    float height() const override { return height_; }
    void move(float left, const Variant& top) override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void repaintOnFacesBeneath(const QRect& from);

    QImage picture_;
    float left_;
    float top_;
    float width_;
    float height_;
};

// A single-line edit box. A text the program writes shows from its start, as a player reads
// it; the player's own typing moves the cursor, and the view with it, as usual.
class QtTextBox final : public Clickable<QLineEdit>, public TextBox {
public:
    QtTextBox(const ControlLayout& layout, Deliver deliver, QWidget* parent);

    std::u16string text() const override;
    void setText(std::u16string_view text) override;
};

// The message line: its own colours and font, plain text from its left edge.
class QtLabel final : public Clickable<QLabel>, public Label {
public:
    QtLabel(const ControlLayout& layout, Deliver deliver, QWidget* parent);

    std::u16string caption() const override;
    void setCaption(std::u16string_view caption) override;
};

// A periodic timer: its rule decides when the Qt timer starts, restarts and stops.
class QtTimer final : public Timer {
public:
    QtTimer(const ControlLayout& layout, Deliver deliver, QObject* parent);

    std::int32_t interval() const override { return rule_.interval(); }
    void setInterval(std::int32_t milliseconds) override { rule_.setInterval(milliseconds); }

    // Takes up the interval last written, once the procedure has returned.
    void apply();
    void stop();

private:
    QTimer* timer_;  // owned by the window
    TimerRule rule_;
};

class QtMenuItem final : public MenuItem {
public:
    explicit QtMenuItem(std::u16string caption) : caption_(std::move(caption)) {}
    std::u16string caption() const override { return caption_; }

private:
    std::u16string caption_;
};

// The top-level window. Closing it through its frame asks nothing: it calls onClose.
class QtMainWindow final : public QMainWindow {
public:
    explicit QtMainWindow(std::function<void()> onClose) : onClose_(std::move(onClose)) {}

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    std::function<void()> onClose_;
};

}  // namespace platform
