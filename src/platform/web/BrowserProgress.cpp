#include "platform/web/BrowserProgress.h"

#include "platform/PrefFile.h"
#include "platform/Trace.h"
#include "platform/web/Bridge.h"

namespace tb::web {

BrowserProgress::BrowserProgress(std::string storageKey) : key_(std::move(storageKey)) {}

std::optional<PrefStorage::Values> BrowserProgress::readStored() {
    const auto stored = bridge::storageRead(key_);
    if (!stored) return Values{};
    SavedValues parsed;
    if (stored->size() > kMaxSaveBytes)
        parsed.broken = "it is larger than " + std::to_string(kMaxSaveBytes) + " bytes";
    else
        parsed = parseSavedValues(*stored);
    if (parsed.broken) {
        const std::string aside = key_ + ".broken";
        const auto error = bridge::storageWrite(aside, *stored);
        log::warning("the stored progress cannot be used (" + *parsed.broken + "); " +
                     (error ? "it could not be kept aside (" + *error + ")"
                            : "it was kept aside as " + aside) +
                     " and the game starts afresh");
        return std::nullopt;
    }
    warnDroppedKeys("the stored progress", parsed.dropped);
    return std::move(parsed.values);
}

PrefStorage::Values BrowserProgress::load() { return readStored().value_or(Values{}); }

std::optional<PrefStorage::Values> BrowserProgress::save(const Values& changes,
                                                         const Values& everything) {
    Values merged = readStored().value_or(everything);
    for (const auto& [key, value] : changes) merged.insert_or_assign(key, value);
    if (const auto error = bridge::storageWrite(key_, formatSavedValues(merged))) {
        if (!warned_)
            log::warning("the browser did not store the progress (" + *error +
                         "); the game plays on and the last stored progress is kept");
        warned_ = true;
        bridge::progressKept(false);
        return std::nullopt;
    }
    if (warned_) bridge::progressKept(true);
    warned_ = false;
    return merged;
}

}  // namespace tb::web
