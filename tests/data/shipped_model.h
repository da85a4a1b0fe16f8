#pragma once

#include "instrument/virtual_instrument.h"
#include "model/map/memory_map.h"
#include "platform/transport/midi_output.h"
#include "tests/support/temporary_installation.h"

#include <gtest/gtest.h>

#include <deque>

/// Both memory maps on the generated templates, with the virtual instrument at the other end of the cable.
/// A test fails if the instrument rejects anything.
class ShippedModel : public testing::Test, private MidiOutput {
protected:
    static constexpr int UserBanks = 6;
    static constexpr int FirstEditBuffer = 15;

    static PRM_ADDRESS at(int high, int mid, int low) { return {ParameterMidiType, {high, mid, low}}; }

    void SetUp() override;
    void TearDown() override;

    /// An edit of the multi through the memory service, with all that follows from it.
    void edit(const PRM_ADDRESS& address, int value);
    static QString text(const CPrmCtrl& map, const PRM_ADDRESS& address, int value);
    static std::pair<int, int> range(const CPrmCtrl& map, const PRM_ADDRESS& address);

    /// Gives every byte of every voice of the bank a value that depends on where it is.
    static void scramble(CPrmCtrl& map, int bank);

    /// Each runs a transfer that has been started to its end.
    void finishSending(CPrmCtrl& map);
    void finishReceiving(CPrmCtrl& map);

    /// The multi followed by the master volume.
    Bytes editorMulti();
    Bytes instrumentMulti() const;
    bool sameBank(int bank) const;

    TemporaryInstallation installation;
    CPrmCtrl multi;
    CPrmCtrl voices;
    VirtualInstrument instrument;

private:
    bool send(ByteView message) override;

    std::deque<Bytes> m_answers;
};
