/*
 * Keeps the started routines and the delayed calls, and runs those that are due in each frame
 * phase. Start takes over a coroutine frame and runs it to its first wait; later each phase goes
 * through Resume, which asks Due and then ResumeEntry. Stopping or cancelling only sets a flag,
 * because the request may come from a routine or call that is being run. Flagged routines are
 * freed by Collect once no resume is in progress, flagged calls at the end of RunDelayedCalls.
 * Both kinds take their ids from one counter.
 */
#include "engine/core/Scheduler.hpp"

#include <algorithm>

#include "engine/core/Component.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Time.hpp"

namespace engine {

Scheduler::~Scheduler() {
    Clear();
}

void Scheduler::Clear() {
    for (auto& e : entries_)
        if (e.handle && !e.running) e.handle.destroy();
    entries_.clear();
    calls_.clear();
}

// From release() on, the entry owns the frame. The returned id is 0 for an empty routine and for
// one that ended before its first wait.
Coroutine Scheduler::Start(Behaviour* owner, Routine routine, std::string name) {
    Routine::Handle h = routine.release();
    if (!h) return {};
    const uint64_t id = nextId_++;
    h.promise().id = id;
    h.promise().owner = owner;
    entries_.push_back(Entry{id, h, std::move(name), owner, owner != nullptr});
    ResumeEntry(entries_.size() - 1);
    Collect();
    return Coroutine{IsRunning(id) ? id : 0};
}

// Works by index, not by reference, since a routine may start others. The index stays right
// because Collect removes nothing while depth_ is above zero.
void Scheduler::ResumeEntry(size_t index) {
    Routine::Handle h = entries_[index].handle;
    entries_[index].running = true;
    ++depth_;
    h.resume();
    --depth_;
    // The vector may have grown while the routine ran: look the entry up again.
    Entry& e = entries_[index];
    e.running = false;
    if (h.done()) e.stopped = true;
}

// A stopped entry can linger until it is collected, so finding the id is not enough.
bool Scheduler::IsRunning(uint64_t id) const {
    for (const auto& e : entries_)
        if (e.id == id) return !e.stopped;
    return false;
}

size_t Scheduler::RunningCount() const {
    return static_cast<size_t>(
        std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.stopped; }));
}

// A routine that stops itself runs on to its next suspension and is destroyed after that. Id 0
// matches nothing, as ids start at 1.
void Scheduler::Stop(Coroutine c) {
    for (auto& e : entries_)
        if (e.id == c.id) e.stopped = true;
    Collect();
}

// Ownerless entries have a null ownerKey; the owned test keeps a null owner from matching them.
void Scheduler::Stop(const Behaviour* owner, std::string_view name) {
    for (auto& e : entries_)
        if (e.owned && e.ownerKey == owner && e.name == name) e.stopped = true;
    Collect();
}

void Scheduler::StopAll(const Behaviour* owner) {
    for (auto& e : entries_)
        if (e.owned && e.ownerKey == owner) e.stopped = true;
    Collect();
}

bool Scheduler::Due(const Entry& e, WaitKind phase) const {
    const auto& p = e.handle.promise();
    switch (p.wait) {
        case WaitKind::NextFrame:
            return phase == WaitKind::NextFrame && Time::frameCount >= p.frame;
        case WaitKind::ScaledSeconds:
            return phase == WaitKind::NextFrame && Time::frameCount >= p.frame &&
                   Time::timeAsDouble >= p.until;
        case WaitKind::RealSeconds:
            return phase == WaitKind::NextFrame && Time::frameCount >= p.frame &&
                   Time::unscaledTimeAsDouble >= p.until;
        case WaitKind::Predicate:
            // WaitUntil stores false in predicateWhile and so is due when the predicate gives
            // true; WaitWhile stores true and is due when it gives false.
            return phase == WaitKind::NextFrame && Time::frameCount >= p.frame &&
                   p.predicate() != p.predicateWhile;
        case WaitKind::Child:
            // A parent's entry comes before its child's, so a child that ends during this pass
            // lets the parent go on in the next one.
            return phase == WaitKind::NextFrame && !IsRunning(p.child);
        case WaitKind::EndOfFrame:
            return phase == WaitKind::EndOfFrame;
        case WaitKind::FixedUpdate:
            return phase == WaitKind::FixedUpdate;
    }
    return false;
}

