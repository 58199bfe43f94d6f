#pragma once

#include <cstdint>

#include "platform/runtime/seam.h"

namespace platform {

// A periodic timer's interval as the procedures see it. A procedure may write the interval
// several times in one call, and a toolkit's timer restarts its count on every write; so
// writes are only recorded, and settle() hands the last one to the clock once the procedure
// has returned, and only when it changes the period.
class TimerRule final : public Timer {
public:
    enum class Change : std::uint8_t { None, Start, Stop };

    explicit TimerRule(std::int32_t interval) : interval_(interval) {}

    std::int32_t interval() const override { return interval_; }
    // A negative interval is an invalid property value; 0 stops the timer.
    void setInterval(std::int32_t milliseconds) override;

    // What the clock must do now: start at interval(), stop, or go on as it runs.
    Change settle();
    // The clock was stopped from outside, as at the program's end.
    void stopped() { running_ = 0; }

private:
    std::int32_t interval_;
    std::int32_t running_ = 0;  // the period the clock runs at; 0 while it stands
};

}  // namespace platform
