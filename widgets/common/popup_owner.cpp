/*
 * Places a pop-up under its owner and evens out the mouse events that opening and closing it
 * disturb.
 */
#include "widgets/common/popup_owner.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QWidget>

QPoint popupCorner(const QWidget& owner)
{
    return owner.mapToGlobal(QPoint(0, owner.height() - 1));
}

void releasePopupOwner(QWidget& owner)
{
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(), owner.mapToGlobal(QPointF()), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&owner, &release);
}

void swallowPressOnOwner(QWidget& popup, const QWidget* owner, const QMouseEvent& press)
{
    const bool onOwner =
        owner && owner->rect().contains(owner->mapFromGlobal(press.globalPosition().toPoint()));
    // With this attribute set, Qt does not pass the closing press on to the widget below.
    popup.setAttribute(Qt::WA_NoMouseReplay, onOwner);
}
