#include "Prefs.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>

#include "Paths.h"
#include "Trace.h"

namespace tb {

namespace {

// Writes all of `data` to `path` and flushes it to the disk.
bool writeAndSync(const std::filesystem::path& path, const std::string& data) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    size_t done = 0;
    while (done < data.size()) {
        const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            ::close(fd);
            return false;
        }
        done += static_cast<size_t>(n);
    }
    const bool ok = ::fsync(fd) == 0;
    return ::close(fd) == 0 && ok;
}

}  // namespace

std::filesystem::path PrefStore::defaultFile() {
    const std::filesystem::path dir = dataDir();
    return dir.empty() ? std::filesystem::path("tumblebrook-prefs.json") : dir / "prefs.json";
}

PrefStore::PrefStore(std::filesystem::path file) : file_(std::move(file)) {
    std::error_code ec;
    if (!std::filesystem::exists(*file_, ec)) return;
    std::ifstream in(*file_, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    std::string problem;
    try {
        const auto j = nlohmann::json::parse(text.str());
        if (!j.is_object()) throw std::runtime_error("not a JSON object");
        for (auto it = j.begin(); it != j.end(); ++it) {
            if (!it->is_number_integer()) throw std::runtime_error("\"" + it.key() + "\" is not a whole number");
            const auto v = it->get<int64_t>();
            if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max())
                throw std::runtime_error("\"" + it.key() + "\" is out of range");
            values_[it.key()] = static_cast<int32_t>(v);
        }
    } catch (const std::exception& e) {
        problem = e.what();
    }
    if (!in && !in.eof()) problem = "cannot read the file";
    if (problem.empty()) return;
    values_.clear();
    // Keep the broken file for whoever wants to look at it; never overwrite an earlier one.
    std::filesystem::path aside = file_->string() + ".broken";
    for (int n = 2; std::filesystem::exists(aside, ec); ++n) aside = file_->string() + ".broken" + std::to_string(n);
    std::filesystem::rename(*file_, aside, ec);
    if (!ec) setAside_ = aside;
    log::warning("the preference file " + file_->string() + " could not be read (" + problem +
                 "); it was moved to " + aside.string() + " and the game starts with no saved progress");
}

void PrefStore::setInt(std::string_view key, int32_t value) {
    values_[std::string(key)] = value;
    Trace::global().event("pref", std::string(key) + " " + std::to_string(value));
    save();
}

void PrefStore::save() const {
    if (!file_) return;
    // Sorted keys keep the file stable and easy to read.
    std::map<std::string, int32_t> sorted(values_.begin(), values_.end());
    const std::string data = nlohmann::json(sorted).dump(2) + "\n";
    std::error_code ec;
    if (file_->has_parent_path()) std::filesystem::create_directories(file_->parent_path(), ec);
    const std::filesystem::path temp = file_->string() + ".tmp" + std::to_string(::getpid());
    if (!writeAndSync(temp, data)) {
        log::warning("could not save progress to " + temp.string() + ": " + std::strerror(errno));
        std::filesystem::remove(temp, ec);
        return;
    }
    std::filesystem::rename(temp, *file_, ec);
    if (ec) {
        log::warning("could not save progress to " + file_->string() + ": " + ec.message());
        std::filesystem::remove(temp, ec);
        return;
    }
    // Make the rename itself durable.
    if (file_->has_parent_path()) {
        const int dir = ::open(file_->parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (dir >= 0) {
            ::fsync(dir);
            ::close(dir);
        }
    }
}

}  // namespace tb
