#pragma once

#include "model/midi/address.h"

#include <vector>

class QString;
class Tokens;

/// The formats that serve one kind of data, as positions in the format list.
struct MIDI_TYPE {
    static constexpr int NoFormat = -1;

    int parameterFormat = NoFormat;
    int secondFormat = NoFormat;
    int requestFormat = NoFormat;
    int dumpFormat = NoFormat;
};

enum class MessageKind : std::uint8_t {
    SystemExclusive = 0,
    Channel = 1,
    OtherChannel = 2,
    TwoByteChannel = 3,
    PatchedSystemExclusive = 4, ///< an assign rule overwrites some of its bytes
};

/// Which part of the byte at `data_pos` takes the patch value.
enum class PatchWidth : int { WholeByte = 0, HighNibble = 1, LowNibble = 2 };

/// The layout of a message. Positions count from its first byte; the data follow the address.
struct MIDI_FRMT {
    /// For the device number, the byte count and the checksum: the format has none.
    static constexpr int Absent = -1;

    MessageKind midi_type = MessageKind::SystemExclusive;
    /// The bytes that every message of this format begins with.
    Bytes templateBytes;
    int device_num_pos = Absent;
    int byte_count_pos = Absent;
    int adrs_pos = 0;
    int checksumStart = Absent;
    int checksumCount = 0;
    int header = 0;
    int adrsLen = 0;
    int modify_flag = 0;
    /// A byte that takes a value of the map, or 0.
    int data_pos = 0;
    PatchWidth data_len_status = PatchWidth::WholeByte;
    /// 0: that value is the first spare value; otherwise it is the part.
    int data_status = 0;
    int data_offset = 0;

    int dataStart() const { return adrs_pos + adrsLen; }
    bool hasByteCount() const { return byte_count_pos != Absent; }
    bool hasChecksum() const { return checksumStart != Absent; }
    /// Device number and byte count lie before the data. True of every system-exclusive format that loads.
    bool positionsFit() const;
};

/// The message formats of one memory map. Constant once loaded.
class CMidiFormat {
public:
    bool Load(const QString& templatePath);

    int GetMidiTypeCount() const { return static_cast<int>(m_types.size()); }
    /// Without any format if there is no such type.
    MIDI_TYPE GetMidiType(int type) const;
    /// Null if there is no such format.
    const MIDI_FRMT* GetFormat(int index) const;
    /// The address length of the type's parameter-change format; 0 if there is no such type.
    int GetAdrsLen(int type) const;

    // For template readers; these throw TemplateError.
    /// GetAdrsLen() of a type that must have addresses.
    int requireAdrsLen(int type) const;
    /// Two fields: a MIDI type that has addresses, and an address of its length.
    PRM_ADDRESS readAddress(Tokens& fields) const;

private:
    std::vector<MIDI_TYPE> m_types;
    std::vector<MIDI_FRMT> m_formats;
};
