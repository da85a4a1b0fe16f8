/*
 * Turns a memory map's voices into documents, host streams and bare images, and back. Reading a
 * document or a stream takes two steps: the bytes are checked and put into a LibraryContents, and
 * ApplyToModel() then writes that to the maps, so rejected input leaves them unchanged. The layout
 * comes from the map's template through layoutOf(), which shares it among the files of one map. A
 * map that has a voice map counts as the multi, and makes a second CLibraryFile to handle the
 * voice map's image. The layout can be null, which must be ruled out before hasTrailer() is called
 * for a multi.
 */
#include "files/library_file.h"

#include "files/container_layout.h"
#include "files/converters/n2q_to_n3q.h"
#include "files/flat_layout.h"
#include "model/map/memory_map.h"
#include "model/templates/template_section.h"
#include "model/voices/voice_memory.h"
#include "platform/system/files.h"

#include <QDataStream>
#include <QDir>
#include <QFileInfo>

#include <map>
#include <mutex>

namespace {

// The bound for a flat layout's fileSize, 16,777,216 bytes, since buildImage() allocates the whole
// image at once.
constexpr int LargestImage = 16 * 1024 * 1024;

std::unique_ptr<LibraryLayout> ReadConfig(const CPrmCtrl& map)
{
    // Assigned only after a constructor has finished, so a template error leaves it null, which
    // CLibraryFile takes as an unusable template.
    std::unique_ptr<LibraryLayout> layout;
    tryReading([&] {
        const CIniFileJob file(map.templatePath());
        const TemplateSection common(file, "libraryfile_Com");

        // The dialogs have their own extensions and filters, but a template without these is incomplete.
        for (const char* key : {"file_extension", "file_filter_w", "file_filter_r", "fileSize"})
            requireInTemplate(common.has(key), "[libraryfile_Com] lacks a key");
        if (common.has("ex_extensions_size"))
            common.names("ex_extensions_size");

        if (common.reader().ReadString("fileFormat") == "KVDN")
            layout = std::make_unique<CLibFileKVDN>(map, file);
        else
            layout = std::make_unique<FlatLayout>(map, file, common.integer("fileSize", 1, LargestImage));
    });
    return layout;
}

/// Read once for each load of a map, since it takes the whole template, which is not kept parsed for long.
std::shared_ptr<const LibraryLayout> layoutOf(const CPrmCtrl& map)
{
    struct Known {
        std::uint64_t loadNumber = 0;
        std::shared_ptr<const LibraryLayout> layout;
    };
    static std::mutex mutex;
    // Maps are few and long-lived; another map in the place of one that went has another load number.
    static std::map<const CPrmCtrl*, Known> known;

    // Held while the template is read too, so a second thread that asks for the same map waits for
    // the result instead of reading it again.
    const std::lock_guard lock(mutex);
    const auto [entry, isNew] = known.try_emplace(&map);
    // A failed read is stored as null and not tried again until the load number changes. Files
    // made earlier keep the layout they had, through their shared pointer.
    if (isNew || entry->second.loadNumber != map.loadNumber())
        entry->second = {map.loadNumber(), ReadConfig(map)};
    return entry->second.layout;
}

/// Fewer than `size` bytes where the document ends before them.
ByteView section(ByteView document, std::size_t offset, std::size_t size)
{
    // Both limits are clamped, so no offset is out of range: of 100 bytes, offset 80 and size 50
    // give 20 bytes, and offset 120 gives none. Callers notice the short result by its size.
    const ByteView rest = document.subspan(std::min(offset, document.size()));
    return rest.first(std::min(size, rest.size()));
}

MuteSoloTrailer partSwitches(const CPrmCtrl& map)
{
    MuteSoloTrailer trailer;
    for (int part = 0; part < MuteSoloTrailer::PartCount; ++part) {
        trailer.mutes[part] = map.IsPartMute(part);
        trailer.solos[part] = map.IsPartSolo(part);
    }
    return trailer;
}

void ApplyTrailer(const MuteSoloTrailer& trailer, CPrmCtrl& map)
{
    for (int part = 0; part < MuteSoloTrailer::PartCount; ++part) {
        map.SetPartMute(part, trailer.mutes[part], false);
        map.SetPartSolo(part, trailer.solos[part], false);
    }
}

void ResetPartSwitches(CPrmCtrl& map)
{
    ApplyTrailer({}, map);
}

void writeCounted(QDataStream& stream, ByteView bytes)
{
    // writeBytes() puts a 32-bit count ahead of the bytes, which readCount() takes back separately
    // so that it can be checked before anything is allocated.
    stream.writeBytes(reinterpret_cast<const char*>(bytes.data()), static_cast<uint>(bytes.size()));
}

std::optional<std::size_t> readCount(QDataStream& stream)
{
    quint32 count = 0;
    stream >> count;
    return stream.status() == QDataStream::Ok ? std::optional<std::size_t>(count) : std::nullopt;
}

std::optional<Bytes> readBytes(QDataStream& stream, std::size_t size)
{
    Bytes bytes(size);
    if (stream.readRawData(reinterpret_cast<char*>(bytes.data()), static_cast<int>(size))
        != std::ssize(bytes))
        return std::nullopt;
    return bytes;
}

/// False if the stream is cut. It may also end here, or go on with a count that is not a trailer's.
bool readTrailer(QDataStream& stream, std::optional<MuteSoloTrailer>& trailer)
{
    if (stream.atEnd())
        return true;
    const std::optional<std::size_t> count = readCount(stream);
    // A count that could not be read is unequal too and gives false. Another number gives true
    // without a trailer, but its four bytes have then been taken from the stream.
    if (count != MuteSoloTrailer::Size)
        return count.has_value();
    const std::optional<Bytes> bytes = readBytes(stream, MuteSoloTrailer::Size);
    if (bytes)
        trailer = CheckTrailer(*bytes);
    return bytes.has_value();
}

} // namespace

