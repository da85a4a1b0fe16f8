/*
 * Keeps a control's optional ready picture and, when it paints, chooses between that picture and
 * the control's own drawing code.
 */
#include "widgets/common/control_look.h"

#include "platform/utilities/widget_painter.h"

#include <QWidget>

ControlLook::ControlLook(QWidget* widget)
    : m_widget(widget)
{
}

void ControlLook::updateErasePixmap(const QPixmap& ready)
{
    m_readyLook = ready;
    m_widget->update();
}

void ControlLook::paintLook()
{
    NS_Utilities::HPainter painter(m_widget);
    if (m_readyLook.isNull())
        repaintScreenPrimitive(painter);
    else
        painter.drawPixmap(0, 0, m_readyLook);
}

bool ControlLook::showsFocus(const QColor& focusColor) const
{
    // An invalid colour switches the focus look off.
    return focusColor.isValid() && m_widget->hasFocus();
}
