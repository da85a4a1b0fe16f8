#pragma once

#include "files/converters/file_converter.h"

/// A multi file: the voices go through the lookup, and the multi image loses what the newer one lacks.
class CN2QToN3QConverter final : public CVarukFileConverter {
public:
    /// The unused bytes that follow the two images in the target.
    static constexpr std::size_t Padding = 4;

    bool Convert(ByteView source, MutableByteView target) const override;
    int VoiceCount(int memoryType) const override;
};
