#pragma once

#include "platform/system/export.h"

#include <QLineEdit>

namespace NS_Utilities {

/// A field that covers its parent while the user types a number. Return proposes the number; Escape and the
/// loss of focus abandon it.
class VARUK_EXPORT CNumEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit CNumEdit(QWidget* parent, const char* name = nullptr);

    /// Opens with the number that the text starts with, written in the printf-style format.
    void doEdit(const QString& text, const QString& format);

signals:
    void numberProposed(double number);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void finish();
};

} // namespace NS_Utilities
