#include "interfaces/editor_windows.h"
#include "tests/bench/limit_report.h"
#include "tests/support/hosted_panels.h"
#include "tests/support/waiting.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QWidget>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

namespace {

/// As after a file has been opened.
void refreshAndRepaintMixer(benchmark::State& state)
{
    wantAtMost(ElapsedTime, 16); // one frame
    HostedPanels editor;
    editor.window().resize(1024, 768);
    editor.receivePresets();
    QWidget& mixer = editor.open(WindowGuid::Mixer, 1);
    for ([[maybe_unused]] auto round : state) {
        editor.memory().MAPI_forceRecursiveUpdate(&mixer);
        mixer.repaint();
    }
}

/// Closes the window of a panel and takes it apart.
void closeAndDelete(IClientServices& services, QWidget& panel)
{
    QWidget* window = panel.parentWidget()->parentWidget();
    services.CS_closeEditor(window);
    window->deleteLater();
    deliverEvents();
}

/// From the command to the painted window, built anew each time.
void openDetailWindow(benchmark::State& state, const QUuid& addOn)
{
    wantAtMost(ElapsedTime, 50);
    HostedPanels editor;
    for ([[maybe_unused]] auto round : state) {
        QWidget& panel = editor.open(addOn, 1);
        panel.repaint();

        state.PauseTiming();
        closeAndDelete(editor.services(), panel);
        state.ResumeTiming();
    }
}

/// Closing the first part's window, with the second part's window or the windows of all other parts open.
/// They stand apart from it, so that what its going uncovers is the same in both.
void closeWindowBesideOthers(benchmark::State& state)
{
    using Milliseconds = std::chrono::duration<double, std::milli>;
    constexpr int Parts = 16;
    wantAtMost("ratio", 1.2);
    HostedPanels editor;
    editor.window().resize(2000, 1000);
    const auto open = [&](int part, QPoint at) -> QWidget& {
        QWidget& panel = editor.open(WindowGuid::PartDetail, part);
        panel.window()->findChild<QMdiArea*>()->activeSubWindow()->move(at);
        deliverEvents();
        return panel;
    };
    const QPoint apart(1000, 0);
    open(2, {});
    // Finding the services looks at every window.
    IClientServices& services = editor.services();
    const auto timeClosing = [&] {
        QWidget& panel = open(1, apart);
        const auto start = std::chrono::steady_clock::now();
        closeAndDelete(services, panel);
        return Milliseconds(std::chrono::steady_clock::now() - start);
    };

    // Medians, so that a round that the machine's load held up does not count.
    std::vector<double> besideOne;
    std::vector<double> besideAll;
    for ([[maybe_unused]] auto round : state) {
        besideOne.push_back(timeClosing().count());
        std::vector<QWidget*> others;
        for (int part = 3; part <= Parts; ++part)
            others.push_back(&open(part, {}));
        besideAll.push_back(timeClosing().count());
        for (QWidget* panel : others)
            closeAndDelete(services, *panel);
    }
    const auto median = [](std::vector<double> times) {
        std::ranges::nth_element(times, times.begin() + std::ssize(times) / 2);
        return times[times.size() / 2];
    };
    state.counters = {{"beside 1 window, ms", median(besideOne)},
                      {"beside 15 windows, ms", median(besideAll)},
                      {"ratio", median(besideAll) / median(besideOne)}};
}

BENCHMARK(refreshAndRepaintMixer)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(openDetailWindow, common, WindowGuid::CommonDetail)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(openDetailWindow, part, WindowGuid::PartDetail)->Unit(benchmark::kMillisecond);
BENCHMARK(closeWindowBesideOthers)->Iterations(30)->Unit(benchmark::kMillisecond);

} // namespace
