#include "host/midi/jack_ports.h"

#include "host/midi/freeze_watch.h"
#include "host/midi/system_ports.h"
#include "host/midi/wire_pace.h"

#include <jack/jack.h>
#include <jack/midiport.h>
#include <jack/ringbuffer.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <future>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>

namespace {

using Clock = std::chrono::steady_clock;

/// Messages on their way between one thread of ours and the server's, each led by its length. One thread
/// puts and one takes, and neither ever waits for the other.
class MessageRing {
public:
    using Length = std::uint32_t;

    explicit MessageRing(std::size_t bytes)
        : m_ring(jack_ringbuffer_create(bytes))
    {
    }
    MessageRing(const MessageRing&) = delete;
    MessageRing& operator=(const MessageRing&) = delete;
    ~MessageRing() { jack_ringbuffer_free(m_ring); }

    std::size_t waitingBytes() const { return jack_ringbuffer_read_space(m_ring); }
    bool hasRoomFor(ByteView message) const
    {
        return jack_ringbuffer_write_space(m_ring) >= sizeof(Length) + message.size();
    }

    /// False if the message does not fit just now. The taker never sees a part of it without the rest.
    bool put(ByteView message)
    {
        if (!hasRoomFor(message))
            return false;
        const auto length = static_cast<Length>(message.size());
        jack_ringbuffer_data_t parts[2];
        jack_ringbuffer_get_write_vector(m_ring, parts);
        copyInto(parts, 0, &length, sizeof length);
        copyInto(parts, sizeof length, message.data(), message.size());
        jack_ringbuffer_write_advance(m_ring, sizeof length + message.size());
        return true;
    }

    /// Starts on the next message: its length, if one is there. Its bytes are then taken with take().
    std::optional<Length> takeLength()
    {
        Length length = 0;
        if (jack_ringbuffer_read_space(m_ring) < sizeof length)
            return std::nullopt;
        jack_ringbuffer_read(m_ring, reinterpret_cast<char*>(&length), sizeof length);
        return length;
    }
    void take(void* into, std::size_t count)
    {
        jack_ringbuffer_read(m_ring, static_cast<char*>(into), count);
    }

private:
    static void copyInto(const jack_ringbuffer_data_t (&parts)[2], std::size_t at, const void* from,
                         std::size_t count)
    {
        const auto* bytes = static_cast<const char*>(from);
        for (const jack_ringbuffer_data_t& part : parts) {
            if (at >= part.len) {
                at -= part.len;
                continue;
            }
            const std::size_t piece = std::min(count, part.len - at);
            std::memcpy(part.buf + at, bytes, piece);
            bytes += piece;
            count -= piece;
            at = 0;
        }
    }

    jack_ringbuffer_t* const m_ring;
};

/// Far more than the instrument's longest message; what is longer is refused when it is sent.
constexpr std::size_t OutgoingBytes = 1 << 20;
constexpr std::size_t LongestOutgoing = OutgoingBytes - 1 - sizeof(MessageRing::Length);
/// What arrives in many cycles while the host's thread is held up.
constexpr std::size_t IncomingBytes = 1 << 18;

/// Well inside what every server carries in one cycle of a port: PipeWire's JACK library drops a cycle of
/// about 1,365 events or 32 KB whole, and fails an event of the largest size that it reports.
constexpr int MostEventsInACycle = 256;
constexpr std::size_t MostBytesInACycle = 8 * 1024;
/// Longer system exclusive goes in pieces of this size, which the receiver joins.
constexpr std::size_t LongestEvent = 512;

/// One of our ports, as the server's thread sees it.
struct Channel {
    Channel(jack_port_t* port, bool output)
        : port(port)
        , output(output)
        , ring(output ? OutgoingBytes : IncomingBytes)
    {
    }

    jack_port_t* const port;
    const bool output;
    MessageRing ring;
    /// Inputs only; called on the delivering thread.
    PortDriver::Receiver receiver;
    /// Once set, an output sends nothing more and leaves its buffer empty, which the server's thread then
    /// confirms: what a port's last cycle held would otherwise be read again in every cycle until it has
    /// gone.
    std::atomic<bool> closing = false;
    std::atomic<bool> emptied = false;

