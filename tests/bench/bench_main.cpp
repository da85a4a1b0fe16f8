/*
 * Runs the benchmarks that the command line selects inside a sandbox, and exits with 1 if any
 * failed.
 */
#include "tests/bench/limit_report.h"
#include "tests/support/sandbox.h"

#include <QApplication>

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    const Sandbox sandbox;
    const QApplication application(argc, argv);
    LimitReport report;
    benchmark::RunSpecifiedBenchmarks(&report);
    benchmark::Shutdown();
    return report.sawError() ? 1 : 0;
}
