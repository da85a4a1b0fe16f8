#pragma once

#include "platform/system/export.h"

#include <QLineEdit>

/// A line editor for names: it takes only characters that the instrument can store, and says how an edit
/// ended. `QLineEdit::setText` is not virtual: call and connect `CNameEditor::setText`.
class VARUK_EXPORT CNameEditor : public QLineEdit {
    Q_OBJECT
    Q_PROPERTY(TrancateMode trancateMode READ trancateMode WRITE setTrancateMode)

public:
    /// Which blanks `setText` drops.
    enum TrancateMode { KeepBlanks, TrimLeading, TrimTrailing, TrimBoth };
    Q_ENUM(TrancateMode)

    explicit CNameEditor(QWidget* parent = nullptr, const char* name = nullptr);

    TrancateMode trancateMode() const { return m_trimming; }

public slots:
    void forceAbort();
    void finishEditing();
    void setText(const QString& text);
    void setTrancateMode(CNameEditor::TrancateMode mode) { m_trimming = mode; }

signals:
    void abortEdit();
    void acceptEdit();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    TrancateMode m_trimming = KeepBlanks;
    bool m_editing = false;
};
