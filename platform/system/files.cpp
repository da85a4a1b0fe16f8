#include "platform/system/files.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

#include <sys/mman.h>

#include <algorithm>
#include <array>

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

QStringList entriesEndingIn(const QString& folder, QStringView suffix)
{
    QStringList names = QDir(folder).entryList(QDir::AllEntries, QDir::Size);
    names.removeIf([suffix](const QString& name) { return !name.endsWith(suffix, Qt::CaseInsensitive); });
    return names;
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

void SparseBytes::Unmap::operator()(std::uint8_t* pages) const
{
    munmap(pages, length);
}

std::optional<SparseBytes> readSparseFile(const QString& path)
{
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly) || file.size() > LargestFile)
        return std::nullopt;
    SparseBytes contents;
    contents.m_size = static_cast<std::size_t>(file.size());
    if (contents.m_size == 0)
        return contents;

    // Pages that are never written read as zeros and take no memory.
    void* pages = mmap(nullptr, contents.m_size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (pages == MAP_FAILED)
        return std::nullopt;
    contents.m_pages = {static_cast<std::uint8_t*>(pages), SparseBytes::Unmap{contents.m_size}};
    constexpr std::size_t PageSize = 4096;
    std::array<std::uint8_t, PageSize> page;
    for (std::size_t start = 0; start < contents.m_size; start += PageSize) {
        const auto length = static_cast<qint64>(std::min(PageSize, contents.m_size - start));
        if (file.read(reinterpret_cast<char*>(page.data()), length) != length)
            return std::nullopt;
        if (std::any_of(page.begin(), page.begin() + length, [](std::uint8_t byte) { return byte != 0; }))
            std::copy_n(page.begin(), length, contents.m_pages.get() + start);
    }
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
