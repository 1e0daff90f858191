#include "engine/save/PrefFile.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <map>
#include <nlohmann/json.hpp>
#include <utility>

#include "engine/core/Errors.h"
#include "engine/core/Files.h"
#include "engine/core/Trace.h"

namespace tb {

namespace {

// A value the store can hold: a whole number that fits 32 bits.
template <class Number>
std::optional<int32_t> wholeNumber(Number v) {
    if (!std::in_range<int32_t>(v)) return std::nullopt;
    return static_cast<int32_t>(v);
}

// Reads the text of a save as the parser walks it, keeping what the store can hold: the top level
// must be an object; each of its values is kept when it is a 32-bit whole number and dropped
// otherwise, whatever it holds (nothing nested is built, however deep it goes).
class SaveReader : public nlohmann::json_sax<nlohmann::json> {
  public:
    // Where the parser stopped at a number too large even for a double (1e999): the number's end
    // and text. Any other number that does not fit only costs its key.
    std::optional<std::pair<size_t, std::string>> overflow;

    SavedValues result() {
        SavedValues r;
        if (error_) {
            r.broken = "it is not valid JSON: " + *error_;
        } else if (!object_) {
            r.broken = "it is not a JSON object";
        } else {
            for (auto& [key, value] : seen_) {
                if (value)
                    r.values.emplace(key, *value);
                else
                    r.dropped.push_back(key);
            }
        }
        return r;
    }

    bool null() override { return value(std::nullopt); }
    bool boolean(bool) override { return value(std::nullopt); }
    bool number_integer(number_integer_t v) override { return value(wholeNumber(v)); }
    bool number_unsigned(number_unsigned_t v) override { return value(wholeNumber(v)); }
    bool number_float(number_float_t, const string_t&) override { return value(std::nullopt); }
    bool string(string_t&) override { return value(std::nullopt); }
    bool binary(binary_t&) override { return value(std::nullopt); }
    bool start_object(std::size_t) override {
        if (depth_ == 0) object_ = true;
        return open();
    }
    bool key(string_t& key) override {
        if (depth_ == 1) key_ = key;
        return true;
    }
    bool end_object() override { return close(); }
    bool start_array(std::size_t) override { return open(); }
    bool end_array() override { return close(); }
    bool parse_error(std::size_t position, const std::string& lastToken,
                     const nlohmann::detail::exception& e) override {
        constexpr int kNumberOverflow = 406;
        if (e.id == kNumberOverflow) {
            overflow.emplace(position, lastToken);
        } else {
            std::string what = e.what();
            if (auto p = what.find("] "); p != std::string::npos) what = what.substr(p + 2);
            error_ = what;
        }
        return false;
    }

