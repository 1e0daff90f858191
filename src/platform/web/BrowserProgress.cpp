#include "platform/web/BrowserProgress.h"

#include <fstream>
#include <sstream>
#include <system_error>

#include "platform/Trace.h"
#include "platform/web/Bridge.h"

namespace tb::web {
namespace {

std::optional<std::string> readFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

BrowserProgress::BrowserProgress(std::filesystem::path file, std::string storageKey)
    : file_(std::move(file)), key_(std::move(storageKey)) {}

void BrowserProgress::restore() const {
    const auto stored = bridge::storageRead(key_);
    if (!stored) return;
    std::error_code ec;
    if (file_.has_parent_path()) std::filesystem::create_directories(file_.parent_path(), ec);
    std::ofstream out(file_, std::ios::binary | std::ios::trunc);
    out << *stored;
    if (!out) log::warning("could not put the saved progress in " + file_.string());
}

bool BrowserProgress::save() {
    const auto text = readFile(file_);
    if (!text) {
        log::warning("could not read the progress file " + file_.string() + " to store it");
        return false;
    }
    if (const auto error = bridge::storageWrite(key_, *text)) {
        if (!warned_)
            log::warning("the browser did not store the progress (" + *error +
                         "); the game plays on and the last stored progress is kept");
        warned_ = true;
        return false;
    }
    warned_ = false;
    return true;
}

void BrowserProgress::keepSetAside(const std::filesystem::path& setAside) const {
    if (const auto text = readFile(setAside)) bridge::storageWrite(key_ + ".broken", *text);
}

}  // namespace tb::web
