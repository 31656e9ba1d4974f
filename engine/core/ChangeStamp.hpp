#pragma once
// One counter for the whole engine that moves on whenever something a physics query could see
// changes: a transform's local pose or parent, a game object's layer. Each change takes the next
// number, so "nothing changed since stamp N" is one comparison, and a transform's version (the
// newest stamp on its chain of parents) grows with every change that can move it.
#include <cstdint>

namespace engine {

struct ChangeStamp {
    static std::uint64_t Now() { return last_; }
    static std::uint64_t Next() { return lastOther_ = ++last_; }
    // A move of a rigidbody's own transform (physics marks them) counts apart from every other
    // change: it leaves static colliders and the shapes' places on their bodies as they were, so
    // a sync that saw no other change since the last need only look at the moving bodies.
    static std::uint64_t NextBodyMove() { return ++last_; }
    static std::uint64_t OthersNow() { return lastOther_; }
    // Layer changes also count apart, so a sync can skip comparing layers when none changed.
    static std::uint64_t LayersNow() { return lastLayer_; }
    static std::uint64_t NextLayer() { return lastLayer_ = Next(); }
    // The same for changes of parents and scales (rare, unlike moves).
    static std::uint64_t HierarchyNow() { return lastHierarchy_; }
    static std::uint64_t NextHierarchy() { return lastHierarchy_ = Next(); }

  private:
    static inline std::uint64_t last_ = 0;
    static inline std::uint64_t lastOther_ = 0;
    static inline std::uint64_t lastLayer_ = 0;
    static inline std::uint64_t lastHierarchy_ = 0;
};

}  // namespace engine