  private:
    // A value of a key of the top level: the last one given for a key counts, as in any reader.
    bool value(std::optional<int32_t> v) {
        if (depth_ == 1) seen_.insert_or_assign(key_, v);
        return true;
    }
    bool open() {
        if (depth_ == 1) seen_.insert_or_assign(key_, std::nullopt);
        ++depth_;
        return true;
    }
    bool close() {
        --depth_;
        return true;
    }
    size_t depth_ = 0;
    bool object_ = false;
    std::string key_;
    std::map<std::string, std::optional<int32_t>> seen_;
    std::optional<std::string> error_;
};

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
    // The parser stops at a number too large for a double; that number is read again as null
    // (which drops its key alone, as any other bad value does) and the text parsed once more. A
    // save has a dozen keys; text with more such numbers than this is not a save.
    constexpr int kMostOverflows = 16;
    std::string repaired;
    std::string_view input = text;
    for (int overflows = 0;; ++overflows) {
        SaveReader reader;
        nlohmann::json::sax_parse(input, &reader);
        if (!reader.overflow) return reader.result();
        SavedValues r;
        const auto& [end, number] = *reader.overflow;
        if (overflows == kMostOverflows) {
            r.broken = "it holds more than " + std::to_string(kMostOverflows) +
                       " numbers too large to read";
            return r;
        }
        if (end < number.size() || input.substr(end - number.size(), number.size()) != number) {
            r.broken = "it is not valid JSON: a number is too large to read";
            return r;
        }
        if (overflows == 0) repaired.assign(text);
        // The same length, so every later position in the text stays where it was; a number too
        // large for a double has at least five characters ("1e309").
        std::string null = "null";
        null.resize(number.size(), ' ');
        repaired.replace(end - number.size(), number.size(), null);
        input = repaired;
    }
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
    std::error_code ec;
    const std::filesystem::path at = files::followLinks(file, ec);
    if (ec) {
        error = "the save " + file.string() + " cannot be used: " + files::describeError(ec);
        return std::nullopt;
    }
    if (!files::isRegularOrMissing(at)) {
        error = "the save " + file.string() + " is not a file";  // the store says so in full
        return std::nullopt;
    }
    if (at.has_parent_path()) std::filesystem::create_directories(at.parent_path(), ec);
    return files::FileLock::take(at.string() + ".window.lock", std::chrono::milliseconds(0), error,
                                 &busy);
}

PrefFile::PrefFile(std::filesystem::path file) : file_(std::move(file)) {
    const std::string again = "; give another path with --prefs FILE";
    std::error_code ec;
    at_ = files::followLinks(file_, ec);
    if (ec)
        throw LoadError("the save file " + file_.string() +
                        " cannot be used: " + files::describeError(ec) + again);
    if (const auto kind = files::kindOf(at_); kind && *kind != "a regular file")
        throw LoadError("the save file " + file_.string() + " is " + *kind + ", not a file" +
                        again);
}

bool PrefFile::resolve() {
    std::error_code ec;
    const std::filesystem::path at = files::followLinks(file_, ec);
    if (ec) {
        unsaved(file_.string() + " cannot be written: " + files::describeError(ec));
        return false;
    }
    at_ = at;
    return true;
}

std::nullopt_t PrefFile::unsaved(const std::string& why) {
    problem_ = why;
    return std::nullopt;
}

PrefStorage::Values PrefFile::load() {
    Values values;
    if (!resolve()) return values;
    std::string error;
    // Reading needs no lock (saves replace the file whole); only tidying up does, and that can
    // wait for another start when some other copy holds it.
    if (files::FileLock::take(at_.string() + ".lock", std::chrono::milliseconds(0), error))
        removeDeadRunsTemps();
    readSaved(values, true);
    // Said before anything is played, so nobody plays for long believing it is kept.
    if (const std::error_code ec = files::canMakeFilesIn(at_.parent_path()); ec && !keepOff_)
        unsaved(at_.string() + " cannot be written: " + files::describeError(ec));
    return values;
}

PrefFile::Saved PrefFile::readSaved(Values& out, bool atStart) {
    using Outcome = files::ReadResult::Outcome;
    out.clear();
    const files::ReadResult read = files::readRegularFile(at_, kMaxSaveBytes);
    switch (read.outcome) {
        case Outcome::Missing:
            return Saved::Usable;
        case Outcome::NotAFile: {
            const std::string message =
                "the save file " + at_.string() + " is not a file (" + read.problem + ")";
            if (atStart) throw LoadError(message + "; give another path with --prefs FILE");
            unsaved(message);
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
    warnDroppedKeys("the save file " + at_.string(), parsed.dropped);
    out = std::move(parsed.values);
    return Saved::Usable;
}

bool PrefFile::moveAside(const std::string& problem, bool atStart) {
    const std::string head = "the save file " + at_.string() + " cannot be used (" + problem + ")";
    std::error_code ec;
    std::filesystem::path aside = at_.string() + ".broken";
    for (int n = 2;
         std::filesystem::symlink_status(aside, ec).type() != std::filesystem::file_type::not_found;
         ++n)
        aside = at_.string() + ".broken" + std::to_string(n);
    // Only a regular file is ever moved (never whatever was swapped in since it was read).
    if (!files::isRegularOrMissing(at_)) {
        ec = std::make_error_code(std::errc::invalid_argument);
    } else {
        std::filesystem::rename(at_, aside, ec);
    }
    if (ec) {
        keepOff_ = true;
        problem_ =
            head + " and could not be moved aside (" + ec.message() + "), so it is left as it is";
        return false;
    }
    files::syncFolder(at_.parent_path());
    setAside_ = aside;
    log::warning(head + "; it was moved to " + aside.string() +
                 (atStart ? " and the game starts with no saved progress"
                          : " and the progress this copy knows is saved in its place"));
    return true;
}

void PrefFile::removeDeadRunsTemps() const {
    const std::string prefix = at_.filename().string() + ".tmp";
    const auto folder = at_.parent_path().empty() ? std::filesystem::path(".") : at_.parent_path();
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

std::optional<PrefStorage::Values> PrefFile::save(const Values& changes, const Values& everything,
                                                  std::chrono::milliseconds patience) {
    if (keepOff_) return std::nullopt;
    if (!resolve()) return std::nullopt;
    const std::string cannot = at_.string() + " cannot be written: ";
    std::error_code ec;
    // A folder that cannot be made says why. Something in the way of it (a link to a folder that
    // is not there) is left to the write below, whose error says more.
    if (at_.has_parent_path() && !std::filesystem::create_directories(at_.parent_path(), ec) &&
        ec && ec != std::errc::file_exists)
        return unsaved(cannot + files::describeError(ec));
    std::string error;
    bool busy = false;
    const std::string lockFile = at_.string() + ".lock";
    auto lock = files::FileLock::take(lockFile, patience, error, &busy);
    if (!lock && busy) return unsaved("another copy of the game holds " + lockFile);
    // A lock file that cannot be made leaves nothing to agree with; the save below then fails
    // on its own, saying why, or, if it can write, is still atomic.
    if (!lock) log::verbose(error);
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

    const std::filesystem::path temp = at_.string() + ".tmp" + std::to_string(::getpid());
    ec = files::writeAndSync(temp, formatSavedValues(merged));
    if (!ec) std::filesystem::rename(temp, at_, ec);
    if (ec) {
        std::error_code ignored;
        std::filesystem::remove(temp, ignored);
        return unsaved(cannot + files::describeError(ec));
    }
    files::syncFolder(at_.parent_path());  // the rename itself must survive a power cut
    problem_.clear();
    return merged;
}

}  // namespace tb
