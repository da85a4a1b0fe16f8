#pragma once

#include "service/memory/bulk_observer.h"
#include "service/transfers/pacer.h"

#include <optional>

class CSynthMemory;
class VarukIMemAPI;
class VarukIMemAPIQObject;

/// Runs the transfers that the user starts: sends a request once more if it stays unanswered, checks the
/// instrument's identity before sending voices, paces, and reports through the Qt-side object's signals.
///
/// Safe from any thread: all state is under the interface mutex. Reports reach the GUI thread in order and
/// with no lock held; those still on their way are dropped by stop() and by the next transfer.
class BulkTransfers final : public BulkObserver {
public:
    enum class Request { Multi, PresetVoices, UserVoices };
    /// Queues a transmission in the memory. False if there is nothing to send.
    using Transmission = std::function<bool(CSynthMemory&, BulkObserver&)>;

    BulkTransfers(VarukIMemAPI& service, VarukIMemAPIQObject& owner);

    /// While the same kind of request still waits for its answer, sends that one again at once.
    void request(Request what, int entry = 0);
    /// At full speed and with no identity check: the multi, or one voice.
    void transmit(const Transmission& transmission);
    void sendUserVoices(int entry);
    bool isTransmitting() const;
    void stop();

    /// Nests. Silences the voice map.
    void suppressMIDI(bool suppress);

    void sendStep();
    void identityReplyTimeOut();

    void onRcvProgressChanged(int percent) override;
    void OnRcvErrorOccured(int code) override;
    void onRcvBulk() override;
    void onSendProgressChanged(int percent, int step) override;
    void onRcvIdentityReply() override;

private:
    struct RunningRequest {
        Request what;
        int entry;
        bool watched = true; ///< neither answered nor sent again yet
        bool answered = false;
    };

    bool sendRequest(int interval);
    void repeatRequest();
    bool prepareTransmission();
    void startSending(const Transmission& transmission, std::chrono::milliseconds interval);
    void identityChecked(std::chrono::milliseconds interval);
    /// A report of the latest transmission, which ends it at 100.
    void passOn(int percent);
    void finish();
    bool presetsKept();
    void report(std::function<void()> emission);
    void TurnOffThruPort(bool off);
    std::chrono::milliseconds getTransmitInterval() const;

    VarukIMemAPI& m_service;
    VarukIMemAPIQObject& m_owner;

    std::optional<RunningRequest> m_request;
    std::optional<int> m_entryAwaitingIdentity;
    std::chrono::milliseconds m_interval{0};
    bool m_transmitting = false;
    /// The transmission has sent its last message, and waits for the other map's to end.
    bool m_endWaits = false;
    int m_lastPercent = 0;
    unsigned m_transferNumber = 0; ///< tells the reports of this transfer from those of earlier ones
    int m_suppressions = 0;

    GuiTimer m_requestTimer;
    GuiTimer m_identityTimer;
    Pacer m_pacer;
};
