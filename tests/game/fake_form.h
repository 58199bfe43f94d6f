/*
 * Implements the platform's form host and control interfaces in memory for tests. Each control
 * keeps its state in public fields that tests set and read directly. Every interface call goes
 * through Control::operation or FakeForm::logged, which appends an entry to the form's shared log
 * and raises a run-time error when that entry is listed in failing. The layout constructor builds
 * one control per layout entry, and looking up any other name raises NoSuchControl.
 */
#pragma once

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/form/layout_model.h"
#include "platform/runtime/runtime_error.h"
#include "platform/runtime/seam.h"
#include "platform/runtime/variant.h"

// A stand-in for the platform's window: controls that remember their state, a log of every
// operation in order, and failures that can be switched on per operation.
namespace fake {

// The cause every switched-on failure raises; tests compare a caught error's cause with it.
constexpr platform::Cause kFailedOperation = platform::Cause::InvalidCall;

class FakeForm;

// Every operation logs itself as "Control.operation" and fails when asked to.
class Control {
public:
    // The control keeps a reference to the form, so the form must outlive it; a control held in
    // the form's own maps meets this.
    Control(FakeForm& form, std::string name) : form_(form), name_(std::move(name)) {}

protected:
    // detail is appended to the logged entry after a space but is not matched against failing, so
    // "Timer1.setInterval" fails whatever interval is written.
    void operation(std::string_view what, std::string detail = {}) const;

private:
    FakeForm& form_;
    std::string name_;
};

// Control is a private base, so operation is used inside the fake but is not reachable through it;
// the stored rectangle's fields are converted to float.
class Picture final : public platform::Picture, Control {
public:
    Picture(FakeForm& form, std::string name, platform::Rect r)
        : Control(form, std::move(name)),
          left_(float(r.left)),
          top_(float(r.top)),
          width_(float(r.width)),
          height_(float(r.height)) {}
    // Each getter logs through the comma operator before yielding its field, so a failing getter
    // raises and returns nothing.
    float left() const override { return operation("left"), left_; }
    float top() const override { return operation("top"), top_; }
    float width() const override { return operation("width"), width_; }
    float height() const override { return operation("height"), height_; }
    // Logs first, so a failing move leaves the position as it was; top arrives as a Variant and is
    // converted with vbaR4Var.
    void move(float left, const platform::Variant& top) override {
        operation("move");
        left_ = left;
        top_ = platform::vbaR4Var(top);
    }
    // For test setup: these write the fields without logging and cannot fail.
    void place(float left, float top) { left_ = left, top_ = top; }
    void resize(float width, float height) { width_ = width, height_ = height; }

private:
    float left_, top_, width_, height_;
};

class TextBox final : public platform::TextBox, Control {
public:
    using Control::Control;
    std::u16string text() const override { return operation("text"), text_; }
    // The text is assigned only after operation returns, so a failing setText leaves text_
    // unchanged.
    void setText(std::u16string_view text) override {
        operation("setText");
        text_ = text;
    }
    std::u16string text_;
};

class Label final : public platform::Label, Control {
public:
    using Control::Control;
    std::u16string caption() const override { return operation("caption"), caption_; }
    // A failing write changes neither caption_ nor captions; each successful write is appended, so
    // repeating the same caption adds another entry.
    void setCaption(std::u16string_view caption) override {
        operation("setCaption");
        caption_ = caption;
        captions.emplace_back(caption);
    }
    std::u16string caption_;
    std::vector<std::u16string> captions;  // every caption written, in order
};

class Timer final : public platform::Timer, Control {
public:
    using Control::Control;
    std::int32_t interval() const override { return operation("interval"), interval_; }
    // Logged with its value, e.g. "Timer1.setInterval 50".
    void setInterval(std::int32_t milliseconds) override {
        operation("setInterval", std::to_string(milliseconds));
        interval_ = milliseconds;
        writes.push_back(milliseconds);
    }
    std::int32_t interval_ = 0;
    std::vector<std::int32_t> writes;  // every interval written, in order
};

class MenuItem final : public platform::MenuItem, Control {
public:
    using Control::Control;
    std::u16string caption() const override { return operation("caption"), caption_; }
    std::u16string caption_;
};

class FakeForm final : public platform::FormHost {
public:
    // With no layout there are no controls, every lookup raises NoSuchControl and both extents are
    // 0.
    FakeForm() = default;
    // Controls as the layout stores them; the window's extents are its client area.
    explicit FakeForm(const platform::FormLayout& layout);
    // Controls refer back to this form, so a copy's controls would still use the original's log
    // and failures.
    FakeForm(const FakeForm&) = delete;
    FakeForm& operator=(const FakeForm&) = delete;

