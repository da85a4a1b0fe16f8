/*
 * Measures parameter lookups, the receiving of voices in bulk and the loading of the maps. The
 * lookups time addresses at different places in a map and set no limit, so their figures are there
 * to be compared with each other. The bulk benchmark first records the virtual instrument's
 * answers and then replays them, which keeps the instrument's own work out of the timing. A
 * benchmark whose preparation fails is reported as an error.
 */
#include "instrument/virtual_instrument.h"
#include "model/bulk/bulk_engine.h"
#include "model/map/memory_map.h"
#include "platform/transport/midi_output.h"
#include "tests/bench/limit_report.h"
#include "tests/support/temporary_installation.h"

#include <benchmark/benchmark.h>

#include <deque>

namespace {

constexpr int NormalBank = 0;
constexpr int DrumBank = 2;
constexpr int AllUserVoices = 6;

/// Passes requests to the virtual instrument and keeps its answers.
struct InstrumentPort : MidiOutput {
    // Answers are queued rather than passed on from here, so the caller decides when they are
    // received.
    bool send(ByteView message) override
    {
        for (Bytes& answer : instrument.receive(message))
            answers.push_back(std::move(answer));
        return true;
    }

    VirtualInstrument instrument;
    std::deque<Bytes> answers;
};

// The cost of a lookup must not depend on where the parameter stands in the template.

void findInMemory(benchmark::State& state, MapMode mode, MidiAddress address)
{
    const TemporaryInstallation installation;
    CPrmCtrl map;
    // The address is checked before the timing, so that a failed lookup is never what gets
    // measured.
    if (!map.Load(mode) || !map.IsValidAddress({ParameterMidiType, address}))
        return state.SkipWithError("no such parameter");
    for ([[maybe_unused]] auto round : state)
        benchmark::DoNotOptimize(map.memory().FindParam({ParameterMidiType, address}));
}
BENCHMARK_CAPTURE(findInMemory, masterVolume, MapMode::Multi, MidiAddress{0x00, 0x00, 0x00});
BENCHMARK_CAPTURE(findInMemory, lastPart, MapMode::Multi, MidiAddress{0x37, 0x0F, 0x2C});
BENCHMARK_CAPTURE(findInMemory, firstOfVoiceMap, MapMode::Voice, MidiAddress{0x40, 0x00, 0x00});
BENCHMARK_CAPTURE(findInMemory, lastOfVoiceMap, MapMode::Voice, MidiAddress{0x4D, 0x00, 0x66});

void findInVoice(benchmark::State& state, int bank, MidiAddress address)
{
    const TemporaryInstallation installation;
    CPrmCtrl map;
    if (!map.Load(MapMode::Voice) || !map.voiceMemory().FindVoiceParam(bank, 0, address))
        return state.SkipWithError("no such parameter");
    for ([[maybe_unused]] auto round : state)
        benchmark::DoNotOptimize(map.voiceMemory().FindVoiceParam(bank, 0, address));
}
BENCHMARK_CAPTURE(findInVoice, name, NormalBank, MidiAddress{0x40, 0x00, 0x00});
BENCHMARK_CAPTURE(findInVoice, lastElement, NormalBank, MidiAddress{0x44, 0x03, 0x03});
BENCHMARK_CAPTURE(findInVoice, lastDrumKey, DrumBank, MidiAddress{0x4A, 0x48, 0x02});

void receiveUserVoices(benchmark::State& state)
{
    wantAtLeast("rate, MB/s", 3); // a thousand times the MIDI wire
    const TemporaryInstallation installation;
    CPrmCtrl map;
    InstrumentPort port;
    map.SetMidiOut(&port, MidiSlot::Instrument);
    if (!map.Load(MapMode::Voice) || !map.bulk().RequestUserVoiceBank(AllUserVoices))
        return state.SkipWithError("the voices cannot be requested");
    std::int64_t size = 0;
    // Receiving may send further requests, whose answers join the end of the queue. An index
    // survives that growth where a deque's iterators would not, and the reference to the current
    // answer stays valid.
    for (std::size_t next = 0; next < port.answers.size(); ++next) {
        size += std::ssize(port.answers[next]);
        map.bulk().ReceiveMidi(port.answers[next]);
    }
    // With the port detached, the rounds below neither reach the instrument nor add to the
    // recorded answers.
    map.SetMidiOut(nullptr, MidiSlot::Instrument);

    for ([[maybe_unused]] auto round : state) {
        map.bulk().RequestUserVoiceBank(AllUserVoices);
        for (const Bytes& message : port.answers)
            map.bulk().ReceiveMidi(message);
        // If the engine still waits for something, the replay was not a whole transfer and its
        // rate would mean nothing.
        if (map.bulk().state() != CBulk::State::Idle)
            return state.SkipWithError("the request did not complete");
    }
    // The size of one transfer is multiplied by the rounds and divided by the measured time: 0.5
    // MB in 10 rounds taking 1 s gives 5 MB/s.
    state.counters["rate, MB/s"] = {static_cast<double>(size) / 1e6,
                                    benchmark::Counter::kIsIterationInvariantRate};
}
BENCHMARK(receiveUserVoices)->Unit(benchmark::kMillisecond);

/// Each round has an installation of its own, since a template is parsed only once.
void loadBothMaps(benchmark::State& state)
{
    wantAtMost(ElapsedTime, 60);
    std::optional<TemporaryInstallation> installation;
    for ([[maybe_unused]] auto round : state) {
        state.PauseTiming();
        installation.emplace();
        state.ResumeTiming();
        // Both maps go at the end of the round, so their destruction is timed too and comes before
        // the installation is replaced.
        CPrmCtrl multi;
        CPrmCtrl voices;
        if (!multi.Load(MapMode::Multi) || !voices.Load(MapMode::Voice))
            return state.SkipWithError("a map does not load");
    }
}
// The count is fixed because paused time is not counted when the library chooses the rounds, and
// many untimed installations could be built.
BENCHMARK(loadBothMaps)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace
