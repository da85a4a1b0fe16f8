#include "host/midi/system_ports.h"

#include <QHash>
#include <QRegularExpression>

#include <RtMidi.h>
#include <jack/jack.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>
#include <unistd.h>
#include <utility>

namespace {

using Clock = std::chrono::steady_clock;

/// One port through RtMidi. Failures after opening are ignored here: the next scan shows what has gone.
class RtMidiPort : public OpenPort {
public:
    bool open(RtMidi::Api api, const std::string& client, const PortInfo& port, PortDriver::Receiver receiver)
    {
        m_receiver = std::move(receiver);
        if (port.output) {
            m_port = std::make_shared<RtMidiOut>(api, client);
        } else {
            auto input = std::make_shared<RtMidiIn>(api, client);
            input->ignoreTypes(false, true, true);
            input->setCallback(received, this);
            m_port = std::move(input);
        }

        for (unsigned index = 0; index < m_port->getPortCount(); ++index) {
            if (m_port->getPortName(index) == port.address) {
                m_port->openPort(index, port.output ? "out" : "in");
                m_port->setErrorCallback([](RtMidiError::Type, const std::string&, void*) {});
                return true;
            }
        }
        return false;
    }

protected:
    void write(ByteView message)
    {
        static_cast<RtMidiOut&>(*m_port).sendMessage(message.data(), message.size());
    }

private:
    static void received(double, std::vector<unsigned char>* bytes, void* self)
    {
        static_cast<RtMidiPort*>(self)->m_receiver(*bytes);
    }

    // The port goes first, and its thread with it.
    PortDriver::Receiver m_receiver;
    /// Shared only because RtMidi's own destructor is out of reach.
    std::shared_ptr<RtMidi> m_port;
};

template <class Port, class... Arguments>
std::unique_ptr<OpenPort> openThroughRtMidi(RtMidi::Api api, const QString& client, const PortInfo& info,
                                            PortDriver::Receiver receiver, Arguments&&... arguments)
{
    try {
        auto port = std::make_unique<Port>(std::forward<Arguments>(arguments)...);
        if (port->open(api, client.toStdString(), info, std::move(receiver)))
            return port;
    } catch (const RtMidiError&) {
        // It went away since the scan.
    }
    return nullptr;
}

/// Before a MIDI cable lies a small buffer that drops what does not fit, so messages leave at the wire's
/// speed.
class WirePace {
public:
    /// False if the buffer has no room just now. Otherwise the message counts as sent.
    bool admit(ByteView message)
    {
        const auto now = Clock::now();
        if (m_wireFreeAt > now + BufferedBytes * ByteTime)
            return false;
        m_wireFreeAt = std::max(m_wireFreeAt, now) + std::ssize(message) * ByteTime;
        return true;
    }

private:
    static constexpr std::chrono::microseconds ByteTime{320};
    static constexpr int BufferedBytes = 1024;

    Clock::time_point m_wireFreeAt;
};

class AlsaPort : public RtMidiPort {
public:
    bool trySend(ByteView message) override
    {
        if (!m_wire.admit(message))
            return false;
        write(message);
        return true;
    }

private:
    WirePace m_wire;
};

class AlsaDriver : public PortDriver {
public:
    explicit AlsaDriver(const QString& client)
        : m_client(client)
    {
    }

    std::vector<PortInfo> scan() override
    {
        // Without a sequencer, both ALSA and RtMidi would complain on the terminal.
        if (access("/dev/snd/seq", R_OK | W_OK) != 0 || m_broken)
            return {};
        std::vector<PortInfo> ports;
        try {
            list(m_inputs, ports);
            list(m_outputs, ports);
        } catch (const RtMidiError&) {
            m_broken = true;
        }
        return ports;
    }

