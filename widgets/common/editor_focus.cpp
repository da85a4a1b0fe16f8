#include "widgets/common/editor_focus.h"

#include "interfaces/add_on_interface.h"

#include <QWidget>

void focusAfterWheel(QWidget& control)
{
    // Its window's focus widget, not only the application's: a dialog that came up meanwhile takes nothing
    // from the control that gets the keys once the user is back.
    if (control.window()->focusWidget() == &control)
        return;
    for (QWidget* widget = &control; widget; widget = widget->parentWidget()) {
        if (dynamic_cast<IEditorExtensions*>(widget)) {
            widget->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
}
