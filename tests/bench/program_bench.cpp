// The delivered varuk-host as a whole, watched from outside.

#include "interfaces/editor_windows.h"
#include "interfaces/settings.h"
#include "tests/bench/limit_report.h"
#include "tests/support/hosted_panels.h"
#include "tests/support/jack_server.h"
#include "tests/support/real_host.h"
#include "tests/support/waiting.h"

#include <QCoreApplication>
#include <QFile>

#include <thread>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using Seconds = std::chrono::duration<double>;

/// Time for whatever follows a start.
constexpr auto Settling = 2s;

QByteArray contentsOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

/// An everyday session: the presets are there, and the project has the mixer and both detail windows open.
class Session : private HostedPanels {
public:
    Session()
    {
        receivePresets();
        open(WindowGuid::CommonDetail, 1);
        open(WindowGuid::PartDetail, 1);
        open(WindowGuid::Mixer, 1);
        quit();
    }

    /// Returns when the mixer is painted.
    std::unique_ptr<ChildProcess> startHost()
    {
        const QString log = installation.filePath("host.log");
        QFile::remove(log);
        auto host =
            std::make_unique<ChildProcess>(realHostCommand(projectPath, "paint_probe", "Channels"), log);
        if (!waitUntil([&] { return contentsOf(log).contains("painted"); }))
            qFatal("The mixer was not painted: %s", contentsOf(log).constData());
        return host;
    }
};

double peakMegabytes(const ChildProcess& process)
{
    std::this_thread::sleep_for(Settling);
    const QString status = contentsOf(QString("/proc/%1/status").arg(process.id()));
    return status.section("VmHWM:", 1).section("kB", 0, 0).toDouble() / 1024;
}

Seconds processorTime(pid_t process)
{
    clockid_t clock{};
    timespec used{};
    if (clock_getcpuclockid(process, &clock) != 0 || clock_gettime(clock, &used) != 0)
        qFatal("The program has gone");
    return std::chrono::seconds(used.tv_sec) + std::chrono::nanoseconds(used.tv_nsec);
}

/// The time includes the fixed waits for the ports.
void startToPaintedMixer(benchmark::State& state)
{
    wantAtMost(ElapsedTime, 1000);
    Session session;
    Seconds busy{};
    for ([[maybe_unused]] auto round : state) {
        const auto start = Clock::now();
        const auto host = session.startHost();
        state.SetIterationTime(Seconds(Clock::now() - start).count());
        busy += processorTime(host->id());
    }
    state.counters["processor time, ms"] = {busy.count() * 1000, benchmark::Counter::kAvgIterations};
}
BENCHMARK(startToPaintedMixer)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

/// The most that was resident, shared libraries included.
void peakMemory(benchmark::State& state)
{
    wantAtMost("ratio", 2);
    Session session;
    for ([[maybe_unused]] auto round : state) {
        const double editor = peakMegabytes(*session.startHost());
        const double empty = peakMegabytes(ChildProcess({qApp->applicationDirPath() + "/empty_window"}));
        state.counters = {{"editor, MB", editor}, {"empty Qt window, MB", empty}, {"ratio", editor / empty}};
    }
}
BENCHMARK(peakMemory)->Iterations(1);

double percentOfACore(pid_t process)
{
    constexpr auto Span = 10s;
    std::this_thread::sleep_for(Settling);
    const Seconds before = processorTime(process);
    std::this_thread::sleep_for(Span);
    return 100 * (processorTime(process) - before) / Span;
}

void measureIdling(benchmark::State& state, const ChildProcess& host)
{
    wantAtMost("use of a core, %", 0.5);
    for ([[maybe_unused]] auto round : state)
        state.counters["use of a core, %"] = percentOfACore(host.id());
}

void idle(benchmark::State& state)
{
    Session session;
    measureIdling(state, *session.startHost());
}
BENCHMARK(idle)->Iterations(1);

/// The surface shares the virtual instrument's ports, which cost nothing.
void idleWithSurface(benchmark::State& state)
{
    choosePortsInSettings(PortPair::Surface, SoftwarePorts(VirtualInstrumentPortName, nullptr).ids());
    idle(state);
}
BENCHMARK(idleWithSurface)->Iterations(1);

/// Each of the two ports is a client of the JACK server, which wakes it for every cycle. What a client costs
/// that does nothing else is shown by the one that stands in for the surface.
void idleWithSurfaceOnJack(benchmark::State& state)
{
    constexpr int UsualPeriod = 1024;
    JackServer server;
    server.start(UsualPeriod);
    VirtualInstrument listener;
    const JackInstrument surface(listener);
    choosePortsInSettings(PortPair::Surface, JackInstrument::ids());

    Session session;
    const auto host = session.startHost();
    if (!waitUntil([&] { return surface.messagesReceived() > 0; }))
        return state.SkipWithError("nothing has reached the surface");
    measureIdling(state, *host);
    state.counters["two bare JACK clients, %"] = 2 * percentOfACore(getpid());
}
BENCHMARK(idleWithSurfaceOnJack)->Iterations(1);

} // namespace
