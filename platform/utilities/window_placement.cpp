#include "platform/utilities/window_placement.h"

#include <QApplication>
#include <QGridLayout>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>
#include <QWindow>

#include <algorithm>

namespace NS_Utilities {

namespace {

/// A title bar and a thin border, for as long as the window manager has framed no window of ours.
constexpr QMargins GuessedFrame(4, 30, 4, 4);
/// Beside a message box's caption, in heights of its font: the icon and the buttons of the title bar.
constexpr int CaptionRoom = 8;
/// The size that a window asked for when it first showed, until it is on screen; then true.
constexpr char Asked[] = "varukAskedSize";

bool isPlacedWindow(const QWidget& widget)
{
    const Qt::WindowType type = widget.windowType();
    return widget.isWindow() && (type == Qt::Window || type == Qt::Dialog);
}

class ScreenKeeper : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The object first: an event posted from another thread is not to be read before its receiver runs.
        if (watched->isWidgetType() && event->type() == QEvent::Show) {
            auto* widget = static_cast<QWidget*>(watched);
            if (isPlacedWindow(*widget) && !widget->property(Asked).isValid()) {
                // Frames are only known once the window is on screen, where it is placed once more.
                widget->setProperty(Asked, widget->size());
                if (auto* box = qobject_cast<QMessageBox*>(widget))
                    makeRoomForCaption(*box);
                place(*widget, false);
            }
        } else if (watched->isWindowType() && event->type() == QEvent::Expose) {
            auto* window = static_cast<QWindow*>(watched);
            QWidget* widget = window->isExposed() ? QWidget::find(window->winId()) : nullptr;
            if (widget && widget->property(Asked).typeId() == QMetaType::QSize) {
                if (!window->frameMargins().isNull())
                    m_frame = window->frameMargins();
                place(*widget, true);
                widget->setProperty(Asked, true);
            }
        }
        return false;
    }

private:
    /// Until the window is on screen, a place that nobody chose is the window manager's to choose. Once it
    /// is, a window that was made smaller for a frame that was only guessed grows as far as its real frame
    /// allows.
    void place(QWidget& window, bool onScreen) const
    {
        const QScreen* screen = window.screen();
        if (!screen)
            return;
        const QWindow* handle = window.windowHandle();
        const QMargins frame = handle && !handle->frameMargins().isNull() ? handle->frameMargins() : m_frame;
        const QRect area = screen->availableGeometry();
        const bool fixed = window.minimumSize() == window.maximumSize();
        const QSize size = fixed ? window.size() : window.property(Asked).toSize();
        QRect wanted = QRect(window.geometry().topLeft(), size).marginsAdded(frame);
        const bool anywhere = !onScreen && !window.testAttribute(Qt::WA_Moved);
        if (anywhere)
            wanted.moveTopLeft(area.topLeft());
        const QRect fitted = fittedInto(wanted, area);
        if (fitted == wanted && size == window.size())
            return;
        const QRect inside = fitted.marginsRemoved(frame);
        if (fixed)
            window.move(inside.topLeft());
        else if (anywhere)
            window.resize(inside.size());
        else
            window.setGeometry(inside);
    }

    /// A message box sizes itself when it shows, from its layout, which this widens.
    static void makeRoomForCaption(QMessageBox& box)
    {
        auto* grid = qobject_cast<QGridLayout*>(box.layout());
        if (!grid || box.windowTitle().isEmpty())
            return;
        QFont font = box.font();
        font.setBold(true);
        const QFontMetrics metrics(font);
        const int width = metrics.horizontalAdvance(box.windowTitle()) + CaptionRoom * metrics.height();
        grid->addItem(
            new QSpacerItem(width - grid->contentsMargins().left() - grid->contentsMargins().right(), 0,
                            QSizePolicy::Minimum, QSizePolicy::Fixed),
            grid->rowCount(), 0, 1, grid->columnCount());
    }

    QMargins m_frame = GuessedFrame;
};

} // namespace

QRect fittedInto(const QRect& wanted, const QRect& area)
{
    const QSize size = wanted.size().boundedTo(area.size());
    const auto within = [](int start, int length, int areaStart, int areaLength) {
        return std::max(areaStart, std::min(start, areaStart + areaLength - length));
    };
    return {QPoint(within(wanted.x(), size.width(), area.x(), area.width()),
                   within(wanted.y(), size.height(), area.y(), area.height())),
            size};
}

void keepWindowsOnScreen()
{
    static QPointer<ScreenKeeper> keeper;
    if (keeper || !qApp)
        return;
    keeper = new ScreenKeeper(qApp);
    qApp->installEventFilter(keeper);
}

} // namespace NS_Utilities
