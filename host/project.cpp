#include "host/project.h"

#include "host/editor_plugin.h"
#include "platform/system/files.h"

#include <QDir>
#include <QLockFile>
#include <QStandardPaths>

namespace {

QString defaultPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/varuk/default.varuk";
}

bool isHeldElsewhere(const QLockFile& lock)
{
    return lock.error() == QLockFile::LockFailedError;
}

/// The file that a save of the project at `path` writes. A chain of links without end leaves the path as it
/// is, where no save can write.
QString writtenFile(const QString& path)
{
    return linkedFile(path).value_or(path);
}

/// The lock on the project file `file`: held, unless another host holds it or no lock can be made there, as
/// in a folder that is missing or cannot be written.
std::unique_ptr<QLockFile> lockProject(const QString& file)
{
    auto lock = std::make_unique<QLockFile>(file + ".lock");
    // A host may run for days, so only a lock whose process is gone counts as left behind, never an old one.
    lock->setStaleLockTime(0);
    qint64 process = 0;
    QString host;
    QString program;
    // A host killed between making its lock and writing its name in it leaves one that names nobody. Removing
    // it fails while its maker lives, which holds the file locked from the start.
    if (!lock->tryLock(0) && isHeldElsewhere(*lock) && !lock->getLockInfo(&process, &host, &program)
        && lock->removeStaleLockFile())
        lock->tryLock(0);
    return lock;
}

Project::Holder holderOf(const QLockFile& lock, const QString& file)
{
    Project::Holder holder;
    holder.lockFile = file + ".lock";
    if (isHeldElsewhere(lock))
        lock.getLockInfo(&holder.process, &holder.host, &holder.application);
    return holder;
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

Project::~Project() = default;

QString Project::name() const
{
    return m_path == defaultPath() ? QString() : QFileInfo(m_path).completeBaseName();
}

bool Project::claim()
{
    m_lockedFile = writtenFile(m_path);
    m_lock = lockProject(m_lockedFile);
    m_holder = holderOf(*m_lock, m_lockedFile);
    return isClaimed();
}

bool Project::isClaimed() const
{
    return m_lock && !isHeldElsewhere(*m_lock);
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

Project::Saved Project::save()
{
    return m_protected ? Saved::Failed : saveAs(m_path);
}

Project::Saved Project::saveAs(const QString& path)
{
    const QString target = QFileInfo(path).absoluteFilePath();
    const std::optional<QString> file = linkedFile(target);
    if (!file) {
        m_saveFailed = true;
        return Saved::LinksWithoutEnd;
    }
    // Where no lock could be made before, one may be made now. A link that leads elsewhere since the last
    // save leads to a file that is locked afresh.
    const bool same = *file == m_lockedFile;
    std::unique_ptr<QLockFile> lock =
        same && m_lock && m_lock->isLocked() ? std::move(m_lock) : lockProject(*file);
    if (isHeldElsewhere(*lock)) {
        m_holder = holderOf(*lock, *file);
        return Saved::OpenElsewhere;
    }
    const std::optional<Bytes> stream = m_editor.save();
    m_saveFailed = !stream || !replaceFile(*file, *stream);
    if (m_saveFailed) {
        if (same)
            m_lock = std::move(lock);
        return Saved::Failed;
    }
    m_path = target;
    m_lockedFile = *file;
    m_lock = std::move(lock);
    m_protected = false;
    return Saved::Yes;
}
