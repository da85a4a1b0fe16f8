/*
 * Plays the user from a thread beside the GUI thread. Questions about widgets are posted to the
 * GUI thread and waited for, while mouse and keys go through xdotool and the X server. Mouse
 * gestures first bring the pointer onto their target; keys go to whatever has the focus, so
 * callers wait for the right window before pressing any. A wait in vain or a failed command throws
 * std::runtime_error.
 */
#include "tests/system/musician.h"

#include "platform/appserver/gui_thread.h"
#include "tests/support/child_process.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QWidget>

#include <future>
#include <thread>

namespace Musician {
namespace {

/// Only ends a test that has already failed.
constexpr std::chrono::seconds Patience(60);

// The condition is captured by reference, which holds because this function stays until the answer
// is there. On a timeout it ends the process instead of returning, as a late call would find the
// references dead.
bool holds(const std::function<bool()>& condition)
{
    const auto answer = std::make_shared<std::promise<bool>>();
    std::future<bool> result = answer->get_future();
    postToGuiThread(nullptr, [answer, &condition] { answer->set_value(condition()); });
    if (result.wait_for(Patience) != std::future_status::ready)
        qFatal("The application does not respond");
    return result.get();
}

// Tries at least once, and looks at the deadline only after a failed attempt.
void repeatUntil(const QString& what, const std::function<bool()>& attempt)
{
    for (const QDeadlineTimer deadline(Patience); !attempt();) {
        if (deadline.hasExpired())
            throw std::runtime_error("Waited in vain for " + what.toStdString());
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

// Returns when xdotool has ended, which can be before the application has handled the event.
// Callers therefore wait for an effect.
void xdotool(const QStringList& arguments)
{
    if (ChildProcess(QStringList("xdotool") + arguments).wait() != 0)
        throw std::runtime_error("Failed: xdotool " + arguments.join(' ').toStdString());
}

void moveMouse(QPoint position)
{
    xdotool({"mousemove", QString::number(position.x()), QString::number(position.y())});
}

// An open popup comes first, as it takes the input. A window blocked by a modal dialog gives null,
// so nothing behind the dialog is found.
QWidget* frontWindow()
{
    if (QWidget* popup = QApplication::activePopupWidget())
        return popup;
    QWidget* active = QApplication::activeWindow();
    const QWidget* modal = QApplication::activeModalWidget();
    return active && active->isVisible() && (!modal || modal == active) ? active : nullptr;
}

QWidget* find(const Target& target)
{
    const QWidget* root = target.within.isEmpty() ? frontWindow() : find({target.within});
    if (!root)
        return nullptr;
    QWidgetList widgets = root->findChildren<QWidget*>();
    widgets.removeIf([&target](const QWidget* widget) {
        // A name can be an object name, a class or a text without its mnemonic mark: "Start" also
        // finds "&Start".
        return !widget->isVisible()
               || !(widget->objectName() == target.name || widget->inherits(qPrintable(target.name))
                    || widget->property("text").toString().remove('&') == target.name);
    });
    // Gives null when there are fewer matches than the index asks for.
    return widgets.value(target.index);
}

/// Follows the target until the mouse is on it: the window manager may still be placing its window.
QPoint pointAt(const Target& target)
{
    std::optional<QPoint> mouse;
    repeatUntil(target.name + " to be under the mouse", [&] {
        std::optional<QPoint> centre;
        // The first round can't succeed, as the mouse has no position yet. If the centre shifts
        // from (100, 50) to (120, 80) after a move, the comparison fails and the next move follows
        // it.
        const bool arrived = holds([&] {
            const QWidget* widget = find(target);
            if (widget && widget->isEnabled())
                centre = widget->mapToGlobal(widget->rect().center());
            return centre && centre == mouse && widget->underMouse();
        });
        if (!arrived && centre) {
            // A widget that has appeared under a resting mouse knows nothing of it.
            moveMouse(*centre + QPoint(1, 0));
            moveMouse(*centre);
            mouse = centre;
        }
        return arrived;
    });
    return mouse.value_or(QPoint());
}

} // namespace

void await(const QString& what, const std::function<bool()>& condition)
{
    repeatUntil(what, [&] { return holds(condition); });
}

void awaitWindow(const QString& title)
{
    await("the window " + title,
          [&] { return frontWindow() && frontWindow()->windowTitle().contains(title); });
}

void awaitProperty(const Target& target, const char* property, const QString& value)
{
    await(target.name + " to show " + value, [&] {
        const QWidget* widget = find(target);
        // Comparing only the end lets a label carry other text before the value.
        return widget && widget->property(property).toString().trimmed().endsWith(value);
    });
}

void click(const Target& target)
{
    pointAt(target);
    xdotool({"click", "1"});
}

void drag(const Target& target, QPoint distance)
{
    const QPoint start = pointAt(target);
    xdotool({"mousedown", "1"});
    // Moves in two steps, so a drag by 100 stops at 50 on the way.
    moveMouse(start + distance / 2);
    moveMouse(start + distance);
    xdotool({"mouseup", "1"});
}

void turnWheelUp(const Target& target)
{
    pointAt(target);
    // X reports a notch of the wheel upwards as button 4.
    xdotool({"click", "4"});
}

void press(const QString& keys)
{
    // A space separates keys pressed one after the other; a plus joins keys held together.
    xdotool(QStringList("key") + keys.split(' '));
}

void type(const QString& text)
{
    xdotool({"type", text});
}

} // namespace Musician
