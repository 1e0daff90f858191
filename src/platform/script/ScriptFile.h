#pragma once
// The script a headless run plays, opened from the command line: a regular file, or a pipe or a
// terminal (`--script /dev/stdin`) read as its lines come. A stop signal ends the wait for a line.
#include <istream>
#include <memory>
#include <ostream>
#include <string>

namespace tb {

class ScriptRunner;

class ScriptFile {
  public:
    // nullptr with `error` set when the path is a folder or cannot be opened for reading.
    static std::unique_ptr<ScriptFile> open(const std::string& path, std::string& error);
    ~ScriptFile();
    ScriptFile(const ScriptFile&) = delete;
    ScriptFile& operator=(const ScriptFile&) = delete;

    std::istream& stream() { return stream_; }
    // Why reading stopped before the end, if it did (a read error; not a stop signal).
    const std::string& readError() const;

  private:
    class Buffer;
    explicit ScriptFile(std::unique_ptr<Buffer> buffer);
    std::unique_ptr<Buffer> buffer_;
    std::istream stream_;
};

// Plays a script file to its end, as the headless program does, and returns the run's exit
// status: the runner's (0, or 1 after a failed line), 128 + the signal when SIGTERM or SIGINT
// stopped it (between two frames, or while it waited for a line), 2 when the file could not be
// read to its end. `path` names the file in messages.
int playScriptFile(ScriptRunner& runner, ScriptFile& script, const std::string& path,
                   std::ostream& err);

}  // namespace tb
