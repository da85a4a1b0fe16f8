#pragma once

#include "platform/system/bytes.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

/// The path as it is spelled on disk: names in the installation match without regard to case. An exact
/// match wins, and names that match nothing stay as given, so the result also suits a file to be created.
QString matchPathCase(const QString& path);

/// The names in the folder that end in `suffix`, whatever its case, largest file first. Qt's own name filters
/// would compile a regular expression, which a start has no other use for.
QStringList entriesEndingIn(const QString& folder, QStringView suffix);

/// The whole of a regular file. Nothing if it cannot be read or is larger than any file of ours could be.
std::optional<Bytes> readFile(const QString& path);

/// Bytes that are only read, held so that their pages of nothing but zeros take no memory: for a large file
/// that is mostly empty.
class SparseBytes {
public:
    SparseBytes() = default;

    ByteView view() const { return {m_pages.get(), m_size}; }

private:
    friend std::optional<SparseBytes> readSparseFile(const QString& path);

    struct Unmap {
        std::size_t length;
        void operator()(std::uint8_t* pages) const;
    };

    std::unique_ptr<std::uint8_t, Unmap> m_pages{nullptr, Unmap{0}};
    std::size_t m_size = 0;
};

/// As readFile().
std::optional<SparseBytes> readSparseFile(const QString& path);

/// The file that the path leads to once every symbolic link on the way is followed, as opening it would
/// follow them, in its folder's own spelling without links. The chain may end in a file that does not exist
/// yet. Nothing where the links go round in a circle or more than `LinksFollowed` deep. In a folder that is
/// missing or cannot be searched, the path as it stands.
std::optional<QString> linkedFile(const QString& path);
inline constexpr int LinksFollowed = 40;

/// Replaces or creates the file in one step, and is on the disk with its name once it returns true. A
/// chain of links is followed to its end, where the file is written, so that every link still leads to
/// it. A file that is there keeps its permissions. A folder, a file that may not be written and a chain of
/// links that `linkedFile` refuses are not touched. On failure the old file is left as it was, except where
/// the folder could not be brought to the disk after the new file took its name: the file then already holds
/// the new contents, but a power cut could still bring back the old ones, so the save has failed.
///
/// The new contents are written beside the file, where they can only be seen under the name
/// ".<file's name>.varuk-saving-" and six letters or digits. A save that was cut off may leave such a file
/// behind; the next save of the same file removes it. Two saves of one file may run at the same time.
[[nodiscard]] bool replaceFile(const QString& path, ByteView contents);

// Only tests make the two below, so that ways that this file system never takes are tried on any. Each
// library of the installation has a copy of this code, so they reach the replaceFile() of the program or the
// library that makes them.

/// For as long as it lives, replaceFile() gives its temporary file a name from the start, as it must on a
/// file system that cannot make a file without one.
class NamedTemporaryFiles {
public:
    NamedTemporaryFiles();
    ~NamedTemporaryFiles();
    NamedTemporaryFiles(const NamedTemporaryFiles&) = delete;
    NamedTemporaryFiles& operator=(const NamedTemporaryFiles&) = delete;
};

/// For as long as it lives, replaceFile() finds that the folder cannot be brought to the disk once the new
/// file has taken its name, as a disk that fails to write answers (EIO).
class FailingFolderSyncs {
public:
    FailingFolderSyncs();
    ~FailingFolderSyncs();
    FailingFolderSyncs(const FailingFolderSyncs&) = delete;
    FailingFolderSyncs& operator=(const FailingFolderSyncs&) = delete;
};
