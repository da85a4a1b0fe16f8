#pragma once

#include "platform/transport/midi_output.h"
#include "service/memory/bulk_observer.h"
#include "service/memory/synth_memory.h"

#include <deque>

/// The synthesizer model on the installation's templates, and what a user would go on to do with it. The
/// virtual instrument answers its requests.
class FuzzedMemory final : public BulkObserver, private MidiOutput {
public:
    /// With the shipped templates, all that is sent must be sound MIDI.
    enum class Templates { Shipped, Damaged };

    explicit FuzzedMemory(Templates templates = Templates::Shipped);

    /// Reads each parameter of the map as a control does.
    void showParameters(const CPrmCtrl& map);
    /// Sets each parameter of the map to its limits.
    void editParameters(const CPrmCtrl& map);
    /// Names the voices of the parts.
    void showParts();
    /// Names a voice, shows it in the edit buffer, and sends it.
    void useVoice(int bank, int voice);
    /// Runs a transmission to its end.
    void finishSending();
    /// Also drops the answers that are still on their way.
    void stopTransfers();
    Bytes takeAnswer();

    void onRcvProgressChanged(int) override {}
    void OnRcvErrorOccured(int) override { ++receiveErrors; }
    void onRcvBulk() override {}
    void onSendProgressChanged(int, int) override {}
    void onRcvIdentityReply() override {}

    /// What the instrument has answered, for the harness to deliver.
    std::deque<Bytes> answers;
    int receiveErrors = 0;
    std::recursive_mutex mutex;
    CSynthMemory model{nullptr, mutex};

private:
    bool send(ByteView message) override;

    const Templates m_templates;
};

/// One status byte and its data bytes, or one whole system exclusive message.
void requireSoundMidi(ByteView message);
