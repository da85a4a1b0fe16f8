/*
 * Times how fast service calls become messages at a port. Both benchmarks hand the service a
 * recording port and read the arrival times back: one measures single edits, the other the gaps in
 * a bank transfer that runs in an event loop. The arrival times are shared under a mutex, and
 * taking them empties the list for the next measurement.
 */
#include "service/qt_side/qt_side_object.h"
#include "tests/bench/limit_report.h"
#include "tests/support/service_rig.h"

#include <QEventLoop>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <numeric>

namespace {

using Clock = std::chrono::steady_clock;
using Microseconds = std::chrono::duration<double, std::micro>;

/// A port that notes when each message reaches it.
struct TimedPort {
    std::mutex mutex;
    std::vector<Clock::time_point> times;
    // Declared last because its callback uses the mutex and the list, which must exist before it
    // and outlive it.
    RecordingPorts ports{[this](ByteView) {
        // The clock is read before the lock, so waiting for the mutex does not count as delay.
        const auto now = Clock::now();
        const std::lock_guard lock(mutex);
        times.push_back(now);
    }};

    std::vector<Clock::time_point> take()
    {
        ports.takeSent();
        const std::lock_guard lock(mutex);
        return std::exchange(times, {});
    }
};

/// From MAPI_setValue() to the port, with the pauses of a dragged fader.
void editToPort(benchmark::State& state)
{
    wantAtMost("median, us", 29); // 1 % of the message's time on the wire
    wantAtMost("99th percentile, us", 290);
    TimedPort port;
    ServiceRig rig;
    rig.api().MAPI_setTransport(&port.ports, &rig.preferences, PortPair::Instrument, nullptr);

    std::vector<double> delays;
    for (auto _ : state) {
        const auto start = Clock::now();
        rig.api().MAPI_setValue(0x37, 0x0D, 0, static_cast<int>(delays.size() % 64), 0, 1);
        // The message must have arrived by the time the call returns: at(0) throws on an empty
        // list.
        const Microseconds delay = port.take().at(0) - start;
        delays.push_back(delay.count());
        state.SetIterationTime(std::chrono::duration<double>(delay).count());
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    std::ranges::sort(delays);
    state.counters["median, us"] = delays[delays.size() / 2];
    state.counters["99th percentile, us"] = delays[delays.size() * 99 / 100];
}
BENCHMARK(editToPort)->UseManualTime()->Iterations(3000)->Unit(benchmark::kMicrosecond);

/// The gaps in a bank's transmission at an interval in milliseconds.
void pacing(benchmark::State& state)
{
    const auto interval = static_cast<double>(state.range());
    wantAtLeast("shortest gap, ms", interval);
    // The tolerance is a tenth of the interval but at least 0.5 ms: 0 allows a mean of 0.5, 5
    // allows 5.5 and 30 allows 33.
    wantAtMost("mean gap, ms", interval + std::max(interval / 10, 0.5));

    constexpr std::size_t GapCount = 100;
    TimedPort port;
    ServiceRig rig;
    rig.api().MAPI_setTransport(&port.ports, &rig.preferences, PortPair::Instrument, nullptr);
    rig.preferences.PQ_setValue(PrefKey::BulkInterval, static_cast<int>(state.range()));
    auto& service = dynamic_cast<VarukIMemAPIQObject&>(rig.voiceData());

    std::vector<double> gaps;
    for (auto _ : state) {
        QEventLoop loop;
        QObject::connect(&service, &VarukIMemAPIQObject::bulkProgressChanged, &loop, [&] {
            const std::lock_guard lock(port.mutex);
            // A hundred gaps need 101 arrivals, hence more than GapCount.
            if (port.times.size() > GapCount)
                loop.quit();
        });
        service.sendUserVoiceBulk(0);
        // Drops what was sent before the identity reply, so that the wait for it is not measured
        // as a gap.
        port.take();
        service.onRcvIdentityReply();
        loop.exec();
        service.stopBulkRequest();

        const auto times = port.take();
        for (std::size_t n = 1; n < times.size(); ++n)
            gaps.push_back(Microseconds(times[n] - times[n - 1]).count() / 1000);
    }
    state.counters["shortest gap, ms"] = std::ranges::min(gaps);
    state.counters["mean gap, ms"] = std::reduce(gaps.begin(), gaps.end()) / static_cast<double>(gaps.size());
}
BENCHMARK(pacing)->Arg(0)->Arg(1)->Arg(5)->Arg(19)->Arg(20)->Arg(30)->Iterations(1)->Unit(
    benchmark::kMillisecond);

} // namespace
