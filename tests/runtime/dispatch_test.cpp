/*
 * Tests EventDispatcher, which hands a control's event to a FormObject and writes a line to an
 * error stream when the handler throws a RuntimeError. Each line is prefixed with the given name
 * and names the procedure that procedureName builds. The tests expect an error to end only that
 * call, and each procedure-and-cause pair to be reported once. They also expect floating-point
 * flags to be cleared before each delivery and nothing to be delivered after end().
 */
#include "platform/runtime/dispatch.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <string_view>

#include "platform/runtime/runtime_error.h"

namespace {

using platform::Cause;
using platform::Event;

// A window object whose procedures, on "Timer1" and "Image1", do whatever the test says.
struct Scripted : platform::FormObject {
    // When set, raise counts the call and then throws this cause.
    std::optional<Cause> failure;
    int calls = 0;
    bool flagsClearOnEntry = false;
    // Returns false for any control other than Timer1 or Image1, and deliver passes that false
    // back.
    bool raise(std::string_view control, Event) override {
        if (control != "Timer1" && control != "Image1")
            return false;
        ++calls;
        // Records whether every flag except inexact was clear when the handler was entered.
        flagsClearOnEntry = std::fetestexcept(FE_ALL_EXCEPT & ~FE_INEXACT) == 0;
        if (failure)
            throw platform::RuntimeError(*failure);
        return true;
    }
};

TEST(Dispatcher, AnErrorEndsOnlyItsProcedureAndIsReportedOncePerProcedureAndCause) {
    Scripted form;
    std::ostringstream errors;
    platform::EventDispatcher dispatcher(form, errors, "nanten");

    form.failure = Cause::Overflow;
    for (int i = 0; i < 1000; ++i)
        EXPECT_TRUE(dispatcher.deliver("Timer1", Event::Timer));
    EXPECT_EQ(errors.str(), "nanten: Timer1_Timer ended: a number is out of range\n");

    form.failure = Cause::DivisionByZero;
    dispatcher.deliver("Timer1", Event::Timer);
    form.failure.reset();
    dispatcher.deliver("Timer1", Event::Timer);
    for (const Cause again : {Cause::DivisionByZero, Cause::Overflow}) {
        form.failure = again;
        dispatcher.deliver("Timer1", Event::Timer);
    }
    dispatcher.deliver("Image1", Event::Click);
    // A success in between does not reset reporting, and repeats of either cause stay silent.
    // Image1_Click is a different procedure, so its overflow gets a line of its own.
    EXPECT_EQ(errors.str(),
              "nanten: Timer1_Timer ended: a number is out of range\n"
              "nanten: Timer1_Timer ended: a number was divided by zero\n"
              "nanten: Image1_Click ended: a number is out of range\n");
    // That is 1000 calls plus 5; every delivery reached raise, so only the reports are
    // deduplicated.
    EXPECT_EQ(form.calls, 1005);
}

TEST(Dispatcher, EveryCauseHasWordsOfItsOwn) {
    const auto causes = {Cause::InvalidCall,          Cause::Overflow,
                         Cause::DivisionByZero,       Cause::TypeMismatch,
                         Cause::InvalidPropertyValue, Cause::NoSuchControl};
    std::set<std::string_view> texts;
    for (const Cause cause : causes) {
        EXPECT_FALSE(platform::describe(cause).empty());
        EXPECT_EQ(platform::RuntimeError(cause).what(), platform::describe(cause));
        texts.insert(platform::describe(cause));
    }
    // Equal sizes show that no two causes share the same words.
    EXPECT_EQ(texts.size(), causes.size());
}

TEST(Dispatcher, AProcedureIsNamedAfterItsControlAndEvent) {
    struct Case {
        const char* control;
        Event event;
        const char* procedure;
    };
    for (const Case& c :
         {Case{"Form", Event::Load, "Form_Load"}, Case{"Image2", Event::Click, "Image2_Click"},
          Case{"Image1", Event::DblClick, "Image1_DblClick"},
          Case{"Timer3", Event::Timer, "Timer3_Timer"}}) {
        EXPECT_EQ(platform::procedureName(c.control, c.event), c.procedure);
    }
}

TEST(Dispatcher, ProceduresStartFromClearFloatingPointFlags) {
    Scripted form;
    std::ostringstream errors;
    platform::EventDispatcher dispatcher(form, errors, "nanten");
    // These flags are set before delivery; the handler must see them cleared.
    std::feraiseexcept(FE_OVERFLOW | FE_INVALID);
    dispatcher.deliver("Timer1", Event::Timer);
    EXPECT_TRUE(form.flagsClearOnEntry);
}

TEST(Dispatcher, NothingIsDeliveredAfterTheEnd) {
    Scripted form;
    std::ostringstream errors;
    platform::EventDispatcher dispatcher(form, errors, "nanten");
    EXPECT_TRUE(dispatcher.deliver("Timer1", Event::Timer));
    EXPECT_FALSE(dispatcher.deliver("Text1", Event::Click));
    dispatcher.end();
    // After end(), deliver returns false without calling raise, so the count stays at 1.
    EXPECT_FALSE(dispatcher.deliver("Timer1", Event::Timer));
    EXPECT_EQ(form.calls, 1);
}

}  // namespace
