#pragma once

/// Why a received dump was refused. The numbers are what CBulk::bulkRcvErrorOccurred() reports.
enum class BulkError { Checksum = 1, ByteCount = 2, BlockNumber = 3 };

/// In place of a transmit interval: the requests carry none.
inline constexpr int NoTransmitInterval = -1;

/// Which voice an edit buffer holds; -1 for what is not known.
struct EditBufferVoice {
    int kind = -1;
    int bank = -1;
    int voice = -1;

    bool operator==(const EditBufferVoice&) const = default;
};
