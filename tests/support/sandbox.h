#pragma once

#include <QTemporaryDir>

/// Keeps the process away from the user's display, home, settings and registry. One is made before the
/// application object.
class Sandbox {
public:
    Sandbox();

    /// Forgets the settings, registry and data that were stored so far.
    void reset();

private:
    QTemporaryDir m_home;
};
