#pragma once

#include "model/bulk/dump_receiver.h"
#include "model/bulk/send_queue.h"

#include <QObject>

#include <chrono>
#include <mutex>

class CPrmCtrl;

/// The bulk engine of one memory map: transmits and requests the multi and the voices, and exchanges
/// identities with the instrument. It keeps no time: a transmission sends its first message at once and one
/// more with each SendStep(); a request moves on as the answers come in through ReceiveMidi().
///
/// Owned by its map. Callable from any thread that may use the map; GetProgress() from any thread at all.
/// Signals are emitted and messages sent on the calling thread with the engine's lock released, so a slot
/// may call the engine again. Connect with Qt::DirectConnection.
class CBulk : public QObject {
    Q_OBJECT

public:
    enum class State {
        SendingMulti,
        Sending,
        RequestingUserVoices,
        RequestingMulti,
        RequestingPresets,
        RequestingCurrentVoice,
        Idle
    };

    using MidiMessage = Bytes;

    explicit CBulk(CPrmCtrl& map);

    /// Needs the map's formats and voice memory.
    bool Load(const QString& templatePath);
    /// Forgets the templates and any transfer; the connections stay.
    void Clear();

    int GetBulkReqCount() const;
    int GetBulkOutCount() const;
    /// Null outside the list.
    QString GetBulkOutName(int entry) const;
    const BULKOUTITEM* GetCurrentItem(int kind) const;
    bool HasMultiHeader(int entry) const { return GetMultiHeader(entry).has_value(); }
    bool HasMultiFooter(int entry) const { return GetMultiFooter(entry).has_value(); }
    std::optional<FramePattern> GetMultiHeader(int entry) const;
    std::optional<FramePattern> GetMultiFooter(int entry) const;

    // The transmit operations answer whether there was anything to send. If not, they have already reported
    // 100 percent.

    /// Sends the stored multi, so store the edit buffer first. The parts' mute states follow it.
    bool SendMulti();
    bool SendVoice(int category, int voice);
    bool SendEditBufferVoice(int kind, int bank, bool useRefMem = false);
    /// `voice` is a record of a library file: the blocks of the block address list `blockList` in a row.
    bool SendImportVoice(ByteView voice, int blockList, int bank);
    /// `entry` counts in the out list. Between SendHeader() and SendFooter() it only queues.
    bool SendUserVoiceBank(int entry);
    /// Opens a multiple bulk: several entries as the sections of one transmission. Sends nothing yet.
    bool SendHeader();
    bool SendFooter();
    /// Sends one message. False once the transmission is over, which the step after the last one reports.
    bool SendStep();
    int GetProgress() const;

    // The requests answer false, and start nothing, for an entry that does not exist. `interval` asks the
    // instrument for that many milliseconds between its messages.

    bool RequestMulti(int interval = NoTransmitInterval);
    bool RequestUserVoiceBank(int entry, int interval = NoTransmitInterval);
    bool RequestPresetVoices(int entry, int interval = NoTransmitInterval);
    bool RequestCurrentVoice(int interval = NoTransmitInterval);
    /// What the progress of an entry is measured against; 0 if there is no such entry.
    int CountRequests(int entry) const;
    int CountPresetRequests(int entry) const;
    void SendIdentityRequest();
    /// One whole message from the instrument, F0 included.
    void ReceiveMidi(ByteView message);

    /// Ends any transfer and removes every connection of the engine's signals.
    void Stop();
    State state() const;

    EditBufferVoice editBufferVoice() const;
    /// Records that this stored voice was loaded into the edit buffer, and with it the bank's kind.
    void setEditBufferVoice(int bank, int voice);

signals:
    /// Below 100 at most twice a second; 100 when the request is complete and stored.
    void bulkRcvProgressChanged(int percent);
    /// Of a multiple bulk, `percent` is that of the section. The end is 100 and the number of sections.
    void bulkSendProgressChanged(int percent, int section);
    /// A BulkError. The request takes nothing more in, and waits to be stopped.
    void bulkRcvErrorOccurred(int code);
    void identityReplyRecieved();
    /// Any dump in the format of the last request, also while the engine is idle.
    void bulkRecieved();

private:
    using Clock = std::chrono::steady_clock;
    using Lock = std::unique_lock<std::recursive_mutex>;

    void enter(State state);
    void ClearQueue() { m_queue = {}; }
    bool isSending() const { return m_state == State::SendingMulti || m_state == State::Sending; }

    bool transmit(State state, std::vector<MidiMessage> messages);
    bool request(State state, const BULKREQ* entry, int expected, int interval);
    void startRequest(State state, RequestSequence requests, int interval);

    // These release the lock before they send or emit anything.
    void endTransmission(Lock lock);
    void StepRequest(Lock lock);
    void finishRequest(Lock lock);

    const MIDI_FRMT* formatIfTakenIn(ByteView message) const;
    std::optional<int> dueReceiveProgress();

    CPrmCtrl& m_map;
    BulkTemplates m_templates;

    mutable std::recursive_mutex m_lock;
    State m_state = State::Idle;
    EditBufferVoice m_editBuffer;

    SendQueue m_queue;
    bool m_assemblingMultiple = false;
    int m_sendProgress = 0;

    RequestSequence m_requests;
    std::optional<DumpReceiver> m_receiver; ///< present while a request runs
    int m_requestMidiType = ParameterMidiType;
    int m_requestInterval = NoTransmitInterval;
    bool m_errorStop = false;
    Clock::time_point m_lastReceiveReport = Clock::now();
};
