/*
 * Moves MIDI messages between the drivers' ports and the rest of the host through queues that one
 * thread works off. Calls from other threads only change connections and queues under the mutex
 * and wake that thread, which in each round scans if it is time, opens and closes ports, sends at
 * most one message per output and offers the listener what came in. Drivers and listener are
 * called without the mutex, since such a call may lead back into received() or another method that
 * takes it.
 */
#include "host/midi/midi_router.h"

#include <algorithm>
#include <utility>

using namespace std::chrono_literals;

namespace {

/// Nothing announces a new port, so the drivers are asked again and again.
constexpr auto ScanInterval = 1s;
constexpr auto RetryInterval = 1ms;
/// How long stop() waits for a port that takes nothing.
constexpr auto LongestStall = 2s;
/// How long stop() goes on sending at all: a bank takes a cable most of a minute.
constexpr auto LongestFarewell = 3s;
/// Many times the instrument's whole memory.
constexpr std::size_t LongestQueue = 200'000;

} // namespace

MidiRouter::MidiRouter(PortDrivers drivers, MidiListener& listener)
    : m_drivers(std::move(drivers))
    , m_listener(listener)
{
    scan();
    // The thread starts last, when the first scan is over, so that the drivers are still used by
    // one thread at a time.
    m_thread = std::thread(&MidiRouter::run, this);
}

MidiRouter::~MidiRouter()
{
    stop();
}

void MidiRouter::stop()
{
    {
        const std::lock_guard lock(m_mutex);
        m_stopping = true;
        wake();
    }
    // Not for the listener's callbacks: they run on the thread that is awaited here. A later call,
    // as from the destructor after stop(), finds nothing to join.
    if (m_thread.joinable())
        m_thread.join();
}

std::vector<MidiPort> MidiRouter::ports(bool output) const
{
    std::vector<MidiPort> list;
    const std::lock_guard lock(m_mutex);
    for (const Port& port : m_ports) {
        if (port.present && port.info.output == output)
            list.push_back({port.number, port.info.id, port.info.name});
    }
    return list;
}

bool MidiRouter::connect(int slot, const QUuid& id)
{
    const std::lock_guard lock(m_mutex);
    Port* port = findPort(id);
    if (!port || !port->present)
        return false;
    // An earlier port of the slot in this direction loses this user here; openAndClose() closes it
    // if no other slot uses it and its queue is empty.
    m_connections[{slot, port->info.output}] = port;
    m_connectionsChanged = true;
    wake();
    return true;
}

void MidiRouter::disconnect(int slot, const QUuid& id)
{
    const std::lock_guard lock(m_mutex);
    std::erase_if(m_connections, [&](const auto& connection) {
        return connection.first.first == slot && connection.second->info.id == id;
    });
    m_connectionsChanged = true;
    wake();
}

bool MidiRouter::send(std::uint32_t number, Bytes message)
{
    const std::lock_guard lock(m_mutex);
    if (number == 0 || number > m_ports.size() || m_stopping)
        return false;
    Port& port = m_ports[number - 1];
    if (!port.info.output || !port.present || !isUsed(port) || port.outgoing.size() >= LongestQueue
        || message.size() > port.info.longestMessage)
        return false;
    port.outgoing.push_back(std::move(message));
    wake();
    return true;
}

bool MidiRouter::isDrained() const
{
    const std::lock_guard lock(m_mutex);
    return !hasOutgoing();
}

std::uint32_t MidiRouter::outputOf(int slot) const
{
    const std::lock_guard lock(m_mutex);
    const Port* port = connectedPort(slot, true);
    return port ? port->number : 0;
}

OutputState MidiRouter::outputState(std::uint32_t number) const
{
    const std::lock_guard lock(m_mutex);
    if (number == 0 || number > m_ports.size())
        return {};
    const Port& port = m_ports[number - 1];
    return {port.outgoing.size(), port.absences};
}

void MidiRouter::discardWaiting(std::uint32_t number)
{
    const std::lock_guard lock(m_mutex);
    // The first message stays because sendQueued() may be reading it without the mutex at this
    // moment.
    if (number != 0 && number <= m_ports.size() && !m_ports[number - 1].outgoing.empty())
        m_ports[number - 1].outgoing.resize(1);
}

