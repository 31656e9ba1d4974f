#pragma once
// The per-callback lists the frame loop walks: only live components whose type has the callback,
// ordered by their type's execution order, then by when they joined. Entries added during a pass
// wait for the next pass; entries removed during a pass are skipped.
#include <cstdint>
#include <vector>

#include "engine/core/Component.hpp"

namespace engine {

class ComponentLists {
  public:
    static constexpr int kStart = kCallbackCount;  // the list of components waiting for Start

    void Add(Component& c, int list);
    void Remove(Component& c, int list);
    void RemoveEverywhere(Component& c);

    template <typename Fn>
    void Run(int list, Fn&& fn) {
        List& l = lists_[list];
        Prepare(l, list);
        const size_t n = l.entries.size();
        for (size_t i = 0; i < n; ++i)
            if (Component* c = l.entries[i].component) fn(*c);
    }
    size_t Size(int list) const {
        return lists_[list].entries.size() + lists_[list].pending.size();
    }

  private:
    struct Entry {
        Component* component;
        int order;
        uint64_t seq;
    };
    struct List {
        std::vector<Entry> entries;
        std::vector<Entry> pending;
        bool holes = false;
    };
    static int32_t& SlotOf(Component& c, int list);
    void Prepare(List& l, int list);

    List lists_[kCallbackCount + 1];
    uint64_t seq_ = 0;
};

}  // namespace engine
