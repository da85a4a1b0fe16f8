#pragma once

#include "files/converters/file_converter.h"

/// Takes a v7q image, or whatever another converter makes one of, and writes all of the target.
class CV7QToV9QConverter final : public CVarukFileConverter {
public:
    static constexpr std::size_t TargetSize = 551424;

    bool Convert(ByteView source, MutableByteView target) const override;
    int VoiceCount(int memoryType) const override;
};

/// Resets the arpeggio types that the newer instrument lacks. `common` is the common block of a voice or of
/// a multi, which begin alike.
void dropUnknownArpeggios(MutableByteView common);
