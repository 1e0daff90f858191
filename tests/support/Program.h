#pragma once
// Runs the built program as a person would, from a shell, and collects what it printed.
#include <filesystem>
#include <string>

namespace tbtest {

struct ProgramRun {
    int status;  // the exit status, or -1 when the program did not exit by itself
    std::string out;
    std::string err;
};

// `program args`, with `env` (shell assignments or `env -u NAME` words) before it and, when
// given, started in the folder `cwd`.
ProgramRun runProgram(const std::string& args, const std::string& env = "",
                      const std::filesystem::path& cwd = {},
                      const std::filesystem::path& program = TB_TEST_PROGRAM);

}  // namespace tbtest
