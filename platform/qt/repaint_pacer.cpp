/*
 * Holds back a window's update requests that come within a frame of its last paint, and reposts
 * one once that frame ends. paceRepaints gives the pacer the window as its Qt parent, so Qt
 * deletes the pacer along with the window.
 */
#include "platform/qt/repaint_pacer.h"

#include <QCoreApplication>
#include <QEvent>
#include <QScreen>
#include <algorithm>

namespace platform {
namespace {

constexpr double kUnknownRefreshRate = 60;
constexpr double kSlowestRefreshRate = 30;
constexpr double kFastestRefreshRate = 240;

}  // namespace

RepaintPacer::RepaintPacer(QWidget& window, std::chrono::milliseconds frame)
    : QObject(&window), window_(window), frame_(frame) {
    held_.setSingleShot(true);
    held_.setTimerType(Qt::PreciseTimer);
    connect(&held_, &QTimer::timeout, this, [this] {
        // The low priority lets queued input and timer events run first, so their changes are
        // drawn in this paint.
        QCoreApplication::postEvent(&window_, new QEvent(QEvent::UpdateRequest),
                                    Qt::LowEventPriority);
    });
    window.installEventFilter(this);
}

// The toolkit asks for no further paint while one request is outstanding, so holding it back
// gathers every change until the held request is made.
bool RepaintPacer::eventFilter(QObject* watched, QEvent* event) {
    if (watched != &window_ || event->type() != QEvent::UpdateRequest)
        return false;
    // Before the first paint the elapsed timer is invalid, so the wait counts as a whole frame and
    // the request passes.
    const std::chrono::milliseconds since(sinceLastPaint_.isValid() ? sinceLastPaint_.elapsed()
                                                                    : frame_.count());
    if (since >= frame_) {
        held_.stop();
        sinceLastPaint_.start();
        return false;
    }
    // A hold that is already running is not restarted, so a steady stream of requests cannot put
    // off the paint.
    if (!held_.isActive())
        held_.start(frame_ - since);
    return true;
}

std::chrono::milliseconds screenFrame(const QWidget& window) {
    const QScreen* screen = window.screen();
    const double rate = screen != nullptr && screen->refreshRate() > 0 ? screen->refreshRate()
                                                                       : kUnknownRefreshRate;
    const double clamped = std::clamp(rate, kSlowestRefreshRate, kFastestRefreshRate);
    // At 60 Hz, 1000 / 60 = 16.67, which truncates to 16 ms; at 144 Hz the frame is 6 ms.
    return std::chrono::milliseconds(int(1000 / clamped));
}

void paceRepaints(QWidget& window) {
    new RepaintPacer(window, screenFrame(window));
}

}  // namespace platform
