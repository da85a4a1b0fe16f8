#include "host/project.h"

#include "host/editor_plugin.h"
#include "platform/system/files.h"

#include <QDir>
#include <QStandardPaths>

namespace {

QString defaultPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/varuk/default.varuk";
}

} // namespace

// The path is made absolute because the editor changes the current folder.
Project::Project(EditorPlugin& editor, const QString& path)
    : m_editor(editor)
    , m_path(path.isEmpty() ? defaultPath() : QFileInfo(path).absoluteFilePath())
{
    if (path.isEmpty())
        QFileInfo(m_path).dir().mkpath(".");
}

QString Project::name() const
{
    return m_path == defaultPath() ? QString() : QFileInfo(m_path).completeBaseName();
}

bool Project::load()
{
    if (!QFileInfo::exists(m_path))
        return true;
    std::optional<Bytes> stream = readFile(m_path);
    m_protected = !stream || !m_editor.load(std::move(*stream));
    return !m_protected;
}

bool Project::hasUnsavedChanges() const
{
    return m_saveFailed || m_editor.isModified();
}

bool Project::save()
{
    return !m_protected && saveAs(m_path);
}

bool Project::saveAs(const QString& path)
{
    const std::optional<Bytes> stream = m_editor.save();
    m_saveFailed = !stream || !replaceFile(path, *stream);
    if (m_saveFailed)
        return false;
    m_path = QFileInfo(path).absoluteFilePath();
    m_protected = false;
    return true;
}
