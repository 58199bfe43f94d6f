#include "window/form1.h"

#include <cstdint>

#include "window/faces.h"

namespace game {
namespace {

constexpr std::int16_t kStartStep = 50;

}  // namespace

bool Form1::raise(std::string_view control, platform::Event event) {
    for (const Binding& binding : kEventBinding) {
        if (binding.control == control && binding.event == event) {
            (this->*binding.procedure)();
            return true;
        }
    }
    return false;
}

// Every face starts moving right and down; nothing else is touched. The face table's order
// gives the stores' order: StepX1, StepY1, StepX2, and so on.
void Form1::Form_Load() {
    for (const Face& face : kFaces) {
        platform::vbaVarMove(this->*face.stepX, platform::Variant::integer(kStartStep));
        platform::vbaVarMove(this->*face.stepY, platform::Variant::integer(kStartStep));
    }
}

void Form1::Image1_Click() {
    click(kFaces[0]);
}
void Form1::Image2_Click() {
    click(kFaces[1]);
}
void Form1::Image3_Click() {
    click(kFaces[2]);
}

void Form1::MenuEnd_Click() {
    platform::vbaEnd(self_);
}

void Form1::Timer1_Timer() {
    tick(kFaces[0]);
}
void Form1::Timer2_Timer() {
    tick(kFaces[1]);
}
void Form1::Timer3_Timer() {
    tick(kFaces[2]);
}

}  // namespace game