    /// Only the server's thread uses this: how much of the message that is leaving is still to go.
    MessageRing::Length left = 0;
};

/// What the server's threads reach. It must outlive a client that could not be closed.
struct CycleState {
    std::atomic<bool> gone = false;
    /// Held by the server's thread for each cycle, and by ours only to add or remove a channel.
    std::mutex mutex;
    std::vector<Channel*> channels;
    /// Counts the cycles in which something arrived.
    std::atomic<std::uint32_t> arrivals = 0;
    /// Counts the cycles of the client, once it is active.
    std::atomic<std::uint32_t> cycles = 0;
};

/// Carries what waits for an output port into this cycle, as much as every server carries. The rest waits for
/// the next one.
void sendWaiting(Channel& channel, void* buffer)
{
    jack_midi_clear_buffer(buffer);
    // A server that offers less room than usual gets smaller pieces, never one of the largest size.
    const std::size_t longest =
        std::clamp<std::size_t>(jack_midi_max_event_size(buffer) / 4, 1, LongestEvent);
    std::size_t bytes = 0;
    for (int events = 0; events < MostEventsInACycle;) {
        if (channel.left == 0) {
            const auto length = channel.ring.takeLength();
            if (!length)
                return;
            channel.left = *length;
            continue;
        }
        const std::size_t piece = std::min<std::size_t>(channel.left, longest);
        if (bytes + piece > MostBytesInACycle)
            return;
        // Where the server has no more room, it refuses.
        jack_midi_data_t* const data = jack_midi_event_reserve(buffer, 0, piece);
        if (!data)
            return;
        channel.ring.take(data, piece);
        channel.left -= static_cast<MessageRing::Length>(piece);
        bytes += piece;
        ++events;
    }
}

/// True if anything arrived at the input port in this cycle.
bool takeArrivals(Channel& channel, void* buffer)
{
    const std::uint32_t count = jack_midi_get_event_count(buffer);
    for (std::uint32_t index = 0; index < count; ++index) {
        jack_midi_event_t event;
        if (jack_midi_event_get(&event, buffer, index) == 0)
            channel.ring.put({event.buffer, event.size});
    }
    return count > 0;
}

int runCycle(jack_nframes_t frames, void* argument)
{
    auto& state = *static_cast<CycleState*>(argument);
    state.cycles.fetch_add(1, std::memory_order_relaxed);
    bool arrived = false;
    {
        const std::lock_guard lock(state.mutex);
        for (Channel* channel : state.channels) {
            void* const buffer = jack_port_get_buffer(channel->port, frames);
            if (channel->output && channel->closing) {
                jack_midi_clear_buffer(buffer);
                channel->emptied = true;
            } else if (channel->output) {
                sendWaiting(*channel, buffer);
            } else
                arrived |= takeArrivals(*channel, buffer);
        }
    }
    if (arrived) {
        state.arrivals.fetch_add(1);
        state.arrivals.notify_one();
    }
    return 0;
}

class JackPort;

/// The host's one client of a JACK server. It watches the server, which RtMidi would neither see end nor
/// show the cycles of, and it carries the MIDI of all open ports. Used by the router's thread; what arrives
/// is handed on by a thread of its own.
class JackClient : public std::enable_shared_from_this<JackClient> {
public:
    static std::shared_ptr<JackClient> connect(const QString& name)
    {
        jack_set_error_function([](const char*) {});
        jack_set_info_function([](const char*) {});
        jack_client_t* client = jack_client_open(qUtf8Printable(name), JackNoStartServer, nullptr);
        return client ? std::make_shared<JackClient>(client) : nullptr;
    }

