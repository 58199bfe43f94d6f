#include "platform/qt/form.h"

#include <QCoreApplication>
#include <QFont>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <algorithm>
#include <array>
#include <utility>
#include <vector>

#include "platform/runtime/runtime_error.h"

namespace platform {
namespace {

struct FontSubstitute {
    std::u16string_view face;
    std::u16string_view standIn;
};

// Faces the window may ask for that this system does not have, and free look-alikes.
constexpr std::array<FontSubstitute, 1> kFontSubstitutes{{
    {u"HGS創英角ﾎﾟｯﾌﾟ体", u"RocknRoll One"},
}};

void installFontSubstitutes() {
    for (const FontSubstitute& substitute : kFontSubstitutes) {
        QFont::insertSubstitution(toQString(substitute.face), toQString(substitute.standIn));
    }
}

template <typename Map>
auto& findControl(const Map& controls, std::string_view name) {
    const auto it = controls.find(name);
    if (it == controls.end())
        throw makeRuntimeError(error::kObjectRequired);
    return *it->second;
}

}  // namespace

QtForm::QtForm(FormLayout layout, const ObjectFactory& create, std::ostream& errors)
    : layout_(std::move(layout)), window_(std::make_unique<QtMainWindow>([this] { end(); })) {
    installFontSubstitutes();
    window_->setWindowTitle(toQString(layout_.caption));
    window_->menuBar()->setNativeMenuBar(false);
    client_ = new QtClientArea(layout_, deliverer(), window_.get());
    window_->setCentralWidget(client_);
    addControls();
    buildMenus();
    fitClientArea();

    object_ = create(*this, *this);
    dispatcher_ = std::make_unique<EventDispatcher>(*object_, errors);
}

QtForm::~QtForm() {
    dispatcher_->end();
}

Deliver QtForm::deliverer() {
    return [this](std::string_view control, Event event) { deliver(control, event); };
}

// In stored order, so that a later control lies on top of an earlier one; then every control
// that shows text is lifted above the pictures, so that a passing face never hides a score or
// the message, and a click on a covered part of a face reaches the control on top. The focus
// passes through the controls that take it by their tab positions, starting at the first.
void QtForm::addControls() {
    using TabStop = std::pair<std::int16_t, QWidget*>;
    std::vector<TabStop> tabStops;
    std::vector<QWidget*> showingText;
    for (const ControlLayout& control : layout_.controls) {
        QWidget* widget = addControl(control);
        if (widget != nullptr && control.tabIndex && (widget->focusPolicy() & Qt::TabFocus))
            tabStops.emplace_back(*control.tabIndex, widget);
        if (control.kind == ControlKind::EditBox || control.kind == ControlKind::Label)
            showingText.push_back(widget);
    }
    for (QWidget* widget : showingText)
        widget->raise();
    std::ranges::stable_sort(tabStops, {}, &TabStop::first);
    for (std::size_t i = 1; i < tabStops.size(); ++i)
        QWidget::setTabOrder(tabStops[i - 1].second, tabStops[i].second);
    if (!tabStops.empty())
        tabStops.front().second->setFocus();
}

// Returns the control's widget, if it has one.
QWidget* QtForm::addControl(const ControlLayout& control) {
    switch (control.kind) {
        case ControlKind::Picture:
            return pictures_[control.name] = new QtPicture(control, deliverer(), client_);
        case ControlKind::EditBox:
            return textBoxes_[control.name] = new QtTextBox(control, deliverer(), client_);
        case ControlKind::Label:
            return labels_[control.name] = new QtLabel(control, deliverer(), client_);
        case ControlKind::Timer:
            timers_[control.name] = std::make_unique<QtTimer>(control, deliverer(), window_.get());
            return nullptr;
        case ControlKind::Menu:
        case ControlKind::Form:
            return nullptr;
    }
    return nullptr;
}

// A menu that other menus name as their parent opens a drop-down, and says so by its Click;
// any other menu is an item whose Click is its being chosen.
void QtForm::buildMenus() {
    std::map<std::string, QMenu*, std::less<>> dropDowns;
    for (const ControlLayout& control : layout_.controls) {
        if (control.kind != ControlKind::Menu)
            continue;
        const std::u16string caption = control.caption.value_or(u"");
        const auto parent = dropDowns.find(control.parentMenu);
        QWidget* owner =
            parent == dropDowns.end() ? static_cast<QWidget*>(window_->menuBar()) : parent->second;
        const bool headsDropDown = std::ranges::any_of(
            layout_.controls, [&](const ControlLayout& c) { return c.parentMenu == control.name; });
        const auto click = [deliver = deliverer(), name = control.name] {
            deliver(name, Event::Click);
        };
        QAction* action = nullptr;
        if (headsDropDown) {
            auto* menu = new QMenu(plainMenuText(caption), owner);
            menu->setObjectName(QString::fromStdString(control.name));
            QObject::connect(menu, &QMenu::aboutToShow, menu, click);
            dropDowns.emplace(control.name, menu);
            action = menu->menuAction();
        } else {
            action = new QAction(plainMenuText(caption), owner);
            QObject::connect(action, &QAction::triggered, action, click);
        }
        action->setObjectName(QString::fromStdString(control.name));
        owner->addAction(action);
        menuItems_[control.name] = std::make_unique<QtMenuItem>(caption);
    }
}

// The stored size is the client area's; the menu bar comes on top of it.
void QtForm::fitClientArea() {
    const QSize client(toPixel(layout_.client.width), toPixel(layout_.client.height));
    window_->resize(client.width(), client.height() + window_->menuBar()->sizeHint().height());
    window_->layout()->activate();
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
    return float(client_->width() * kTwipsPerPixel);
}

float QtForm::verticalExtent() const {
    return float(client_->height() * kTwipsPerPixel);
}

void QtForm::end() {
    if (dispatcher_->ended())
        return;
    dispatcher_->end();
    for (const auto& [name, timer] : timers_)
        timer->stop();
    window_->close();
    QCoreApplication::exit(0);
}

}  // namespace platform
