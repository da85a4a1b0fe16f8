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

#include <algorithm>
#include <functional>
#include <thread>
#include <unistd.h>
#include <vector>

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

/// Returns once the program has printed the line.
std::unique_ptr<ChildProcess> startUntil(const QStringList& command, const QString& log, const char* line)
{
    QFile::remove(log);
    auto program = std::make_unique<ChildProcess>(command, log);
    if (!waitUntil([&] { return contentsOf(log).contains(line); }))
        qFatal("The program did not print \"%s\": %s", line, contentsOf(log).constData());
    return program;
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
        return startUntil(realHostCommand(projectPath, "paint_probe", "Channels"),
                          installation.filePath("host.log"), "painted");
    }

    /// Returns when every page of every window has been shown, once the mixer was painted.
    std::unique_ptr<ChildProcess> startHostAndShowEveryPage()
    {
        return startUntil(realHostCommand(projectPath, "paint_probe", "Channels+pages"),
                          installation.filePath("host.log"), "pages shown");
    }

    /// Returns when it is painted.
    std::unique_ptr<ChildProcess> startEmptyWindow()
    {
        return startUntil(
            probedCommand({qApp->applicationDirPath() + "/empty_window"}, "paint_probe", "EmptyWindow"),
            installation.filePath("empty.log"), "painted");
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

double median(std::vector<double> values)
{
    std::ranges::nth_element(values, values.begin() + std::ssize(values) / 2);
    return values[values.size() / 2];
}

/// Set beside an empty Qt window that is started and painted the same way, in the same rounds. The ratio is
/// that of the medians, so that a round that the machine's load held up does not count.
void startToPaintedMixer(benchmark::State& state)
{
    wantAtMost(ElapsedTime, 1000);
    wantAtMost("ratio", 4);
    Session session;
    std::vector<double> editor;
    std::vector<double> empty;
    Seconds busy{};
    for ([[maybe_unused]] auto round : state) {
        auto start = Clock::now();
        session.startEmptyWindow();
        empty.push_back(Seconds(Clock::now() - start).count());

        start = Clock::now();
        const auto host = session.startHost();
        editor.push_back(Seconds(Clock::now() - start).count());
        state.SetIterationTime(editor.back());
        busy += processorTime(host->id());
    }
    state.counters = {{"processor time, ms", {busy.count() * 1000, benchmark::Counter::kAvgIterations}},
                      {"empty Qt window, ms", median(empty) * 1000},
                      {"ratio", median(editor) / median(empty)}};
}
BENCHMARK(startToPaintedMixer)->UseManualTime()->Iterations(8)->Unit(benchmark::kMillisecond);

/// The most that was resident, shared libraries included, beside the empty window's.
void measurePeakMemory(benchmark::State& state, double limit,
                       const std::function<std::unique_ptr<ChildProcess>(Session&)>& start)
{
    wantAtMost("ratio", limit);
    Session session;
    for ([[maybe_unused]] auto round : state) {
        const double editor = peakMegabytes(*start(session));
        const double empty = peakMegabytes(*session.startEmptyWindow());
        state.counters = {{"editor, MB", editor}, {"empty Qt window, MB", empty}, {"ratio", editor / empty}};
    }
}

void peakMemory(benchmark::State& state)
{
    measurePeakMemory(state, 1.6, &Session::startHost);
}
BENCHMARK(peakMemory)->Iterations(1);

/// Every page's picture has been on the screen by then.
void peakMemoryAfterEveryPage(benchmark::State& state)
{
    measurePeakMemory(state, 2, &Session::startHostAndShowEveryPage);
}
BENCHMARK(peakMemoryAfterEveryPage)->Iterations(1);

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

/// Both ports belong to the host's one JACK client, which the server wakes for every cycle. What a client
/// costs that does nothing else is shown by the one that stands in for the surface.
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
    state.counters["a bare JACK client, %"] = percentOfACore(getpid());
}
BENCHMARK(idleWithSurfaceOnJack)->Iterations(1);

} // namespace
