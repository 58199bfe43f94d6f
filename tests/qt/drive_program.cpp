// Loaded into the real program with LD_PRELOAD, so that the program carries no test hook:
// once the start routine shows the window, it looks at what the player would see, plays a
// little, then quits through the menu. Each finding is one line "drive: ..." on standard error.
#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPoint>
#include <QString>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <chrono>
#include <cstdio>

#include "tests/qt/wait.h"

namespace {

using namespace std::chrono_literals;

constexpr auto kPoll = 20ms;

void say(const QString& line) {
    std::fprintf(stderr, "drive: %s\n", line.toUtf8().constData());
    std::fflush(stderr);
}

QMainWindow* shownWindow() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* window = qobject_cast<QMainWindow*>(widget); window && window->isVisible())
            return window;
    }
    return nullptr;
}

// Load ran before the first tick when every face moves right and down from where it stood.
void watchAFaceMove(QWidget& face) {
    const QPoint from = face.pos();
    const bool moved = test_wait::until([&] { return face.pos() != from; });
    const QPoint by = face.pos() - from;
    say(moved && by.x() > 0 && by.y() > 0 ? "Image1 moves right and down" : "Image1 stands still");
}

void drive(QMainWindow& window) {
    say(test_wait::exposed(window) ? "shown" : "never exposed");
    say("title " + window.windowTitle());
    say("desktop " + QGuiApplication::desktopFileName());
    if (auto* label = window.findChild<QLabel*>("Label1"))
        say("Label1 " + label->text());
    auto* face = window.findChild<QWidget*>("Image1");
    auto* score = window.findChild<QLineEdit*>("Text1");
    auto* quit = window.findChild<QAction*>("MenuEnd");
    if (face == nullptr || score == nullptr || quit == nullptr) {
        say("controls missing");
        return;
    }
    watchAFaceMove(*face);
    QTest::mouseClick(face, Qt::LeftButton, {}, face->rect().center());
    say("Text1 " + score->text());
    say("quit " + quit->text());
    quit->trigger();
}

void waitForTheWindow(QDeadlineTimer deadline) {
    if (QMainWindow* window = shownWindow())
        drive(*window);
    else if (deadline.hasExpired())
        say("no window shown");
    else
        QTimer::singleShot(kPoll, [deadline] { waitForTheWindow(deadline); });
}

// Runs as the program's application is made; the window is shown once the event loop runs.
void startDriving() {
    QTimer::singleShot(0, [] { waitForTheWindow(QDeadlineTimer(test_wait::kPatience)); });
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(startDriving)
