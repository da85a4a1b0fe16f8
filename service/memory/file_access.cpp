/*
 * Reads a source completely into LibraryContents before anything is applied, and writes the multi
 * by way of its stored image. The loading methods end in applyIfRead() and the saving ones in
 * writeCurrentMulti(); they differ in the reader or writer they pass. Import stands apart, as it
 * builds a file on the voice map and hands it to the caller.
 */
#include "service/memory/file_access.h"

#include "files/host_images.h"
#include "model/bulk/bulk_engine.h"
#include "model/map/memory_map.h"
#include "platform/com/stream.h"
#include "service/memory/instrument_layout.h"
#include "service/memory/memory_maps.h"

namespace {

bool applyIfRead(CPrmCtrl& multi, const std::optional<LibraryContents>& contents)
{
    // Leaving before the first change is what keeps the memory intact after a failed read.
    if (!contents)
        return false;
    CLibraryFile(multi).ApplyToModel(*contents);
    // Applying fills the stored image; the edit buffer has to be loaded from it before
    // InitMemory() runs. Without a multi in the contents, the current one must not be reloaded.
    if (contents->multi) {
        multi.LoadToEditBuffer(MultiBank, MultiVoice);
        multi.InitMemory();
        if (contents->TrailerMissing())
            multi.RefreshPartSwitches();
    }
    multi.refreshSurface();
    return true;
}

/// The writers take the multi from its stored image. That is also where a multi from the instrument waits for
/// the end of its request, so the image is only borrowed.
template <class Write>
bool writeCurrentMulti(CPrmCtrl& multi, Write write)
{
    const MutableByteView image = multi.voiceMemory().image(MultiBank, MultiVoice);
    // `image` views the memory itself, so its bytes must be copied before StoreEditBuffer()
    // overwrites them.
    const Bytes waiting = toBytes(image);
    const bool written = multi.StoreEditBuffer(MultiBank, MultiVoice) && write();
    // Put back whether or not the writing succeeded. Without a multi request, the image keeps the
    // multi just stored.
    if (multi.bulk().state() == CBulk::State::RequestingMulti)
        std::ranges::copy(waiting, image.begin());
    return written;
}

} // namespace

bool FileAccess::FileOpen(const QString& path)
{
    CPrmCtrl* multi = documentMap();
    return multi && applyIfRead(*multi, CLibraryFile(*multi, path).ReadFile());
}

bool FileAccess::FileSave(const QString& path)
{
    CPrmCtrl* multi = documentMap();
    return multi && writeCurrentMulti(*multi, [&] { return CLibraryFile(*multi, path).Save(); });
}

bool FileAccess::SaveViaStream(QDataStream& stream)
{
    CPrmCtrl* multi = documentMap();
    return multi && writeCurrentMulti(*multi, [&] { return writeHostImages(*multi, stream); });
}

bool FileAccess::LoadViaStream(QDataStream& stream)
{
    CPrmCtrl* multi = documentMap();
    return multi && applyIfRead(*multi, readHostImages(*multi, stream));
}

bool FileAccess::LoadViaIStream(IStream& stream)
{
    CPrmCtrl* multi = documentMap();
    Bytes images;
    // The order matters: the images must be read in full and nothing may follow them, so a stream
    // that is one byte short or long is refused before anything is applied.
    return multi && SUCCEEDED(readExactly(stream, bareHostImagesSize(*multi), images)) && isAtEnd(stream)
           && applyIfRead(*multi, readBareHostImages(*multi, images));
}

std::unique_ptr<CLibraryFile> FileAccess::LoadImportFile(const QString& path)
{
    if (!m_maps.voiceMap())
        return nullptr;
    auto file = std::make_unique<CLibraryFile>(*m_maps.voiceMap(), path);
    return file->Import() ? std::move(file) : nullptr;
}

CPrmCtrl* FileAccess::documentMap() const
{
    return m_maps.voiceMap() ? m_maps.multiMap() : nullptr;
}
