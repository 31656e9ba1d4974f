/*
 * Gives each new object a slot and a fresh generation, and empties the slot on destruction so
 * handles to it resolve to null.
 */
#include "engine/core/Object.hpp"

namespace engine {

// Slots are reused; generations never repeat in one slot, so stale handles stay null.
struct ObjectRegistry {
    std::vector<Object::Slot> slots{1};  // slot 0 unused
    std::vector<uint32_t> free;

    static ObjectRegistry& Get() {
        static ObjectRegistry r;
        return r;
    }
    void Published() {
        Object::slots_ = slots.data();
        Object::slotCount_ = static_cast<uint32_t>(slots.size());
    }
};

Object::Object() {
    ObjectRegistry& r = ObjectRegistry::Get();
    if (!r.free.empty()) {
        slot_ = r.free.back();
        r.free.pop_back();
    } else {
        slot_ = static_cast<uint32_t>(r.slots.size());
        r.slots.emplace_back();
        // Growing the vector can move its storage, so the pointer Resolve reads must be refreshed.
        r.Published();
    }
    Slot& s = r.slots[slot_];
    generation_ = ++s.generation;
    s.object = this;
}

Object::~Object() {
    ObjectRegistry& r = ObjectRegistry::Get();
    Slot& s = r.slots[slot_];
    s.object = nullptr;
    // A slot at the top generation is retired: one more increment would wrap to 0, which marks an
    // unset handle.
    if (s.generation != 0xffffffffu) r.free.push_back(slot_);
}

}  // namespace engine
