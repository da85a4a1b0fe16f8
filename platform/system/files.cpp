#include "platform/system/files.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>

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

namespace {

/// What every temporary file of a replacement is called: ".song.varuk.varuk-saving-" and six letters or
/// digits. No user names a file so by accident, so what is left under such a name is ours to remove.
constexpr QLatin1String SavingMarker(".varuk-saving-");
constexpr int RandomLetters = 6;

QString savingPrefix(const QString& fileName)
{
    return '.' + fileName + SavingMarker;
}

QString savingName(const QString& prefix)
{
    static constexpr char Letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QString name = prefix;
    for (int letter = 0; letter < RandomLetters; ++letter)
        name += QLatin1Char(Letters[QRandomGenerator::global()->bounded(int(sizeof Letters) - 1)]);
    return name;
}

bool isSavingName(const QString& name, const QString& prefix)
{
    return name.size() == prefix.size() + RandomLetters && name.startsWith(prefix)
           && std::all_of(name.begin() + prefix.size(), name.end(),
                          [](QChar letter) { return letter.isLetterOrNumber() && letter.unicode() < 0x80; });
}

/// A save that runs holds its temporary file locked until it has renamed it, so only the files of saves that
/// were cut off are taken.
void removeLeftovers(const QDir& folder, const QString& prefix)
{
    for (const QString& name : folder.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        if (!isSavingName(name, prefix))
            continue;
        const QByteArray path = QFile::encodeName(folder.filePath(name));
        const int file = ::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
        if (file < 0)
            continue;
        if (flock(file, LOCK_EX | LOCK_NB) == 0)
            ::unlink(path.constData());
        ::close(file);
    }
}

bool writeAll(int file, ByteView contents)
{
    while (!contents.empty()) {
        const ssize_t written = ::write(file, contents.data(), contents.size());
        if (written < 0 && errno != EINTR)
            return false;
        contents = contents.subspan(static_cast<std::size_t>(std::max<ssize_t>(written, 0)));
    }
    return true;
}

/// Tries fresh names until `make` does not find the name taken. The name, or nothing.
template <class Make>
std::optional<QByteArray> underFreshName(const QDir& folder, const QString& prefix, Make make)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QByteArray path = QFile::encodeName(folder.filePath(savingName(prefix)));
        if (make(path))
            return path;
        if (errno != EEXIST)
            return std::nullopt;
    }
    return std::nullopt;
}

/// The new contents, written and on the disk, but not yet under the file's name. Where the file system allows
/// it, the file has no name at all until it is whole, so that a kill while writing leaves nothing behind.
class Replacement {
public:
    Replacement(const QDir& folder, const QString& prefix)
        : m_folder(folder)
        , m_prefix(prefix)
    {
        const QByteArray folderPath = QFile::encodeName(folder.path());
        m_file = ::open(folderPath.constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
        if (m_file < 0) {
            m_path = underFreshName(folder, prefix, [this](const QByteArray& path) {
                m_file = ::open(path.constData(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0666);
                return m_file >= 0;
            });
        }
        if (m_file >= 0)
            flock(m_file, LOCK_EX);
    }
    Replacement(const Replacement&) = delete;
    Replacement& operator=(const Replacement&) = delete;
    ~Replacement()
    {
        if (m_path)
            ::unlink(m_path->constData());
        if (m_file >= 0)
            ::close(m_file);
    }

    bool write(ByteView contents, std::optional<mode_t> mode)
    {
        return m_file >= 0 && (!mode || fchmod(m_file, *mode) == 0) && writeAll(m_file, contents)
               && fsync(m_file) == 0;
    }

    /// The file's lock outlasts the rename, and holds until this object goes.
    bool replace(const QString& target)
    {
        if (!m_path) {
            const QByteArray unnamed = "/proc/self/fd/" + QByteArray::number(m_file);
            m_path = underFreshName(m_folder, m_prefix, [&unnamed](const QByteArray& path) {
                return linkat(AT_FDCWD, unnamed.constData(), AT_FDCWD, path.constData(), AT_SYMLINK_FOLLOW)
                       == 0;
            });
        }
        if (!m_path || ::rename(m_path->constData(), QFile::encodeName(target).constData()) != 0)
            return false;
        m_path.reset();
        // Without this, a power cut could bring back the old file under the name, or none.
        const int folder =
            ::open(QFile::encodeName(m_folder.path()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (folder >= 0) {
            fsync(folder);
            ::close(folder);
        }
        return true;
    }

private:
    QDir m_folder;
    QString m_prefix;
    int m_file = -1;
    std::optional<QByteArray> m_path; ///< while the file has a name of its own
};

} // namespace

bool replaceFile(const QString& path, ByteView contents)
{
    QFileInfo file(path);
    // A link is followed, so that it still leads to the file afterwards.
    if (file.isSymLink())
        file.setFile(file.symLinkTarget());
    if (file.isDir() || (file.exists() && !file.isWritable()))
        return false;
    std::optional<mode_t> mode;
    if (struct stat existing{};
        ::stat(QFile::encodeName(file.absoluteFilePath()).constData(), &existing) == 0)
        mode = existing.st_mode & 07777;

    const QString prefix = savingPrefix(file.fileName());
    removeLeftovers(file.absoluteDir(), prefix);
    Replacement replacement(file.absoluteDir(), prefix);
    return replacement.write(contents, mode) && replacement.replace(file.absoluteFilePath());
}
