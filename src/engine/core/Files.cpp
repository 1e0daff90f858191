/*
 * Wraps the POSIX calls behind reading, durable writing, path checks and locking, and reports
 * failures as values instead of throwing them itself. Descriptors are held by owning objects, so
 * every early return closes them. For a durable replacement, data is flushed first and the folder
 * that names the file is synced after the rename. Since the writer refuses a symbolic link as the
 * last part of its path, a linked path has to be resolved to its target beforehand.
 */
#include "engine/core/Files.h"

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

// Owns one descriptor and closes it on every way out of a function; a negative number means there
// is nothing to close.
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
        // The member is emptied before the close, so the destructor cannot close the same number
        // again after the system has given it to another file.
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
    // stat follows links, so a link whose target is gone counts as nothing there.
    if (::stat(path.c_str(), &st) != 0) return std::nullopt;
    return describeMode(st.st_mode);
}

bool isRegularOrMissing(const std::filesystem::path& path) {
    const auto kind = kindOf(path);
    // The comparison relies on the exact words describeMode returns; changing them there means
    // changing them here.
    return !kind || *kind == "a regular file";
}

ReadResult readRegularFile(const std::filesystem::path& path, size_t limit) {
    ReadResult r;
    using Outcome = ReadResult::Outcome;
    // Non-blocking, so a FIFO put where the file should be cannot stop the game from starting.
    Fd fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (fd.get() < 0) {
        // Only ENOENT counts as missing, so a file that exists but cannot be opened is not
        // mistaken for a first start.
        r.outcome = errno == ENOENT ? Outcome::Missing : Outcome::Failed;
        r.problem = std::strerror(errno);
        return r;
    }
    struct stat st {};
    // The open descriptor is examined, not the path, so the file checked is the file read even if
    // the path is replaced meanwhile. The outcome keeps its default, Failed.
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

std::error_code writeAndSync(const std::filesystem::path& path, const std::string& data) {
    // Runs while the return value is being built, before the Fd destructor's own close can change
    // errno.
    const auto failed = [] { return std::error_code(errno, std::generic_category()); };
    Fd fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0644));
    if (fd.get() < 0) return failed();
    size_t done = 0;
    // write may take fewer bytes than offered: if 4096 of 10000 go through, the next round offers
    // the remaining 5904 from offset 4096.
    while (done < data.size()) {
        const ssize_t n = ::write(fd.get(), data.data() + done, data.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return failed();
        }
        done += static_cast<size_t>(n);
    }
    // Flushed before closing, since a successful close alone does not mean that the data has
    // reached the disk.
    if (::fsync(fd.get()) != 0) return failed();
    if (!fd.close()) return failed();
    return {};
}

void syncFolder(const std::filesystem::path& folder) {
    // An empty folder, the parent path of a bare file name, means the current one. Failure is
    // ignored: the sync is a best effort with no result to report.
    Fd dir(::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.get() >= 0) ::fsync(dir.get());
}

std::filesystem::path followLinks(const std::filesystem::path& path, std::error_code& ec) {
    constexpr int kMostLinks = 40;  // as the kernel allows in one lookup
    ec.clear();
    std::filesystem::path at = path;
    // The bound is inclusive because the last round only has to find a non-link: a chain of 40
    // links resolves in round 41, while a 41st link ends in the error below.
    for (int links = 0; links <= kMostLinks; ++links) {
        const auto status = std::filesystem::symlink_status(at, ec);
        // A missing file is a valid end of the chain, so that error is dropped; any other, such as
        // a folder that may not be searched, stops the walk.
        if (ec && ec != std::errc::no_such_file_or_directory) return {};
        ec.clear();
        if (status.type() != std::filesystem::file_type::symlink) return at;
        const std::filesystem::path target = std::filesystem::read_symlink(at, ec);
        if (ec) return {};
        // A link /a/b/save naming ../c/save becomes /a/b/../c/save. The dots stay for the system
        // to resolve, because removing them as text would go wrong where b is itself a link.
        at = target.is_absolute() ? target : at.parent_path() / target;
    }
    ec = std::make_error_code(std::errc::too_many_symbolic_link_levels);
    return {};
}

std::error_code canMakeFilesIn(const std::filesystem::path& folder) {
    std::filesystem::path at = folder.empty() ? std::filesystem::path(".") : folder;
    struct stat st {};
    // A folder still to be made is made in the nearest part of its path that exists.
    while (::stat(at.c_str(), &st) != 0) {
        // Only a missing part lets the walk go up; the root has no relative path left, which ends
        // it there.
        if (errno != ENOENT || !at.has_relative_path()) return {errno, std::generic_category()};
        // A link to a folder that is not there (a disk not plugged in) cannot be made a folder.
        struct stat link {};
        if (::lstat(at.c_str(), &link) == 0)
            return std::make_error_code(std::errc::no_such_file_or_directory);
        // For a/b/c with only a present, the loop tries a/b/c, a/b and a. The parent of a bare
        // name is empty and becomes the current folder.
        at = at.parent_path().empty() ? std::filesystem::path(".") : at.parent_path();
    }
    if (!S_ISDIR(st.st_mode)) return std::make_error_code(std::errc::not_a_directory);
    // Making an entry in a folder takes both write and search permission.
    if (::access(at.c_str(), W_OK | X_OK) != 0) return {errno, std::generic_category()};
    return {};
}

std::string describeError(const std::error_code& ec) {
    const std::string cause = " (" + ec.message() + ")";
    // Compares raw errno values, so it suits codes from the functions here; unlisted ones give the
    // system's words alone.
    switch (ec.value()) {
        case EROFS:
            return "its folder is read-only" + cause;
        case EACCES:
        case EPERM:
            return "its folder is read-only for this user" + cause;
        case ENOSPC:
        case EDQUOT:
            return "the disk is full" + cause;
        case ENOENT:
            return "its folder does not exist" + cause;
        case ENOTDIR:
            return "a part of its path is a file, not a folder" + cause;
        case ELOOP:
            return "its path is a loop of symbolic links" + cause;
        default:
            return ec.message();
    }
}

std::optional<FileLock> FileLock::take(const std::filesystem::path& lockFile,
                                       std::chrono::milliseconds patience, std::string& error,
                                       bool* busy, std::error_code* cause) {
    if (busy) *busy = false;
    const auto failed = [&](const char* what) {
        // Saved first, because building the strings below may change errno.
        const int e = errno;
        if (cause) *cause = std::error_code(e, std::generic_category());
        error = what + lockFile.string() + ": " + std::strerror(e);
        return std::nullopt;
    };
    // O_NONBLOCK: whatever sits at the lock file's path, opening it must not wait.
    const int fd = ::open(lockFile.c_str(),
                          O_RDWR | O_CREAT | O_NONBLOCK | O_CLOEXEC | O_NOCTTY | O_NOFOLLOW, 0644);
    if (fd < 0) return failed("cannot open the lock file ");
    // From here the lock object owns the descriptor, so each failing return below closes it.
    FileLock lock(fd);
    const auto giveUp = std::chrono::steady_clock::now() + patience;
    for (;;) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return lock;
        if (errno == EINTR) continue;
        if (errno != EWOULDBLOCK) return failed("cannot lock ");
        // Checked after an attempt, so zero patience still gets one try. This way out sets busy
        // and leaves cause untouched.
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
    // Without this test, assigning a lock to itself would close its descriptor and lose the lock.
    // Otherwise the lock held so far is released before the other is taken over.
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
