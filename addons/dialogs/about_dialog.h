/*
 * Declares the About box, whose two changing labels are filled in by execute().
 */
#pragma once

#include "addons/dialogs/dialog_form.h"

class QLabel;

class AboutDialog : public DialogForm {
    Q_OBJECT

public:
    explicit AboutDialog(QWidget* parent);

    void execute();

private:
    QLabel* const m_version;
    QLabel* const m_copyright;
};
