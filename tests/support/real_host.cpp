#include "tests/support/real_host.h"

#include "tests/support/temporary_installation.h"

#include <QCoreApplication>

QStringList realHostCommand(const QString& project, const QString& probe, const QString& probeArgument)
{
    return probedCommand({builtInstallation() + "/varuk-host", project}, probe, probeArgument);
}

QStringList probedCommand(const QStringList& program, const QString& probe, const QString& probeArgument)
{
    // The thread sanitizer cannot follow Qt's own threads, which only the test programs switch off.
    QStringList command{"env", "TSAN_OPTIONS=report_bugs=0"};
    if (!probe.isEmpty()) {
        command << "QT_PLUGIN_PATH=" + QCoreApplication::applicationDirPath()
                << "QT_QPA_GENERIC_PLUGINS=" + probe + ':' + probeArgument;
    }
    return command + program;
}