    platform::Picture& picture(std::string_view name) override { return find(pictures, name); }
    platform::TextBox& textBox(std::string_view name) override { return find(textBoxes, name); }
    platform::Label& label(std::string_view name) override { return find(labels, name); }
    platform::Timer& timer(std::string_view name) override { return find(timers, name); }
    platform::MenuItem& menuItem(std::string_view name) override { return find(menuItems, name); }
    // Extents log as "Form." entries through logged, so they can be made to fail like control
    // operations.
    float horizontalExtent() const override { return logged("Form.horizontalExtent"), horizontal; }
    float verticalExtent() const override { return logged("Form.verticalExtent"), vertical; }
    void end() override {
        logged("Form.end");
        ended = true;
    }

    // Return the fake types, giving access to fields the interfaces do not expose.
    Picture& pic(std::string_view name) { return find(pictures, name); }
    TextBox& box(std::string_view name) { return find(textBoxes, name); }
    Label& lbl(std::string_view name) { return find(labels, name); }
    Timer& tmr(std::string_view name) { return find(timers, name); }

    void logged(std::string entry) const;

    // std::less<> lets find look names up by string_view without building a std::string.
    std::map<std::string, Picture, std::less<>> pictures;
    std::map<std::string, TextBox, std::less<>> textBoxes;
    std::map<std::string, Label, std::less<>> labels;
    std::map<std::string, Timer, std::less<>> timers;
    std::map<std::string, MenuItem, std::less<>> menuItems;
    float horizontal = 0;
    float vertical = 0;
    bool ended = false;
    // mutable so that const getters can append to it.
    mutable std::vector<std::string> log;  // "Control.operation", in call order
    std::set<std::string> failing;         // operations that raise a run-time error

private:
    template <typename Map>
    typename Map::mapped_type& find(Map& map, std::string_view name) {
        const auto it = map.find(name);
        if (it == map.end())
            throw platform::RuntimeError(platform::Cause::NoSuchControl);
        return it->second;
    }
};

// The whole entry is matched against failing. The entry is logged before the throw, so a failing
// call is the log's last entry.
inline void FakeForm::logged(std::string entry) const {
    const bool fails = failing.count(entry) != 0;
    log.push_back(std::move(entry));
    if (fails)
        throw platform::RuntimeError(kFailedOperation);
}

inline void Control::operation(std::string_view what, std::string detail) const {
    std::string entry = name_ + "." + std::string(what);
    const bool fails = form_.failing.count(entry) != 0;
    if (!detail.empty())
        entry += " " + detail;
    // Logged before raising, so the log ends with the failed operation, detail included.
    form_.log.push_back(entry);
    if (fails)
        throw platform::RuntimeError(kFailedOperation);
}

// The extents come from the client rectangle's size. try_emplace keeps the first control of a
// repeated name. Labels and menu items take the stored caption or empty text, timers take the
// stored interval or 0, edit boxes start empty, and the Form entry builds nothing.
inline FakeForm::FakeForm(const platform::FormLayout& layout)
    : horizontal(float(layout.client.width)), vertical(float(layout.client.height)) {
    for (const platform::ControlLayout& c : layout.controls) {
        switch (c.kind) {
            case platform::ControlKind::Picture:
                pictures.try_emplace(c.name, *this, c.name, c.rect);
                break;
            case platform::ControlKind::EditBox:
                textBoxes.try_emplace(c.name, *this, c.name);
                break;
            case platform::ControlKind::Label:
                labels.try_emplace(c.name, *this, c.name).first->second.caption_ =
                    c.caption.value_or(u"");
                break;
            case platform::ControlKind::Timer:
                timers.try_emplace(c.name, *this, c.name).first->second.interval_ =
                    c.interval.value_or(0);
                break;
            case platform::ControlKind::Menu:
                menuItems.try_emplace(c.name, *this, c.name).first->second.caption_ =
                    c.caption.value_or(u"");
                break;
            case platform::ControlKind::Form:
                break;
        }
    }
}

}  // namespace fake
