#pragma once

#include "tests/support/hosted_panels.h"

/// The hosted editor with a user who is in a hurry: changes are discarded and files overwritten when asked,
/// a reception that fails because it overlapped another is let go, and the file dialogs always get the one
/// document.
class BusyEditor : public HostedPanels {
public:
    explicit BusyEditor(std::function<void(ByteView)> surfaceListener);

    /// Chooses "New", "Open", "Save" or "Save As" and waits until it is done.
    void runFileCommand(const QString& item);
    /// Opens a command's dialog and closes it again.
    void glanceAt(int command);
    /// Closes every window that lets itself be closed.
    void closeWindows();
    /// Turns or switches the nth of the active window's controls by a key; `n` wraps round.
    void edit(unsigned n, Qt::Key key);

    const QString document = installation.filePath("song.n4q");
};
