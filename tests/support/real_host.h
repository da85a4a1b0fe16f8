#pragma once

#include <QStringList>

/// The command that starts the delivered varuk-host on a project. Qt loads the probe (`varuk_probe` in
/// CMake), if one is named, into it, so the program itself needs no hook for being tested.
QStringList realHostCommand(const QString& project, const QString& probe = {},
                            const QString& probeArgument = {});
/// The same for another program, which is to be compared with the host.
QStringList probedCommand(const QStringList& program, const QString& probe,
                          const QString& probeArgument = {});
