/*
 * Starts transfers by first connecting a bulk engine's signals to the observer and then calling
 * the engine, so that reports made during the start are not lost. The multi goes through the multi
 * map's engine and voices through the voice map's. Requests are wired by engineForRequest();
 * sendings by engineForSending(), which also remembers the engine whose progress is asked for
 * later. From then on BulkTimerTick() moves transmissions forward and ReceiveMidi() feeds the
 * answers in. Observers are held by reference, so they must outlive their connections.
 */
#include "service/memory/bulk_access.h"

#include "files/library_file.h"
#include "model/bulk/bulk_engine.h"
#include "model/map/memory_map.h"
#include "service/memory/bulk_observer.h"
#include "service/memory/instrument_layout.h"
#include "service/memory/memory_maps.h"

namespace {

constexpr std::uint8_t StartOfExclusive = 0xF0;
constexpr int AllPresets = 0;

/// A signal has one observer at a time, so a request that is sent again is still reported once.
template <class... Arguments>
void report(CBulk& engine, void (CBulk::*signal)(Arguments...), BulkObserver& observer,
            void (BulkObserver::*handler)(Arguments...))
{
    // Null for receiver and method drops every connection of this one signal, while the engine's
    // other signals keep theirs.
    QObject::disconnect(&engine, signal, nullptr, nullptr);
    // The direct connection runs the handler inside the emitting call, on that thread. With the
    // engine as context, the connection ends when the engine is destroyed.
    QObject::connect(
        &engine, signal, &engine,
        [&observer, handler](Arguments... values) { (observer.*handler)(values...); }, Qt::DirectConnection);
}

CBulk* engineForRequest(CPrmCtrl* map, BulkObserver& observer)
{
    if (!map)
        return nullptr;
    CBulk& engine = map->bulk();
    report(engine, &CBulk::bulkRcvProgressChanged, observer, &BulkObserver::onRcvProgressChanged);
    report(engine, &CBulk::bulkRcvErrorOccurred, observer, &BulkObserver::OnRcvErrorOccured);
    report(engine, &CBulk::bulkRecieved, observer, &BulkObserver::onRcvBulk);
    return &engine;
}

} // namespace

std::optional<QString> BulkAccess::GetBulkOutName(int entry) const
{
    const CPrmCtrl* voices = m_maps.voiceMap();
    if (!voices || entry < 0 || entry >= voices->bulk().GetBulkOutCount())
        return std::nullopt;
    return voices->bulk().GetBulkOutName(entry);
}

std::optional<QString> BulkAccess::GetBulkReqName(int entry) const
{
    const CPrmCtrl* voices = m_maps.voiceMap();
    // Only the upper bound is tested here; an entry of -1 passes it and is turned down by
    // GetBulkOutName().
    return voices && entry < voices->bulk().GetBulkReqCount() ? GetBulkOutName(entry) : std::nullopt;
}

bool BulkAccess::RequestPresetVoiceBulk(BulkObserver& observer, int interval)
{
    CBulk* engine = engineForRequest(m_maps.voiceMap(), observer);
    return engine && engine->RequestPresetVoices(AllPresets, interval);
}

bool BulkAccess::RequestMultiBulk(BulkObserver& observer, int interval)
{
    CPrmCtrl* multi = m_maps.multiMap();
    CBulk* engine = engineForRequest(multi, observer);
    // This also covers a missing multi map, so `multi` can be used below.
    if (!engine)
        return false;
    // The stored image is where the answer collects until the request ends, so it starts out as
    // the current multi.
    multi->StoreEditBuffer(MultiBank, MultiVoice);
    // The instrument must report the muted parts as they are stored, not as silent.
    multi->RefreshPartSwitches();
    return engine->RequestMulti(interval);
}

bool BulkAccess::RequestCurrentVoiceBulk(BulkObserver& observer, int interval)
{
    CBulk* engine = engineForRequest(m_maps.voiceMap(), observer);
    return engine && engine->RequestCurrentVoice(interval);
}

bool BulkAccess::RequestUserVoiceBulk(int entry, BulkObserver& observer, int interval)
{
    CBulk* engine = engineForRequest(m_maps.voiceMap(), observer);
    return engine && engine->RequestUserVoiceBank(entry, interval);
}

bool BulkAccess::RequestIdentity(BulkObserver& observer)
{
    // engineForRequest() is not used, so a dump request that is under way keeps its observer.
    if (!m_maps.voiceMap())
        return false;
    CBulk& engine = m_maps.voiceMap()->bulk();
    report(engine, &CBulk::identityReplyRecieved, observer, &BulkObserver::onRcvIdentityReply);
    engine.SendIdentityRequest();
    return true;
}

void BulkAccess::ReceiveMidi(ByteView message, bool prependF0)
{
    // Testing the voice map is enough for both calls below, since there is no voice map without a
    // multi map.
    if (!m_maps.voiceMap())
        return;
    // Declared outside the block because `message` may view these bytes until both engines have
    // read them.
    Bytes whole;
    if (prependF0) {
        // The new bytes are all filled with F0 and the copy then overwrites all but the first: 43
        // 10 becomes F0 43 10, and an empty message becomes F0 alone.
        whole.resize(message.size() + 1, StartOfExclusive);
        std::copy(message.begin(), message.end(), whole.begin() + 1);
        message = whole;
    }
    m_maps.multiMap()->bulk().ReceiveMidi(message);
    m_maps.voiceMap()->bulk().ReceiveMidi(message);
}

