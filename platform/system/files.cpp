#include "platform/system/files.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

namespace {

constexpr qint64 LargestFile = 64 * 1024 * 1024;

} // namespace

QString matchPathCase(const QString& path)
{
    const QFileInfo file(QDir::cleanPath(path));
    if (path.isEmpty() || file.exists() || file.path() == file.filePath())
        return path;

    const QDir folder(matchPathCase(file.path()));
    for (const QString& name : folder.entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name)) {
        if (name.compare(file.fileName(), Qt::CaseInsensitive) == 0 && !folder.exists(file.fileName()))
            return folder.filePath(name);
    }
    return folder.filePath(file.fileName());
}

std::optional<Bytes> readFile(const QString& path)
{
    // Opening a pipe or a device could block for ever.
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly) || file.size() > LargestFile)
        return std::nullopt;

    Bytes contents(static_cast<std::size_t>(file.size()));
    const qint64 size = std::ssize(contents);
    if (size > 0 && file.read(reinterpret_cast<char*>(contents.data()), size) != size)
        return std::nullopt;
    return contents;
}

bool replaceFile(const QString& path, ByteView contents)
{
    // Flushing by hand makes a full disk show before the rename: commit() does not look at its own flush.
    QSaveFile file(path);
    const qint64 size = std::ssize(contents);
    return file.open(QIODevice::WriteOnly)
           && file.write(reinterpret_cast<const char*>(contents.data()), size) == size && file.flush()
           && file.commit();
}
