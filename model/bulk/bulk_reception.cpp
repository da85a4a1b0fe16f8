/*
 * Runs the requests for dumps. startRequest() sets up a DumpReceiver and a sequence of requests,
 * and StepRequest() sends the first of them. From then on the answers drive it: ReceiveMidi()
 * parses each dump and calls StepRequest(), which sends the next request once the last is
 * answered, and finishRequest() at the end. The lock travels along as an argument, so that each
 * step can release it before it sends or emits.
 */
#include "model/bulk/bulk_engine.h"
#include "model/bulk/dump_checks.h"
#include "model/map/memory_map.h"
#include "model/midi/instrument_addresses.h"
#include "model/templates/element_at.h"

#include <limits>

namespace {

constexpr std::chrono::milliseconds ReportPeriod(500);

/// A higher byte would end the message.
constexpr int LongestInterval = 0x7F;

void SendRequest(const CPrmCtrl& map, int midiType, MidiAddress address, int interval)
{
    const bool isSystemAddress = address.high() == 0 && address.mid() == 0 && address.low() == 0;
    Bytes data;
    // A negative interval asks for none, while 0 is sent. The first address byte then changes and
    // the interval follows as data, so 200 goes out as 127. `address` is a copy, so the caller's
    // list stays as it was.
    if (interval >= 0 && !isSystemAddress) {
        address[0] = WithInterval;
        data.push_back(std::min(interval, LongestInterval));
    }
    CMidiCtrl(map).SendRequest(midiType, address, data);
}

/// Every combination of the items' byte ranges.
int countRequests(const BULKREQ* entry)
{
    if (!entry)
        return 0;
    // A double, because the product of the ranges may exceed an int; the result is clamped. Ranges
    // of 0 to 3 and 0 to 127 with one fixed byte give 4 * 128 * 1 = 512.
    double count = 0;
    for (const auto& [range, framed] : entry->items) {
        double combinations = 1;
        for (std::size_t i = 0; i < range.address.size(); ++i)
            combinations *= range.to[i] - range.from[i] + 1;
        count += combinations;
    }
    return static_cast<int>(std::clamp<double>(count, 0, std::numeric_limits<int>::max()));
}

int kindOfEditBuffer(const MidiAddress& header)
{
    // The position in the list is the kind. An unknown header gives the length of the list, not
    // -1.
    return std::find(EditBuffersByKind.begin(), EditBuffersByKind.end(), header) - EditBuffersByKind.begin();
}

} // namespace

bool CBulk::RequestMulti(int interval)
{
    return request(State::RequestingMulti, elementAt(m_templates.requests.entries, 0), CountRequests(0),
                   interval);
}

bool CBulk::RequestUserVoiceBank(int entry, int interval)
{
    return request(State::RequestingUserVoices, elementAt(m_templates.requests.entries, entry),
                   CountRequests(entry), interval);
}

bool CBulk::RequestPresetVoices(int entry, int interval)
{
    return request(State::RequestingPresets, elementAt(m_templates.presetRequests.entries, entry),
                   CountPresetRequests(entry), interval);
}

bool CBulk::RequestCurrentVoice(int interval)
{
    // Only the edit buffer that is in use answers.
    const BulkRequest anyEditBuffer{ParameterMidiType, {NormalEditBuffer, PlugInEditBuffer, DrumEditBuffer}};
    startRequest(State::RequestingCurrentVoice, RequestSequence(anyEditBuffer), interval);
    return true;
}

int CBulk::CountRequests(int entry) const
{
    return countRequests(elementAt(m_templates.requests.entries, entry));
}

int CBulk::CountPresetRequests(int entry) const
{
    return countRequests(elementAt(m_templates.presetRequests.entries, entry));
}

void CBulk::SendIdentityRequest()
{
    Lock lock(m_lock);
    // Dumps are taken in again after an error.
    m_errorStop = false;
    if (m_receiver)
        m_receiver->dropVoice();
    lock.unlock();
    CMidiCtrl(m_map).SendIdentityRequest(m_map.midiContext().deviceNumber);
}

