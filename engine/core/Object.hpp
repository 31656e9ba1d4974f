#pragma once
// Base of everything a scene holds (game objects and components) and the handles that refer to
// them. A handle reads as null once its object has been destroyed, so "missing or destroyed" is
// one test: `if (ref)`.
#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

namespace engine {

class Object {
  public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // Unique while the object lives; never reused by a later object.
    uint64_t GetInstanceID() const { return (uint64_t(generation_) << 32) | slot_; }
    uint32_t slot() const { return slot_; }
    uint32_t generation() const { return generation_; }

    // Looks a live object up by the slot and generation a handle keeps. Inline: every handle
    // read goes through it (an animation writes its bones through handles each frame).
    static Object* Resolve(uint32_t slot, uint32_t generation) {
        if (slot >= slotCount_) return nullptr;
        const Slot& s = slots_[slot];
        return s.generation == generation ? s.object : nullptr;
    }

  private:
    struct Slot {
        Object* object = nullptr;
        uint32_t generation = 0;
    };
    // The registry's slots as they stand, for Resolve; Object.cpp keeps them up to date.
    static inline const Slot* slots_ = nullptr;
    static inline uint32_t slotCount_ = 0;
    friend struct ObjectRegistry;

    uint32_t slot_;
    uint32_t generation_;
};

template <typename T>
class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) {  // NOLINT: implicit like a pointer
        if (object) {
            slot_ = object->slot();
            generation_ = object->generation();
        }
    }
    template <typename U, typename = std::enable_if_t<std::is_base_of_v<T, U>>>
    Ref(const Ref<U>& other) : Ref(other.get()) {}

    T* get() const {
        if (generation_ == 0) return nullptr;
        return static_cast<T*>(Object::Resolve(slot_, generation_));
    }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }
    // True when the handle was never set (as opposed to set and since destroyed).
    bool unset() const { return generation_ == 0; }

  private:
    uint32_t slot_ = 0;
    uint32_t generation_ = 0;
};

}  // namespace engine
