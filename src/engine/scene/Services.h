#pragma once
// What the game asks of the device and the outside world. Headless runs use the recording
// versions here; the window mode replaces them with real ones.
#include <string>
#include <vector>

namespace tb {

// Screen mode and sleep requests.
class DisplayService {
public:
    virtual ~DisplayService() = default;
    virtual void requestScreenMode(int width, int height, bool fullScreen) {
        lastWidth = width;
        lastHeight = height;
        lastFullScreen = fullScreen;
        ++modeRequests;
    }
    // -1 means never sleep.
    virtual void setSleepTimeout(int timeout) { sleepTimeout = timeout; }

    int lastWidth = 0, lastHeight = 0;
    bool lastFullScreen = false;
    int modeRequests = 0;
    int sleepTimeout = 0;
};

// Opens a web address. The base records it in the trace and opens nothing.
class UrlOpener {
public:
    virtual ~UrlOpener() = default;
    virtual void open(const std::string& address);
};

// The per-frame keys and buttons that are not pointer input.
class KeyInput {
public:
    // The back key went down in this frame.
    bool backKeyDown() const { return backDown_; }
    void pressBack() { backPending_ = true; }
    // Called at the start of each frame: what was pressed since the last frame counts now.
    void beginFrame() {
        backDown_ = backPending_;
        backPending_ = false;
    }

private:
    bool backPending_ = false;
    bool backDown_ = false;
};

}  // namespace tb
