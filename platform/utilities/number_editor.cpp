/*
 * Runs a line editor that stays hidden until doEdit() fills it and shows it over its parent.
 * Return and Escape both end in finish(), which gives the focus back to the parent; the text
 * outlives the hiding, so Return can still read it.
 */
#include "platform/utilities/number_editor.h"

#include "platform/utilities/number_text.h"

#include <QKeyEvent>

namespace NS_Utilities {

CNumEdit::CNumEdit(QWidget* parent, const char* name)
    : QLineEdit(parent)
{
    setObjectName(name);
    setFrame(false);
    setAlignment(Qt::AlignCenter);
    hide();
}

void CNumEdit::doEdit(const QString& text, const QString& format)
{
    const std::optional<double> number = leadingNumber(text);
    // A text that starts with no number opens the field empty.
    setText(number ? formatNumber(format, *number).trimmed() : QString());
    if (const QWidget* field = parentWidget())
        setGeometry(field->rect());
    show();
    selectAll();
    setFocus();
}

void CNumEdit::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Closing comes before the signal, so that a slot that opens the field again does not have
        // it hidden afterwards.
        finish();
        if (const std::optional<double> number = leadingNumber(text()))
            emit numberProposed(*number);
        break;
    case Qt::Key_Escape: finish(); break;
    default: QLineEdit::keyPressEvent(event);
    }
    // The control underneath must not step while its number is being typed.
    event->accept();
}

void CNumEdit::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    // The field's own context menu takes the focus as a popup and must not close it.
    if (event->reason() != Qt::PopupFocusReason)
        hide();
}

void CNumEdit::finish()
{
    if (QWidget* field = parentWidget())
        field->setFocus();
    hide();
}

} // namespace NS_Utilities
