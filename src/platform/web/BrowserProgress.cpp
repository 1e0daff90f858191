#include "platform/web/BrowserProgress.h"

#include "engine/core/Trace.h"
#include "engine/save/PrefFile.h"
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
                                                         const Values& everything,
                                                         std::chrono::milliseconds) {
    // A turn the page has not given after this long is said: another tab holds on to it.
    constexpr std::chrono::seconds kLongWait{3};
    if (!inTurn_) {
        const auto now = std::chrono::steady_clock::now();
        if (askedAt_) {
            if (now - *askedAt_ > kLongWait)
                problem_ = "another tab of the game has been saving for a long time";
            return std::nullopt;
        }
        if (bridge::askProgressTurn()) {
            askedAt_ = now;
            return std::nullopt;
        }
    }
    std::optional<Values> base;
    if (last_) {
        SavedValues agreed = parseSavedValues(*last_);
        if (!agreed.broken) base = std::move(agreed.values);
    }
    if (!base) base = readStored();
    Values merged = base.value_or(everything);
    for (const auto& [key, value] : changes) merged.insert_or_assign(key, value);
    const std::string text = formatSavedValues(merged);
    if (const auto error = bridge::storageWrite(key_, text)) {
        problem_ = "the browser did not store the progress (" + *error +
                   "), and keeps what it stored before";
        bridge::progressKept(false);
        return std::nullopt;
    }
    if (!problem_.empty()) bridge::progressKept(true);
    problem_.clear();
    written_ = text;
    return merged;
}

std::optional<std::string> BrowserProgress::takeTurn(PrefStore& store,
                                                     std::optional<std::string> last) {
    askedAt_.reset();
    inTurn_ = true;
    last_ = std::move(last);
    written_.reset();
    store.savePending();
    inTurn_ = false;
    last_.reset();
    return std::move(written_);
}

}  // namespace tb::web
