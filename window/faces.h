#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "platform/seam.h"
#include "window/form1.h"

namespace game {

// A cheer: the message the line shows once the score exceeds the threshold.
struct CheerRow {
    double threshold;
    std::u16string_view message;
};

// A speed-up: the timer interval a face gets once its score exceeds the threshold.
struct SpeedUpRow {
    double threshold;
    std::int32_t interval;  // milliseconds
};

inline constexpr std::array<CheerRow, 3> kCheers1{{
    {4, u"まだまだ！"},
    {9, u"これからが勝負！"},
    {14, u"やったネ"},
}};
inline constexpr std::array<CheerRow, 3> kCheers2{{
    {5, u"よーし！"},
    {14, u"いい感じ～"},
    {20, u"すごいじゃん！"},
}};
inline constexpr std::array<CheerRow, 2> kCheers3{{
    {4, u"やったネ☆"},
    {9, u"★Wow☆"},
}};

inline constexpr std::array<SpeedUpRow, 5> kSpeedUps1{{
    {4, 70},
    {9, 50},
    {14, 30},
    {19, 25},
    {24, 15},
}};
inline constexpr std::array<SpeedUpRow, 5> kSpeedUps2{{
    {5, 30},
    {14, 25},
    {20, 19},
    {29, 15},
    {49, 9},
}};
inline constexpr std::array<SpeedUpRow, 1> kSpeedUps3{{
    {9, 9},
}};

// Everything that ties one face to its controls, variables, points and rows.
struct Face {
    std::string_view picture;
    std::string_view timer;
    std::string_view scoreBox;
    platform::Variant Form1::*stepX;
    platform::Variant Form1::*stepY;
    double points;
    std::span<const CheerRow> cheers;
    std::span<const SpeedUpRow> speedUps;
};

inline constexpr std::array<Face, 3> kFaces{{
    {"Image1", "Timer1", "Text1", &Form1::StepX1, &Form1::StepY1, 1, kCheers1, kSpeedUps1},
    {"Image2", "Timer2", "Text2", &Form1::StepX2, &Form1::StepY2, 3, kCheers2, kSpeedUps2},
    {"Image3", "Timer3", "Text3", &Form1::StepX3, &Form1::StepY3, 5, kCheers3, kSpeedUps3},
}};

// Which event of which control runs which procedure; every other event runs nothing.
struct Binding {
    std::string_view control;
    platform::Event event;
    void (Form1::*procedure)();
};

inline constexpr std::array<Binding, 8> kEventBinding{{
    {"Form", platform::Event::Load, &Form1::Form_Load},
    {"Image1", platform::Event::Click, &Form1::Image1_Click},
    {"Image2", platform::Event::Click, &Form1::Image2_Click},
    {"Image3", platform::Event::Click, &Form1::Image3_Click},
    {"MenuEnd", platform::Event::Click, &Form1::MenuEnd_Click},
    {"Timer1", platform::Event::Timer, &Form1::Timer1_Timer},
    {"Timer2", platform::Event::Timer, &Form1::Timer2_Timer},
    {"Timer3", platform::Event::Timer, &Form1::Timer3_Timer},
}};

}  // namespace game
