#include "state/TimeScaleRule.hpp"

#include <array>
#include <cstddef>

#include "engine/core/Time.hpp"

namespace timescale {
namespace {

struct HoldRecord {
    bool set = false;
    float scale = 1.f;
};
std::array<HoldRecord, 4> holds;

HoldRecord& Of(Holder who) {
    return holds[static_cast<std::size_t>(who)];
}

// A hold whose scale someone else has since replaced is over; forget it so that the same value
// written later by somebody else does not revive it.
bool Live(HoldRecord& h) {
    if (h.set && h.scale != engine::Time::timeScale) h.set = false;
    return h.set;
}

}  // namespace

void Hold(Holder who, float scale) {
    engine::Time::timeScale = scale;
    Of(who) = {true, scale};
}

void Release(Holder who, float scale) {
    Of(who).set = false;
    engine::Time::timeScale = scale;
}

void Release(Holder who) {
    Of(who).set = false;
}

bool IsHeld() {
    bool any = false;
    for (auto& h : holds) any = Live(h) || any;
    return any;
}

bool IsHeldBy(Holder who) {
    return Live(Of(who));
}

void EndAll() {
    if (IsHeld()) engine::Time::timeScale = 1.f;
    holds = {};
}

void Reset() {
    holds = {};
}

}  // namespace timescale
