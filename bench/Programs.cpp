#include "Programs.h"

#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <regex>

#include "platform/session/Session.h"

extern char** environ;

namespace bench {

std::filesystem::path exeDir() {
    return std::filesystem::canonical("/proc/self/exe").parent_path();
}

std::filesystem::path assets() {
    if (auto found = tb::findAssetsDir(exeDir() / "tumblebrook_bench")) return *found;
    return TB_BENCH_ASSETS_DIR;
}

bool haveDisplay() {
    return std::getenv("DISPLAY") != nullptr;
}

Run runProgram(const std::filesystem::path& program, const std::vector<std::string>& args,
               const std::vector<std::string>& environment) {
    Run result;
    std::vector<std::string> all = {program.string()};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        const bool replaced =
            std::any_of(environment.begin(), environment.end(), [&](const std::string& mine) {
                return entry.compare(0, mine.find('=') + 1, mine, 0, mine.find('=') + 1) == 0;
            });
        if (!replaced) env.push_back(entry);
    }
    env.insert(env.end(), environment.begin(), environment.end());
    std::vector<char*> envp;
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);

    int pipeFd[2];
    if (pipe(pipeFd) != 0) return result;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFd[1], 2);
    posix_spawn_file_actions_addclose(&actions, pipeFd[0]);
    const auto started = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(pipeFd[1]);
    if (rc != 0) {
        close(pipeFd[0]);
        return result;
    }
    // The child's own high-water mark, read while it runs (the same way for every program).
    const std::string status = "/proc/" + std::to_string(pid) + "/status";
    double polledPeak = -1;
    auto readPeak = [&] {
        std::ifstream in(status);
        for (std::string line; std::getline(in, line);)
            if (line.rfind("VmHWM:", 0) == 0)
                polledPeak = std::max(polledPeak, std::stod(line.substr(6)) / 1024.0);
    };
    std::string text;
    char buf[512];
    pollfd fd{pipeFd[0], POLLIN, 0};
    for (;;) {
        readPeak();
        if (poll(&fd, 1, 10) <= 0) continue;
        const ssize_t n = read(pipeFd[0], buf, sizeof buf);
        if (n <= 0) break;
        text.append(buf, static_cast<size_t>(n));
        if (result.firstFrameMs < 0 && text.find("first frame drawn") != std::string::npos)
            result.firstFrameMs = std::chrono::duration<double, std::milli>(
                                      std::chrono::steady_clock::now() - started)
                                      .count();
    }
    close(pipeFd[0]);
    int exitStatus = 0;
    waitpid(pid, &exitStatus, 0);
    result.status = WIFEXITED(exitStatus) ? WEXITSTATUS(exitStatus) : -1;
    result.output = text;
    std::smatch m;
    if (std::regex_search(text, m, std::regex(R"(stats: peak memory ([0-9.]+) MiB)")))
        result.peakMiB = std::stod(m[1]);
    result.peakMiB = std::max(result.peakMiB, polledPeak);
    if (std::regex_search(text, m, std::regex(R"(stats: [0-9]+ frames: p50 ([0-9.]+) ms)")))
        result.p50Ms = std::stod(m[1]);
    return result;
}

double median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

Scratch::Scratch(const std::string& name) {
    path_ = std::filesystem::temp_directory_path() /
            ("tumblebrook-bench-" + name + "-" + std::to_string(getpid()));
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
}

Scratch::~Scratch() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

}  // namespace bench
