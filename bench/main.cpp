// The benchmarks' program: Google Benchmark's usual command line, plus the child runs that some
// benchmarks start of this same program to measure a process of their own.
#include <benchmark/benchmark.h>

#include <cstring>

#include "Programs.h"

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--play-cake-window") == 0)
        return bench::playCakeInWindow(argv[2]);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
