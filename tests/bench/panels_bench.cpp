#include "interfaces/editor_windows.h"
#include "tests/bench/limit_report.h"
#include "tests/support/hosted_panels.h"
#include "tests/support/waiting.h"

#include <QWidget>
#include <benchmark/benchmark.h>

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

/// From the command to the painted window, built anew each time.
void openDetailWindow(benchmark::State& state, const QUuid& addOn)
{
    wantAtMost(ElapsedTime, 50);
    HostedPanels editor;
    for ([[maybe_unused]] auto round : state) {
        QWidget& panel = editor.open(addOn, 1);
        panel.repaint();

        state.PauseTiming();
        QWidget* window = panel.parentWidget()->parentWidget();
        editor.services().CS_closeEditor(window);
        window->deleteLater();
        deliverEvents();
        state.ResumeTiming();
    }
}

BENCHMARK(refreshAndRepaintMixer)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(openDetailWindow, common, WindowGuid::CommonDetail)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(openDetailWindow, part, WindowGuid::PartDetail)->Unit(benchmark::kMillisecond);

} // namespace
