/*
 * Restricts a line edit to storable characters, trims blanks from text that is set by code, and
 * tracks whether an edit is in progress. Gaining focus opens an edit; Escape aborts it, while
 * Return, Enter or loss of focus accepts it. A key that ends the edit clears the shared flag
 * first, so the focus loss that follows emits nothing.
 */
#include "widgets/name_editor.h"

#include "platform/utilities/number_text.h"
#include "widgets/common/object_name.h"

#include <QKeyEvent>
#include <QValidator>
#include <algorithm>

namespace {

using NS_Utilities::isBlank;

/// The instrument stores the printable ASCII characters but braces, bar and tilde, and blanks.
bool isStorable(QChar c)
{
    return isBlank(c) || (c >= u' ' && c <= u'}' && c != u'{' && c != u'|' && c != u'}');
}

class StorableText : public QValidator {
public:
    using QValidator::QValidator;

    // Never answers Intermediate, so a character is taken or refused as it is typed. Empty text
    // passes, since all_of holds for no characters.
    State validate(QString& input, int&) const override
    {
        return std::ranges::all_of(input, isStorable) ? Acceptable : Invalid;
    }
};

} // namespace

CNameEditor::CNameEditor(QWidget* parent, const char* name)
    : QLineEdit(parent)
{
    nameObject(*this, name);
    setValidator(new StorableText(this));
}

void CNameEditor::setText(const QString& text)
{
    const auto nonBlank = [](QChar c) { return !isBlank(c); };
    const auto first = std::ranges::find_if(text, nonBlank);
    switch (m_trimming) {
    // With " ab " the first non-blank is at 1, which leaves "ab "; TrimTrailing keeps 3
    // characters, " ab". Text of blanks alone is set unchanged in these two modes.
    case TrimLeading:
        QLineEdit::setText(first == text.end() ? text : text.sliced(first - text.begin()));
        break;
    case TrimTrailing:
        QLineEdit::setText(first == text.end()
                               ? text
                               : text.first(std::ranges::find_if(text.rbegin(), text.rend(), nonBlank).base()
                                            - text.begin()));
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
        // The edit is already closed here, so the focusOutEvent that this sets off does not accept
        // it after an Escape.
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