bool BulkAccess::SendMultiBulk(BulkObserver& observer)
{
    CBulk* engine = engineForSending(m_maps.multiMap(), observer);
    return engine && m_maps.multiMap()->StoreEditBuffer(MultiBank, MultiVoice) && engine->SendMulti();
}

bool BulkAccess::SendUserVoiceBulk(int entry, BulkObserver& observer)
{
    // The entry is checked first, so that a wrong one does not take the progress reports away from
    // a running transmission.
    CBulk* engine = GetBulkOutName(entry) ? engineForSending(m_maps.voiceMap(), observer) : nullptr;
    return engine && engine->SendUserVoiceBank(entry);
}

bool BulkAccess::SendBulkHeader()
{
    return m_maps.voiceMap() && m_maps.voiceMap()->bulk().SendHeader();
}

bool BulkAccess::SendBulkFooter(BulkObserver& observer)
{
    CBulk* engine = engineForSending(m_maps.voiceMap(), observer);
    return engine && engine->SendFooter();
}

bool BulkAccess::MonitorImportVoice(const CLibraryFile& file, int bank, int voice, BulkObserver& observer)
{
    // A voice that the file lacks ends here, before the progress reports change hands.
    const auto record = file.VoiceData(bank, voice);
    CBulk* engine = record ? engineForSending(m_maps.voiceMap(), observer) : nullptr;
    return engine && engine->SendImportVoice(record->data, record->blockList, bank);
}

bool BulkAccess::MonitorVoice(int bank, int voice, BulkObserver& observer)
{
    CPrmCtrl* voices = m_maps.voiceMap();
    if (!voices || voices->GetVoiceData(bank, voice).empty())
        return false;
    // The map is known to exist here, so engineForSending() cannot return null.
    return engineForSending(voices, observer)->SendVoice(bank, voice);
}

bool BulkAccess::MonitorEditBuffVoice(BulkObserver& observer, int bank)
{
    CPrmCtrl* voices = m_maps.voiceMap();
    const auto record = voices ? voices->GetBankRecord(bank) : std::nullopt;
    return record && engineForSending(voices, observer)->SendEditBufferVoice(record->kind, bank);
}

bool BulkAccess::SendCurrentVoice(BulkObserver& observer)
{
    const CPrmCtrl* voices = m_maps.voiceMap();
    if (!voices)
        return false;
    // A negative kind counts as 0, the normal voices: -1 gives 0, while 1 stays 1. The first bank
    // of that kind then stands for the voice.
    const int kind = std::max(voices->bulk().editBufferVoice().kind, 0);
    for (int bank = 0; bank < voices->GetBankCount(); ++bank) {
        if (voices->GetBankRecord(bank)->kind == kind)
            return MonitorEditBuffVoice(observer, bank);
    }
    return false;
}

bool BulkAccess::BulkTimerTick()
{
    // The result is collected rather than returned early, so that both engines take their step in
    // the same tick even when the first has more to send.
    bool more = false;
    for (CPrmCtrl* map : {m_maps.multiMap(), m_maps.voiceMap()}) {
        if (map && map->bulk().SendStep())
            more = true;
    }
    return more;
}

void BulkAccess::StopBulk()
{
    for (CPrmCtrl* map : {m_maps.multiMap(), m_maps.voiceMap()}) {
        if (map)
            map->bulk().Stop();
    }
}

int BulkAccess::GetCurrentBulkProgress() const
{
    // Stays with the engine of the latest sending after that has ended or was stopped; 0 only
    // stands in until there has been one.
    return m_sendingEngine ? m_sendingEngine->GetProgress() : 0;
}

bool BulkAccess::isSending() const
{
    const auto sends = [](const CPrmCtrl* map) {
        // A missing map counts as idle, and an engine that is requesting does not count as
        // sending.
        const auto state = map ? map->bulk().state() : CBulk::State::Idle;
        return state == CBulk::State::Sending || state == CBulk::State::SendingMulti;
    };
    return sends(m_maps.multiMap()) || sends(m_maps.voiceMap());
}

// Call it only once the other checks have passed: it redirects the progress reports and the
// progress query even if the engine then refuses to start.
CBulk* BulkAccess::engineForSending(CPrmCtrl* map, BulkObserver& observer)
{
    if (!map)
        return nullptr;
    // Progress is that of the latest transmission. One that still runs on the other map goes on unreported.
    for (CPrmCtrl* other : {m_maps.multiMap(), m_maps.voiceMap()}) {
        if (other && other != map)
            QObject::disconnect(&other->bulk(), &CBulk::bulkSendProgressChanged, nullptr, nullptr);
    }
    CBulk& engine = map->bulk();
    report(engine, &CBulk::bulkSendProgressChanged, observer, &BulkObserver::onSendProgressChanged);
    m_sendingEngine = &engine;
    return &engine;
}
