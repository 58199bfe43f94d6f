// The ticking window shared by the tick tests: a fake form, the game loaded on it.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <ostream>
#include <string_view>

#include "platform/runtime/fpu.h"
#include "platform/runtime/variant.h"
#include "tests/game/fake_form.h"
#include "window/faces.h"
#include "window/form1.h"
#include "window/form1_layout.h"

// Named, not anonymous: gtest insists every test of a suite shares one fixture type.
namespace tick_test {

using platform::Variant;

inline constexpr std::array<void (game::Form1::*)(), 3> kTimerProcedures{
    &game::Form1::Timer1_Timer, &game::Form1::Timer2_Timer, &game::Form1::Timer3_Timer};

// Faces are numbered as the game names them: 1, 2 and 3.
inline const game::Face& faceNumbered(int face) {
    return game::kFaces[face - 1];
}

struct Position {
    float left;
    float top;
    friend bool operator==(const Position&, const Position&) = default;
    friend std::ostream& operator<<(std::ostream& out, const Position& p) {
        return out << "(" << p.left << ", " << p.top << ")";
    }
};

// A face's two steps; reading them insists they are still 16-bit integers.
struct Steps {
    int x;
    int y;
    friend bool operator==(const Steps&, const Steps&) = default;
    friend std::ostream& operator<<(std::ostream& out, const Steps& s) {
        return out << "(" << s.x << ", " << s.y << ")";
    }
};

struct Ticking : ::testing::Test {
    fake::FakeForm form{game::form1Layout()};
    game::Form1 window{form, form};

    void SetUp() override { window.Form_Load(); }

    // As the platform delivers a tick of face 1, 2 or 3: from clear floating-point flags.
    void tick(int face = 2) {
        platform::clearFloatingPointStatus();
        (window.*kTimerProcedures[face - 1])();
    }
    Position at(std::string_view picture) {
        return {form.pic(picture).left(), form.pic(picture).top()};
    }
    Steps steps(int face = 2) {
        const game::Face& f = faceNumbered(face);
        return {(window.*f.stepX).get<std::int16_t>(), (window.*f.stepY).get<std::int16_t>()};
    }
    void setSteps(Steps s) {
        window.StepX2 = Variant::integer(std::int16_t(s.x));
        window.StepY2 = Variant::integer(std::int16_t(s.y));
    }
};

}  // namespace tick_test
