#pragma once
// Timed routines as C++20 coroutines. A routine belongs to a GameObject: it ends for good when the
// object is hidden or destroyed, and keeps running while its component is disabled.
//
//   tb::Routine loadlevel() { co_await tb::wait(2.0); ...; }
//   startRoutine(loadlevel());
#include <coroutine>
#include <cstdint>
#include <exception>
#include <utility>

namespace tb {

class Routine {
public:
    struct promise_type {
        int64_t resumeFrame = 0;
        std::exception_ptr error;
        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        // A routine runs its first step only when the world starts it.
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            reset();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { reset(); }

    // Hands the coroutine over to the world's scheduler.
    Handle release() { return std::exchange(handle_, {}); }

private:
    void reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

// Awaitable: resume in the first frame at least `seconds` later (never in the same frame).
struct WaitSeconds {
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

inline WaitSeconds wait(double seconds) { return WaitSeconds{seconds}; }
// Resume in the next frame.
inline WaitSeconds nextFrame() { return WaitSeconds{0}; }

}  // namespace tb
