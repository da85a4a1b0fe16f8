#pragma once

#include <benchmark/benchmark.h>

/// The two figures that every benchmark has, per round and in its time unit. Any other figure is a counter.
inline constexpr char ElapsedTime[] = "time";
inline constexpr char ProcessorTime[] = "processor time";

/// Set a limit to a figure of the running benchmark.
void wantAtMost(const std::string& figure, double limit);
void wantAtLeast(const std::string& figure, double limit);

/// Prints each figure on a line of its own, with its limit and whether that is met. A missed limit is no
/// error, since it may be the machine's fault.
class LimitReport : public benchmark::BenchmarkReporter {
public:
    bool ReportContext(const Context& context) override;
    void ReportRuns(const std::vector<Run>& runs) override;

    /// True if a benchmark could not do its work.
    bool sawError() const { return m_sawError; }

private:
    bool m_sawError = false;
};
