#pragma once

#include <QPoint>
#include <QStringList>

#include <functional>

class QWidget;

/// Somebody at the X server's mouse and keyboard, who looks at the application's widgets but never calls on
/// them to act. For any thread but the GUI thread, which may thus sit in a modal dialog. Whatever is waited
/// for in vain throws.
namespace Musician {

/// A visible widget of the window in front: a pop-up, or else the active window.
struct Target {
    /// The object's name, its class or its text.
    QString name;
    int index = 0;
    /// The name of an ancestor, if not every widget of the window is to count.
    QString within = {};
};

/// The condition is evaluated on the GUI thread.
void await(const QString& what, const std::function<bool()>& condition);
/// Until a window with this in its title has the keyboard, and is not blocked by another.
void awaitWindow(const QString& title);
/// Until the target's Qt property has the value, or ends with it.
void awaitProperty(const Target& target, const char* property, const QString& value);

void click(const Target& target);
void drag(const Target& target, QPoint distance);
void turnWheelUp(const Target& target);
/// As xdotool names them, apart by spaces: "ctrl+s Down Return".
void press(const QString& keys);
void type(const QString& text);

} // namespace Musician
