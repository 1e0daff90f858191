#pragma once
// Careful file operations for what the game keeps between runs: reading only regular files
// (never blocking on a FIFO or reading a folder as if it were empty), writing through to the disk,
// and the advisory locks copies of the game share.
#include <chrono>
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

namespace tb::files {

// What a path names, in words for messages: "a regular file", "a folder", "a FIFO", ...; nullopt
// when there is nothing there.
std::optional<std::string> kindOf(const std::filesystem::path& path);
bool isRegularOrMissing(const std::filesystem::path& path);

struct ReadResult {
    enum class Outcome { Read, Missing, NotAFile, TooLarge, Failed };
    Outcome outcome = Outcome::Failed;
    std::string text;     // the whole file, when read
    std::string problem;  // why not, in words, otherwise
};

// Reads a whole regular file of at most `limit` bytes. Opening never blocks (a FIFO at the path is
// reported, not waited on).
ReadResult readRegularFile(const std::filesystem::path& path, size_t limit);

// Writes `data` to a new or truncated file and flushes it to the disk; the error of the call that
// failed, if one did.
std::error_code writeAndSync(const std::filesystem::path& path, const std::string& data);
// Makes a rename or a new file in `folder` durable.
void syncFolder(const std::filesystem::path& folder);

// Where a write to `path` lands: `path` itself, or the file its symbolic link names, followed link
// by link (a relative link from the link's own folder). A link whose file is missing still names
// where the file is to be made. Fails with ELOOP after 40 links.
std::filesystem::path followLinks(const std::filesystem::path& path, std::error_code& ec);
// Whether a file can be made in `folder`: the folder, or the nearest part of it that exists when
// it would have to be made, is checked without creating anything. The error says why not.
std::error_code canMakeFilesIn(const std::filesystem::path& folder);
// What an error of an operation on a file means for the person at the computer, in a few words
// about that file and the system's own words after them: "its folder is read-only (Read-only file
// system)", "the disk is full (No space left on device)", ...
std::string describeError(const std::error_code& ec);

// An exclusive advisory lock (flock) on a lock file, released when the object goes. Copies of the
// game agree through it; the lock file itself is never removed, since removing it would let two
// copies each lock a different file of the same name.
class FileLock {
  public:
    // Waits up to `patience` for the lock (zero: one try). nullopt with `error` set when the lock
    // file cannot be opened or another holder kept the lock the whole time (`busy` then says so).
    static std::optional<FileLock> take(const std::filesystem::path& lockFile,
                                        std::chrono::milliseconds patience, std::string& error,
                                        bool* busy = nullptr, std::error_code* cause = nullptr);
    FileLock(FileLock&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
    FileLock& operator=(FileLock&& other) noexcept;
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;
    ~FileLock();

  private:
    explicit FileLock(int fd) : fd_(fd) {}
    int fd_ = -1;
};

}  // namespace tb::files
