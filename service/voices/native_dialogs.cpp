/*
 * Holds one dialog slot for each board, indexed by the board's place in a fixed list of names, and
 * closes dialogs one per call.
 */
#include "service/voices/native_dialogs.h"

#include "interfaces/client_services.h"

#include <QWidget>

int BoardNameToIndex(const QString& name)
{
    const QStringList boards{"XRB340-GH", "XRB340-GJ", "XRB340-GK", "XRB340-GM",
                             "XRB340-GN", "XRB340-GP", "XRB340-GQ"};
    return static_cast<int>(boards.indexOf(name));
}

void NativeDialogs::set(const QString& board, QWidget* dialog)
{
    if (const int index = BoardNameToIndex(board); index >= 0)
        m_dialogs[index] = dialog;
}

bool NativeDialogs::anyOpen() const
{
    return std::ranges::any_of(m_dialogs, [](const QWidget* dialog) { return dialog != nullptr; });
}

QWidget* NativeDialogs::closeNextOther(const QString& board, bool closeAll, IClientServices* services)
{
    // Index -1 matches no slot, so with closeAll, or for an unknown board, nothing is kept.
    const int keptIndex = closeAll ? -1 : BoardNameToIndex(board);
    QWidget* kept = nullptr;
    for (int index = 0; index < std::ssize(m_dialogs); ++index) {
        if (index == keptIndex) {
            // Reached only if no earlier slot held a dialog: with one open in slot 0 and the board
            // at 2, the answer is null.
            kept = m_dialogs[index];
        } else if (QWidget* dialog = std::exchange(m_dialogs[index], nullptr)) {
            if (services)
                services->CS_closeEditor(dialog);
            break;
        }
    }
    return kept;
}
