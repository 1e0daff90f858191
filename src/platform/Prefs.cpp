#include "Prefs.h"

#include "Paths.h"
#include "PrefFile.h"
#include "Trace.h"

namespace tb {

std::filesystem::path PrefStore::defaultFile() {
    const std::filesystem::path dir = dataDir();
    return dir.empty() ? std::filesystem::path("tumblebrook-prefs.json") : dir / "prefs.json";
}

PrefStore::PrefStore() = default;

PrefStore::PrefStore(std::filesystem::path file)
    : PrefStore(std::make_unique<PrefFile>(std::move(file))) {}

PrefStore::PrefStore(std::unique_ptr<PrefStorage> storage) : storage_(std::move(storage)) {
    if (storage_) adopt(storage_->load());
}

PrefStore::~PrefStore() {
    savePending();
}

void PrefStore::savePending() {
    if (storage_ && !pending_.empty()) save();
}

void PrefStore::setInt(std::string_view key, int32_t value) {
    values_.insert_or_assign(std::string(key), value);
    pending_.insert_or_assign(std::string(key), value);
    Trace::global().event("pref", std::string(key) + " " + std::to_string(value));
    save();
}

void PrefStore::save() {
    if (!storage_) {
        pending_.clear();
        return;
    }
    const PrefStorage::Values everything(values_.begin(), values_.end());
    if (auto saved = storage_->save(pending_, everything)) {
        pending_.clear();
        adopt(*saved);
    }
}

void PrefStore::adopt(const PrefStorage::Values& saved) {
    values_.clear();
    values_.insert(saved.begin(), saved.end());
    // Changes not saved yet stay this run's truth.
    for (const auto& [key, value] : pending_) values_.insert_or_assign(key, value);
}

}  // namespace tb
