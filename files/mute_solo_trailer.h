#pragma once

#include "model/midi/instrument_addresses.h"
#include "platform/system/bytes.h"

#include <bitset>
#include <optional>

/// The mutes and solos that follow the multi in a document or a host stream.
struct MuteSoloTrailer {
    static constexpr int PartCount = ::PartCount;
    static constexpr std::size_t Size = 78;

    std::bitset<PartCount> mutes;
    std::bitset<PartCount> solos;

    bool operator==(const MuteSoloTrailer&) const = default;
};

Bytes BuildTrailer(const MuteSoloTrailer& trailer);

/// The trailer that `bytes` end with, if they do.
std::optional<MuteSoloTrailer> CheckTrailer(ByteView bytes);
