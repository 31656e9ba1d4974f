#pragma once
// Runs routines and delayed calls ("calls X after t seconds") for the engine's frame loop.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Routine.hpp"

namespace engine {

class Behaviour;

class Scheduler {
  public:
    Scheduler() = default;
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // Starts a routine and runs it up to its first wait. A null owner makes it ownerless (it
    // runs until it ends or the engine stops).
    Coroutine Start(Behaviour* owner, Routine routine, std::string name = {});
    void Stop(Coroutine c);
    void Stop(const Behaviour* owner, std::string_view name);
    void StopAll(const Behaviour* owner);
    bool IsRunning(uint64_t id) const;
    size_t RunningCount() const;

    // Delayed calls in scaled time; repeatRate > 0 repeats.
    uint64_t Invoke(Behaviour* owner, std::string name, std::function<void()> fn, float delay,
                    float repeatRate = -1.f);
    void CancelInvoke(const Behaviour* owner);
    void CancelInvoke(const Behaviour* owner, std::string_view name);
    void CancelInvoke(uint64_t id);
    bool IsInvoking(const Behaviour* owner, std::string_view name = {}) const;

    // Frame phases.
    void RunDelayedCalls();
    void ResumeAfterUpdate();
    void ResumeAfterFixedStep();
    void ResumeAtEndOfFrame();
    // Drops everything (engine shutdown).
    void Clear();

  private:
    struct Entry {
        uint64_t id;
        Routine::Handle handle;
        std::string name;
        const Behaviour* ownerKey;  // identity for Stop/StopAll, never dereferenced
        bool owned;
        bool stopped = false;
        bool running = false;
    };
    struct Call {
        uint64_t id;
        const Behaviour* ownerKey;
        bool owned;
        Ref<Behaviour> owner;
        std::string name;
        std::function<void()> fn;
        double due;
        float repeat;
        bool cancelled = false;
    };
    bool Due(const Entry& e, WaitKind phase) const;
    void ResumeEntry(size_t index);
    void Resume(WaitKind phase);
    void Collect();

    std::vector<Entry> entries_;
    std::vector<Call> calls_;
    uint64_t nextId_ = 1;
    int depth_ = 0;  // nested resumes; collection waits until the outermost finishes
};

}  // namespace engine
