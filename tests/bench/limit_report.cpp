/*
 * Prints the figures of each benchmark and judges them by limits that the benchmark sets while it
 * runs. Limits are kept by figure name in one map shared with the reporter, which looks them up
 * after the runs and then clears them, so that they do not judge the next benchmark. A run's error
 * sets the flag that the caller can ask for, while a missed limit changes only the printed line.
 */
#include "tests/bench/limit_report.h"

#include <cstdio>
#include <filesystem>

namespace {

using Run = benchmark::BenchmarkReporter::Run;

struct Limit {
    double value = 0;
    bool upper = true;
};

/// Of the running benchmark, by figure.
std::map<std::string, Limit> limits;

void print(const Run& run, const std::string& figure, const std::string& unit, double value)
{
    // The full benchmark name would add suffixes such as "/iterations:20", so the name is put
    // together from function and arguments alone.
    const std::string name =
        run.run_name.function_name + (run.run_name.args.empty() ? "" : "/") + run.run_name.args;
    std::printf("  %-32s %-26s %9.3f", name.c_str(), (figure + unit).c_str(), value);
    if (const auto found = limits.find(figure); found != limits.end()) {
        const auto [limit, upper] = found->second;
        const bool met = upper ? value <= limit : value >= limit;
        std::printf("   %-8s %-6g %s", upper ? "at most" : "at least", limit, met ? "met" : "MISSED");
    }
    std::puts("");
}

void print(const Run& run)
{
    const std::string unit = std::string(", ") + benchmark::GetTimeUnitString(run.time_unit);
    // A benchmark with counters of its own shows its elapsed time only if that has a limit.
    if (run.counters.empty() || limits.contains(ElapsedTime))
        print(run, ElapsedTime, unit, run.GetAdjustedRealTime());
    if (limits.contains(ProcessorTime))
        print(run, ProcessorTime, unit, run.GetAdjustedCPUTime());
    for (const auto& [figure, counter] : run.counters)
        print(run, figure, {}, counter.value);
}

} // namespace

void wantAtMost(const std::string& figure, double limit)
{
    // The library may call a benchmark function several times to settle the number of rounds, so
    // setting a limit again must simply replace it.
    limits[figure] = {limit, true};
}

void wantAtLeast(const std::string& figure, double limit)
{
    limits[figure] = {limit, false};
}

bool LimitReport::ReportContext(const Context& context)
{
    const std::vector<double>& load = context.cpu_info.load_avg;
    std::printf("%s (%d cores, load %.1f)\n",
                std::filesystem::path(Context::executable_name).filename().c_str(), context.cpu_info.num_cpus,
                load.empty() ? 0 : load.front());
    return true;
}

void LimitReport::ReportRuns(const std::vector<Run>& runs)
{
    for (const Run& run : runs) {
        m_sawError |= run.error_occurred;
        if (run.error_occurred)
            std::printf("  %-32s FAILED: %s\n", run.benchmark_name().c_str(), run.error_message.c_str());
        else
            print(run);
    }
    std::fflush(stdout);
    limits.clear();
}
