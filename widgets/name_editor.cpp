#include "widgets/name_editor.h"

#include <QKeyEvent>
#include <QRegularExpressionValidator>

CNameEditor::CNameEditor(QWidget* parent, const char* name)
    : QLineEdit(parent)
{
    setObjectName(name);
    const QRegularExpression storable(R"([A-Za-z0-9\s/!$%&*+,\-.:;<=>?@^_'`()\[\]"#\\]*)");
    setValidator(new QRegularExpressionValidator(storable, this));
}

void CNameEditor::setText(const QString& text)
{
    static const QRegularExpression nonBlank(R"(\S)");
    const qsizetype first = text.indexOf(nonBlank);
    switch (m_trimming) {
    case TrimLeading: QLineEdit::setText(first < 0 ? text : text.mid(first)); break;
    case TrimTrailing:
        QLineEdit::setText(first < 0 ? text : text.left(text.lastIndexOf(nonBlank) + 1));
        break;
    case TrimBoth: QLineEdit::setText(text.trimmed()); break;
    default: QLineEdit::setText(text);
    }
}

void CNameEditor::forceAbort()
{
    m_editing = false;
    emit abortEdit();
}

void CNameEditor::finishEditing()
{
    m_editing = false;
    emit acceptEdit();
}

void CNameEditor::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    if (m_editing && (key == Qt::Key_Escape || key == Qt::Key_Return || key == Qt::Key_Enter)) {
        if (key == Qt::Key_Escape)
            forceAbort();
        else
            finishEditing();
        clearFocus();
        if (QWidget* parent = parentWidget())
            parent->setFocus();
    }
    QLineEdit::keyPressEvent(event);
}

void CNameEditor::focusInEvent(QFocusEvent* event)
{
    m_editing = true;
    QLineEdit::focusInEvent(event);
}

void CNameEditor::focusOutEvent(QFocusEvent* event)
{
    if (m_editing)
        finishEditing();
    QLineEdit::focusOutEvent(event);
}