CLibraryFile::CLibraryFile(CPrmCtrl& map, const QString& fileName)
    : m_map(&map)
    , m_fileName(fileName)
    , m_layout(layoutOf(map))
{
}

CLibraryFile::~CLibraryFile() = default;

CPrmCtrl& CLibraryFile::SetPrmCtrl(CPrmCtrl& map)
{
    // Only the map changes. m_layout stays that of the map the file was made for, so an imported
    // image is still read by its own layout.
    return *std::exchange(m_map, &map);
}

std::size_t CLibraryFile::ImageSize() const
{
    return m_layout ? m_layout->ImageSize() : 0;
}

std::optional<LibraryContents> CLibraryFile::ReadFile() const
{
    const std::optional<Bytes> document = readFile(m_fileName);
    // The layout is checked here because readMultiDocument() calls hasTrailer(), which uses it
    // unchecked.
    if (!m_layout || !document)
        return std::nullopt;
    return isMulti() ? readMultiDocument(*document) : readVoiceDocument(*document);
}

void CLibraryFile::ApplyToModel(const LibraryContents& contents)
{
    if (isMulti())
        CLibraryFile(*m_map->voiceMap()).ApplyToModel(contents);
    // Asks for isUsable() and not accepts(), because a converted image is not required to have a
    // matching header. An image that is absent or of the wrong size is passed over without an
    // error.
    if (const std::optional<Bytes>& image = contents.*ownImage(); image && isUsable(*image))
        m_layout->ApplyToModel(*image, *m_map);
    if (isMulti() && contents.trailer)
        ApplyTrailer(*contents.trailer, *m_map);
}

bool CLibraryFile::Open()
{
    const std::optional<LibraryContents> contents = ReadFile();
    if (!contents)
        return false;
    ApplyToModel(*contents);
    // A voice document opened for the multi map brings no multi, so the mutes and solos stay as
    // they are in that case.
    if (contents->multi && contents->TrailerMissing())
        ResetPartSwitches(*m_map);
    return true;
}

bool CLibraryFile::Save() const
{
    if (!m_layout || !WriteFile(m_layout->buildImage(*m_map), m_fileName))
        return false;
    CopyDuplicateFile();
    return true;
}

bool CLibraryFile::SaveToStream(QDataStream& stream) const
{
    if (!m_layout)
        return false;
    writeCounted(stream, m_layout->buildImage(*m_map));
    if (hasTrailer())
        writeCounted(stream, BuildTrailer(partSwitches(*m_map)));
    return stream.status() == QDataStream::Ok;
}

std::optional<LibraryContents> CLibraryFile::LoadFromStream(QDataStream& stream) const
{
    // Comparing first keeps a damaged count from choosing the size of the buffer. Without a layout
    // ImageSize() is 0, so a count of 0 passes here, and accepts() must then refuse it before
    // hasTrailer() is evaluated.
    if (readCount(stream) != ImageSize())
        return std::nullopt;
    LibraryContents contents;
    std::optional<Bytes>& image = contents.*ownImage();
    image = readBytes(stream, ImageSize());
    if (!image || !accepts(*image) || (hasTrailer() && !readTrailer(stream, contents.trailer)))
        return std::nullopt;
    return contents;
}

bool CLibraryFile::accepts(ByteView image) const
{
    // The order matters: isUsable() rules out a null layout and a wrong size, on which
    // HeaderMatches() relies.
    return isUsable(image) && m_layout->HeaderMatches(image);
}

bool CLibraryFile::LoadFromMemory(ByteView image)
{
    if (!accepts(image))
        return false;
    m_layout->ApplyToModel(image, *m_map);
    return true;
}

bool CLibraryFile::ReadFromDevice(QIODevice& device)
{
    // The byte array returned by read() lives until the end of this expression, so the view lasts
    // through the call. A short read fails on the size check.
    return LoadFromMemory(viewOf(device.read(static_cast<qint64>(ImageSize()))));
}

