/*
 * Keeps the callback lists ordered while components join and leave, even in the middle of a pass.
 * Each component stores its own slot per list, so Add and Remove need no search. Prepare settles
 * both kinds of change before a pass.
 */
#include "engine/core/ComponentLists.hpp"

#include <algorithm>

namespace engine {

int32_t& ComponentLists::SlotOf(Component& c, int list) {
    return list == kStart ? c.startSlot_ : c.listSlot_[list];
}

// Slots: >= 0 index into entries; <= -2 means -(index into pending) - 2; -1 means absent.
void ComponentLists::Add(Component& c, int list) {
    int32_t& slot = SlotOf(c, list);
    if (slot != -1) return;
    List& l = lists_[list];
    l.pending.push_back({&c, c.type().executionOrder, ++seq_});
    // The first pending entry gets slot -2 and the second -3; Remove turns -3 back into index 1.
    slot = -static_cast<int32_t>(l.pending.size() - 1) - 2;
}

void ComponentLists::Remove(Component& c, int list) {
    int32_t& slot = SlotOf(c, list);
    if (slot == -1) return;
    List& l = lists_[list];
    if (slot >= 0) {
        // Blanked, not erased: a pass may be walking the vector, and other components' slots are
        // indices into it.
        l.entries[static_cast<size_t>(slot)].component = nullptr;
        l.holes = true;
    } else {
        l.pending[static_cast<size_t>(-slot - 2)].component = nullptr;
    }
    slot = -1;
}

void ComponentLists::RemoveEverywhere(Component& c) {
    // The bound is inclusive to reach the Start list, whose index is kCallbackCount.
    for (int i = 0; i <= kCallbackCount; ++i) Remove(c, i);
}

void ComponentLists::Prepare(List& l, int list) {
    if (!l.holes && l.pending.empty()) return;
    if (l.holes) {
        std::erase_if(l.entries, [](const Entry& e) { return e.component == nullptr; });
        l.holes = false;
    }
    if (!l.pending.empty()) {
        std::erase_if(l.pending, [](const Entry& e) { return e.component == nullptr; });
        auto less = [](const Entry& a, const Entry& b) {
            return a.order != b.order ? a.order < b.order : a.seq < b.seq;
        };
        std::sort(l.pending.begin(), l.pending.end(), less);
        const size_t mid = l.entries.size();
        l.entries.insert(l.entries.end(), l.pending.begin(), l.pending.end());
        l.pending.clear();
        // Both parts are already sorted, so merging them is enough.
        std::inplace_merge(l.entries.begin(), l.entries.begin() + static_cast<ptrdiff_t>(mid),
                           l.entries.end(), less);
    }
    // Erasing and merging move entries, so every slot is written anew.
    for (size_t i = 0; i < l.entries.size(); ++i)
        SlotOf(*l.entries[i].component, list) = static_cast<int32_t>(i);
}

}  // namespace engine
