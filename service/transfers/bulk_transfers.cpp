#include "service/transfers/bulk_transfers.h"

#include "interfaces/preferences.h"
#include "model/map/memory_map.h"
#include "platform/appserver/gui_thread.h"
#include "platform/appserver/time_scale.h"
#include "service/api/memory_service.h"
#include "service/qt_side/qt_side_object.h"
#include "service/qt_side/user_messages.h"
#include "service/transfers/recall_logic.h"
#include "service/transfers/transfer_times.h"

using std::chrono::milliseconds;

namespace {

constexpr int Complete = 100;
constexpr milliseconds IntervalWithoutPreferences(30);

} // namespace

BulkTransfers::BulkTransfers(VarukIMemAPI& service, VarukIMemAPIQObject& owner)
    : m_service(service)
    , m_owner(owner)
    , m_requestTimer(owner, service.interfaceMutex(), [this] { repeatRequest(); })
    , m_identityTimer(owner, service.interfaceMutex(), [this] { identityReplyTimeOut(); })
    , m_pacer(owner, service.interfaceMutex(), [this] { sendStep(); })
{
}

void BulkTransfers::request(Request what, int entry)
{
    const std::lock_guard lock(m_service.interfaceMutex());
    if (m_request && m_request->watched && m_request->what == what) {
        repeatRequest();
        return;
    }

    m_service.recall().interrupt();
    stop();
    TurnOffThruPort(true);
    m_request = RunningRequest{what, entry};
    m_requestTimer.start(TimeScale::of(AnswerTime));
    if (!sendRequest(static_cast<int>(getTransmitInterval().count())))
        stop();
}

bool BulkTransfers::sendRequest(int interval)
{
    const auto memory = m_service.memory();
    switch (m_request->what) {
    case Request::Multi: return memory->RequestMultiBulk(*this, interval);
    case Request::PresetVoices: return memory->RequestPresetVoiceBulk(*this, interval);
    case Request::UserVoices: return memory->RequestUserVoiceBulk(m_request->entry, *this, interval);
    }
    return false;
}

// Not every instrument understands a request that names an interval.
void BulkTransfers::repeatRequest()
{
    m_request->watched = false;
    m_requestTimer.stop();
    sendRequest(NoTransmitInterval);
}

void BulkTransfers::onRcvBulk()
{
    const std::lock_guard lock(m_service.interfaceMutex());
    m_requestTimer.stop();
    if (m_request) {
        m_request->watched = false;
        m_request->answered = true;
    }
}

void BulkTransfers::onRcvProgressChanged(int percent)
{
    const std::lock_guard lock(m_service.interfaceMutex());
    bool presetsLost = false;
    if (percent >= Complete) {
        presetsLost = m_request && m_request->what == Request::PresetVoices && !presetsKept();
        m_service.publishPresetState();
        m_owner.markModified();
        m_request.reset();
        finish();
        postToGuiThread(&m_owner, [this] { m_owner.NotifyAll(); });
    }
    report([this, percent] { emit m_owner.bulkProgressChanged(percent); });
    // Otherwise the user would only learn of it at the next start, which asks for them again.
    if (presetsLost)
        postToGuiThread(&m_owner, [this] { showPresetsNotKept(m_service, receivedPresetFile()); });
}

bool BulkTransfers::presetsKept()
{
    const auto memory = m_service.memory();
    return memory->voiceMap() && memory->voiceMap()->arePresetsKept();
}

void BulkTransfers::OnRcvErrorOccured(int code)
{
    const std::lock_guard lock(m_service.interfaceMutex());
    report([this, code] { emit m_owner.bulkRcvErrorOccurred(code); });
}

void BulkTransfers::transmit(const Transmission& transmission)
{
    const std::lock_guard lock(m_service.interfaceMutex());
    if (prepareTransmission())
        startSending(transmission, milliseconds(0));
}

void BulkTransfers::sendUserVoices(int entry)
{
    const auto memory = m_service.memory();
    if (!memory->GetBulkOutName(entry) || !prepareTransmission())
        return;
    m_entryAwaitingIdentity = entry;
    m_identityTimer.start(TimeScale::of(AnswerTime));
    memory->RequestIdentity(*this);
}

