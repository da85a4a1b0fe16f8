/*
 * Sets up a folder that takes the place of the built installation by way of an environment
 * variable. The constructor points the variable at the folder and fills it unless it is to stay
 * empty; the destructor clears the variable before the folder itself is removed.
 */
#include "tests/support/temporary_installation.h"

#include "platform/system/module_folder.h"

#include <QDirIterator>

namespace {

void makeFolderFor(const QString& file)
{
    QDir().mkpath(QFileInfo(file).path());
}

} // namespace

QString builtInstallation()
{
    // A module in /b/tests gives /b/tests/../app, which is cleaned to /b/app.
    return QDir::cleanPath(QFileInfo(GetModuleFileName()).path() + "/../app");
}

TemporaryInstallation::TemporaryInstallation(Contents contents)
{
    qputenv(InstallationVariable, QFile::encodeName(path()));
    if (contents == Contents::Empty)
        return;

    const QDir built(builtInstallation());
    for (QDirIterator files(built.path(), QDir::Files, QDirIterator::Subdirectories); files.hasNext();) {
        const QFileInfo file = files.nextFileInfo();
        const QString target = filePath(built.relativeFilePath(file.filePath()));
        // Neither link() nor copy() creates the folders that lead to the target.
        makeFolderFor(target);
        if (file.isExecutable())
            QFile::link(file.filePath(), target);
        else
            QFile::copy(file.filePath(), target);
    }
}

TemporaryInstallation::~TemporaryInstallation()
{
    qunsetenv(InstallationVariable);
}

QString TemporaryInstallation::write(const QString& name, const QByteArray& contents) const
{
    QFile file(filePath(name));
    makeFolderFor(file.fileName());
    if (!file.open(QIODevice::WriteOnly) || file.write(contents) != contents.size())
        qFatal("Cannot write %s", qPrintable(file.fileName()));
    return file.fileName();
}