void MidiRouter::setThru(int slot, bool on)
{
    const std::lock_guard lock(m_mutex);
    m_thruSlot = on ? std::optional(slot) : std::nullopt;
}

void MidiRouter::run()
{
    auto nextScan = Clock::now() + ScanInterval;
    auto lastProgress = Clock::now();
    std::optional<Clock::time_point> stopped;
    for (;;) {
        if (Clock::now() >= nextScan) {
            if (scan())
                m_listener.portsChanged();
            nextScan = Clock::now() + ScanInterval;
        }
        openAndClose();
        const bool sent = sendQueued();
        deliverQueued();

        std::unique_lock lock(m_mutex);
        if (sent || !hasOutgoing())
            lastProgress = Clock::now();
        if (m_stopping && !stopped)
            stopped = Clock::now();
        // With the last message sent at 9 s and the stop seen at 10 s, ports that take nothing end
        // the loop just after 11 s; while messages keep leaving, it ends just after 13 s.
        if (m_stopping
            && (!hasOutgoing() || Clock::now() > lastProgress + LongestStall
                || Clock::now() > *stopped + LongestFarewell))
            break;
        const bool waiting = hasOutgoing() || !m_undelivered.empty() || !m_incoming.empty();
        // After a round that sent something the next follows at once. Otherwise the thread sleeps
        // until it is woken, but for 1 ms at most while something is queued, since no port tells
        // when it has room again.
        if (!sent)
            m_wake.wait_until(lock, waiting ? Clock::now() + RetryInterval : nextScan,
                              [this] { return m_woken; });
        m_woken = false;
    }
    // The mutex is free again here, and must be: closing a software input waits for a running call
    // to its receiver, which may itself be waiting for this mutex in received().
    for (Port& port : m_ports)
        port.open.reset();
}

bool MidiRouter::scan()
{
    std::map<QUuid, std::pair<PortInfo, PortDriver*>> found;
    std::vector<QUuid> order;
    for (const auto& driver : m_drivers) {
        for (const PortInfo& info : driver->scan()) {
            found[info.id] = {info, driver.get()};
            order.push_back(info.id);
        }
    }

    // Only the thread that scans adds, opens or closes ports, so it may walk the list without the
    // mutex. A port closed here for a new address or as stale is opened anew by the next
    // openAndClose().
    for (Port& port : m_ports) {
        const auto now = found.find(port.info.id);
        if (port.open
            && (now == found.end() || now->second.first.address != port.info.address || port.open->isStale()))
            port.open.reset();
    }

    bool changed = false;
    const std::lock_guard lock(m_mutex);
    for (const QUuid& id : order) {
        const auto& [info, driver] = found[id];
        Port* port = findPort(id);
        if (!port) {
            // A deque leaves its other elements in place when it grows at the end, so the pointers
            // in m_connections and in the receivers stay valid. The first port gets number 1.
            port = &m_ports.emplace_back();
            port->info = info;
            port->driver = driver;
            port->number = static_cast<std::uint32_t>(m_ports.size());
        }
        // All else follows from the id.
        port->info.address = info.address;
        port->info.longestMessage = info.longestMessage;
    }
    for (Port& port : m_ports) {
        const bool present = found.contains(port.info.id);
        if (port.present && !present) {
            port.outgoing.clear();
            ++port.absences;
        }
        changed |= std::exchange(port.present, present) != present;
    }
    // This also tries again what could not be opened.
    m_connectionsChanged = true;
    return changed;
}

