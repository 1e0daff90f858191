/*
 * Opens a script and plays it through a runner, pulling its lines from an istream whose buffer
 * refills itself from a file descriptor. A stop signal and a read error both reach the runner as
 * plain end of input, so the playing function checks afterwards which one occurred and picks the
 * exit status.
 */
#include "platform/script/ScriptFile.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <streambuf>

#include "engine/script/ScriptRunner.h"
#include "platform/signals/StopSignals.h"

namespace tb {

// Reads the descriptor in blocks, waiting for input in short polls so that a stop signal is seen
// even while a pipe is silent.
class ScriptFile::Buffer : public std::streambuf {
  public:
    // Takes ownership of the descriptor: the destructor closes it, so nobody else may.
    explicit Buffer(int fd) : fd_(fd) {}
    ~Buffer() override { ::close(fd_); }
    const std::string& error() const { return error_; }

  protected:
    int_type underflow() override {
        if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
        for (;;) {
            if (stopSignal()) return traits_type::eof();
            pollfd p{fd_, POLLIN, 0};
            // Waits at most 100 ms before the loop looks for a stop signal again; a timeout (0) or
            // EINTR just goes round.
            const int ready = ::poll(&p, 1, 100);
            if (ready < 0 && errno != EINTR) return fail();
            if (ready <= 0) continue;
            const ssize_t n = ::read(fd_, data_, sizeof data_);
            if (n < 0) {
                if (errno == EINTR || errno == EAGAIN) continue;
                return fail();
            }
            if (n == 0) return traits_type::eof();
            // n is at least 1 here, so the get area is not empty and *gptr() is valid.
            setg(data_, data_, data_ + n);
            return traits_type::to_int_type(*gptr());
        }
    }

  private:
    int_type fail() {
        error_ = std::strerror(errno);
        return traits_type::eof();
    }
    int fd_;
    char data_[4096];
    std::string error_;
};

ScriptFile::ScriptFile(std::unique_ptr<Buffer> buffer)
    : buffer_(std::move(buffer)), stream_(buffer_.get()) {}

// Defined here, where Buffer is a complete type, because unique_ptr needs that to delete it.
ScriptFile::~ScriptFile() = default;

const std::string& ScriptFile::readError() const {
    return buffer_->error();
}

std::unique_ptr<ScriptFile> ScriptFile::open(const std::string& path, std::string& error) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        error = "cannot read \"" + path + "\": " + std::strerror(errno);
        return nullptr;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
        ::close(fd);
        error = "\"" + path + "\" is a folder, not a script";
        return nullptr;
    }
    return std::unique_ptr<ScriptFile>(new ScriptFile(std::make_unique<Buffer>(fd)));
}

int playScriptFile(ScriptRunner& runner, ScriptFile& script, const std::string& path,
                   std::ostream& err) {
    runner.setFrameGuard([] {
        if (const int signal = stopSignal())
            throw ScriptStopped("tumblebrook: stopped by " + signalName(signal),
                                stoppedStatus(signal));
    });
    const int status = runner.run(script.stream(), err);
    // A signal during the wait for a line ends the input like a normal finish, with status 0. A
    // nonzero status, such as 1 after a failed line, is kept.
    if (const int signal = stopSignal(); signal && status == 0) {
        err << "tumblebrook: stopped by " << signalName(signal)
            << " while waiting for a script line\n";
        return stoppedStatus(signal);
    }
    if (!script.readError().empty()) {
        err << "tumblebrook: --script: cannot read \"" << path << "\": " << script.readError()
            << "\n";
        return 2;
    }
    return status;
}

}  // namespace tb
