#pragma once

#include "addons/dialogs/dialog_form.h"

class AboutDialog : public DialogForm {
    Q_OBJECT

public:
    explicit AboutDialog(QWidget* parent);

    void execute();
};
