#pragma once

#include <QMessageBox>
#include <QPointer>

/// Shows plain text and returns the button that was chosen. Unlike QMessageBox's own functions it survives a
/// host that takes the parent window away meanwhile; the answer then is no button. GUI thread.
inline int runMessageBox(QMessageBox::Icon icon, const QString& caption, const QString& text, QWidget* parent,
                         QMessageBox::StandardButtons buttons = QMessageBox::Ok,
                         QMessageBox::StandardButton defaultButton = QMessageBox::NoButton)
{
    const QPointer box = new QMessageBox(icon, caption, text, buttons, parent);
    box->setTextFormat(Qt::PlainText);
    box->setDefaultButton(defaultButton);
    const int answer = box->exec();
    delete box;
    return answer;
}
