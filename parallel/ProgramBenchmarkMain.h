// The main of a benchmark of the pre- or post-processor's code (Google Benchmark; benchmark
// sources only): OpenMP waits as in the programs.
#pragma once

#include "PassiveOpenMPWait.h"

#include <benchmark/benchmark.h>

// Runs the benchmarks named on the command line after the programs' start-up choice of passive
// OpenMP waiting (which may start the benchmark again); returns main's exit code.
inline int RunBenchmarksAsTheProgramsStart(int argc, char** argv)
{
    RestartWithPassiveOpenMPWaitUnlessChosen(argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
