#pragma once

class QWidget;

/// After the wheel turned `control`: a control that has the keys keeps them, so that the arrows go on
/// stepping what was clicked and then turned. Any other control hands them to the editor window it lies in,
/// if there is one, so that no key steps a control the user has since turned away from.
void focusAfterWheel(QWidget& control);
