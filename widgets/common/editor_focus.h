#pragma once

class QWidget;

/// Gives the keyboard focus to the editor window that the control lies in, if there is one. The wheel does
/// this, so that a control which was only rolled over does not keep the keys.
void focusEnclosingEditor(QWidget& control);
