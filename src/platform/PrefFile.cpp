#include "platform/PrefFile.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <limits>
#include <nlohmann/json.hpp>

#include "platform/Errors.h"
#include "platform/Files.h"
#include "platform/Trace.h"

namespace tb {

namespace {

// A value the store can hold: a whole number that fits 32 bits. (The JSON parser reads large
// non-negative numbers as unsigned; reading those as signed would wrap 2^64 - 1 to -1.)
std::optional<int32_t> wholeNumber(const nlohmann::json& v) {
    constexpr int64_t lo = std::numeric_limits<int32_t>::min();
    constexpr int64_t hi = std::numeric_limits<int32_t>::max();
    if (v.is_number_unsigned()) {
        const uint64_t u = v.get<uint64_t>();
        if (u > static_cast<uint64_t>(hi)) return std::nullopt;
        return static_cast<int32_t>(u);
    }
    if (v.is_number_integer()) {
        const int64_t i = v.get<int64_t>();
        if (i < lo || i > hi) return std::nullopt;
        return static_cast<int32_t>(i);
    }
    return std::nullopt;
}

std::string listOfKeys(const std::vector<std::string>& keys) {
    constexpr size_t kShown = 5;
    std::string s;
    for (size_t i = 0; i < keys.size() && i < kShown; ++i)
        s += (i ? ", " : "") +
             nlohmann::json(keys[i]).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    if (keys.size() > kShown) s += " and " + std::to_string(keys.size() - kShown) + " more";
    return s;
}

// The digits after "<save>.tmp" in a temporary file's name: the process that wrote it.
std::optional<pid_t> writerOf(const std::string& name, const std::string& prefix) {
    if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0)
        return std::nullopt;
    long pid = 0;
    for (size_t i = prefix.size(); i < name.size(); ++i) {
        if (name[i] < '0' || name[i] > '9' || pid > 1'000'000'000) return std::nullopt;
        pid = pid * 10 + (name[i] - '0');
    }
    return pid > 0 ? std::optional<pid_t>(static_cast<pid_t>(pid)) : std::nullopt;
}

bool processGone(pid_t pid) {
    return ::kill(pid, 0) != 0 && errno == ESRCH;
}

}  // namespace

SavedValues parseSavedValues(std::string_view text) {
    SavedValues r;
    nlohmann::json j;
    try {
        j = nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception& e) {
        // A syntax error, or a number too large for a double (1e999), which the parser reports
        // as another kind of error.
        std::string what = e.what();
        if (auto p = what.find("] "); p != std::string::npos) what = what.substr(p + 2);
        r.broken = "it is not valid JSON: " + what;
        return r;
    }
    if (!j.is_object()) {
        r.broken = "it is not a JSON object";
        return r;
    }
    for (auto it = j.begin(); it != j.end(); ++it) {
        if (auto v = wholeNumber(*it))
            r.values[it.key()] = *v;
        else
            r.dropped.push_back(it.key());
    }
    return r;
}

void warnDroppedKeys(const std::string& where, const std::vector<std::string>& dropped) {
    if (dropped.empty()) return;
    log::warning(where + ": " + listOfKeys(dropped) +
                 (dropped.size() == 1 ? " is not a 32-bit whole number"
                                      : " are not 32-bit whole numbers") +
                 "; left out, every other key is kept");
}

std::string formatSavedValues(const PrefStorage::Values& values) {
    nlohmann::json j = nlohmann::json::object();
    for (const auto& [key, value] : values) j[key] = value;
    return j.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
}

std::optional<files::FileLock> claimSaveForWindow(const std::filesystem::path& file,
                                                  std::string& error, bool& busy) {
    busy = false;
    if (!files::isRegularOrMissing(file)) {
        error = "the save " + file.string() + " is not a file";  // the store says so in full
        return std::nullopt;
    }
    std::error_code ec;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    return files::FileLock::take(file.string() + ".window.lock", std::chrono::milliseconds(0),
                                 error, &busy);
}

PrefFile::PrefFile(std::filesystem::path file) : file_(std::move(file)) {
    lock_ = file_.string() + ".lock";
    if (const auto kind = files::kindOf(file_); kind && *kind != "a regular file")
        throw LoadError("the save file " + file_.string() + " is " + *kind +
                        ", not a file; give another path with --prefs FILE");
}

PrefStorage::Values PrefFile::load() {
    std::string error;
    bool busy = false;
    auto lock = files::FileLock::take(lock_, patience_, error, &busy);
    // Reading needs no lock (saves replace the file whole); only tidying up does.
    if (lock) removeDeadRunsTemps();
    Values values;
    readSaved(values, true);
    return values;
}

PrefFile::Saved PrefFile::readSaved(Values& out, bool atStart) {
    using Outcome = files::ReadResult::Outcome;
    out.clear();
    const files::ReadResult read = files::readRegularFile(file_, kMaxSaveBytes);
    switch (read.outcome) {
        case Outcome::Missing:
            return Saved::Usable;
        case Outcome::NotAFile: {
            const std::string message =
                "the save file " + file_.string() + " is not a file (" + read.problem + ")";
            if (atStart) throw LoadError(message + "; give another path with --prefs FILE");
            log::warning(message + "; progress is not saved");
            return Saved::Refused;
        }
        case Outcome::TooLarge:
        case Outcome::Failed:
            return moveAside(read.problem, atStart) ? Saved::SetAside : Saved::Refused;
        case Outcome::Read:
            break;
    }
    SavedValues parsed = parseSavedValues(read.text);
    if (parsed.broken) return moveAside(*parsed.broken, atStart) ? Saved::SetAside : Saved::Refused;
    warnDroppedKeys("the save file " + file_.string(), parsed.dropped);
    out = std::move(parsed.values);
    return Saved::Usable;
}

bool PrefFile::moveAside(const std::string& problem, bool atStart) {
    const std::string head =
        "the save file " + file_.string() + " cannot be used (" + problem + ")";
    std::error_code ec;
    std::filesystem::path aside = file_.string() + ".broken";
    for (int n = 2;
         std::filesystem::symlink_status(aside, ec).type() != std::filesystem::file_type::not_found;
         ++n)
        aside = file_.string() + ".broken" + std::to_string(n);
    // Only a regular file is ever moved (never whatever was swapped in since it was read).
    if (!files::isRegularOrMissing(file_)) {
        ec = std::make_error_code(std::errc::invalid_argument);
    } else {
        std::filesystem::rename(file_, aside, ec);
    }
    if (ec) {
        keepOff_ = true;
        log::warning(head + " and could not be moved aside (" + ec.message() +
                     "); it is left as it is and this run's progress is not saved");
        return false;
    }
    files::syncFolder(file_.parent_path());
    setAside_ = aside;
    log::warning(head + "; it was moved to " + aside.string() +
                 (atStart ? " and the game starts with no saved progress"
                          : " and the progress this copy knows is saved in its place"));
    return true;
}

void PrefFile::removeDeadRunsTemps() const {
    const std::string prefix = file_.filename().string() + ".tmp";
    const auto folder =
        file_.parent_path().empty() ? std::filesystem::path(".") : file_.parent_path();
    std::error_code ec;
    for (auto it = std::filesystem::directory_iterator(folder, ec);
         !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
        const auto pid = writerOf(it->path().filename().string(), prefix);
        if (!pid || *pid == ::getpid() || !processGone(*pid)) continue;
        std::error_code kindError;
        if (it->symlink_status(kindError).type() != std::filesystem::file_type::regular) continue;
        std::error_code removeError;
        std::filesystem::remove(it->path(), removeError);
    }
}

std::optional<PrefStorage::Values> PrefFile::save(const Values& changes, const Values& everything) {
    if (keepOff_) return std::nullopt;
    std::error_code ec;
    if (file_.has_parent_path()) std::filesystem::create_directories(file_.parent_path(), ec);
    std::string error;
    bool busy = false;
    auto lock = files::FileLock::take(lock_, patience_, error, &busy);
    if (!lock && busy) {
        log::warning("progress not saved yet: " + error + "; it is saved with the next change");
        return std::nullopt;
    }
    // A lock file that cannot be made (a read-only folder, say) leaves nothing to agree with;
    // the save below then fails on its own or, if it can write, is still atomic.
    if (!lock && !warnedUnsaved_) {
        warnedUnsaved_ = true;
        log::warning(error + "; saving without it");
    }
    Values merged;
    switch (readSaved(merged, false)) {
        case Saved::Usable:
            break;
        case Saved::SetAside:
            merged = everything;
            break;
        case Saved::Refused:
            return std::nullopt;
    }
    for (const auto& [key, value] : changes) merged[key] = value;

    const std::filesystem::path temp = file_.string() + ".tmp" + std::to_string(::getpid());
    if (!files::writeAndSync(temp, formatSavedValues(merged), error)) {
        log::warning("could not save progress to " + temp.string() + ": " + error);
        std::filesystem::remove(temp, ec);
        return std::nullopt;
    }
    std::filesystem::rename(temp, file_, ec);
    if (ec) {
        log::warning("could not save progress to " + file_.string() + ": " + ec.message());
        std::filesystem::remove(temp, ec);
        return std::nullopt;
    }
    files::syncFolder(file_.parent_path());  // the rename itself must survive a power cut
    return merged;
}

}  // namespace tb
