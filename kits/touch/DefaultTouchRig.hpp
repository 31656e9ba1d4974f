#pragma once
// The rig laid out for a landscape phone held in both hands: the move stick under the left
// thumb, the look pad over the right half, fire and scope under the right thumb, reload and
// switch rifle above them, hold breath above the stick, and the scope's offset cross at the top
// right. Scenes may build their own rig in content instead.
#include "engine/core/Engine.hpp"

namespace kits {

// A "TouchRig" object (under parent, or at the root of the active scene) with one child per
// control: MoveStick, LookPad, Fire, Scope, Jump, Breath, Reload, SwitchGun, OffsetDown,
// OffsetUp, OffsetLeft, OffsetRight.
engine::GameObject* CreateDefaultTouchRig(engine::Engine& engine,
                                          engine::Transform* parent = nullptr);

}  // namespace kits
