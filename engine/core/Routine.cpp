/*
 * Implements frame ownership for routines and what each wait leaves behind when a routine
 * suspends. Each await_suspend writes a WaitKind and its data into the routine's promise, and
 * Scheduler::Due reads them to decide when to resume. Awaiting another Routine starts it through
 * the engine's scheduler under the same owner.
 */
#include "engine/core/Routine.hpp"

#include <exception>

#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Time.hpp"

namespace engine {

// Returning from here takes the coroutine to its final suspend, so the scheduler sees it as done,
// just as after a normal end.
void Routine::promise_type::unhandled_exception() noexcept {
    try {
        std::rethrow_exception(std::current_exception());
    } catch (const std::exception& e) {
        LogError("routine stopped by an exception: {}", e.what());
    } catch (...) {
        LogError("routine stopped by an exception");
    }
}

Routine& Routine::operator=(Routine&& o) noexcept {
    if (this != &o) {
        if (handle_) handle_.destroy();
        handle_ = o.handle_;
        // Two handles to one frame would destroy it twice.
        o.handle_ = {};
    }
    return *this;
}

Routine::~Routine() {
    if (handle_) handle_.destroy();
}

bool Routine::ChildAwaiter::await_suspend(Handle parent) noexcept {
    auto& p = parent.promise();
    // Start runs the child up to its first wait before it returns.
    Coroutine child = Engine::Get().scheduler().Start(p.owner.get(), std::move(*routine));
    if (!Engine::Get().scheduler().IsRunning(child.id)) return false;  // finished at once
    p.wait = WaitKind::Child;
    p.child = child.id;
    return true;
}

void NextFrame::await_suspend(Routine::Handle h) const noexcept {
    h.promise().wait = WaitKind::NextFrame;
    // Awaited in frame 10, this is due from frame 11, even if frame 10's resume pass is still to
    // come.
    h.promise().frame = Time::frameCount + 1;
}

void WaitForSeconds::await_suspend(Routine::Handle h) const noexcept {
    h.promise().wait = WaitKind::ScaledSeconds;
    h.promise().until = Time::timeAsDouble + static_cast<double>(seconds);
    // Makes a wait of zero seconds still last until the next frame.
    h.promise().frame = Time::frameCount + 1;
}

void WaitForSecondsRealtime::await_suspend(Routine::Handle h) const noexcept {
    h.promise().wait = WaitKind::RealSeconds;
    h.promise().until = Time::unscaledTimeAsDouble + static_cast<double>(seconds);
    h.promise().frame = Time::frameCount + 1;
}

void WaitForEndOfFrame::await_suspend(Routine::Handle h) const noexcept {
    h.promise().wait = WaitKind::EndOfFrame;
}

void WaitForFixedUpdate::await_suspend(Routine::Handle h) const noexcept {
    h.promise().wait = WaitKind::FixedUpdate;
}

void WaitUntil::await_suspend(Routine::Handle h) noexcept {
    h.promise().wait = WaitKind::Predicate;
    h.promise().predicateWhile = false;
    // await_ready has already tested it once; from now on the scheduler polls the promise's
    // predicate.
    h.promise().predicate = std::move(predicate);
    h.promise().frame = Time::frameCount + 1;
}

void WaitWhile::await_suspend(Routine::Handle h) noexcept {
    h.promise().wait = WaitKind::Predicate;
    h.promise().predicateWhile = true;
    h.promise().predicate = std::move(predicate);
    h.promise().frame = Time::frameCount + 1;
}

}  // namespace engine
