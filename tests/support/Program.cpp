#include "support/Program.h"

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "support/Harness.h"

namespace tbtest {

ProgramRun runProgram(const std::string& args, const std::string& env,
                      const std::filesystem::path& cwd, const std::filesystem::path& program) {
    TempDir dir;
    std::string cmd;
    if (!cwd.empty()) cmd += "cd '" + cwd.string() + "' && ";
    cmd += env + (env.empty() ? "" : " ") + program.string() + " " + args + " >" +
           (dir / "out").string() + " 2>" + (dir / "err").string() + " </dev/null";
    const int raw = std::system(cmd.c_str());
    auto slurp = [](const std::filesystem::path& p) {
        std::ifstream in(p);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, slurp(dir / "out"), slurp(dir / "err")};
}

}  // namespace tbtest
