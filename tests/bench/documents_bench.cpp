#include "files/library_file.h"
#include "model/map/memory_map.h"
#include "tests/bench/limit_report.h"
#include "tests/support/temporary_installation.h"

#include <benchmark/benchmark.h>

namespace {

/// The shipped maps and their saved document.
struct Document {
    Document()
    {
        multi.setVoiceMap(&voices);
        if (!multi.Load(MapMode::Multi) || !voices.Load(MapMode::Voice) || !save())
            qFatal("The installation cannot save a document");
    }

    bool save() { return CLibraryFile(multi, folder.filePath("song.n4q")).Save(); }
    bool open() { return CLibraryFile(multi, folder.filePath("song.n4q")).Open(); }

    TemporaryInstallation folder;
    CPrmCtrl voices;
    CPrmCtrl multi;
};

/// Saving is judged by its processor time, which leaves out the wait for the disk.
void document(benchmark::State& state, bool (Document::*job)())
{
    wantAtMost(job == &Document::save ? ProcessorTime : ElapsedTime, 10);
    Document document;
    for ([[maybe_unused]] const auto iteration : state) {
        if (!(document.*job)())
            state.SkipWithError("failed");
    }
}

BENCHMARK_CAPTURE(document, open, &Document::open)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(document, save, &Document::save)->Unit(benchmark::kMillisecond);

} // namespace
