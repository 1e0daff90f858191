#include "engine/save/Prefs.h"

#include <algorithm>

#include "engine/core/Paths.h"
#include "engine/core/Trace.h"
#include "engine/save/PrefFile.h"

namespace tb {

namespace {

// How soon a save that could not be made is tried again: at first about a frame later (another
// copy was only saving too), then less and less often while the cause lasts, so that a copy stuck
// holding the save or a full disk costs the frames nothing.
constexpr std::chrono::milliseconds kFirstRetry{10};
constexpr std::chrono::milliseconds kLongestRetry{1000};
// A save that met another copy's is made a frame later, and is nothing to warn of; a problem is
// said once it has lasted this long, or at once when the run starts or ends with it.
constexpr std::chrono::milliseconds kSayAfter{1000};
// How long the end of a run waits for another copy to finish its save (one that is only slow
// takes milliseconds; one stopped in a debugger never lets go).
constexpr std::chrono::milliseconds kPatienceAtEnd{3000};

}  // namespace

std::filesystem::path PrefStore::defaultFile() {
    const std::filesystem::path dir = dataDir();
    return dir.empty() ? std::filesystem::path("tumblebrook-prefs.json") : dir / "prefs.json";
}

PrefStore::PrefStore() = default;

PrefStore::PrefStore(std::filesystem::path file)
    : PrefStore(std::make_unique<PrefFile>(std::move(file))) {}

PrefStore::PrefStore(std::unique_ptr<PrefStorage> storage) : storage_(std::move(storage)) {
    if (!storage_) return;
    adopt(storage_->load());
    sayProblem(true);
}

PrefStore::~PrefStore() {
    if (!finished_ && !pending_.empty()) finish();
}

void PrefStore::setInt(std::string_view key, int32_t value) {
    setInts({{std::string(key), value}});
}

void PrefStore::setInts(const std::vector<std::pair<std::string, int32_t>>& changes) {
    finished_ = false;
    for (const auto& [key, value] : changes) {
        values_.insert_or_assign(key, value);
        pending_.insert_or_assign(key, value);
        Trace::global().event("pref", key + " " + std::to_string(value));
    }
    save(std::chrono::milliseconds(0));
}

void PrefStore::saveIfDue() {
    if (pending_.empty() || std::chrono::steady_clock::now() < nextTry_) return;
    save(std::chrono::milliseconds(0));
}

void PrefStore::savePending() {
    if (!pending_.empty()) save(std::chrono::milliseconds(0));
}

void PrefStore::reload() {
    if (!storage_) return;
    adopt(storage_->load());
    sayProblem(true);
}

bool PrefStore::finish() {
    if (!pending_.empty()) save(kPatienceAtEnd);
    if (storage_) sayProblem(true);
    finished_ = true;
    return pending_.empty() && problem().empty();
}

void PrefStore::save(std::chrono::milliseconds patience) {
    if (!storage_) {
        pending_.clear();
        return;
    }
    const PrefStorage::Values everything(values_.begin(), values_.end());
    if (auto saved = storage_->save(pending_, everything, patience)) {
        pending_.clear();
        adopt(*saved);
        retryIn_ = kFirstRetry;
    } else {
        nextTry_ = std::chrono::steady_clock::now() + retryIn_;
        retryIn_ = std::min(retryIn_ * 2, kLongestRetry);
    }
    sayProblem(false);
}

void PrefStore::adopt(const PrefStorage::Values& saved) {
    values_.clear();
    values_.insert(saved.begin(), saved.end());
    // Changes not saved yet stay this run's truth.
    for (const auto& [key, value] : pending_) values_.insert_or_assign(key, value);
}

void PrefStore::sayProblem(bool atOnce) {
    const std::string now = storage_->problem();
    if (now.empty()) {
        said_.clear();
        failingSince_.reset();
        return;
    }
    const auto time = std::chrono::steady_clock::now();
    if (!failingSince_) failingSince_ = time;
    if (now == said_ || (!atOnce && time - *failingSince_ < kSayAfter)) return;
    said_ = now;
    log::warning("progress not saved: " + now + "; the game plays on, and saves when it can");
}

}  // namespace tb