    std::unique_ptr<OpenPort> open(const PortInfo& port, Receiver receiver) override
    {
        return openThroughRtMidi<AlsaPort>(RtMidi::LINUX_ALSA, m_client, port, std::move(receiver));
    }

private:
    template <class Lister>
    void list(std::optional<Lister>& lister, std::vector<PortInfo>& ports)
    {
        if (!lister)
            lister.emplace(RtMidi::LINUX_ALSA, m_client.toStdString());
        std::vector<std::string> names;
        for (unsigned index = 0; index < lister->getPortCount(); ++index)
            names.push_back(lister->getPortName(index));
        for (PortInfo& port : describePorts("ALSA", std::is_same_v<Lister, RtMidiOut>, names, m_client))
            ports.push_back(std::move(port));
    }

    const QString m_client;
    std::optional<RtMidiIn> m_inputs;
    std::optional<RtMidiOut> m_outputs;
    bool m_broken = false;
};

/// A client of our own that only watches the JACK server: RtMidi neither notices its end nor shows its
/// cycles.
class JackWatch {
public:
    static std::shared_ptr<JackWatch> connect(const QString& name)
    {
        jack_set_error_function([](const char*) {});
        jack_set_info_function([](const char*) {});
        jack_client_t* client = jack_client_open(qUtf8Printable(name), JackNoStartServer, nullptr);
        return client ? std::make_shared<JackWatch>(client) : nullptr;
    }

    explicit JackWatch(jack_client_t* client)
        : m_client(client)
        , m_gone(new std::atomic<bool>(false))
        , m_lastCycle(jack_last_frame_time(client))
    {
        jack_on_shutdown(
            client, [](void* gone) { *static_cast<std::atomic<bool>*>(gone) = true; }, m_gone);
    }
    JackWatch(const JackWatch&) = delete;
    JackWatch& operator=(const JackWatch&) = delete;
    /// Only the host's end destroys a watch of a server that is still there, so one that is frozen then is
    /// left to notice the end of the process, and keeps the flag that it may still set.
    ~JackWatch()
    {
        if (!answers())
            return;
        jack_client_close(m_client);
        delete m_gone;
    }

    bool serverIsGone() const { return *m_gone; }
    /// True while the server is there but runs no cycles, and whatever asks it something waits until it
    /// runs again.
    bool isFrozen() const
    {
        const jack_nframes_t cycle = jack_last_frame_time(m_client);
        const auto now = Clock::now();
        if (std::exchange(m_lastCycle, cycle) != cycle)
            m_cycleSeen = now;
        return !*m_gone && now - m_cycleSeen > FrozenAfter;
    }
    /// Whether closing a client would be answered, or wait for as long as the server is frozen. Takes a
    /// cycle, or a second to find it frozen.
    bool answers() const
    {
        const jack_nframes_t cycle = jack_last_frame_time(m_client);
        while (jack_last_frame_time(m_client) == cycle && !*m_gone) {
            if (isFrozen())
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
    jack_nframes_t currentCycle() const { return jack_last_frame_time(m_client); }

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

    bool isConnected(const std::string& name) const
    {
        const jack_port_t* port = jack_port_by_name(m_client, name.c_str());
        return port && jack_port_connected(port) > 0;
    }

    bool isPhysical(const std::string& name) const
    {
        const jack_port_t* port = jack_port_by_name(m_client, name.c_str());
        return port && (jack_port_flags(port) & JackPortIsPhysical) != 0;
    }

private:
    /// Many times the longest cycle that a server may be set to.
    static constexpr std::chrono::seconds FrozenAfter{1};

    jack_client_t* const m_client;
    std::atomic<bool>* const m_gone;
    mutable jack_nframes_t m_lastCycle;
    mutable Clock::time_point m_cycleSeen = Clock::now();
};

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
            auto found = JackWatch::connect(client);
            {
                const std::lock_guard lock(state->mutex);
                state->found = std::move(found);
                state->running = false;
            }
            state->ended.notify_all();
        });
    }

    /// Waits at most `limit` for the search to end, and then gives its server once: a server or none.
    std::optional<std::shared_ptr<JackWatch>> result(std::chrono::milliseconds limit)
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
        std::shared_ptr<JackWatch> found;
    };

    const QString m_client;
    const std::shared_ptr<State> m_state = std::make_shared<State>();
    std::thread m_thread;
};

