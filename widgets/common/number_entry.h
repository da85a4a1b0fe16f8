#pragma once

#include "platform/utilities/number_editor.h"

/// Lets the user type a number over a control, which receives it in its `acceptNum`.
template <typename Control>
void openNumberEntry(Control& control, const QString& text, const QString& format)
{
    using NS_Utilities::CNumEdit;
    auto* editor = control.template findChild<CNumEdit*>(QString(), Qt::FindDirectChildrenOnly);
    if (!editor) {
        editor = new CNumEdit(&control);
        QObject::connect(editor, &CNumEdit::numberProposed, &control, &Control::acceptNum);
    }
    editor->doEdit(text, format.isNull() ? QStringLiteral("%.1f") : format);
}