void CBulk::ReceiveMidi(ByteView message)
{
    if (IsIdentityReply(message, m_map.midiContext().deviceNumber)) {
        emit identityReplyRecieved();
        return;
    }
    const MIDI_FRMT* format = formatIfTakenIn(message);
    if (!format)
        return;
    emit bulkRecieved();

    Lock lock(m_lock);
    // Tested only after the signal, since a slot may have stopped the request or started another
    // one.
    if (!m_receiver)
        return;
    if (const auto error = m_receiver->Parse(message, *format)) {
        m_errorStop = true;
        lock.unlock();
        emit bulkRcvErrorOccurred(static_cast<int>(*error));
        return;
    }
    StepRequest(std::move(lock));
}

const MIDI_FRMT* CBulk::formatIfTakenIn(ByteView message) const
{
    const Lock lock(m_lock);
    const MIDI_FRMT* format = m_map.GetMidiFormat(m_map.GetMidiType(m_requestMidiType).dumpFormat);
    // After an error every dump is refused until m_errorStop is reset by a new request, an
    // identity request or Clear().
    if (m_errorStop || !format || !MatchesRequestFormat(message, *format, m_map.midiContext().deviceNumber))
        return nullptr;
    return format;
}

bool CBulk::request(State state, const BULKREQ* entry, int expected, int interval)
{
    if (entry)
        startRequest(state, RequestSequence(*entry, expected), interval);
    return entry != nullptr;
}

void CBulk::startRequest(State state, RequestSequence requests, int interval)
{
    Lock lock(m_lock);
    // Ends any transfer under way, a transmission included. It also resets m_receiver, so the new
    // one must be made afterwards.
    enter(state);
    const bool isMulti = state == State::RequestingMulti;
    m_receiver.emplace(DumpTargets{m_map.memory(), m_map.voiceMemory(), m_map.blockAddressLists()},
                       m_templates, isMulti ? std::optional(BlocksOfTheMulti) : std::nullopt);
    m_requests = std::move(requests);
    m_requestInterval = interval;
    m_errorStop = false;
    StepRequest(std::move(lock));
}

void CBulk::StepRequest(Lock lock)
{
    // A new receiver must count as answered, or the call from startRequest() would send nothing.
    // While answers are still due, `next` stays empty and this step can only report progress.
    const bool isAnswered = !m_receiver->isWaiting();
    if (isAnswered && m_requests.atEnd()) {
        finishRequest(std::move(lock));
        return;
    }

    const auto percent = dueReceiveProgress();
    BulkRequest next;
    if (isAnswered) {
        next = m_requests.next();
        // Done under the lock and before sending, so that an answer arriving at once on another
        // thread meets a receiver and a format that expect it.
        m_receiver->await(next);
        m_requestMidiType = next.midiType;
    }
    const int interval = m_requestInterval;
    lock.unlock();

    if (percent)
        emit bulkRcvProgressChanged(*percent);
    for (const MidiAddress& address : next.addresses)
        SendRequest(m_map, next.midiType, address, interval);
}

std::optional<int> CBulk::dueReceiveProgress()
{
    const auto now = Clock::now();
    // The time moves on only with a real report, so a step without a percentage does not use up
    // the period. With the last report at 0 ms, a step at 300 ms stays silent and one at 501 ms
    // may report.
    const auto percent = now - m_lastReceiveReport > ReportPeriod ? m_requests.percent() : std::nullopt;
    if (percent)
        m_lastReceiveReport = now;
    return percent;
}

void CBulk::finishRequest(Lock lock)
{
    const State finished = m_state;
    // The header must be read before enter() destroys the receiver. Bank and voice keep their
    // defaults, as the dump's header tells only the kind.
    if (finished == State::RequestingCurrentVoice)
        m_editBuffer = {.kind = kindOfEditBuffer(m_receiver->lastHeader())};
    enter(State::Idle);
    lock.unlock();

    if (finished == State::RequestingMulti) {
        m_map.LoadToEditBuffer(0, 0);
        m_map.CheckPartBanks();
        m_map.InitMemory();
        m_map.refreshSurface();
        m_map.RefreshPartSwitches();
    } else if (finished == State::RequestingPresets) {
        m_map.SavePresets();
    }
    // Comes last and regardless of ReportPeriod, so a slot finds the map refreshed or the presets
    // saved.
    emit bulkRcvProgressChanged(100);
}
