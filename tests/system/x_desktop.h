#pragma once

#include "tests/support/child_process.h"

#include <QMargins>
#include <QSize>
#include <QTemporaryDir>

/// An X server without a screen, and a window manager on it. An application object that is made afterwards
/// uses it, and nothing of the desktop on which the test was started, and so do the programs that the test
/// starts. Throws if either does not come up.
class XDesktop {
public:
    /// `panels` are the strips along the screen's edges that the desktop keeps for itself, as a desktop's
    /// panels and task bars do: the window manager leaves windows only the rest (_NET_WORKAREA).
    explicit XDesktop(QSize screen = {1280, 1024}, QMargins panels = {});

private:
    QTemporaryDir m_folder;
    std::optional<ChildProcess> m_server;
    std::optional<ChildProcess> m_windowManager;
};
