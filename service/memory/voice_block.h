#pragma once

#include "platform/system/bytes.h"

#include <optional>

/// A run of voices as it travels over the clipboard: "u", bank, first and last voice number, then the images.
struct VoiceBlock {
    int bank = 0;
    int first = 0;
    std::vector<ByteView> images; ///< at least one, all of one size

    Bytes toBytes() const;

    /// The images point into `bytes`. Nothing unless it is a whole block of voices of that size.
    static std::optional<VoiceBlock> parse(ByteView bytes, std::size_t voiceSize);

    /// The bank that a block says it was taken from.
    static std::optional<int> sourceBank(ByteView bytes);
};
