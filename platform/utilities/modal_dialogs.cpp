/*
 * Finds the visible modal dialogs among the application's top-level windows and ends them one by
 * one. The list holds guarded pointers, because closing one dialog may delete another that is
 * still to come.
 */
#include "platform/utilities/modal_dialogs.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>

namespace {

std::vector<QPointer<QDialog>> openDialogs()
{
    std::vector<QPointer<QDialog>> dialogs;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        auto* dialog = qobject_cast<QDialog*>(window);
        if (dialog && dialog->isModal() && dialog->isVisible())
            dialogs.emplace_back(dialog);
    }
    return dialogs;
}

} // namespace

bool TModalDialogObserver::moreProcessingNeeded() const
{
    return !openDialogs().empty();
}

void TModalDialogObserver::cancelAllDialogs()
{
    // Closing comes first because only then does a message box answer with its escape button.
    for (const QPointer<QDialog>& dialog : openDialogs()) {
        // close() may itself delete the dialog, hence the second test before reject().
        if (dialog && !dialog->close() && dialog)
            dialog->reject();
        // Catches a dialog whose own reject() keeps it open.
        if (dialog && dialog->isVisible())
            dialog->done(QDialog::Rejected);
    }
}
