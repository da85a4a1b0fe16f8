#pragma once

#include <compare>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <span>
#include <vector>

/// A silent stand-in for the synthesizer: MIDI bytes in, MIDI bytes out. It starts with its factory sounds,
/// which are compiled in, and shares no code with the editor's model, so that each checks the other.
///
/// It has no thread and never calls back. Every operation is safe from any thread.
///
///     parameter change   F0 7D 1n 5B  address  data                    F7
///     bulk request       F0 7D 2n 5B  address  [interval]              F7
///     bulk dump          F0 7D 0n 5B  count(2) address  data  checksum F7
///
/// A patch (the multi or a voice) is dumped as an empty header at 0E mm ll, its blocks, and an empty footer
/// at 0F mm ll. The header's address names the patch.
class VirtualInstrument {
public:
    using Bytes = std::vector<std::uint8_t>;
    using ByteView = std::span<const std::uint8_t>;

    /// For a parameter, `high` and `mid` name the block and `low` is the offset in it.
    struct Address {
        std::uint8_t high = 0;
        std::uint8_t mid = 0;
        std::uint8_t low = 0;

        // NOLINTNEXTLINE(modernize-use-nullptr): it mistakes the 0 of the generated comparison for a pointer.
        friend auto operator<=>(const Address&, const Address&) = default;
    };

    struct Block {
        Address address;
        Bytes data;

        friend bool operator==(const Block&, const Block&) = default;
    };

    /// The blocks of the multi or of a voice, in the order in which they are dumped.
    using Patch = std::vector<Block>;

    static const Address Multi;
    /// Not part of the multi's dump.
    static const Address MasterVolume;

    /// The patch address of a voice. Banks are numbered as the editor's voice memory numbers them: 0-5 user,
    /// 6-14 preset, 15-17 the edit buffers of a normal, a drum and a plug-in voice. Throws std::out_of_range
    /// for any other bank.
    static Address voiceAddress(int bank, int voice);

    explicit VirtualInstrument(int deviceNumber = 0);

    /// 0 to 15. Messages for another device are neither obeyed nor counted.
    void setDeviceNumber(int deviceNumber);

    /// Takes MIDI bytes, in pieces of any size, and returns the whole messages that answer them.
    std::vector<Bytes> receive(ByteView bytes);

    /// Parameter bytes of the multi, an edit buffer or the master volume; empty if there are none.
    Bytes read(Address parameter, std::size_t size = 1) const;
    /// Edits a parameter as the instrument's own panel would. False if there is none.
    bool write(Address parameter, ByteView data);

    /// Empty if there is no such patch.
    Patch patch(Address address) const;
    /// The patch's blocks back to back, as the editor's voice memory holds them.
    Bytes image(Address address) const;

    /// How many messages were meant for this instrument but were damaged, or named something that it does
    /// not have or cannot write. A patch is stored whole or not at all.
    int rejectedCount() const;

private:
    /// A patch whose header has come and whose footer has not.
    struct Incoming {
        Address address;
        Patch old;
        std::map<Address, Bytes> blocks;
    };

    void loadFactoryDump();
    Patch currentPatch(Address address) const;
    bool obey(ByteView message, std::vector<Bytes>& answers);
    bool answerRequest(ByteView request, std::vector<Bytes>& answers) const;
    bool takeDump(const Block& block);
    bool storeIncoming(Address footer);
    bool change(Address parameter, ByteView data);
    void followChange(Address parameter);
    void copySends(std::uint8_t part);
    void keepArpeggioOnOneChannel(std::uint8_t part, bool channelChanged);
    Bytes* liveBlock(Address parameter);
    const Bytes* liveBlock(Address parameter) const;

    mutable std::mutex m_mutex;
    std::uint8_t m_deviceNumber = 0;
    /// Where each patch begins in the factory dump. Unpacked, they would take megabytes.
    std::map<Address, ByteView> m_factory;
    /// The multi, the edit buffers, and the voices that have been written.
    std::map<Address, Patch> m_patches;
    Patch m_system;  ///< the blocks that belong to no patch
    Bytes m_message; ///< the system exclusive message that is coming in
    std::optional<Incoming> m_incoming;
    int m_rejected = 0;
};

inline constexpr VirtualInstrument::Address VirtualInstrument::Multi{0x0E, 0x5F, 0x00};
inline constexpr VirtualInstrument::Address VirtualInstrument::MasterVolume{0x00, 0x00, 0x00};
