#pragma once
// Routines: resumable sequences written as C++20 coroutines. A function returning Routine may
// `co_await` one of the waits below; the engine resumes it when the wait is over:
//   co_await NextFrame{};                  // the next frame, after Update
//   co_await WaitForSeconds{2.f};          // scaled game time
//   co_await WaitForSecondsRealtime{1.f};  // real time, unaffected by timeScale
//   co_await WaitForEndOfFrame{};          // after rendering, this frame
//   co_await WaitForFixedUpdate{};         // after the next fixed step
//   co_await WaitUntil{[&]{ return done; }};
//   co_await OtherRoutine();               // runs it to its end first
// Routines belong to a Behaviour: they stop when it is destroyed or its object deactivated.
#include <coroutine>
#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/Object.hpp"

namespace engine {

class Behaviour;

enum class WaitKind : uint8_t {
    NextFrame,
    ScaledSeconds,
    RealSeconds,
    EndOfFrame,
    FixedUpdate,
    Predicate,
    Child
};

class [[nodiscard]] Routine {
  public:
    struct promise_type {
        WaitKind wait = WaitKind::NextFrame;
        double until = 0.0;
        int frame = 0;
        bool predicateWhile = false;
        std::function<bool()> predicate;
        uint64_t child = 0;
        uint64_t id = 0;  // set by the scheduler
        Ref<Behaviour> owner;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept;
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(o.handle_) { o.handle_ = {}; }
    Routine& operator=(Routine&& o) noexcept;
    Routine(const Routine&) = delete;
    ~Routine();

    Handle release() {
        Handle h = handle_;
        handle_ = {};
        return h;
    }
    explicit operator bool() const { return static_cast<bool>(handle_); }

    // `co_await child()` inside a routine: starts the child on the same owner and waits for it.
    struct ChildAwaiter {
        Routine* routine;
        bool await_ready() const noexcept { return false; }
        bool await_suspend(Handle parent) noexcept;
        void await_resume() const noexcept {}
    };
    ChildAwaiter operator co_await() && { return ChildAwaiter{this}; }

  private:
    Handle handle_;
};

struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};
struct WaitForSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};
struct WaitForSecondsRealtime {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};
struct WaitForEndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};
struct WaitForFixedUpdate {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};
struct WaitUntil {
    std::function<bool()> predicate;
    bool await_ready() const { return predicate(); }
    void await_suspend(Routine::Handle h) noexcept;
    void await_resume() const noexcept {}
};
struct WaitWhile {
    std::function<bool()> predicate;
    bool await_ready() const { return !predicate(); }
    void await_suspend(Routine::Handle h) noexcept;
    void await_resume() const noexcept {}
};

// A running routine, as StartCoroutine returns it; 0 means none.
struct Coroutine {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
};

}  // namespace engine
