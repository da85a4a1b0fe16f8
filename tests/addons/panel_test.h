#pragma once

#include "interfaces/editor_windows.h"
#include "platform/memapi/mem_proxy.h"
#include "tests/support/hosted_panels.h"
#include "tests/support/waiting.h"

#include <QLabel>
#include <QSpontaneKeyEvent>
#include <QStackedWidget>
#include <QTest>
#include <QWheelEvent>
#include <gmock/gmock.h>

class PanelTest : public testing::Test {
protected:
    explicit PanelTest(std::function<void(ByteView)> surfaceListener = nullptr)
        : editor(std::move(surfaceListener))
    {
    }

    QWidget& mixer() { return editor.open(WindowGuid::Mixer, 1); }
    QWidget& commonDetail() { return editor.open(WindowGuid::CommonDetail, 1); }
    QWidget& partDetail(int part) { return editor.open(WindowGuid::PartDetail, part + 1); }

    /// Plays a request of the control surface as the service passes it on.
    void surfaceAsks(const char* signal, int a, int b, int c)
    {
        ASSERT_TRUE(QMetaObject::invokeMethod(editor.memory().MAPI_qself(), signal, Q_ARG(int, a),
                                              Q_ARG(int, b), Q_ARG(int, c)));
        deliverEvents();
    }

    void surfaceEdits(const NAMED_ADRS_ITEM& address)
    {
        surfaceAsks("remoteControlFocus", address.high, address.middle, address.low);
    }

    HostedPanels editor;
};

/// The first control of its class with that named address.
template <class Control>
Control& controlAt(const QWidget& panel, const QString& namedAddress)
{
    for (Control* control : panel.findChildren<Control*>()) {
        if (control->namedAddress() == namedAddress)
            return *control;
    }
    throw std::runtime_error("No control for " + namedAddress.toStdString());
}

/// Whether a label with this text can be seen.
inline bool shows(const QWidget& panel, const QString& text)
{
    return std::ranges::any_of(panel.findChildren<QLabel*>(), [&](const QLabel* label) {
        return label->isVisible() && label->text() == text;
    });
}

/// A notch of the mouse wheel away from the user, over the control's middle. It comes as from the window
/// system, so Qt treats the focus as it would for a real wheel.
inline void turnWheelUp(QWidget& control)
{
    QWidget* window = control.window();
    const QPointF at = control.mapTo(window, control.rect().center());
    QWheelEvent event(at, window->mapToGlobal(at), {}, {0, QWheelEvent::DefaultDeltasPerStep}, Qt::NoButton,
                      {}, Qt::NoScrollPhase, false);
    QSpontaneKeyEvent::setSpontaneous(&event);
    QCoreApplication::sendEvent(window->windowHandle(), &event);
}

inline QString pageName(const QWidget& panel)
{
    return panel.findChild<QStackedWidget*>()->currentWidget()->objectName();
}