    explicit JackClient(jack_client_t* client)
        : m_client(client)
        , m_watch(progress(), Clock::now())
    {
        jack_on_shutdown(
            client, [](void* state) { static_cast<CycleState*>(state)->gone = true; }, m_state);
        jack_set_process_callback(client, runCycle, m_state);
    }
    JackClient(const JackClient&) = delete;
    JackClient& operator=(const JackClient&) = delete;
    ~JackClient()
    {
        if (m_delivery.joinable()) {
            m_ending = true;
            m_state->arrivals.fetch_add(1);
            m_state->arrivals.notify_one();
            m_delivery.join();
        }
        // A frozen server answers only once it runs again, and whatever the host does next need not wait for
        // that: the client is then left to close by itself, with what its threads may still reach.
        auto closing = std::make_shared<std::promise<void>>();
        const std::future<void> closed = closing->get_future();
        std::thread([client = m_client, state = m_state, closing] {
            jack_client_close(client);
            delete state;
            closing->set_value();
        }).detach();
        closed.wait_for(FreezeWatch::FrozenAfter);
    }

    bool serverIsGone() const { return m_state->gone; }
    /// True while the server is there but runs no cycles, and whatever asks it something waits until it
    /// runs again.
    bool isFrozen() const { return m_watch.isFrozen(progress(), Clock::now()) && !serverIsGone(); }
    /// Whether a request would be answered, or wait for as long as the server is frozen. Takes a cycle, or a
    /// second to find it frozen.
    bool answers() const
    {
        const std::optional<std::uint64_t> start = FreezeWatch::runSoFar(progress());
        while (start && FreezeWatch::runSoFar(progress()) == start && !serverIsGone()) {
            if (isFrozen())
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    std::vector<std::string> portNames(bool output) const
    {
        std::vector<std::string> names;
        const char** list = jack_get_ports(m_client, nullptr, JACK_DEFAULT_MIDI_TYPE,
                                           output ? JackPortIsInput : JackPortIsOutput);
        for (const char** name = list; name && *name; ++name)
            names.emplace_back(*name);
        jack_free(list);
        return names;
    }

    std::unique_ptr<OpenPort> open(const PortInfo& info, PortDriver::Receiver receiver);

private:
    friend class JackPort;

    ServerProgress progress() const
    {
        if (m_active)
            return {.active = true, .cycles = m_state->cycles.load(std::memory_order_relaxed)};
        return {.frameTime = jack_last_frame_time(m_client)};
    }

    bool activate()
    {
        if (!m_active)
            m_active = jack_activate(m_client) == 0;
        if (m_active && !m_delivery.joinable())
            m_delivery = std::thread(&JackClient::deliver, this);
        return m_active;
    }

    /// Hands what arrived to the receivers, away from the server's thread.
    void deliver()
    {
        Bytes bytes;
        while (!m_ending) {
            const std::uint32_t seen = m_state->arrivals.load();
            {
                const std::lock_guard lock(m_readersMutex);
                for (Channel* channel : m_readers) {
                    bytes.clear();
                    while (const auto length = channel->ring.takeLength()) {
                        bytes.resize(bytes.size() + *length);
                        channel->ring.take(bytes.data() + bytes.size() - *length, *length);
                    }
                    if (!bytes.empty())
                        channel->receiver(bytes);
                }
            }
            m_state->arrivals.wait(seen);
        }
    }

    void addChannel(Channel& channel)
    {
        if (!channel.output) {
            const std::lock_guard lock(m_readersMutex);
            m_readers.push_back(&channel);
        }
        const std::lock_guard lock(m_state->mutex);
        m_state->channels.push_back(&channel);
    }

    void removeChannel(Channel& channel)
    {
        {
            const std::lock_guard lock(m_readersMutex);
            std::erase(m_readers, &channel);
        }
        const std::lock_guard lock(m_state->mutex);
        std::erase(m_state->channels, &channel);
    }

    jack_client_t* const m_client;
    CycleState* const m_state = new CycleState;
    bool m_active = false;
    mutable FreezeWatch m_watch;

    std::mutex m_readersMutex;
    std::vector<Channel*> m_readers;
    std::atomic<bool> m_ending = false;
    std::thread m_delivery;
};

/// One of our ports, connected to one port of another client. A port of the hardware is sent no more than
/// its cable carries.
class JackPort : public OpenPort {
public:
    JackPort(std::shared_ptr<JackClient> client, jack_port_t* port, const PortInfo& info,
             PortDriver::Receiver receiver)
        : m_client(std::move(client))
        , m_channel(port, info.output)
        , m_address(info.address)
    {
        m_channel.receiver = std::move(receiver);
        const jack_port_t* target = jack_port_by_name(m_client->m_client, m_address.c_str());
        m_physical = target && (jack_port_flags(target) & JackPortIsPhysical) != 0;
        m_client->addChannel(m_channel);
    }
    JackPort(const JackPort&) = delete;
    JackPort& operator=(const JackPort&) = delete;
    ~JackPort() override
    {
        // What waits leaves first, in as many cycles as it takes.
        const auto serverRuns = [this] { return !m_client->serverIsGone() && !m_client->isFrozen(); };
        while (m_channel.output && m_channel.ring.waitingBytes() > 0 && serverRuns())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        m_channel.closing = true;
        while (m_channel.output && !m_channel.emptied && serverRuns())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        m_client->removeChannel(m_channel);
        if (!m_client->serverIsGone() && m_client->answers())
            jack_port_unregister(m_client->m_client, m_channel.port);
    }

    bool connect()
    {
        const char* ours = jack_port_name(m_channel.port);
        const bool connected = m_channel.output
                                   ? jack_connect(m_client->m_client, ours, m_address.c_str()) == 0
                                   : jack_connect(m_client->m_client, m_address.c_str(), ours) == 0;
        // Until the connection is part of a cycle, what is sent goes nowhere.
        const auto limit = Clock::now() + std::chrono::seconds(1);
        for (int cycles = 0; connected && cycles < 3 && Clock::now() < limit;) {
            const jack_nframes_t cycle = jack_last_frame_time(m_client->m_client);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            cycles += jack_last_frame_time(m_client->m_client) != cycle ? 1 : 0;
        }
        return connected;
    }

    bool trySend(ByteView message) override
    {
        // What waits here can no longer be held back, so the router's queue stays the one that waits.
        if (m_client->serverIsGone() || m_channel.ring.waitingBytes() > Backlog
            || !m_channel.ring.hasRoomFor(message) || (m_physical && !m_wire.admit(message)))
            return false;
        return m_channel.ring.put(message);
    }

    bool isStale() override
    {
        return Clock::now() > m_settledAt && !jack_port_connected_to(m_channel.port, m_address.c_str());
    }

private:
    /// Several cycles' worth at the smallest period that a server may have.
    static constexpr std::size_t Backlog = 16 * 1024;

    const std::shared_ptr<JackClient> m_client;
    Channel m_channel;
    const std::string m_address;
    bool m_physical = false;
    WirePace m_wire;
    /// A new connection shows only after a cycle.
    const Clock::time_point m_settledAt = Clock::now() + std::chrono::seconds(1);
};

std::unique_ptr<OpenPort> JackClient::open(const PortInfo& info, PortDriver::Receiver receiver)
{
    if (!activate())
        return nullptr;
    const std::size_t longest = jack_port_name_size() - jack_client_name_size() - 1;
    const std::string name = ((info.output ? "to " : "from ") + info.address).substr(0, longest);
    jack_port_t* port = jack_port_register(m_client, name.c_str(), JACK_DEFAULT_MIDI_TYPE,
                                           info.output ? JackPortIsOutput : JackPortIsInput, 0);
    if (!port)
        return nullptr;
    auto opened = std::make_unique<JackPort>(shared_from_this(), port, info, std::move(receiver));
    return opened->connect() ? std::move(opened) : nullptr;
}

/// Connects to a JACK server on a thread of its own, since one that has stopped answering would keep the
/// caller waiting for as long as it is frozen.
class ServerSearch {
public:
    explicit ServerSearch(const QString& client)
        : m_client(client)
    {
    }
    ServerSearch(const ServerSearch&) = delete;
    ServerSearch& operator=(const ServerSearch&) = delete;

    ~ServerSearch()
    {
        if (!m_thread.joinable())
            return;
        // A search that still waits ends with the server, or with the process.
        if (result(std::chrono::milliseconds(0)))
            m_thread.join();
        else
            m_thread.detach();
    }

    /// Unless a search is under way.
    void start()
    {
        if (m_thread.joinable()) {
            if (!result(std::chrono::milliseconds(0)))
                return;
            m_thread.join();
        }
        {
            const std::lock_guard lock(m_state->mutex);
            m_state->running = true;
        }
        m_thread = std::thread([state = m_state, client = m_client] {
            auto found = JackClient::connect(client);
            {
                const std::lock_guard lock(state->mutex);
                state->found = std::move(found);
                state->running = false;
            }
            state->ended.notify_all();
        });
    }

    /// Waits at most `limit` for the search to end, and then gives its server once: a server or none.
    std::optional<std::shared_ptr<JackClient>> result(std::chrono::milliseconds limit)
    {
        std::unique_lock lock(m_state->mutex);
        if (!m_state->ended.wait_for(lock, limit, [this] { return !m_state->running; }))
            return std::nullopt;
        return std::exchange(m_state->found, nullptr);
    }

private:
    struct State {
        std::mutex mutex;
        std::condition_variable ended;
        bool running = false;
        std::shared_ptr<JackClient> found;
    };

    const QString m_client;
    const std::shared_ptr<State> m_state = std::make_shared<State>();
    std::thread m_thread;
};

class JackDriver : public PortDriver {
public:
    explicit JackDriver(const QString& client)
        : m_client(client)
        , m_search(client)
    {
    }

    std::vector<PortInfo> scan() override
    {
        // Meeting a new server makes the library free every client of the old one, so those are closed first.
        if (m_server && m_server->serverIsGone())
            m_formerServer = std::exchange(m_server, nullptr);
        else if (!m_server && m_formerServer.expired())
            lookForServer();
        if (!m_server)
            return {};

        std::vector<PortInfo> ports = describePorts("JACK", false, m_server->portNames(false), m_client);
        for (PortInfo& port : describePorts("JACK", true, m_server->portNames(true), m_client)) {
            port.longestMessage = LongestOutgoing;
            ports.push_back(std::move(port));
        }
        return ports;
    }

    std::unique_ptr<OpenPort> open(const PortInfo& port, std::optional<int>, Receiver receiver) override
    {
        if (!m_server || m_server->serverIsGone() || m_server->isFrozen())
            return nullptr;
        // A port pair through one other client closes a loop, in which our client reads what that one wrote
        // in the cycle before: once, whole and in order, a cycle late. Only in a cycle that the server did
        // not finish can a buffer be read while it is written, in a loop as in a chain of clients.
        return m_server->open(port, std::move(receiver));
    }

private:
    static constexpr std::chrono::milliseconds FirstPause{500};
    static constexpr std::chrono::milliseconds LongestPause{8000};
    /// Far more than a server that answers takes, so that its ports are there by the end of the scan.
    static constexpr std::chrono::milliseconds AnswerTime{2000};

    /// A vain attempt costs more than all else that an idle editor does, so they become rarer.
    void lookForServer()
    {
        const bool starting = !m_searching && Clock::now() >= m_nextAttempt;
        if (starting)
            m_search.start();
        m_searching |= starting;
        if (!m_searching)
            return;
        const auto found = m_search.result(starting ? AnswerTime : std::chrono::milliseconds(0));
        if (!found)
            return;
        m_searching = false;
        m_server = *found;
        m_pause = m_server ? FirstPause : std::min(2 * m_pause, LongestPause);
        m_nextAttempt = Clock::now() + m_pause;
    }

    const QString m_client;
    ServerSearch m_search;
    bool m_searching = false;
    std::shared_ptr<JackClient> m_server;
    std::weak_ptr<JackClient> m_formerServer;
    std::chrono::milliseconds m_pause = FirstPause;
    Clock::time_point m_nextAttempt;
};

} // namespace

std::shared_ptr<PortDriver> jackPortDriver(const QString& clientName)
{
    return std::make_shared<JackDriver>(clientName);
}
