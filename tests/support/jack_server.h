#pragma once

#include "host/midi/midi_framer.h"
#include "host/midi/midi_router.h"
#include "host/midi/system_ports.h"
#include "instrument/virtual_instrument.h"
#include "tests/support/child_process.h"

#include <QTemporaryDir>
#include <jack/jack.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

/// The daemons that serve JACK's clients.
enum class JackDaemon {
    Jackd,
    /// PipeWire with its session manager, whose JACK library the test program must load in place of JACK's.
    PipeWire,
};

/// The daemon whose JACK library the test program has loaded.
JackDaemon testedJackDaemon();

/// A JACK server without sound hardware, for this process alone.
class JackServer {
public:
    explicit JackServer(JackDaemon daemon = testedJackDaemon());
    ~JackServer();

    /// `period` is the length of a cycle, in frames at 48 kHz; PipeWire's is never shorter than
    /// `ShortestPipeWirePeriod`.
    void start(int period = 256);
    /// With SIGTERM or SIGKILL it ends, with SIGSTOP it freezes.
    void signal(int number);

    /// PipeWire's graph runs on a timer and waits for no client that is late: what the client's ports held in
    /// that cycle is lost. So its cycles are as long as most desktops have them, which keeps a busy machine
    /// in time. What the editor sends in one cycle does not depend on its length.
    static constexpr int ShortestPipeWirePeriod = 1024;

private:
    void startPipeWire(int period);

    /// How many names the servers of all builds' tests share.
    static constexpr int ServerNames = 4;

    const JackDaemon m_daemon;
    /// Locked for as long as a test of this build has the server.
    int m_buildLock = -1;
    /// Locked for as long as the server's name is in use.
    int m_nameLock = -1;
    /// What jackd prints.
    QString m_log;
    /// PipeWire's private runtime folder, with its sockets and its configuration.
    std::optional<QTemporaryDir> m_folder;
    std::optional<ChildProcess> m_bus;
    /// The server itself: jackd, or pipewire.
    std::optional<ChildProcess> m_process;
    std::optional<ChildProcess> m_sessionManager;
};

/// A virtual instrument behind the JACK ports "Synth:in" and "Synth:out".
class JackInstrument {
public:
    explicit JackInstrument(VirtualInstrument& instrument, bool physical = false);
    ~JackInstrument();

    /// The ids under which the host lists the ports.
    static PortIds ids();
    std::size_t messagesReceived() const { return m_received; }

private:
    int process(jack_nframes_t frames);

    VirtualInstrument& m_instrument;
    jack_client_t* m_client = nullptr;
    jack_port_t* m_in = nullptr;
    jack_port_t* m_out = nullptr;
    std::deque<Bytes> m_answers;
    std::atomic<std::size_t> m_received = 0;
};

/// A second client that hears what reaches "Synth:in", as the instrument does, and keeps it whole.
class JackListener {
public:
    using Clock = std::chrono::steady_clock;

    struct Arrival {
        Bytes message;
        Clock::time_point time;
    };

    JackListener();
    ~JackListener();

    /// Listens to every port that sends to "Synth:in". False if there is none yet.
    bool listen();
    /// Whether the server has a client of this name, active or not.
    bool seesClient(const char* name) const;
    /// How long the server has run, by its own clock.
    std::chrono::duration<double> serverTime() const;
    std::vector<Arrival> arrivals() const;
    std::size_t count() const;

private:
    int process(jack_nframes_t frames);

    jack_client_t* m_client = nullptr;
    jack_port_t* m_in = nullptr;
    mutable std::mutex m_mutex;
    MidiFramer m_framer;
    std::vector<Arrival> m_arrivals;
};

/// Keeps every core busy while it lives.
class BusyMachine {
public:
    BusyMachine();
    ~BusyMachine();

private:
    std::atomic<bool> m_ending = false;
    std::vector<std::thread> m_threads;
};