// Messages that are still queued stay, and go out with the new ones.
bool BulkTransfers::prepareTransmission()
{
    if (!m_service.ports().isInstrumentConnected(PortDirection::Output))
        return false;
    m_service.recall().interrupt();
    if (m_request || m_entryAwaitingIdentity)
        stop();
    m_pacer.stop();
    ++m_transferNumber;
    m_lastPercent = 0;
    m_endWaits = false;
    m_transmitting = true;
    return true;
}

void BulkTransfers::onRcvIdentityReply()
{
    identityChecked(getTransmitInterval());
}

void BulkTransfers::identityReplyTimeOut()
{
    identityChecked(std::max(getTransmitInterval(), CautiousInterval));
}

void BulkTransfers::identityChecked(milliseconds interval)
{
    const std::lock_guard lock(m_service.interfaceMutex());
    if (!m_entryAwaitingIdentity)
        return;
    const int entry = *std::exchange(m_entryAwaitingIdentity, std::nullopt);
    m_identityTimer.stop();
    report([this, entry] { emit m_owner.identityReplyChecked(entry); });
    startSending([entry](CSynthMemory& memory,
                         BulkObserver& observer) { return memory.SendUserVoiceBulk(entry, observer); },
                 interval);
}

void BulkTransfers::startSending(const Transmission& transmission, milliseconds interval)
{
    const auto memory = m_service.memory();
    m_interval = interval;
    if (transmission(*memory, *this) || memory->isSending())
        m_pacer.scheduleStep(m_interval);
    else
        stop();
}

void BulkTransfers::sendStep()
{
    const auto memory = m_service.memory();
    if (!m_transmitting)
        return;
    if (memory->BulkTimerTick())
        m_pacer.scheduleStep(m_interval);
    else if (std::exchange(m_endWaits, false))
        passOn(Complete);
}

// Only the engine of the latest transmission reports here (see BulkAccess), while one that began earlier on
// the other map goes on unseen. The latest tells its end once that one is out too, so that what comes next
// meets no other transmission; in between, its engine's idle steps report 0 for no transfer.
void BulkTransfers::onSendProgressChanged(int percent, int)
{
    if (m_endWaits)
        return;
    if (percent == Complete && m_service.memory()->isSending())
        m_endWaits = true;
    else
        passOn(percent);
}

void BulkTransfers::passOn(int percent)
{
    if (std::exchange(m_lastPercent, percent) == percent)
        return;
    if (percent == Complete)
        finish();
    report([this, percent] {
        if (percent == Complete) {
            const std::lock_guard lock(m_service.interfaceMutex());
            m_transmitting = false;
        }
        emit m_owner.bulkProgressChanged(percent);
    });
}

bool BulkTransfers::isTransmitting() const
{
    const std::lock_guard lock(m_service.interfaceMutex());
    return m_transmitting;
}

void BulkTransfers::stop()
{
    const std::lock_guard lock(m_service.interfaceMutex());
    ++m_transferNumber;
    m_transmitting = false;
    // The voices that came before the stop are in the memory.
    if (const auto request = std::exchange(m_request, std::nullopt);
        request && request->answered && request->what == Request::UserVoices) {
        m_owner.markModified();
        postToGuiThread(&m_owner, [this] { m_owner.NotifyAll(); });
    }
    finish();
}

void BulkTransfers::finish()
{
    m_endWaits = false;
    m_entryAwaitingIdentity.reset();
    m_requestTimer.stop();
    m_identityTimer.stop();
    m_pacer.stop();
    // While a recall runs, what the engines are doing is the recall's.
    if (!m_service.recall().isRunning())
        m_service.memory()->StopBulk();
    TurnOffThruPort(false);
}

void BulkTransfers::report(std::function<void()> emission)
{
    postToGuiThread(&m_owner, [this, emission = std::move(emission), number = m_transferNumber] {
        std::unique_lock lock(m_service.interfaceMutex());
        if (number != m_transferNumber)
            return;
        lock.unlock();
        emission();
    });
}

void BulkTransfers::suppressMIDI(bool suppress)
{
    const auto memory = m_service.memory();
    if (!memory->voiceMap())
        return;
    m_suppressions += suppress ? 1 : -1;
    if (m_suppressions >= 0)
        memory->voiceMap()->SetMidiSuppressed(m_suppressions > 0);
}

void BulkTransfers::TurnOffThruPort(bool off)
{
    m_service.memory()->TurnOffThruPort(m_service.hostPreferences().get(), off);
}

milliseconds BulkTransfers::getTransmitInterval() const
{
    return m_service.bulkInterval().value_or(IntervalWithoutPreferences);
}
