#pragma once

#include <QMainWindow>
#include <QWidget>
#include <functional>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>

#include "platform/form/layout_model.h"
#include "platform/qt/controls.h"
#include "platform/runtime/dispatch.h"
#include "platform/runtime/seam.h"

namespace platform {

// One window built with Qt Widgets from its stored layout, with the window object that serves
// it. Every input and every timer tick goes to the window object through one dispatcher, one
// event at a time.
class QtForm final : public FormHost {
public:
    using ObjectFactory =
        std::function<std::unique_ptr<FormObject>(FormHost& self, FormHost& programForm1)>;

    // Builds the window and its controls, then creates its window object, passing this window
    // for both references. Run-time errors of its procedures are reported on errors, under the
    // application's name.
    QtForm(FormLayout layout, const ObjectFactory& create, std::ostream& errors);
    ~QtForm() override;
    QtForm(const QtForm&) = delete;
    QtForm& operator=(const QtForm&) = delete;

    // Runs the window's Load event; the timers start once it has returned.
    void load();
    void show();
    // Hands one event to the window object, then lets the timers take up the intervals its
    // procedure wrote. Returns whether a procedure ran.
    bool deliver(std::string_view control, Event event);
    bool ended() const { return dispatcher_->ended(); }

    QMainWindow& window() { return *window_; }
    QWidget& clientArea() { return *client_; }
    FormObject& object() { return *object_; }

    Picture& picture(std::string_view name) override;
    TextBox& textBox(std::string_view name) override;
    Label& label(std::string_view name) override;
    Timer& timer(std::string_view name) override;
    MenuItem& menuItem(std::string_view name) override;
    float horizontalExtent() const override;
    float verticalExtent() const override;
    // Ends the program at once: nothing is delivered any more, the timers stop, the window
    // closes without a question and the event loop returns.
    void end() override;

private:
    Deliver deliverer();
    void addControls();
    QWidget* addControl(const ControlLayout& control);
    void buildMenus();
    void fitClientArea();

    FormLayout layout_;
    std::unique_ptr<QtMainWindow> window_;
    QtClientArea* client_;  // widgets are owned by the window
    std::map<std::string, QtPicture*, std::less<>> pictures_;
    std::map<std::string, QtTextBox*, std::less<>> textBoxes_;
    std::map<std::string, QtLabel*, std::less<>> labels_;
    std::map<std::string, std::unique_ptr<QtTimer>, std::less<>> timers_;
    std::map<std::string, std::unique_ptr<QtMenuItem>, std::less<>> menuItems_;
    std::unique_ptr<FormObject> object_;
    std::unique_ptr<EventDispatcher> dispatcher_;
};

}  // namespace platform
