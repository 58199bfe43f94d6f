#pragma once

#include <QEvent>
#include <QObject>
#include <QPaintEvent>
#include <QRegion>
#include <QString>
#include <QWidget>
#include <cstdint>
#include <map>

// Counts the pixels that paint events ask the watched widgets to draw: the area of each event's
// region, summed. A pixel drawn by a widget and again by one lying above it counts twice, as
// both paints cost.
class PaintCounter final : public QObject {
public:
    // Watches the widget and every widget it holds at the time of the call.
    explicit PaintCounter(QWidget& top) {
        top.installEventFilter(this);
        for (QWidget* widget : top.findChildren<QWidget*>())
            widget->installEventFilter(this);
    }

    std::int64_t pixels() const {
        std::int64_t sum = 0;
        for (const auto& [name, pixels] : byName_)
            sum += pixels;
        return sum;
    }
    // Per widget, by object name (the controls carry their own; an unnamed widget counts
    // under "").
    const std::map<QString, std::int64_t>& byName() const { return byName_; }
    void reset() { byName_.clear(); }

    static std::int64_t area(const QRegion& region) {
        std::int64_t sum = 0;
        for (const QRect& r : region)
            sum += std::int64_t(r.width()) * r.height();
        return sum;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            byName_[watched->objectName()] += area(static_cast<QPaintEvent*>(event)->region());
        return false;
    }

private:
    std::map<QString, std::int64_t> byName_;
};