void MidiRouter::openAndClose()
{
    struct Change {
        Port* port;
        bool opens;
        std::optional<int> slot;
    };
    std::vector<Change> changes;
    {
        const std::lock_guard lock(m_mutex);
        if (!std::exchange(m_connectionsChanged, false))
            return;
        for (Port& port : m_ports) {
            // An output that lost its last user stays open until its queue is empty; a later scan,
            // which sets m_connectionsChanged, then has it closed.
            const bool wanted = port.present && (isUsed(port) || !port.outgoing.empty());
            if (wanted != (port.open != nullptr))
                changes.push_back({&port, wanted, firstSlotOf(port)});
        }
    }
    // Closing first, so that what a slot has left is free for the port that it takes.
    std::stable_partition(changes.begin(), changes.end(), [](const Change& change) { return !change.opens; });
    for (const Change& change : changes) {
        Port& port = *change.port;
        const auto receiver = [this, &port](ByteView bytes) { received(port, bytes); };
        // Null after a failure, which counts as not open and is tried again after the next scan.
        port.open = change.opens ? port.driver->open(port.info, change.slot, receiver) : nullptr;
    }
}

bool MidiRouter::sendQueued()
{
    bool sent = false;
    for (Port& port : m_ports) {
        std::unique_lock lock(m_mutex);
        // An input that was connected before this message was sent must be open for its answer.
        if (!port.open || port.outgoing.empty() || m_connectionsChanged)
            continue;
        // Other threads leave the first message where it is.
        const Bytes& message = port.outgoing.front();
        // A software port calls received() on this same thread when its peer answers, which would
        // deadlock with the mutex held.
        lock.unlock();
        if (!port.open->trySend(message))
            continue;
        lock.lock();
        port.outgoing.pop_front();
        sent = true;
    }
    return sent;
}

void MidiRouter::deliverQueued()
{
    {
        const std::lock_guard lock(m_mutex);
        if (m_undelivered.empty())
            m_undelivered.swap(m_incoming);
    }
    if (m_undelivered.empty())
        return;
    // Of 5 messages offered and 3 taken, the last 2 are offered first next time, and m_incoming is
    // swapped in only once they are gone, which keeps the order. The count must not exceed what
    // was offered, or the erase runs past the end.
    const auto taken = static_cast<std::ptrdiff_t>(m_listener.messagesArrived(m_undelivered));
    m_undelivered.erase(m_undelivered.begin(), m_undelivered.begin() + taken);
}

void MidiRouter::received(Port& port, ByteView bytes)
{
    const std::lock_guard lock(m_mutex);
    // Where an output leads back to the input, thru would never let stop() see an empty queue.
    const bool passesOn = m_thruSlot && !m_stopping && connectedPort(*m_thruSlot, false) == &port;
    Port* const thru = passesOn ? connectedPort(*m_thruSlot, true) : nullptr;

    // The mutex also guards the framer, as pieces may come on any thread. Thru copies the message
    // before it is moved to the listener's queue, and passes on channel messages only, whose
    // status is below F0. A full queue drops the message.
    for (Bytes& message : port.framer.feed(bytes)) {
        if (thru && thru->present && message[0] < 0xF0 && thru->outgoing.size() < LongestQueue)
            thru->outgoing.push_back(message);
        if (m_incoming.size() < LongestQueue)
            m_incoming.push_back({port.number, std::move(message)});
    }
    wake();
}

MidiRouter::Port* MidiRouter::findPort(const QUuid& id)
{
    const auto port = std::ranges::find(m_ports, id, [](const Port& each) { return each.info.id; });
    return port == m_ports.end() ? nullptr : &*port;
}

MidiRouter::Port* MidiRouter::connectedPort(int slot, bool output) const
{
    const auto connection = m_connections.find({slot, output});
    return connection == m_connections.end() ? nullptr : connection->second;
}

std::optional<int> MidiRouter::firstSlotOf(const Port& port) const
{
    // In the order of their slots.
    const auto connection =
        std::ranges::find(m_connections, &port, [](const auto& each) { return each.second; });
    return connection == m_connections.end() ? std::nullopt : std::optional(connection->first.first);
}

bool MidiRouter::isUsed(const Port& port) const
{
    return std::ranges::any_of(m_connections,
                               [&](const auto& connection) { return connection.second == &port; });
}

bool MidiRouter::hasOutgoing() const
{
    return std::ranges::any_of(m_ports, [](const Port& port) { return !port.outgoing.empty(); });
}

void MidiRouter::wake()
{
    // The flag keeps a wake-up that comes while the thread is busy, when notify_one() reaches
    // nobody.
    m_woken = true;
    m_wake.notify_one();
}
