// The benchmarks' program: Google Benchmark's usual command line, the table of the game's costs
// against the reference (--table, see Table.cpp), and the child runs that some benchmarks start
// of this same program to measure a process of their own.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "Programs.h"

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--play-cake-window") == 0)
        return bench::playCakeInWindow(argv[2]);
    if (argc == 3 && std::strcmp(argv[1], "--export-scenes") == 0)
        return bench::exportScreenFiles(argv[2]);
    if (argc == 5 && std::strcmp(argv[1], "--enter-child") == 0)
        return bench::enterLevelChild(argv[2], argv[3], argv[4]);
    if (argc >= 2 && std::strcmp(argv[1], "--table") == 0) {
        int rounds = 5;
        std::vector<std::string> screens, displays;
        auto split = [](const char* text, std::vector<std::string>& into) {
            std::istringstream list(text);
            for (std::string s; std::getline(list, s, ',');) into.push_back(s);
        };
        for (int i = 2; i + 1 < argc; i += 2) {
            if (std::strcmp(argv[i], "--rounds") == 0) rounds = std::max(1, std::atoi(argv[i + 1]));
            if (std::strcmp(argv[i], "--displays") == 0) split(argv[i + 1], displays);
            if (std::strcmp(argv[i], "--screens") == 0) split(argv[i + 1], screens);
        }
        return bench::runTable(rounds, displays, screens);
    }

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
