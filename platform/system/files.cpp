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
#include <atomic>
#include <cerrno>
#include <cstdlib>

namespace {

constexpr qint64 LargestFile = 64 * 1024 * 1024;

std::atomic<bool> s_namedFromTheStart = false;
std::atomic<bool> s_folderSyncsFail = false;

/// The folder of a path and the last name in it. The folder of a bare name is the current one.
std::pair<QByteArray, QByteArray> splitPath(const QByteArray& path)
{
    const qsizetype slash = path.lastIndexOf('/');
    if (slash < 0)
        return {".", path};
    return {slash == 0 ? QByteArray("/") : path.left(slash), path.mid(slash + 1)};
}

/// Where a link leads, or nothing if the name is no link.
std::optional<QByteArray> linkTarget(const QByteArray& path)
{
    struct stat entry {};
    if (::lstat(path.constData(), &entry) != 0 || !S_ISLNK(entry.st_mode))
        return std::nullopt;
    // Some file systems give no size for a link.
    for (qsizetype size = std::max<qsizetype>(entry.st_size, 255) + 1;; size *= 2) {
        QByteArray target(size, Qt::Uninitialized);
        const ssize_t length = ::readlink(path.constData(), target.data(), static_cast<std::size_t>(size));
        if (length < 0)
            return std::nullopt;
        if (length < size)
            return target.left(length);
    }
}

/// The path with every link and "." or ".." resolved, or nothing (errno says why).
std::optional<QByteArray> realPath(const QByteArray& path)
{
    const std::unique_ptr<char, decltype(&std::free)> real(::realpath(path.constData(), nullptr), &std::free);
    return real ? std::optional(QByteArray(real.get())) : std::nullopt;
}

/// True if the folder of the path is spelled as it lies on the disk, as linkedFile() gives it.
bool inItsOwnSpelling(const QString& path)
{
    const QByteArray folder = splitPath(QFile::encodeName(path)).first;
    return realPath(folder) == folder;
}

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

std::optional<QString> linkedFile(const QString& path)
{
    QByteArray current = QFile::encodeName(path);
    for (int links = 0; links <= LinksFollowed; ++links) {
        const auto [folder, name] = splitPath(current);
        // These name a folder, which no link replaces.
        if (name.isEmpty() || name == "." || name == "..")
            return QFile::decodeName(current);
        // A relative link leads from the folder in which it lies, which only its own spelling shows.
        const std::optional<QByteArray> real = realPath(folder);
        if (!real)
            return errno == ELOOP ? std::nullopt : std::optional(QFile::decodeName(current));
        QByteArray file = *real;
        if (!file.endsWith('/'))
            file += '/';
        file += name;
        const std::optional<QByteArray> target = linkTarget(file);
        if (!target)
            return QFile::decodeName(file);
        current = target->startsWith('/') ? *target : file.left(file.size() - name.size()) + *target;
    }
    return std::nullopt;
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
        if (!s_namedFromTheStart)
            m_file = ::open(folderPath.constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
        if (m_file >= 0)
            flock(m_file, LOCK_EX);
        else
            m_path =
                underFreshName(folder, prefix, [this](const QByteArray& path) { return makeNamed(path); });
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
        // Without this, a power cut could bring back the old file under the name, or none. A folder that may
        // not be read cannot be opened for it, and some file systems have no way to do it (EINVAL).
        const int folder =
            ::open(QFile::encodeName(m_folder.path()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (folder < 0)
            return true;
        const int result = s_folderSyncsFail ? (errno = EIO, -1) : fsync(folder);
        const bool synced = result == 0 || errno == EINVAL;
        ::close(folder);
        return synced;
    }

private:
    /// Another save of the file may take the new name for a leftover and remove it before it is locked.
    /// Once it is locked and still under its name, no other save removes it.
    bool makeNamed(const QByteArray& path)
    {
        m_file = ::open(path.constData(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0666);
        if (m_file < 0)
            return false;
        struct stat opened {};
        struct stat named {};
        if (flock(m_file, LOCK_EX) == 0 && fstat(m_file, &opened) == 0
            && ::lstat(path.constData(), &named) == 0 && opened.st_dev == named.st_dev
            && opened.st_ino == named.st_ino)
            return true;
        ::close(m_file);
        m_file = -1;
        // Another name, then.
        errno = EEXIST;
        return false;
    }

    QDir m_folder;
    QString m_prefix;
    int m_file = -1;
    std::optional<QByteArray> m_path; ///< while the file has a name of its own
};

} // namespace

bool replaceFile(const QString& path, ByteView contents)
{
    // Every link is followed, so that each still leads to the file afterwards.
    const std::optional<QString> target = linkedFile(path);
    if (!target)
        return false;
    // A folder that is missing or cannot be searched has no spelling of its own, and the ".." in its path
    // would be read past the links before it.
    if (!inItsOwnSpelling(*target))
        return false;
    const QFileInfo file(*target);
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

NamedTemporaryFiles::NamedTemporaryFiles()
{
    s_namedFromTheStart = true;
}

NamedTemporaryFiles::~NamedTemporaryFiles()
{
    s_namedFromTheStart = false;
}

FailingFolderSyncs::FailingFolderSyncs()
{
    s_folderSyncsFail = true;
}

FailingFolderSyncs::~FailingFolderSyncs()
{
    s_folderSyncsFail = false;
}
