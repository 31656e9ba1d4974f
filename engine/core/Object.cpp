#include "engine/core/Object.hpp"

namespace engine {
namespace {
struct Slot {
    Object* object = nullptr;
    uint32_t generation = 0;
};
// Slots are reused; generations never repeat in one slot, so stale handles stay null.
struct Registry {
    std::vector<Slot> slots{1};  // slot 0 unused
    std::vector<uint32_t> free;
};
Registry& registry() {
    static Registry r;
    return r;
}
}  // namespace

Object::Object() {
    Registry& r = registry();
    if (!r.free.empty()) {
        slot_ = r.free.back();
        r.free.pop_back();
    } else {
        slot_ = static_cast<uint32_t>(r.slots.size());
        r.slots.emplace_back();
    }
    Slot& s = r.slots[slot_];
    generation_ = ++s.generation;
    s.object = this;
}

Object::~Object() {
    Registry& r = registry();
    Slot& s = r.slots[slot_];
    s.object = nullptr;
    if (s.generation != 0xffffffffu) r.free.push_back(slot_);
}

Object* Object::Resolve(uint32_t slot, uint32_t generation) {
    Registry& r = registry();
    if (slot >= r.slots.size()) return nullptr;
    const Slot& s = r.slots[slot];
    return s.generation == generation ? s.object : nullptr;
}

}  // namespace engine
