/*
 * Damages a buffer as the fuzzer's input directs. editBytes() makes one to four edits; for each,
 * choosePlace() picks a position, often near a landmark, and editOnce() picks the kind of change.
 * landmarksOfDocument() supplies such positions for whole documents.
 */
#include "tests/fuzz/byte_edits.h"

#include "files/converters/v7q_image.h"
#include "files/mute_solo_trailer.h"

#include <algorithm>
#include <random>

namespace {

constexpr int MostEdits = 4;
constexpr std::size_t LandmarkReach = 256;
constexpr std::size_t LongestRun = 0x10000;
constexpr std::size_t NumberSize = 4;

std::size_t choosePlace(std::size_t size, Choices& choices, const std::vector<std::size_t>& landmarks)
{
    if (landmarks.empty() || choices.oneIn(2))
        return choices.below(size);
    const std::size_t landmark = choices.oneOf(landmarks);
    // Landmarks may lie behind the end, as earlier edits can shorten the data. The result may
    // equal the size: overwriting then does nothing, and inserting appends.
    return std::min(landmark + choices.below(LandmarkReach), size);
}

/// Near where a length or an offset overflows, or leaves the data.
Bytes awkwardNumber(std::size_t size, Choices& choices)
{
    const std::size_t limits[] = {0, 0x80, 0x100, 0x10000, 0x40000000, 0x80000000, size / 2, size};
    const std::size_t limit = choices.oneOf(limits);
    // Gives the limit itself or a neighbour up to 2 away. For the limit 0 the subtraction may
    // wrap, and -2 is written as FF FF FF FE.
    return IntToBigEndian(static_cast<int>(limit + choices.below(5) - 2), NumberSize);
}

Bytes anyNoise(Choices& choices)
{
    // Only the length and the seed are drawn from the input, so a few choices yield a run of up to
    // 64 KB.
    Bytes run(choices.below(LongestRun));
    std::ranges::generate(run, std::minstd_rand(choices.below(0x10000)));
    return run;
}

void editOnce(Bytes& bytes, Choices& choices, std::size_t place)
{
    const auto at = bytes.begin() + static_cast<std::ptrdiff_t>(place);
    // Cut off at the end of the data, so overwriting never changes the length.
    const auto overwrite = [&](const Bytes& with) {
        std::copy_n(with.begin(), std::min(with.size(), bytes.size() - place), at);
    };
    // Three of the twelve values reach the default, a single byte. Inserting, erasing and resizing
    // invalidate the iterator, so each is the last use of it.
    switch (choices.below(12)) {
    case 0: overwrite(choices.bytes(8)); break;
    case 1:
    case 2: overwrite(awkwardNumber(bytes.size(), choices)); break;
    case 3:
    case 4: overwrite(anyNoise(choices)); break;
    case 5: {
        const std::uint8_t filler = choices.byte();
        overwrite(Bytes(choices.below(LongestRun), filler));
        break;
    }
    case 6: {
        const Bytes inserted = choices.bytes(8);
        bytes.insert(at, inserted.begin(), inserted.end());
        break;
    }
    case 7: bytes.erase(at, at + std::min<std::ptrdiff_t>(choices.below(9), bytes.end() - at)); break;
    case 8: bytes.resize(place); break;
    default: overwrite({choices.byte()}); break;
    }
}

} // namespace

void editBytes(Bytes& bytes, Choices& choices, const std::vector<std::size_t>& landmarks)
{
    // The size is read anew for every edit, since the one before may have changed it.
    for (int left = 1 + choices.below(MostEdits); left > 0 && !choices.atEnd(); --left)
        editOnce(bytes, choices, choosePlace(bytes.size(), choices, landmarks));
}

std::vector<std::size_t> landmarksOfDocument(ByteView document)
{
    constexpr std::size_t MultiBlocks = 512;
    constexpr qsizetype BehindCatalogue = 576;

    std::vector<std::size_t> landmarks{0, v7q::ImageSize, v7q::ImageSize + MultiBlocks,
                                       document.size() - MuteSoloTrailer::Size};
    const QByteArray text = toByteArray(document);
    for (const char* chunk : {"NNRM", "DNRM", "DDRM", "DPLG"}) {
        // The search starts behind the catalogue, where the same identifiers may stand. A chunk
        // that is not found adds no landmark.
        if (const qsizetype start = text.indexOf(chunk, BehindCatalogue); start >= 0)
            landmarks.push_back(start);
    }
    return landmarks;
}
