/*
 * Turns mouse presses and double clicks inside the hot rectangle, and two keys while the focus
 * shows, into signals.
 */
#include "widgets/hotspot_label.h"

#include <QKeyEvent>

CHotspotLabel::CHotspotLabel(QWidget* parent, const char*)
    : CLabelDisplay(parent)
{
}

void CHotspotLabel::mousePressEvent(QMouseEvent* event)
{
    // Points on the rectangle's edge do not count, and an unset hot spot contains no point.
    if ((m_hotButtons & event->button()) && isHot(event->pos()))
        emit hotspotClicked();
}

void CHotspotLabel::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !isHot(event->pos()))
        return;
    emit hotspotDoubleClicked();
    emit hotspotDoubleClicked(NS_Utilities::buttonState(event->modifiers()));
}

void CHotspotLabel::keyPressEvent(QKeyEvent* event)
{
    if (!showsFocus(focusColor()))
        return;
    if (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return)
        emit hotspotClicked();
    else
        event->ignore();
}
