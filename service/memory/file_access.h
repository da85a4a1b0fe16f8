#pragma once

#include <memory>

class CLibraryFile;
class CPrmCtrl;
class IStream;
class MemoryMaps;
class QDataStream;
class QString;

/// Moves the multi and the user voices to and from documents and the host's project. A load that fails has
/// changed nothing.
class FileAccess {
public:
    explicit FileAccess(MemoryMaps& maps)
        : m_maps(maps)
    {
    }

    /// A voice document leaves the multi as it is.
    bool FileOpen(const QString& path);
    bool FileSave(const QString& path);

    bool SaveViaStream(QDataStream& stream);
    bool LoadViaStream(QDataStream& stream);
    /// The two bare images of older projects, which must end the stream.
    bool LoadViaIStream(IStream& stream);

    /// The file's voices, kept apart from the memory. Null if it cannot be read.
    std::unique_ptr<CLibraryFile> LoadImportFile(const QString& path);

private:
    /// The multi map, provided that the voice map is there too.
    CPrmCtrl* documentMap() const;

    MemoryMaps& m_maps;
};