/// JACK drops what does not fit into one cycle, and RtMidi spins for ever once a stopped server has let its
/// ring fill up. Sending only a little per cycle avoids both; a port of the hardware is slower still.
class JackPort : public RtMidiPort {
public:
    JackPort(std::shared_ptr<JackWatch> server, std::string address)
        : m_server(std::move(server))
        , m_address(std::move(address))
        , m_physical(m_server->isPhysical(m_address))
    {
    }

    bool trySend(ByteView message) override
    {
        // This one could never leave; waiting for room would only hold up the rest.
        if (message.size() > LongestMessage)
            return true;
        if (const jack_nframes_t cycle = m_server->currentCycle(); std::exchange(m_cycle, cycle) != cycle)
            m_sentInCycle = 0;
        if (m_sentInCycle >= BytesPerCycle || m_server->serverIsGone()
            || (m_physical && !m_wire.admit(message)))
            return false;
        m_sentInCycle += message.size() + EventOverhead;
        write(message);
        return true;
    }

    bool isStale() override { return Clock::now() > m_settledAt && !m_server->isConnected(m_address); }

private:
    static constexpr std::size_t BytesPerCycle = 2048;
    static constexpr std::size_t EventOverhead = 12;
    static constexpr std::size_t LongestMessage = 8192;

    const std::shared_ptr<JackWatch> m_server;
    const std::string m_address;
    const bool m_physical;
    WirePace m_wire;
    /// A new connection shows only after a cycle.
    const Clock::time_point m_settledAt = Clock::now() + std::chrono::seconds(1);
    jack_nframes_t m_cycle = 0;
    std::size_t m_sentInCycle = 0;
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
        for (PortInfo& port : describePorts("JACK", true, m_server->portNames(true), m_client))
            ports.push_back(std::move(port));
        return ports;
    }

    std::unique_ptr<OpenPort> open(const PortInfo& port, Receiver receiver) override
    {
        // RtMidi makes a client of the server for each port.
        if (!m_server || m_server->serverIsGone() || m_server->isFrozen())
            return nullptr;
        auto opened = openThroughRtMidi<JackPort>(RtMidi::UNIX_JACK, m_client, port, std::move(receiver),
                                                  m_server, port.address);
        // Until the connection is part of a cycle, what is sent goes nowhere.
        const auto limit = Clock::now() + std::chrono::seconds(1);
        for (int cycles = 0; opened && cycles < 3 && Clock::now() < limit;) {
            const jack_nframes_t cycle = m_server->currentCycle();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            cycles += m_server->currentCycle() != cycle ? 1 : 0;
        }
        return opened;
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
    std::shared_ptr<JackWatch> m_server;
    std::weak_ptr<JackWatch> m_formerServer;
    std::chrono::milliseconds m_pause = FirstPause;
    Clock::time_point m_nextAttempt;
};

} // namespace

PortDrivers systemPortDrivers(const QString& clientName)
{
    return {std::make_shared<AlsaDriver>(clientName), std::make_shared<JackDriver>(clientName)};
}

std::vector<PortInfo> describePorts(const QString& driver, bool output, const std::vector<std::string>& names,
                                    const QString& clientName)
{
    static const QRegularExpression clientAndPortNumber(R"( \d+:\d+$| \[\d+\])");
    std::vector<PortInfo> ports;
    QHash<QString, int> seen;
    for (const std::string& address : names) {
        const QString name = QString::fromStdString(address).remove(clientAndPortNumber);
        if (name.isEmpty() || name.startsWith(clientName))
            continue;
        ports.push_back(PortInfo::make(driver, output, name, seen[name]++));
        ports.back().address = address;
    }
    return ports;
}
