/*
 * Loads voice files for import and keeps them in an owning list, where the address of each file
 * object serves as its handle. Later calls look that address up in the list before they use the
 * file, so a null or closed handle ends in an empty result instead of a dereference. Calls that
 * touch a file's voices first take the memory from the service and keep it until they return,
 * because find() hands out a bare pointer.
 */
#include "service/documents/import_files.h"

#include "files/library_file.h"
#include "model/map/memory_map.h"
#include "platform/system/translation.h"
#include "platform/utilities/wait_cursor.h"
#include "service/api/memory_service.h"
#include "service/memory/voice_block.h"
#include "service/qt_side/user_messages.h"

ImportFiles::ImportFiles(VarukIMemAPI& service)
    : m_service(service)
{
}

// Defined here because destroying the owned files needs the complete CLibraryFile, which the
// header only declares.
ImportFiles::~ImportFiles() = default;

ImportFileHandle ImportFiles::open(const QString& name)
{
    if (const ImportType type = ImportFileType(name); isImportable(type)) {
        const WaitCursor waiting;
        const auto memory = m_service.memory();
        if (auto file = memory->LoadImportFile(name)) {
            file->fillMissingVoices(type);
            return m_files.emplace_back(std::move(file)).get();
        }
    }
    // The wait cursor and the memory ended with the block above, so neither is held while the user
    // is told.
    showFileError(m_service, translated("Error opening file"));
    return nullptr;
}

void ImportFiles::close(ImportFileHandle handle)
{
    std::erase_if(m_files, [handle](const auto& file) { return file.get() == handle; });
}

CLibraryFile* ImportFiles::find(ImportFileHandle handle) const
{
    const auto found =
        std::ranges::find_if(m_files, [handle](const auto& file) { return file.get() == handle; });
    return found == m_files.end() ? nullptr : found->get();
}

QString ImportFiles::voiceName(ImportFileHandle handle, int bank, int voice) const
{
    const auto memory = m_service.memory();
    const CLibraryFile* file = find(handle);
    return file ? file->VoiceName(bank, voice) : QString();
}

bool ImportFiles::copyToMemory(ImportFileHandle handle, int bank, int voice, int targetBank, int targetVoice)
{
    const auto memory = m_service.memory();
    CLibraryFile* file = find(handle);
    return file && file->CopyVoiceToModel(bank, voice, targetBank, targetVoice);
}

// Only the voice memory can turn a file's record into a voice image, so each voice borrows its place there.
std::optional<Bytes> ImportFiles::voiceBlock(ImportFileHandle handle, int bank, int first, int last)
{
    const auto memory = m_service.memory();
    if (!find(handle) || last < first)
        return std::nullopt;

    std::vector<Bytes> images;
    for (int voice = first; voice <= last; ++voice) {
        // With A in memory and B in the file, `image` first takes A, the copy puts B in `place`,
        // and the swap leaves A in memory and B in `image`.
        const MutableByteView place = memory->voiceMap()->voiceMemory().image(bank, voice);
        Bytes image = toBytes(place);
        if (place.empty() || !copyToMemory(handle, bank, voice, bank, voice))
            return std::nullopt;
        std::ranges::swap_ranges(place, image);
        images.push_back(std::move(image));
    }
    return VoiceBlock{bank, first, {images.begin(), images.end()}}.toBytes();
}
