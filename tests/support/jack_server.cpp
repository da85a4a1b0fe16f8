#include "tests/support/jack_server.h"

#include "platform/system/module_folder.h"
#include "tests/support/waiting.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <jack/midiport.h>

#include <algorithm>
#include <csignal>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

jack_client_t* openClient(const char* name)
{
    jack_set_error_function([](const char*) {});
    jack_client_t* client = nullptr;
    EXPECT_TRUE(
        waitUntil([&] { return (client = jack_client_open(name, JackNoStartServer, nullptr)) != nullptr; }));
    return client;
}

/// Where the servers of this build's tests keep their lock, sockets and logs, so that the tests of another
/// build on the same machine run beside them.
QString serversFolder()
{
    const QString folder = QDir::cleanPath(QFileInfo(GetModuleFileName()).path() + "/../jack");
    if (!QDir().mkpath(folder))
        qFatal("Cannot make %s", qPrintable(folder));
    return folder;
}

/// A file to lock, which stays in place.
int openLock(const QByteArray& path)
{
    const int lock = open(path.constData(), O_RDONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (lock < 0)
        qFatal("Cannot open %s", path.constData());
    return lock;
}

/// Waits until a client can reach the server, and ends the test at once if the server has ended instead.
void waitForServer(ChildProcess& server, const QString& log)
{
    jack_set_error_function([](const char*) {});
    jack_client_t* client = nullptr;
    const bool reached = waitUntil([&] {
        client = jack_client_open("Probe", JackNoStartServer, nullptr);
        return client || !server.isRunning();
    });
    if (client) {
        jack_client_close(client);
        return;
    }
    QFile output(log);
    const QByteArray said = output.open(QIODevice::ReadOnly) ? output.readAll().right(2000) : QByteArray();
    if (!reached)
        qFatal("The tests' JACK server runs but takes no client. It said (%s):\n%s", qPrintable(log),
               said.constData());
    qFatal("The tests' JACK server could not be started: it ended with %d. It said (%s):\n%s", server.wait(),
           qPrintable(log), said.constData());
}

} // namespace

JackDaemon testedJackDaemon()
{
    // The library comes with the program's start: pw-jack, or ctest for the label pipewire, puts PipeWire's
    // first.
    Dl_info library{};
    dladdr(reinterpret_cast<void*>(&jack_client_open), &library);
    return QByteArray(library.dli_fname).contains("pipewire") ? JackDaemon::PipeWire : JackDaemon::Jackd;
}

JackServer::JackServer(JackDaemon daemon)
    : m_daemon(daemon)
{
    std::signal(SIGPIPE, SIG_IGN);
    if (daemon == JackDaemon::PipeWire) {
        // A runtime folder of its own keeps it apart from every other server, so its tests need not take
        // turns. It holds sockets, whose paths are short (108 bytes), so it lies in the temporary folder
        // rather than in a build folder of any depth.
        m_folder.emplace(QDir::tempPath() + "/varuk-pw-XXXXXX");
        if (!m_folder->isValid())
            qFatal("Cannot make a folder in %s", qPrintable(QDir::tempPath()));
        qputenv("PIPEWIRE_RUNTIME_DIR", QFile::encodeName(m_folder->path()));
        const QString bus = m_folder->filePath("bus");
        m_bus.emplace(
            QStringList{"dbus-daemon", "--session", "--nofork", "--nopidfile", "--address=unix:path=" + bus},
            m_folder->filePath("bus.log"));
        if (!waitUntil([&] { return QFile::exists(bus) || !m_bus->isRunning(); }) || !m_bus->isRunning())
            qFatal("The session bus of the tests' PipeWire did not start");
        return;
    }

    qputenv("JACK_NO_AUDIO_RESERVATION", "1");
    // Servers that run side by side on one machine now and then refuse each other's clients, most of all
    // while one of them is killed or frozen. So the tests of a build take turns with one server; another
    // build's tests have a server of their own beside it.
    const QString folder = serversFolder();
    m_log = folder + "/jackd.log";
    m_buildLock = openLock(QFile::encodeName(folder + "/jackd.lock"));
    if (!waitUntil([&] { return flock(m_buildLock, LOCK_EX | LOCK_NB) == 0; }, std::chrono::minutes(4)))
        qFatal("Another test of this build has kept the JACK server for too long");

    // The servers of a user share a list of eight names, in which a server that was killed keeps its place
    // until one of the same name starts: a name for each build folder would fill it, and then no new server
    // starts. So the name is one of a few that the builds on the machine share, each in use for as long as
    // its lock is held.
    std::vector<int> nameLocks;
    for (int n = 0; n < ServerNames; ++n)
        nameLocks.push_back(
            openLock(QString("/tmp/varuk-test-%1-%2.lock").arg(getuid()).arg(n).toLocal8Bit()));
    int taken = -1;
    const bool named = waitUntil(
        [&] {
            for (int n = 0; n < ServerNames && taken < 0; ++n)
                taken = flock(nameLocks[n], LOCK_EX | LOCK_NB) == 0 ? n : -1;
            return taken >= 0;
        },
        std::chrono::minutes(4));
    if (!named)
        qFatal("The JACK tests of other builds have kept every server name for too long");
    for (int n = 0; n < ServerNames; ++n) {
        if (n != taken)
            close(nameLocks[n]);
    }
    m_nameLock = nameLocks[taken];
    qputenv("JACK_DEFAULT_SERVER", QString("varuk-test-%1-%2").arg(getuid()).arg(taken).toLatin1());
}

