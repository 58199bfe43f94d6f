#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <QWidget>
#include <chrono>

namespace platform {

// Lets a top-level window bring its painting to the screen at most once a frame. The three
// faces tick on their own timers, up to about 290 times a second in all, and each tick would
// otherwise be painted and sent to the window system alone, faster than any screen shows.
// Moves and paints are not lost, only gathered: a request within a frame of the last paint is
// held and made once the frame is over, with everything that changed meanwhile.
class RepaintPacer final : public QObject {
public:
    RepaintPacer(QWidget& window, std::chrono::milliseconds frame);

    std::chrono::milliseconds frame() const { return frame_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget& window_;
    std::chrono::milliseconds frame_;
    QElapsedTimer sinceLastPaint_;
    QTimer held_;
};

// One frame of the screen the window stands on, from its refresh rate (60 Hz where the screen
// does not say, and within 30 to 240 Hz).
std::chrono::milliseconds screenFrame(const QWidget& window);

// Paces the window's painting to its screen's frames, for as long as the window lives.
void paceRepaints(QWidget& window);

}  // namespace platform
