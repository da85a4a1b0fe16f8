/*
 * Provides the pictures, the input and the fixture that the widget tests share. Strips carry their
 * row and column in their colours, which are read back from a grab of the widget. Mouse buttons
 * and moves go to the native window, so that Qt itself finds the receiver, while wheel events go
 * straight to the widget. The fixture joins a shown window to a memory whose changes and writes
 * are followed by delivering events.
 */
#include "tests/widgets/control_fixture.h"

#include <QApplication>
#include <QPainter>
#include <QWindow>

namespace {

constexpr int StripBlue = 77;
// Allows 32 rows and 32 columns, as 31 * 8 = 248 is the last shade below 256.
constexpr int ShadeStep = 8;

QWindow* windowOf(QWidget& widget)
{
    // Null until the window has been shown or otherwise created, so show a widget before sending
    // it input.
    return widget.window()->windowHandle();
}

QPoint inWindow(QWidget& widget, QPoint at)
{
    return widget.mapTo(widget.window(), at);
}

} // namespace

QPixmap numberedStrip(QSize frame, int frames, int categories, int pixelRatio)
{
    QPixmap strip(QSize(frame.width() * categories, frame.height() * frames) * pixelRatio);
    // Set before painting, so that the painter works in units rather than pixels: at a ratio of 2,
    // a frame of 31 by 10 fills 62 by 20 pixels.
    strip.setDevicePixelRatio(pixelRatio);
    QPainter painter(&strip);
    for (int row = 0; row < frames; ++row) {
        for (int column = 0; column < categories; ++column)
            painter.fillRect(QRect(QPoint(column * frame.width(), row * frame.height()), frame),
                             QColor(row * ShadeStep, column * ShadeStep, StripBlue));
    }
    return strip;
}

int shownFrame(QWidget& widget, QPoint at)
{
    // The grabbed image is addressed in device pixels, the point is given in the widget's units.
    const QColor color = widget.grab().toImage().pixelColor(at * widget.devicePixelRatio());
    // Red 16 with the strip's blue is frame 2; any other blue means that no strip is shown there,
    // which gives -1.
    return color.blue() == StripBlue ? color.red() / ShadeStep : -1;
}

int shownCategory(QWidget& widget)
{
    const QColor color = widget.grab().toImage().pixelColor(1, 1);
    return color.blue() == StripBlue ? color.green() / ShadeStep : -1;
}

Values firstArguments(const QSignalSpy& spy)
{
    Values values;
    for (const QList<QVariant>& arguments : spy)
        values.push_back(arguments.first().toInt());
    return values;
}

void press(QWidget& widget, QPoint at, Qt::MouseButton button, Qt::KeyboardModifiers keys)
{
    QTest::mousePress(windowOf(widget), button, keys, inWindow(widget, at));
}

void moveTo(QWidget& widget, QPoint at)
{
    QTest::mouseMove(windowOf(widget), inWindow(widget, at));
}

void release(QWidget& widget, QPoint at, Qt::MouseButton button)
{
    QTest::mouseRelease(windowOf(widget), button, {}, inWindow(widget, at));
}

void click(QWidget& widget, QPoint at, Qt::MouseButton button)
{
    press(widget, at, button);
    release(widget, at, button);
}

void doubleClick(QWidget& widget, QPoint at, Qt::KeyboardModifiers keys)
{
    QTest::mouseDClick(windowOf(widget), Qt::LeftButton, keys, inWindow(widget, at));
}

void drag(QWidget& widget, const QList<QPoint>& path, Qt::KeyboardModifiers keys)
{
    // The path needs at least one point; with just one, the drag is a click.
    press(widget, path.first(), Qt::LeftButton, keys);
    for (const QPoint point : path.mid(1))
        moveTo(widget, point);
    release(widget, path.last());
}

void wheel(QWidget& widget, int delta, ulong timestamp, std::optional<QPoint> pointer)
{
    const QPointF at = pointer.value_or(widget.rect().center());
    QWheelEvent event(at, widget.mapToGlobal(at), {}, {0, delta}, Qt::NoButton, {}, Qt::NoScrollPhase, false);
    event.setTimestamp(timestamp);
    // Sent rather than posted, so the widget has handled it on return. A delta of 120 is one notch
    // of a common wheel.
    QApplication::sendEvent(&widget, &event);
}

ControlFixture::ControlFixture()
{
    window.setGeometry(20, 20, 400, 400);
    window.show();
    window.activateWindow();
    // The window manager grants activation in its own time, and keyboard focus depends on it.
    EXPECT_TRUE(waitUntil([&] { return window.isActiveWindow(); }));
}

void ControlFixture::bind(QWidget& control)
{
    // The address must be there before the tree is connected, or the control stays unbound.
    control.setProperty("namedAddress", "FEkMixPart/kPartVolume");
    memory.MAPI_connectWidgetTree(&control, 0);
    control.show();
}

void ControlFixture::change(int value, short part)
{
    memory.change(value, part);
    deliverEvents();
}

Values ControlFixture::written()
{
    // Delivered first, so that a late write, such as a change wrongly echoed back, is in the
    // record too.
    deliverEvents();
    return memory.takeWrites();
}