bool CLibraryFile::WriteToDevice(QIODevice& device) const
{
    return m_layout
           && device.write(toByteArray(m_layout->buildImage(*m_map))) == static_cast<qint64>(ImageSize());
}

bool CLibraryFile::isMulti() const
{
    return m_map->voiceMap() != nullptr;
}

bool CLibraryFile::hasTrailer() const
{
    return isMulti() && m_layout->hasTrailer();
}

std::optional<Bytes> LibraryContents::*CLibraryFile::ownImage() const
{
    return isMulti() ? &LibraryContents::multi : &LibraryContents::voices;
}

bool CLibraryFile::isUsable(ByteView image) const
{
    return m_layout && image.size() == ImageSize() && m_layout->isUsable(image);
}

std::optional<LibraryContents> CLibraryFile::readVoiceDocument(ByteView document) const
{
    // A multi document begins with the same image, so it serves as a voice document too.
    const ByteView image = section(document, 0, ImageSize());
    // The conversion gets the whole document, not the section, since an older format has a size of
    // its own.
    std::optional<Bytes> voices = accepts(image) ? toBytes(image) : ConvertData(document);
    if (!voices)
        return std::nullopt;
    return LibraryContents{.voices = std::move(voices)};
}

std::optional<LibraryContents> CLibraryFile::readMultiDocument(ByteView document) const
{
    const CLibraryFile voiceFile(*m_map->voiceMap());
    const std::size_t voicesSize = voiceFile.ImageSize();
    const std::optional<MuteSoloTrailer> trailer = hasTrailer() ? CheckTrailer(document) : std::nullopt;

    const ByteView voices = section(document, 0, voicesSize);
    if (voiceFile.accepts(voices)) {
        // With a voice image of 1000 bytes and a multi of 200, a document of 1000 holds voices
        // only and one of 1200 holds both. One of 1100 leaves a multi section of 100 bytes, which
        // is refused, and goes on to the converters.
        if (document.size() == voicesSize)
            return LibraryContents{.voices = toBytes(voices)};
        if (const ByteView multi = section(document, voicesSize, ImageSize()); accepts(multi))
            return LibraryContents{toBytes(voices), toBytes(multi), trailer};
    }

    // An older format may become the multi, or both images. An older voice file is not a document: only an
    // import, which puts initial voices where the file has none, takes it.
    if (std::optional<Bytes> multi = ConvertData(document))
        return LibraryContents{.multi = std::move(multi), .trailer = trailer};
    // Unlike ConvertData(), this starts from an empty buffer and not from the voice memory. The
    // buffer is longer than both images by Padding, which the two sections below leave out.
    if (Bytes both(voicesSize + ImageSize() + CN2QToN3QConverter::Padding); FindConverter(document, both)) {
        LibraryContents contents = {toBytes(section(both, 0, voicesSize)),
                                    toBytes(section(both, voicesSize, ImageSize())), trailer};
        if (voiceFile.isUsable(*contents.voices) && isUsable(*contents.multi))
            return contents;
    }
    return std::nullopt;
}

/// What the older format does not hold comes from the voice memory.
std::optional<Bytes> CLibraryFile::ConvertData(ByteView document) const
{
    if (!m_layout)
        return std::nullopt;
    // The converter writes over this image, so it has to be complete beforehand.
    Bytes image = m_layout->buildImage(*m_map);
    if (!FindConverter(document, image) || !isUsable(image))
        return std::nullopt;
    return image;
}

bool CLibraryFile::WriteFile(ByteView image, const QString& fileName) const
{
    // CopyDuplicateFile() also comes through here with another file's bytes as the image, so a
    // multi's companion gets the voice image before them and the trailer after them as well.
    const Bytes trailer = hasTrailer() ? BuildTrailer(partSwitches(*m_map)) : Bytes();
    Bytes document;
    if (isMulti()) {
        const CLibraryFile voiceFile(*m_map->voiceMap());
        if (!voiceFile.m_layout)
            return false;
        document.reserve(voiceFile.ImageSize() + image.size() + trailer.size());
        voiceFile.m_layout->appendImage(*voiceFile.m_map, document);
    }
    for (const ByteView piece : {image, ByteView(trailer)})
        document.insert(document.end(), piece.begin(), piece.end());
    return replaceFile(fileName, document);
}

/// The document is complete without its companion, so a failure is not reported.
void CLibraryFile::CopyDuplicateFile() const
{
    const QString source = m_layout->duplicateFile();
    const QFileInfo document(m_fileName);
    // For a document "live.abc" and a source that ends in ".xyz" this is "live.xyz" in the
    // document's directory.
    const QString companion = document.dir().absoluteFilePath(document.baseName() + '.' + source.right(3));
    // If both names lead to the same file, copying would overwrite the document that was just
    // saved.
    if (source.isEmpty() || QFileInfo(companion) == document)
        return;
    if (const std::optional<Bytes> contents = readFile(source))
        WriteFile(*contents, companion);
}
