#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/runtime/variant.h"

// What the game's event procedures call. Every operation raises a RuntimeError when it fails.
namespace platform {

enum class Event : std::uint8_t { Load, Click, DblClick, Timer };

// A picture without a window of its own. Positions and sizes are single-precision twips.
class Picture {
public:
    virtual ~Picture() = default;
    virtual float left() const = 0;
    virtual float top() const = 0;
    virtual float width() const = 0;
    virtual float height() const = 0;
    // Width and height are passed as missing: the picture keeps its size.
    virtual void move(float left, const Variant& top) = 0;
};

class TextBox {
public:
    virtual ~TextBox() = default;
    virtual std::u16string text() const = 0;
    virtual void setText(std::u16string_view text) = 0;
};

class Label {
public:
    virtual ~Label() = default;
    virtual std::u16string caption() const = 0;
    virtual void setCaption(std::u16string_view caption) = 0;
};

class Timer {
public:
    virtual ~Timer() = default;
    virtual std::int32_t interval() const = 0;
    // The timer goes on firing at the last interval written.
    virtual void setInterval(std::int32_t milliseconds) = 0;
};

class MenuItem {
public:
    virtual ~MenuItem() = default;
    virtual std::u16string caption() const = 0;
};

// The platform's side of one window: its controls by name, its extents, and the program's end.
class FormHost {
public:
    virtual ~FormHost() = default;
    virtual Picture& picture(std::string_view name) = 0;
    virtual TextBox& textBox(std::string_view name) = 0;
    virtual Label& label(std::string_view name) = 0;
    virtual Timer& timer(std::string_view name) = 0;
    virtual MenuItem& menuItem(std::string_view name) = 0;
    // The far edges in the pictures' coordinates: the client area's size, in twips.
    virtual float horizontalExtent() const = 0;
    virtual float verticalExtent() const = 0;
    // Ends the program at once: no event reaches a procedure afterwards.
    virtual void end() = 0;
};

// The program's side of one window: runs the procedure bound to an event, if there is one.
class FormObject {
public:
    virtual ~FormObject() = default;
    // The window's own events come with the control name "Form". Returns whether a
    // procedure ran.
    virtual bool raise(std::string_view control, Event event) = 0;
};

// The name of the procedure an event is bound to: the control's name and the event's joined
// by an underscore, as in "Form_Load", "Image1_Click" and "Timer2_Timer".
std::string procedureName(std::string_view control, Event event);

// Ends the program at once.
inline void vbaEnd(FormHost& host) {
    host.end();
}

}  // namespace platform
