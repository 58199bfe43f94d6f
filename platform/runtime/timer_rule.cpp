/*
 * Keeps the last written interval apart from the period the clock runs at; settle() compares the
 * two and says whether to start, stop or leave the clock.
 */
#include "platform/runtime/timer_rule.h"

#include "platform/runtime/runtime_error.h"

namespace platform {

void TimerRule::setInterval(std::int32_t milliseconds) {
    if (milliseconds < 0)
        throw RuntimeError(Cause::InvalidPropertyValue);
    interval_ = milliseconds;
}

TimerRule::Change TimerRule::settle() {
    if (interval_ == running_)
        return Change::None;
    running_ = interval_;
    return running_ == 0 ? Change::Stop : Change::Start;
}

}  // namespace platform
