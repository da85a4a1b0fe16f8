#pragma once

class QMouseEvent;
class QPoint;
class QWidget;

/// Where the top left corner of a control's pop-up belongs, on the screen.
QPoint popupCorner(const QWidget& owner);

/// The control never sees the end of the click that opened its pop-up, so it is sent one when that closes.
void releasePopupOwner(QWidget& owner);

/// For a press that reaches an open pop-up: one on the owner is only to close it, not to open it again.
void swallowPressOnOwner(QWidget& popup, const QWidget* owner, const QMouseEvent& press);
