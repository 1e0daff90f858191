#pragma once
// Inside the drawing folder: writes freshly rasterised pictures into the disk cache on a thread of
// its own, after the frame that needed them is drawn, from the pixels of their textures. Packing
// and writing a screen's pictures took a fifth of a first visit's frame; now the frame does not
// wait for it, and no copy of a picture is kept for the writing.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <thread>

#include "platform/render/PictureCache.h"

namespace tb {

class CacheWriter {
  public:
    struct Job {
        uint64_t content = 0;
        int askWidth = 0, askHeight = 0;
        pictureCache::Pixels pixels;  // read while the job runs: they must stay until then
        uint64_t owner = 0;           // what the pixels belong to (a texture's serial)
    };

    CacheWriter() = default;
    // Writes what is still waiting, then ends the thread.
    ~CacheWriter();
    CacheWriter(const CacheWriter&) = delete;
    CacheWriter& operator=(const CacheWriter&) = delete;

    // Queues a write (or, where no thread can be made, writes at once).
    void write(const Job& job);
    // The pixels of `owner` are about to go: its waiting writes are dropped, and one being
    // written now is waited for.
    void forget(uint64_t owner);
    // Waits until every queued write is done.
    void finish();

  private:
    void run();
    std::mutex lock_;
    std::condition_variable changed_;
    std::deque<Job> queue_;
    uint64_t writing_ = 0;  // the owner of the job being written, 0 for none
    bool stopping_ = false;
    bool started_ = false, failed_ = false;
    std::thread thread_;
};

}  // namespace tb
