#include "platform/Files.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <thread>

namespace tb::files {
namespace {

std::string describeMode(mode_t mode) {
    if (S_ISREG(mode)) return "a regular file";
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    if (S_ISSOCK(mode)) return "a socket";
    return "not a regular file";
}

class Fd {
  public:
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd() {
        if (fd_ >= 0) ::close(fd_);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }
    // Closes now and reports whether the close succeeded (a late write error shows here).
    bool close() {
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0;
    }

  private:
    int fd_;
};

}  // namespace

std::optional<std::string> kindOf(const std::filesystem::path& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return std::nullopt;
    return describeMode(st.st_mode);
}

bool isRegularOrMissing(const std::filesystem::path& path) {
    const auto kind = kindOf(path);
    return !kind || *kind == "a regular file";
}

ReadResult readRegularFile(const std::filesystem::path& path, size_t limit) {
    ReadResult r;
    using Outcome = ReadResult::Outcome;
    // Non-blocking, so a FIFO put where the file should be cannot stop the game from starting.
    Fd fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (fd.get() < 0) {
        r.outcome = errno == ENOENT ? Outcome::Missing : Outcome::Failed;
        r.problem = std::strerror(errno);
        return r;
    }
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0) {
        r.problem = std::strerror(errno);
        return r;
    }
    if (!S_ISREG(st.st_mode)) {
        r.outcome = Outcome::NotAFile;
        r.problem = "it is " + describeMode(st.st_mode);
        return r;
    }
    if (static_cast<uintmax_t>(st.st_size) > limit) {
        r.outcome = Outcome::TooLarge;
        r.problem = "it is larger than " + std::to_string(limit) + " bytes";
        return r;
    }
    // Read to the end, not to the size seen above: the file may have grown since. One byte past
    // the limit is enough to know it is too large.
    std::string text;
    char buf[65536];
    for (;;) {
        const ssize_t n = ::read(fd.get(), buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            r.problem = std::strerror(errno);
            return r;
        }
        if (n == 0) break;
        text.append(buf, static_cast<size_t>(n));
        if (text.size() > limit) {
            r.outcome = Outcome::TooLarge;
            r.problem = "it is larger than " + std::to_string(limit) + " bytes";
            return r;
        }
    }
    r.outcome = Outcome::Read;
    r.text = std::move(text);
    return r;
}

bool writeAndSync(const std::filesystem::path& path, const std::string& data, std::string& error) {
    Fd fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0644));
    if (fd.get() < 0) {
        error = std::strerror(errno);
        return false;
    }
    size_t done = 0;
    while (done < data.size()) {
        const ssize_t n = ::write(fd.get(), data.data() + done, data.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            error = std::strerror(errno);
            return false;
        }
        done += static_cast<size_t>(n);
    }
    if (::fsync(fd.get()) != 0) {
        error = std::strerror(errno);
        return false;
    }
    if (!fd.close()) {
        error = std::strerror(errno);
        return false;
    }
    return true;
}

void syncFolder(const std::filesystem::path& folder) {
    Fd dir(::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.get() >= 0) ::fsync(dir.get());
}

std::optional<FileLock> FileLock::take(const std::filesystem::path& lockFile,
                                       std::chrono::milliseconds patience, std::string& error,
                                       bool* busy) {
    if (busy) *busy = false;
    // O_NONBLOCK: whatever sits at the lock file's path, opening it must not wait.
    const int fd = ::open(lockFile.c_str(),
                          O_RDWR | O_CREAT | O_NONBLOCK | O_CLOEXEC | O_NOCTTY | O_NOFOLLOW, 0644);
    if (fd < 0) {
        error = "cannot open the lock file " + lockFile.string() + ": " + std::strerror(errno);
        return std::nullopt;
    }
    FileLock lock(fd);
    const auto giveUp = std::chrono::steady_clock::now() + patience;
    for (;;) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return lock;
        if (errno == EINTR) continue;
        if (errno != EWOULDBLOCK) {
            error = "cannot lock " + lockFile.string() + ": " + std::strerror(errno);
            return std::nullopt;
        }
        if (std::chrono::steady_clock::now() >= giveUp) {
            if (busy) *busy = true;
            error = lockFile.string() + " is held by another copy of the game";
            return std::nullopt;
        }
        // Polled rather than blocked on, so that a copy stopped while it holds the lock cannot
        // hang this one.
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

FileLock& FileLock::operator=(FileLock&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = other.fd_;
        other.fd_ = -1;
    }
    return *this;
}

FileLock::~FileLock() {
    if (fd_ >= 0) ::close(fd_);  // closing the last descriptor releases the flock
}

}  // namespace tb::files
