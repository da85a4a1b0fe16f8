/*
 * Ties a radio button to one value of a parameter. Turning it on emits toggled, which writes the
 * value; showValue then turns the button on or off to match the memory, which is how the other
 * buttons of the parameter go off. Presses are tracked separately in m_pressed, because the
 * pressed picture can outlast the click.
 */
#include "widgets/radio_button.h"

#include "platform/utilities/widget_painter.h"
#include "widgets/common/drawing.h"

#include <QMouseEvent>
#include <algorithm>
#include <utility>

namespace {

// The order of the frames in the strip; FrameCount is the least number it must have.
enum Frame { On, Off, Pressed, FrameCount };

constexpr std::chrono::milliseconds DefaultClickDelay(100);

} // namespace

CRadioButton::CRadioButton(QWidget* parent, const char*)
    : QRadioButton(parent)
    , BoundControl(this, Operations::WithoutAlternativeDefault)
{
    setNumDefaultKind(0);
    setFocusPolicy(Qt::NoFocus);
    // Qt would otherwise let siblings exclude each other whatever their parameter.
    setAutoExclusive(false);
    m_clickDelay.setSingleShot(true);
    m_clickDelay.setInterval(DefaultClickDelay);
    connect(&m_clickDelay, &QTimer::timeout, this, &CRadioButton::clickDelayDone);
    connect(this, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            handleStateChanged(Qt::Checked);
    });
}

void CRadioButton::setOffState(const QPixmap& picture)
{
    m_offPicture = picture;
    // A picture of 40 by 40 pixels with a device pixel ratio of 2 fixes the size at 20 by 20. A
    // null picture leaves the size as it was.
    if (!picture.isNull())
        setFixedSize(picture.deviceIndependentSize().toSize());
}

void CRadioButton::setClickDelay(int milliseconds)
{
    m_clickDelay.setInterval(std::max(milliseconds, 0));
}

void CRadioButton::handleStateChanged(int state)
{
    if (state == Qt::Checked)
        writeValue(m_onValue);
    else
        refresh();
}

void CRadioButton::showValue(int value)
{
    // A default or pasted value is stored even if it is another button's.
    if (!isSilent() && value != memoryValue())
        writeValue(value);
    // setChecked emits toggled, whose handler calls writeValue, so the silence must begin before
    // it.
    const TMemSilentHelper silence(silentCounter());
    setChecked(value == m_onValue);
    // The Tab key turns on the button it reaches, so it may only reach the one that is on.
    setFocusPolicy(value == m_onValue ? Qt::StrongFocus : Qt::NoFocus);
}

void CRadioButton::mousePressEvent(QMouseEvent* event)
{
    // A press during the click delay, or with a second button, is dropped and so starts no new
    // click.
    if (!std::exchange(m_pressed, true))
        QRadioButton::mousePressEvent(event);
}

void CRadioButton::mouseReleaseEvent(QMouseEvent* event)
{
    if (m_pressedPicture.isNull())
        clickDelayDone();
    else
        m_clickDelay.start();
    // Tested before the base class handles the release and clears the down state. Gaining focus
    // for this reason turns the button on in focusInEvent; if it already has focus, the click
    // does.
    if (isDown() && hitButton(event->pos())) {
        setFocusPolicy(Qt::StrongFocus);
        setFocus(Qt::OtherFocusReason);
    }
    QRadioButton::mouseReleaseEvent(event);
}

void CRadioButton::clickDelayDone()
{
    m_pressed = false;
    update();
}

void CRadioButton::focusInEvent(QFocusEvent* event)
{
    // Focus that only comes back with the window is no choice of the user's.
    const Qt::FocusReason reason = event->reason();
    if (reason != Qt::MouseFocusReason && reason != Qt::ActiveWindowFocusReason
        && reason != Qt::PopupFocusReason)
        setChecked(true);
    QRadioButton::focusInEvent(event);
}

void CRadioButton::focusOutEvent(QFocusEvent* event)
{
    // If the release never arrives, mousePressEvent would otherwise drop the presses that follow.
    m_pressed = false;
    QRadioButton::focusOutEvent(event);
}

QPixmap CRadioButton::picture() const
{
    if (!m_strip.isNull() && m_strip.frames >= FrameCount) {
        // The pressed frame goes before on and off. Only strip frames are greyed when disabled.
        const QPixmap frame = m_strip.frame(m_pressed ? Pressed : isChecked() ? On : Off);
        return isEnabled() ? frame : NS_Utilities::applyGreyTransformation(frame);
    }
    if (m_pressed && !m_pressedPicture.isNull())
        return m_pressedPicture;
    return isChecked() ? m_onPicture : m_offPicture;
}

void CRadioButton::paintEvent(QPaintEvent* event)
{
    const QPixmap look = picture();
    if (look.isNull()) {
        QRadioButton::paintEvent(event);
        return;
    }
    NS_Utilities::HPainter painter(this);
    painter.drawPixmap(0, 0, look);
    if (hasFocus())
        drawFocusRect(painter, *this);
}