JackServer::~JackServer()
{
    m_sessionManager.reset();
    m_process.reset();
    m_bus.reset();
    if (m_daemon == JackDaemon::PipeWire) {
        qunsetenv("PIPEWIRE_RUNTIME_DIR");
        return;
    }
    qunsetenv("JACK_DEFAULT_SERVER");
    close(m_nameLock);
    close(m_buildLock);
}

void JackServer::start(int period)
{
    if (m_daemon == JackDaemon::PipeWire) {
        startPipeWire(std::max(period, ShortestPipeWirePeriod));
        return;
    }
    // In step with its clients and patient, so that a busy machine makes it slow and not lossy.
    m_process.emplace(
        QString("jackd --no-realtime --sync --timeout 20000 -d dummy -p %1").arg(period).split(' '), m_log);
    waitForServer(*m_process, m_log);
}

void JackServer::startPipeWire(int period)
{
    m_sessionManager.reset();
    m_process.reset();
    // Without sound hardware only a driver of its own runs the graph's cycles, with every JACK client in
    // them.
    const QString configuration = m_folder->filePath("pipewire.conf");
    QFile file(configuration);
    if (!file.open(QIODevice::WriteOnly)
        || file.write(QString(R"(context.properties = {
    core.daemon = true
    core.name = pipewire-0
    default.clock.rate = 48000
    default.clock.quantum = %1
    default.clock.min-quantum = %1
    default.clock.max-quantum = %1
    mem.allow-mlock = false
}
context.spa-libs = {
    support.* = support/libspa-support
}
context.modules = [
    { name = libpipewire-module-protocol-native }
    { name = libpipewire-module-metadata }
    { name = libpipewire-module-spa-node-factory }
    { name = libpipewire-module-client-node }
    { name = libpipewire-module-access }
    { name = libpipewire-module-adapter }
    { name = libpipewire-module-link-factory }
    { name = libpipewire-module-session-manager }
]
context.objects = [
    { factory = spa-node-factory
        args = { factory.name = support.node.driver node.name = Tests-Driver priority.driver = 20000 } }
]
)")
                          .arg(period)
                          .toUtf8())
               < 0
        || !file.flush())
        qFatal("Cannot write %s", qPrintable(configuration));

    const QStringList environment{"env", "XDG_RUNTIME_DIR=" + m_folder->path(),
                                  "DBUS_SESSION_BUS_ADDRESS=unix:path=" + m_folder->filePath("bus")};
    const QString log = m_folder->filePath("pipewire.log");
    m_process.emplace(environment + QStringList{"pipewire", "-c", configuration}, log);
    waitForServer(*m_process, log);
    m_sessionManager.emplace(environment + QStringList{"wireplumber"}, m_folder->filePath("wireplumber.log"));
}

void JackServer::signal(int number)
{
    m_process->signal(number);
    if (number == SIGTERM || number == SIGKILL) {
        m_process->wait();
        // The session manager ends with the server it manages.
        if (m_sessionManager)
            m_sessionManager->wait();
    }
}

