/*
 * Runs one CLibraryFile for the voice map and one for the multi map, and joins their results into
 * a single LibraryContents. The voice map's image comes first in both forms. Without a voice map,
 * writing fails, reading gives nothing and the bare size is 0.
 */
#include "files/host_images.h"

#include "model/map/memory_map.h"

bool writeHostImages(CPrmCtrl& multiMap, QDataStream& stream)
{
    return multiMap.voiceMap() && CLibraryFile(*multiMap.voiceMap()).SaveToStream(stream)
           && CLibraryFile(multiMap).SaveToStream(stream);
}

std::optional<LibraryContents> readHostImages(CPrmCtrl& multiMap, QDataStream& stream)
{
    if (!multiMap.voiceMap())
        return std::nullopt;
    std::optional<LibraryContents> first = CLibraryFile(*multiMap.voiceMap()).LoadFromStream(stream);
    if (!first)
        return std::nullopt;
    std::optional<LibraryContents> contents = CLibraryFile(multiMap).LoadFromStream(stream);
    // The multi map's file fills only its own image and the trailer, so the voices are moved in
    // from the first read.
    if (contents)
        contents->voices = std::move(first->voices);
    return contents;
}

std::size_t bareHostImagesSize(CPrmCtrl& multiMap)
{
    return multiMap.voiceMap()
               ? CLibraryFile(*multiMap.voiceMap()).ImageSize() + CLibraryFile(multiMap).ImageSize()
               : 0;
}

std::optional<LibraryContents> readBareHostImages(CPrmCtrl& multiMap, ByteView bytes)
{
    if (!multiMap.voiceMap())
        return std::nullopt;
    const CLibraryFile voiceFile(*multiMap.voiceMap());
    const CLibraryFile multiFile(multiMap);
    // Bytes after the two images are allowed and ignored; fewer would make first() or subspan()
    // reach past the end.
    if (bytes.size() < voiceFile.ImageSize() + multiFile.ImageSize())
        return std::nullopt;

    const ByteView voices = bytes.first(voiceFile.ImageSize());
    const ByteView multi = bytes.subspan(voices.size(), multiFile.ImageSize());
    if (!voiceFile.accepts(voices) || !multiFile.accepts(multi))
        return std::nullopt;
    return LibraryContents{.voices = toBytes(voices), .multi = toBytes(multi)};
}
