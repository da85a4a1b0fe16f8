#pragma once

#include "model/midi/address.h"

#include <QString>

#include <optional>

class MemoryMaps;
struct BlockUpdateInfo;

/// Values, limits and texts by address: of the multi, of its part and receive switches, and of the voice in
/// the edit buffer. An address that names nothing gives 0, false or nothing.
class ParameterAccess {
public:
    explicit ParameterAccess(MemoryMaps& maps)
        : m_maps(maps)
    {
    }

    int GetValue(MidiAddress address) const;
    int GetMinValue(MidiAddress address) const;
    int GetMaxValue(MidiAddress address) const;
    bool IsValidAddress(MidiAddress address) const;
    /// Stores the value and sends it to the instrument.
    bool SetValue(MidiAddress address, int value);
    /// The same for a parameter alone, with all that follows from it: init links, and a voice's sends.
    bool SetParamValue(MidiAddress address, int value);

    std::optional<QString> ValueToText(MidiAddress address, int value) const;
    /// Null for a parameter that is not in use.
    std::optional<QString> GetParamName(MidiAddress address) const;
    std::optional<bool> HasParamDisplay(MidiAddress address) const;

    // The blocks of the multi map.
    int GetBlockCount() const;
    int GetBlockParamCount(int block) const;
    std::optional<MidiAddress> GetBlockParamAddress(int block, int n) const;
    BlockUpdateInfo GetBlockUpdateInfo(int block) const;
    int GetBlockByteFlags(int block, int offset) const;
    /// One byte of the flags that GetBlockUpdateInfo() gave. 0 without flags.
    static int ReadByte(const std::uint8_t* flags, int offset) { return flags ? flags[offset] : 0; }

    /// Remembers the multi as it is, for ResetVoiceParameterData().
    void GetVoiceParameterData();
    /// Puts the remembered multi back and sends the sends of each part's voice. True if that changed
    /// anything.
    bool ResetVoiceParameterData();
    void DeleteVoiceParameterData() { m_keptMulti.reset(); }

private:
    MemoryMaps& m_maps;
    std::optional<Bytes> m_keptMulti;
};
