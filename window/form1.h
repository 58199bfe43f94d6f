#pragma once

#include <string_view>

#include "platform/runtime/seam.h"
#include "platform/runtime/variant.h"

namespace game {

struct Face;

// The game's one window object. The platform builds the window and its controls, creates this
// object for it, and calls the event procedures one at a time.
class Form1 final : public platform::FormObject {
public:
    // self is the window this object serves; programForm1 is the window the program-wide
    // reference Form1 names, through which the timer procedures read the window's extents.
    Form1(platform::FormHost& self, platform::FormHost& programForm1)
        : self_(self), programForm1_(programForm1) {}

    // The controls, in stored order; each call reaches the control afresh.
    platform::TextBox& Text3() { return self_.textBox("Text3"); }
    platform::TextBox& Text2() { return self_.textBox("Text2"); }
    platform::TextBox& Text1() { return self_.textBox("Text1"); }
    platform::Timer& Timer3() { return self_.timer("Timer3"); }
    platform::Timer& Timer2() { return self_.timer("Timer2"); }
    platform::Timer& Timer1() { return self_.timer("Timer1"); }
    platform::Picture& Image1() { return self_.picture("Image1"); }
    platform::Picture& Image3() { return self_.picture("Image3"); }
    platform::Picture& Image2() { return self_.picture("Image2"); }
    platform::Label& Label1() { return self_.label("Label1"); }
    platform::MenuItem& MenuGame() { return self_.menuItem("MenuGame"); }
    platform::MenuItem& MenuStart() { return self_.menuItem("MenuStart"); }
    platform::MenuItem& MenuEnd() { return self_.menuItem("MenuEnd"); }

    // Step variables, twips per tick: Empty until Form_Load, then 16-bit +50 or -50.
    platform::Variant StepX1;
    platform::Variant StepY1;
    platform::Variant StepX2;
    platform::Variant StepY2;
    platform::Variant StepX3;
    platform::Variant StepY3;

    // The event procedures.
    void Form_Load();
    void Image1_Click();
    void Image2_Click();
    void Image3_Click();
    void MenuEnd_Click();
    void Timer1_Timer();
    void Timer2_Timer();
    void Timer3_Timer();

    bool raise(std::string_view control, platform::Event event) override;

private:
    // One implementation serves all three faces.
    void click(const Face& face);
    void tick(const Face& face);

    platform::FormHost& self_;
    platform::FormHost& programForm1_;
};

}  // namespace game
