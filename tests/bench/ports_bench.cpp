#include "platform/memapi/mem_api.h"
#include "tests/bench/limit_report.h"
#include "tests/support/hosted_editor.h"
#include "tests/support/waiting.h"

#include <functional>
#include <optional>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;
using Milliseconds = std::chrono::duration<double, std::milli>;

/// What the editor does after a change of ports comes after the host's next look at its drivers.
constexpr auto Aftermath = std::chrono::milliseconds(300);

/// The control surface's ports, on a cable that can be pulled out.
class Cable : public SoftwarePorts {
public:
    Cable()
        : SoftwarePorts("Surface on a cable", [](ByteView) { return std::vector<Bytes>(); })
    {
    }

    std::vector<PortInfo> scan() override
    {
        return plugged ? SoftwarePorts::scan() : std::vector<PortInfo>();
    }

    std::atomic<bool> plugged = true;
};

/// Runs the event loop until the condition has held for a while, and returns the longest time that the GUI
/// thread spent at one go before it could look at the next event.
Milliseconds longestBusySpell(const std::function<bool()>& condition)
{
    Milliseconds longest{};
    std::optional<Clock::time_point> heldSince;
    const auto giveUp = Clock::now() + std::chrono::seconds(10);
    while (!heldSince || Clock::now() < *heldSince + Aftermath) {
        if (Clock::now() > giveUp)
            return Milliseconds::max();
        const auto start = Clock::now();
        deliverEvents();
        longest = std::max(longest, Milliseconds(Clock::now() - start));
        if (!heldSince && condition())
            heldSince = Clock::now();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return longest;
}

/// The surface's ports go and come back, while the editor uses them.
void portComingAndGoing(benchmark::State& state)
{
    wantAtMost("longest block, ms", 20);
    const auto cable = std::make_shared<Cable>();
    HostedEditor editor;
    editor.drivers.push_back(cable);
    choosePortsInSettings(PortPair::Surface, cable->ids());
    editor.start();
    const auto* surface = dynamic_cast<IMIDIPortAccessor*>(editor.memory().MAPI_transport(PortPair::Surface));
    if (!surface)
        return state.SkipWithError("the surface's pair lists no ports");

    Milliseconds longest{};
    for ([[maybe_unused]] auto round : state) {
        const int listed = surface->portCount(false);
        cable->plugged = !cable->plugged;
        const int expected = listed + (cable->plugged ? 1 : -1);
        longest = std::max(longest, longestBusySpell([&] { return surface->portCount(false) == expected; }));
    }
    if (longest == Milliseconds::max())
        return state.SkipWithError("the editor did not see the change");
    state.counters["longest block, ms"] = longest.count();
}
BENCHMARK(portComingAndGoing)->Iterations(4);

} // namespace
