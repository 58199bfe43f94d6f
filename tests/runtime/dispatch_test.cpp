#include "platform/runtime/dispatch.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <sstream>
#include <string>

#include "platform/runtime/runtime_error.h"

namespace {

using platform::Event;

// A window object whose one procedure, on "Timer1", does whatever the test says.
struct Scripted : platform::FormObject {
    int errorNumber = 0;
    int calls = 0;
    bool flagsClearOnEntry = false;
    bool raise(std::string_view control, Event) override {
        if (control != "Timer1")
            return false;
        ++calls;
        flagsClearOnEntry = std::fetestexcept(FE_ALL_EXCEPT & ~FE_INEXACT) == 0;
        if (errorNumber != 0)
            throw platform::makeRuntimeError(errorNumber);
        return true;
    }
};

TEST(Dispatcher, AnErrorEndsOnlyItsProcedureAndARunOfItIsReportedOnce) {
    Scripted form;
    std::ostringstream errors;
    platform::EventDispatcher dispatcher(form, errors);

    form.errorNumber = platform::error::kOverflow;
    for (int i = 0; i < 1000; ++i)
        EXPECT_TRUE(dispatcher.deliver("Timer1", Event::Timer));
    EXPECT_EQ(errors.str(), "Run-time error '6': Overflow\n");

    form.errorNumber = platform::error::kDivisionByZero;
    dispatcher.deliver("Timer1", Event::Timer);
    form.errorNumber = 0;
    dispatcher.deliver("Timer1", Event::Timer);
    form.errorNumber = platform::error::kDivisionByZero;
    dispatcher.deliver("Timer1", Event::Timer);
    EXPECT_EQ(errors.str(),
              "Run-time error '6': Overflow\n"
              "Run-time error '11': Division by zero\n"
              "Run-time error '11': Division by zero\n");
    EXPECT_EQ(form.calls, 1003);
}

TEST(Dispatcher, ProceduresStartFromClearFloatingPointFlags) {
    Scripted form;
    std::ostringstream errors;
    platform::EventDispatcher dispatcher(form, errors);
    std::feraiseexcept(FE_OVERFLOW | FE_INVALID);
    dispatcher.deliver("Timer1", Event::Timer);
    EXPECT_TRUE(form.flagsClearOnEntry);
}

TEST(Dispatcher, NothingIsDeliveredAfterTheEnd) {
    Scripted form;
    std::ostringstream errors;
    platform::EventDispatcher dispatcher(form, errors);
    EXPECT_TRUE(dispatcher.deliver("Timer1", Event::Timer));
    EXPECT_FALSE(dispatcher.deliver("Text1", Event::Click));
    dispatcher.end();
    EXPECT_FALSE(dispatcher.deliver("Timer1", Event::Timer));
    EXPECT_EQ(form.calls, 1);
}

}  // namespace
