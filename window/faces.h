#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "platform/runtime/seam.h"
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

inline constexpr auto kCheers1 = std::to_array<CheerRow>({
    {4, u"まだまだ！"},
    {9, u"これからが勝負！"},
    {14, u"やったネ"},
});
inline constexpr auto kCheers2 = std::to_array<CheerRow>({
    {5, u"よーし！"},
    {14, u"いい感じ～"},
    {20, u"すごいじゃん！"},
});
inline constexpr auto kCheers3 = std::to_array<CheerRow>({
    {4, u"やったネ☆"},
    {9, u"★Wow☆"},
});

inline constexpr auto kSpeedUps1 = std::to_array<SpeedUpRow>({
    {4, 70},
    {9, 50},
    {14, 30},
    {19, 25},
    {24, 15},
});
inline constexpr auto kSpeedUps2 = std::to_array<SpeedUpRow>({
    {5, 30},
    {14, 25},
    {20, 19},
    {29, 15},
    {49, 9},
});
inline constexpr auto kSpeedUps3 = std::to_array<SpeedUpRow>({
    {9, 9},
});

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

inline constexpr auto kFaces = std::to_array<Face>({
    {"Image1", "Timer1", "Text1", &Form1::StepX1, &Form1::StepY1, 1, kCheers1, kSpeedUps1},
    {"Image2", "Timer2", "Text2", &Form1::StepX2, &Form1::StepY2, 3, kCheers2, kSpeedUps2},
    {"Image3", "Timer3", "Text3", &Form1::StepX3, &Form1::StepY3, 5, kCheers3, kSpeedUps3},
});

// Which event of which control runs which procedure; every other event runs nothing.
struct Binding {
    std::string_view control;
    platform::Event event;
    void (Form1::*procedure)();
};

inline constexpr auto kEventBinding = std::to_array<Binding>({
    {"Form", platform::Event::Load, &Form1::Form_Load},
    {"Image1", platform::Event::Click, &Form1::Image1_Click},
    {"Image2", platform::Event::Click, &Form1::Image2_Click},
    {"Image3", platform::Event::Click, &Form1::Image3_Click},
    {"MenuEnd", platform::Event::Click, &Form1::MenuEnd_Click},
    {"Timer1", platform::Event::Timer, &Form1::Timer1_Timer},
    {"Timer2", platform::Event::Timer, &Form1::Timer2_Timer},
    {"Timer3", platform::Event::Timer, &Form1::Timer3_Timer},
});

}  // namespace game