void Scheduler::Resume(WaitKind phase) {
    // Routines started during the pass land beyond n; Start has already run them to their first
    // wait.
    const size_t n = entries_.size();
    for (size_t i = 0; i < n; ++i) {
        Entry& e = entries_[i];
        if (e.stopped || e.running) continue;
        if (e.owned && !e.handle.promise().owner) {  // owner destroyed
            e.stopped = true;
            continue;
        }
        if (!Due(e, phase)) continue;
        ResumeEntry(i);
    }
    Collect();
}

void Scheduler::Collect() {
    if (depth_ > 0) return;
    for (auto& e : entries_)
        if (e.stopped && !e.running && e.handle) {
            Routine::Handle h = e.handle;
            // An empty handle marks the entry for the erase below.
            e.handle = {};
            h.destroy();
        }
    std::erase_if(entries_, [](const Entry& e) { return !e.handle; });
}

void Scheduler::ResumeAfterUpdate() {
    Resume(WaitKind::NextFrame);
}
void Scheduler::ResumeAfterFixedStep() {
    Resume(WaitKind::FixedUpdate);
}
void Scheduler::ResumeAtEndOfFrame() {
    Resume(WaitKind::EndOfFrame);
}

// A negative delay counts as zero, and a repeatRate of zero or less gives a single call.
uint64_t Scheduler::Invoke(Behaviour* owner, std::string name, std::function<void()> fn,
                           float delay, float repeatRate) {
    const uint64_t id = nextId_++;
    calls_.push_back(Call{id, owner, owner != nullptr, owner, std::move(name), std::move(fn),
                          Time::timeAsDouble + std::max(0.f, delay), repeatRate});
    return id;
}

// Only flags the calls: erasing here would shift the indices RunDelayedCalls is using when a call
// cancels others.
void Scheduler::CancelInvoke(const Behaviour* owner) {
    for (auto& c : calls_)
        if (c.owned && c.ownerKey == owner) c.cancelled = true;
}

void Scheduler::CancelInvoke(const Behaviour* owner, std::string_view name) {
    for (auto& c : calls_)
        if (c.owned && c.ownerKey == owner && c.name == name) c.cancelled = true;
}

void Scheduler::CancelInvoke(uint64_t id) {
    for (auto& c : calls_)
        if (c.id == id) c.cancelled = true;
}

// An empty name matches every call of the owner.
bool Scheduler::IsInvoking(const Behaviour* owner, std::string_view name) const {
    for (const auto& c : calls_)
        if (!c.cancelled && c.owned && c.ownerKey == owner && (name.empty() || c.name == name))
            return true;
    return false;
}

void Scheduler::RunDelayedCalls() {
    // Calls made by a call (a new Invoke) wait for the next frame.
    const size_t n = calls_.size();
    for (size_t i = 0; i < n; ++i) {
        if (calls_[i].cancelled || calls_[i].due > Time::timeAsDouble) continue;
        if (calls_[i].owned && !calls_[i].owner) {
            calls_[i].cancelled = true;
            continue;
        }
        // Copied because fn may add calls, and the growing vector would move the function while it
        // runs.
        std::function<void()> fn = calls_[i].fn;
        // Set before the call, so a CancelInvoke made inside fn is not overwritten. The next time
        // counts from the due time, not from now: due 1.0 with repeat 0.5, run at 2.25, becomes
        // due at 1.5 and runs again in the next pass, one run per pass until it has caught up.
        if (calls_[i].repeat > 0.f)
            calls_[i].due += calls_[i].repeat;
        else
            calls_[i].cancelled = true;
        try {
            fn();
        } catch (const std::exception& e) {
            LogError("delayed call {} failed: {}", calls_[i].name, e.what());
        }
    }
    std::erase_if(calls_, [](const Call& c) { return c.cancelled; });
}

}  // namespace engine
