#include "widgets/common/editor_focus.h"

#include "interfaces/add_on_interface.h"

#include <QWidget>

void focusEnclosingEditor(QWidget& control)
{
    for (QWidget* widget = &control; widget; widget = widget->parentWidget()) {
        if (dynamic_cast<IEditorExtensions*>(widget)) {
            widget->setFocus();
            return;
        }
    }
}
