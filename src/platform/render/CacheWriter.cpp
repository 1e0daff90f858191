#include "platform/render/CacheWriter.h"

#include <system_error>
#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace tb {

CacheWriter::~CacheWriter() {
    {
        std::lock_guard guard(lock_);
        stopping_ = true;
    }
    changed_.notify_all();
    if (thread_.joinable()) thread_.join();
}

void CacheWriter::write(const Job& job) {
    std::unique_lock guard(lock_);
    if (!started_ && !failed_) {
        try {
            thread_ = std::thread([this] { run(); });
            started_ = true;
        } catch (const std::system_error&) {
            failed_ = true;  // a build with no threads (the web page): written at once
        }
    }
    if (failed_) {
        guard.unlock();
        pictureCache::storePixels(job.content, job.askWidth, job.askHeight, job.pixels);
        return;
    }
    queue_.push_back(job);
    changed_.notify_all();
}

void CacheWriter::forget(uint64_t owner) {
    std::unique_lock guard(lock_);
    std::erase_if(queue_, [&](const Job& j) { return j.owner == owner; });
    changed_.wait(guard, [&] { return writing_ != owner; });
}

void CacheWriter::finish() {
    std::unique_lock guard(lock_);
    changed_.wait(guard, [&] { return queue_.empty() && writing_ == 0; });
}

void CacheWriter::run() {
    std::unique_lock guard(lock_);
    for (;;) {
        changed_.wait(guard, [&] { return stopping_ || !queue_.empty(); });
        if (queue_.empty()) return;  // stopping, and nothing left to write
        const Job job = queue_.front();
        queue_.pop_front();
        writing_ = job.owner;
        guard.unlock();
        pictureCache::storePixels(job.content, job.askWidth, job.askHeight, job.pixels);
        guard.lock();
        writing_ = 0;
        changed_.notify_all();
#ifdef __GLIBC__
        if (queue_.empty()) {
            // The pictures of a first visit are all on disk: what the rasterisers and the packing
            // let go, on every thread's heap, goes back to the system now, not at the next screen.
            guard.unlock();
            malloc_trim(0);
            guard.lock();
        }
#endif
    }
}

}  // namespace tb
