/*
 * Turns a value into a frame of the strip when painting, and a left press and release into a
 * click. The frame number itself isn't stored.
 */
#include "widgets/state_display.h"

#include "platform/utilities/utilities.h"

#include <QMouseEvent>
#include <algorithm>
#include <utility>

StateDisplayWidget::StateDisplayWidget(QWidget* parent, const char*)
    : QFrame(parent)
    , BoundControl(this, Operations::RefreshOnly, Loading::OnConnection)
    , ControlLook(this)
{
    setNumDefaultKind(0);
    setUndoEnable(false);
    setFocusPolicy(Qt::ClickFocus);
}

int StateDisplayWidget::pixmapId(int value) const
{
    // Without boolean logic and with 4 frames, 9 shows frame 3 and `NoValueYet` shows frame 0.
    const int frame = m_state.booleanLogic ? int(value == m_state.cmpValue) : value;
    return std::max(0, std::min(frame, m_state.strip.frames - 1));
}

void StateDisplayWidget::setValue(int value)
{
    // While `mainThreadRunning` is false the value is dropped, not stored, so the same value can
    // still cause a repaint later.
    if (NS_Utilities::mainThreadRunning() && std::exchange(m_state.value, value) != value)
        updateErasePixmap();
}

bool StateDisplayWidget::event(QEvent* event)
{
    if (event->type() == QEvent::Polish && m_state.strip.frames > 0 && !m_state.strip.isNull())
        setFixedSize(m_state.strip.frameSize());
    return QFrame::event(event);
}

void StateDisplayWidget::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        m_state.pressed = true;
}

void StateDisplayWidget::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && std::exchange(m_state.pressed, false))
        emit clicked(partNumber());
}