JackInstrument::JackInstrument(VirtualInstrument& instrument, bool physical)
    : m_instrument(instrument)
    , m_client(openClient("Synth"))
    , m_in(jack_port_register(m_client, "in", JACK_DEFAULT_MIDI_TYPE,
                              JackPortIsInput | (physical ? JackPortIsPhysical : 0), 0))
    , m_out(jack_port_register(m_client, "out", JACK_DEFAULT_MIDI_TYPE, JackPortIsOutput, 0))
{
    jack_set_process_callback(
        m_client,
        [](jack_nframes_t frames, void* self) { return static_cast<JackInstrument*>(self)->process(frames); },
        this);
    jack_activate(m_client);
}

JackInstrument::~JackInstrument()
{
    jack_client_close(m_client);
}

PortIds JackInstrument::ids()
{
    return {PortInfo::make("JACK", false, "Synth:out").id, PortInfo::make("JACK", true, "Synth:in").id};
}

int JackInstrument::process(jack_nframes_t frames)
{
    void* in = jack_port_get_buffer(m_in, frames);
    for (std::uint32_t index = 0; index < jack_midi_get_event_count(in); ++index) {
        jack_midi_event_t event;
        jack_midi_event_get(&event, in, index);
        std::ranges::move(m_instrument.receive({event.buffer, event.size}), std::back_inserter(m_answers));
        ++m_received;
    }

    void* out = jack_port_get_buffer(m_out, frames);
    jack_midi_clear_buffer(out);
    for (int sent = 0; sent < 20 && !m_answers.empty(); ++sent) {
        jack_midi_event_write(out, 0, m_answers.front().data(), m_answers.front().size());
        m_answers.pop_front();
    }
    return 0;
}

JackListener::JackListener()
    : m_client(openClient("Listener"))
    , m_in(jack_port_register(m_client, "in", JACK_DEFAULT_MIDI_TYPE, JackPortIsInput, 0))
{
    jack_set_process_callback(
        m_client,
        [](jack_nframes_t frames, void* self) { return static_cast<JackListener*>(self)->process(frames); },
        this);
    jack_activate(m_client);
}

JackListener::~JackListener()
{
    jack_client_close(m_client);
}

bool JackListener::listen()
{
    const char** senders = jack_port_get_all_connections(m_client, jack_port_by_name(m_client, "Synth:in"));
    bool connected = false;
    for (const char** sender = senders; sender && *sender; ++sender)
        connected |= jack_connect(m_client, *sender, jack_port_name(m_in)) == 0;
    jack_free(senders);
    if (!connected)
        return false;
    // A connection counts from the next cycle.
    const jack_nframes_t cycle = jack_last_frame_time(m_client);
    return waitUntil(
        [&] { return jack_last_frame_time(m_client) - cycle > 2 * jack_get_buffer_size(m_client); });
}

bool JackListener::seesClient(const char* name) const
{
    char* const uuid = jack_get_uuid_for_client_name(m_client, name);
    jack_free(uuid);
    return uuid != nullptr;
}

std::chrono::duration<double> JackListener::serverTime() const
{
    return std::chrono::duration<double>(double(jack_last_frame_time(m_client))
                                         / jack_get_sample_rate(m_client));
}

std::vector<JackListener::Arrival> JackListener::arrivals() const
{
    const std::lock_guard lock(m_mutex);
    return m_arrivals;
}

std::size_t JackListener::count() const
{
    const std::lock_guard lock(m_mutex);
    return m_arrivals.size();
}

int JackListener::process(jack_nframes_t frames)
{
    void* in = jack_port_get_buffer(m_in, frames);
    const std::lock_guard lock(m_mutex);
    for (std::uint32_t index = 0; index < jack_midi_get_event_count(in); ++index) {
        jack_midi_event_t event;
        jack_midi_event_get(&event, in, index);
        for (Bytes& message : m_framer.feed({event.buffer, event.size}))
            m_arrivals.push_back({std::move(message), Clock::now()});
    }
    return 0;
}

BusyMachine::BusyMachine()
{
    for (unsigned n = 0; n < std::thread::hardware_concurrency(); ++n) {
        m_threads.emplace_back([this] {
            while (!m_ending) {}
        });
    }
}

BusyMachine::~BusyMachine()
{
    m_ending = true;
    for (std::thread& thread : m_threads)
        thread.join();
}
