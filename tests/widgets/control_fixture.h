#pragma once

#include "interfaces/add_on_interface.h"
#include "platform/memapi/mem_proxy.h"
#include "tests/support/small_memory.h"
#include "tests/support/waiting.h"

#include <QSignalSpy>
#include <QTest>
#include <QWidget>
#include <gmock/gmock.h>

#include <optional>

using Values = std::vector<int>;

/// A strip in which every pixel tells which frame and category it belongs to.
QPixmap numberedStrip(QSize frame, int frames, int categories = 1, int pixelRatio = 1);
/// What a widget shows of a numbered strip at a point; -1 if it shows something else there.
int shownFrame(QWidget& widget, QPoint at = {1, 1});
int shownCategory(QWidget& widget);

/// The first argument of every signal that was caught.
Values firstArguments(const QSignalSpy& spy);

// Mouse events go through the window system, so they are routed as real ones are while a pop-up is open.
void press(QWidget& widget, QPoint at, Qt::MouseButton button = Qt::LeftButton,
           Qt::KeyboardModifiers keys = {});
void moveTo(QWidget& widget, QPoint at);
void release(QWidget& widget, QPoint at, Qt::MouseButton button = Qt::LeftButton);
void click(QWidget& widget, QPoint at = {3, 3}, Qt::MouseButton button = Qt::LeftButton);
void doubleClick(QWidget& widget, QPoint at = {3, 3}, Qt::KeyboardModifiers keys = {});
void drag(QWidget& widget, const QList<QPoint>& path, Qt::KeyboardModifiers keys = {});
/// A notch away from the user is 120. `timestamp` is in milliseconds; the pointer is at `at`, by default the
/// widget's middle.
void wheel(QWidget& widget, int delta, ulong timestamp = 0, std::optional<QPoint> at = {});

/// An active editor window to put controls in, and a memory to bind them to.
class ControlFixture : public testing::Test {
protected:
    class Editor : public QWidget, public IEditorExtensions {
    public:
        int savePrivateData(QVariant&) override { return 0; }
        int loadPrivateData(const QVariant&) override { return 0; }
        int EX_setMemAPI(IMemAPI*) override { return S_OK; }
        HRESULT EX_execute() override { return E_NOTIMPL; }
        HRESULT EX_getAddOn(IGenericEditorPluginInterface**) override { return E_FAIL; }
    };

    ControlFixture();

    /// A child of the window, not yet shown.
    template <typename Control>
    Control& add(QSize size = {60, 20})
    {
        auto* control = new Control(&window);
        control->setGeometry({QPoint(100, 100), size});
        return *control;
    }

    /// Gives a control an address in the first part, binds it and shows it.
    void bind(QWidget& control);
    /// Changes the memory from elsewhere and lets the controls hear of it.
    void change(int value, short part = 0);
    /// The values written since the last call, after their echoes have come back.
    Values written();

    SmallMemory memory;
    Editor window;
};
