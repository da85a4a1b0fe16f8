/*
 * Runs a real memory service against a virtual instrument, with one extra thread in the part of a
 * host's MIDI thread. What the service sends is copied into a job queue; that thread hands it to
 * the instrument and passes the answers back through deliver(). The queue and the service
 * reference have separate mutexes, and jobs run without the queue's.
 */
#include "tests/support/service_rig.h"

#include "interfaces/memory_service_factory.h"
#include "platform/memapi/simple_notifier.h"
#include "tests/support/waiting.h"

namespace {

struct BoundValue : CSimpleNotifier {
    BoundValue(IMemAPI& service, const QString& name, int index)
    {
        setNamedAddress(name);
        service.MAPI_connectProxy(this, index);
    }
};

} // namespace

ServiceRig::ServiceRig(const std::function<void(TemporaryInstallation&)>& prepare)
    : instrumentPorts(
        [this](ByteView message) { post([this, bytes = toBytes(message)] { passToInstrument(bytes); }); })
{
    if (prepare)
        prepare(installation);
    m_service = queryInterface<IMemAPI>(ComPtr<IUnknown>::adopt(MemAPI_Factory()).get());
    m_midiThread = std::thread(&ServiceRig::runJobs, this);

    preferences.PQ_setValue(PrefKey::InputId, instrumentPorts.available.input.toString());
    preferences.PQ_setValue(PrefKey::OutputId, instrumentPorts.available.output.toString());
    preferences.PQ_setValue(PrefKey::SurfaceInputId, surfacePorts.available.input.toString());
    preferences.PQ_setValue(PrefKey::SurfaceOutputId, surfacePorts.available.output.toString());
    m_service->MAPI_setTransport(&instrumentPorts, &preferences, PortPair::Instrument, &clientServices);
    m_service->MAPI_setTransport(&surfacePorts, &preferences, PortPair::Surface, &clientServices);
}

// The order matters: once the reference is gone, jobs still queued deliver nothing. The thread
// then ends after the job it is running, and has to be joined before the members it uses are
// destroyed.
ServiceRig::~ServiceRig()
{
    releaseService();
    {
        const std::lock_guard lock(m_mutex);
        m_ending = true;
    }
    m_changed.notify_all();
    m_midiThread.join();
    deliverEvents();
}

IVarukVoiceData& ServiceRig::voiceData() const
{
    return dynamic_cast<IVarukVoiceData&>(*m_service->MAPI_qself());
}

int ServiceRig::value(const QString& name, int index) const
{
    return BoundValue(api(), name, index).getValue();
}

void ServiceRig::setValue(const QString& name, int value, int index)
{
    BoundValue(api(), name, index).setValue(value);
}

// What a running job posts is queued before that job leaves the front, so a chain of messages and
// answers is waited for as a whole. Called from a job, this would wait for ever.
void ServiceRig::drain()
{
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [this] { return m_jobs.empty(); });
}

// Set by a job, so the field needs no lock and messages queued earlier still pass under the
// previous damage.
void ServiceRig::damageOutgoing(Damage damage)
{
    post([this, damage = std::move(damage)] { m_outgoingDamage = damage; });
}

void ServiceRig::damageIncoming(Damage damage)
{
    post([this, damage = std::move(damage)] { m_incomingDamage = damage; });
}

void ServiceRig::playSurface(const Bytes& message)
{
    post([this, message] { deliver(PortPair::Surface, message); });
    drain();
}

void ServiceRig::releaseService()
{
    const std::lock_guard lock(m_serviceMutex);
    m_service.reset();
}

void ServiceRig::post(std::function<void()> job)
{
    const std::lock_guard lock(m_mutex);
    m_jobs.push_back(std::move(job));
    m_changed.notify_all();
}

void ServiceRig::runJobs()
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_changed.wait(lock, [this] { return m_ending || !m_jobs.empty(); });
        if (m_ending)
            return;
        const auto job = std::move(m_jobs.front());
        lock.unlock();
        // Runs unlocked, since a delivery can make the service send, which leads back to post()
        // and the same mutex.
        job();
        lock.lock();
        m_jobs.pop_front();
        m_changed.notify_all();
    }
}

void ServiceRig::passToInstrument(Bytes message)
{
    if (m_outgoingDamage)
        m_outgoingDamage(message);
    for (Bytes& answer : instrument.receive(message)) {
        if (m_incomingDamage)
            m_incomingDamage(answer);
        deliver(PortPair::Instrument, answer);
    }
}

void ServiceRig::deliver(int pair, ByteView message)
{
    // Held for the whole delivery, so releaseService() waits for one that is in progress.
    const std::lock_guard lock(m_serviceMutex);
    if (!m_service || message.empty())
        return;
    // Like a host, it hands system exclusive over without the first byte.
    const bool exclusive = message.front() == 0xF0;
    // F0 7E 01 F7 goes on as 7E 01 F7 with the flags true and false; 90 3C 64 stays whole, with
    // false and true.
    const ByteView bytes = message.subspan(exclusive ? 1 : 0);
    const MemoryLock memoryLock(m_service.get());
    m_service->MAPI_portMidiIn(pair, bytes.data(), static_cast<int>(bytes.size()), exclusive, !exclusive);
}
