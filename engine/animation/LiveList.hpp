#pragma once
// The enabled components of one kind that a system walks each frame. Components add themselves
// when enabled and remove themselves when disabled or destroyed, also while the list is being
// walked (their entry is then cleared and the list compacted afterwards).
#include <vector>

namespace engine {

// T keeps `int liveSlot_ = -1;` and befriends LiveList<T>.
template <typename T>
class LiveList {
  public:
    void Add(T* c) {
        if (c->liveSlot_ >= 0) return;
        c->liveSlot_ = static_cast<int>(items_.size());
        items_.push_back(c);
    }
    void Remove(T* c) {
        if (c->liveSlot_ < 0) return;
        const auto slot = static_cast<size_t>(c->liveSlot_);
        c->liveSlot_ = -1;
        if (walking_) {
            items_[slot] = nullptr;
            holes_ = true;
            return;
        }
        T* last = items_.back();
        items_.pop_back();
        if (slot < items_.size()) {
            items_[slot] = last;
            last->liveSlot_ = static_cast<int>(slot);
        }
    }
    size_t size() const { return items_.size(); }

    // Visits every entry, including ones added during the walk.
    template <typename Fn>
    void ForEach(Fn&& fn) {
        const bool outer = !walking_;
        walking_ = true;
        for (size_t i = 0; i < items_.size(); ++i)
            if (T* c = items_[i]) fn(*c);
        if (!outer) return;
        walking_ = false;
        if (!holes_) return;
        holes_ = false;
        size_t out = 0;
        for (T* c : items_)
            if (c) {
                c->liveSlot_ = static_cast<int>(out);
                items_[out++] = c;
            }
        items_.resize(out);
    }

  private:
    std::vector<T*> items_;
    bool walking_ = false;
    bool holes_ = false;
};

}  // namespace engine
