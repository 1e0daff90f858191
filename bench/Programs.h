#pragma once
// Benchmark support: the game's own program and the plain SDL2 reference run as child
// processes, and their first frame, frame times and peak memory read from what they print.
#include <filesystem>
#include <string>
#include <vector>

namespace bench {

// The folder the benchmark programs sit in (the build folder).
std::filesystem::path exeDir();
// The game's assets folder.
std::filesystem::path assets();
// Whether a display is there for window runs (DISPLAY set, e.g. under Xvfb).
bool haveDisplay();

struct Run {
    int status = -1;
    double firstFrameMs = -1;  // from starting the process to its "first frame drawn" line
    double peakMiB = -1;       // its own high-water mark ("stats: peak memory")
    double p50Ms = -1;         // frame time, 50th percentile ("stats: N frames: p50 ...")
    std::string output;        // what it printed on standard error
};

// Runs a program to its end; `environment` entries ("NAME=value") are added to this one's.
Run runProgram(const std::filesystem::path& program, const std::vector<std::string>& args,
               const std::vector<std::string>& environment = {});

// The median of some figures (0 for none).
double median(std::vector<double> values);

// A fresh empty folder under the temporary folder, removed with the object.
class Scratch {
  public:
    explicit Scratch(const std::string& name);
    ~Scratch();
    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

// The child of the cake kitchen's peak-memory benchmark (see startup_bench.cpp).
int playCakeInWindow(const std::filesystem::path& cache);

// The child that enters a level for the first time in a process of its own (EnterChild.cpp).
int enterLevelChild(const std::string& button, const std::filesystem::path& cache,
                    const std::filesystem::path& sceneFile);

// Writes the frame of every screen the table measures as reference scenes into `folder`.
int exportScreenFiles(const std::filesystem::path& folder);

// The table of every figure against the reference (Table.cpp): `displays` the X displays to run
// the programs on, one at a time on each (empty: DISPLAY); `screens` empty: all of them.
int runTable(int rounds, std::vector<std::string> displays,
             const std::vector<std::string>& screens);

}  // namespace bench
