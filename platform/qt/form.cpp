/*
 * Builds the Qt main window from a stored form layout and routes its input to the program's window
 * object. The constructor adds the client area, controls and menus and sizes the window; only then
 * does it create the window object and wrap an EventDispatcher around it. Every event passes
 * through deliver, which hands it to the dispatcher and then lets each timer take up changes the
 * procedure made. end stops the dispatcher and timers, closes the window and leaves the event
 * loop.
 */
#include "platform/qt/form.h"

#include <QCoreApplication>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <utility>
#include <vector>

#include "platform/form/menu_tree.h"
#include "platform/form/tab_order.h"
#include "platform/runtime/runtime_error.h"
#include "platform/runtime/twips.h"

namespace platform {
namespace {

// An unknown name raises RuntimeError with Cause::NoSuchControl; the maps hold raw pointers or
// unique_ptrs, and both dereference here.
template <typename Map>
auto& findControl(const Map& controls, std::string_view name) {
    const auto it = controls.find(name);
    if (it == controls.end())
        throw RuntimeError(Cause::NoSuchControl);
    return *it->second;
}

}  // namespace

QtForm::QtForm(FormLayout layout, const ObjectFactory& create, std::ostream& errors)
    : layout_(std::move(layout)), window_(std::make_unique<QtMainWindow>([this] { end(); })) {
    window_->setWindowTitle(toQString(layout_.caption));
    // Keeps the menu bar inside the window, where fitClientArea counts its height.
    window_->menuBar()->setNativeMenuBar(false);
    // The client area comes first because every widget control is its child.
    client_ = new QtClientArea(layout_, deliverer(), window_.get());
    window_->setCentralWidget(client_);
    addControls();
    buildMenus();
    // Runs after buildMenus, since it measures the filled menu bar.
    fitClientArea();

    // The maps are full by now, so the window object can look up any control from the start.
    object_ = create(*this, *this);
    // Qt names the application after the program file, as the start-up messages do.
    dispatcher_ = std::make_unique<EventDispatcher>(
        *object_, errors, QCoreApplication::applicationName().toStdString());
}

QtForm::~QtForm() {
    dispatcher_->end();
}

Deliver QtForm::deliverer() {
    return [this](std::string_view control, Event event) { deliver(control, event); };
}

// In stored order, so that a later control lies on top of an earlier one; then every control
// that shows text is lifted above the pictures, so that a passing face never hides a score or
// the message, and a click on a covered part of a face reaches the control on top.
void QtForm::addControls() {
    std::vector<QWidget*> showingText;
    for (const ControlLayout& control : layout_.controls) {
        QWidget* widget = addControl(control);
        // Raising in stored order keeps the text controls' own order while lifting all of them
        // above every picture.
        if (control.kind == ControlKind::EditBox || control.kind == ControlKind::Label)
            showingText.push_back(widget);
    }
    for (QWidget* widget : showingText)
        widget->raise();
    const std::vector<std::string_view> order = tabOrder(layout_);
    // Chains neighbours: for the order A, B, C, A leads to B and B leads to C.
    for (std::size_t i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(&findControl(textBoxes_, order[i - 1]),
                             &findControl(textBoxes_, order[i]));
    if (!order.empty())
        findControl(textBoxes_, order.front()).setFocus();
}

// Returns the control's widget, if it has one.
QWidget* QtForm::addControl(const ControlLayout& control) {
    switch (control.kind) {
        case ControlKind::Picture:
            // A repeated name replaces the map entry, while the earlier widget stays on the client
            // area.
            return pictures_[control.name] = new QtPicture(control, deliverer(), client_);
        case ControlKind::EditBox:
            return textBoxes_[control.name] = new QtTextBox(control, deliverer(), client_);
        case ControlKind::Label:
            return labels_[control.name] = new QtLabel(control, deliverer(), client_);
        case ControlKind::Timer:
            timers_[control.name] = std::make_unique<QtTimer>(control, deliverer(), window_.get());
            return nullptr;
        // Menus are built in buildMenus; the form itself is the client area.
        case ControlKind::Menu:
        case ControlKind::Form:
            return nullptr;
    }
    return nullptr;
}

void QtForm::buildMenus() {
    std::map<std::string_view, QMenu*> dropDowns;
    // A parent must come before its items: dropDowns.at throws std::out_of_range for a drop-down
    // not yet made.
    for (const MenuEntry& entry : menuTree(layout_)) {
        QWidget* owner = entry.parent.empty() ? static_cast<QWidget*>(window_->menuBar())
                                              : dropDowns.at(entry.parent);
        // The name is copied into a string, so the callback does not depend on the entry's
        // storage.
        const auto click = [deliver = deliverer(), name = std::string(entry.name)] {
            deliver(name, Event::Click);
        };
        const QString name = QString::fromUtf8(entry.name.data(), qsizetype(entry.name.size()));
        QAction* action = nullptr;
        if (entry.headsDropDown) {
            auto* menu = new QMenu(plainMenuText(entry.caption), owner);
            menu->setObjectName(name);
            // A heading delivers Click as its drop-down is about to open; a plain item delivers it
            // when triggered.
            QObject::connect(menu, &QMenu::aboutToShow, menu, click);
            dropDowns.emplace(entry.name, menu);
            action = menu->menuAction();
        } else {
            action = new QAction(plainMenuText(entry.caption), owner);
            QObject::connect(action, &QAction::triggered, action, click);
        }
        action->setObjectName(name);
        owner->addAction(action);
        // Every entry, headings included, keeps its caption as stored, before '&' is doubled.
        menuItems_[std::string(entry.name)] = std::make_unique<QtMenuItem>(entry.caption);
    }
}

// The stored size is the client area's; the menu bar comes on top of it.
void QtForm::fitClientArea() {
    const QSize client(toPixel(layout_.client.width), toPixel(layout_.client.height));
    // The first size is a guess built from the menu bar's hint.
    window_->resize(client.width(), client.height() + window_->menuBar()->sizeHint().height());
    window_->layout()->activate();
    // The client area's shortfall is added afterwards: for 480 by 360 wanted and 480 by 338 got,
    // the window grows by 22 pixels.
    window_->resize(window_->size() + client - client_->size());
}

void QtForm::load() {
    deliver("Form", Event::Load);
}

void QtForm::show() {
    window_->show();
}

bool QtForm::deliver(std::string_view control, Event event) {
    const bool ran = dispatcher_->deliver(control, event);
    // Once the program has ended, end has already stopped the timers, so none is restarted.
    if (!dispatcher_->ended()) {
        for (const auto& [name, timer] : timers_)
            timer->apply();
    }
    return ran;
}

Picture& QtForm::picture(std::string_view name) {
    return findControl(pictures_, name);
}
TextBox& QtForm::textBox(std::string_view name) {
    return findControl(textBoxes_, name);
}
Label& QtForm::label(std::string_view name) {
    return findControl(labels_, name);
}
Timer& QtForm::timer(std::string_view name) {
    return findControl(timers_, name);
}
MenuItem& QtForm::menuItem(std::string_view name) {
    return findControl(menuItems_, name);
}

float QtForm::horizontalExtent() const {
    return toTwips(client_->width());
}

float QtForm::verticalExtent() const {
    return toTwips(client_->height());
}

void QtForm::end() {
    // Closing the window calls end again through its close event; this return stops that second
    // pass.
    if (dispatcher_->ended())
        return;
    dispatcher_->end();
    for (const auto& [name, timer] : timers_)
        timer->stop();
    window_->close();
    QCoreApplication::exit(0);
}

}  // namespace platform
