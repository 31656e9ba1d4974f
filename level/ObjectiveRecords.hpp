#pragma once
// Designer records of the objective-driven mission levels: a level is an ordered list of
// objectives (secure, kill, rescue); each objective brings its associated objects into play.
#include <string>
#include <vector>

#include "engine/core/Object.hpp"
#include "engine/core/Reflect.hpp"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

enum class ObjectiveTypes { Secure = 0, Kill = 1, Rescue = 2 };
LONGSHOT_ENUM(ObjectiveTypes, "Secure", "Kill", "Rescue")

struct AssociatedObject {
    bool DisableOnNext = false;
    engine::Ref<engine::GameObject> Template;  // optional: spawned at AObject
    engine::Ref<engine::GameObject> AObject;
    engine::Ref<engine::GameObject> Instanced;  // the spawned copy (run time)
    static void Reflect(engine::RecordBuilder<AssociatedObject>& b);
};

struct Objective {
    ObjectiveTypes type = ObjectiveTypes::Secure;
    bool SwitchPlayer = false;
    engine::Ref<engine::Transform> PositionRef;
    bool Use = false;
    std::vector<engine::Ref<engine::GameObject>> AsociatedObjectsToEnable;
    std::vector<engine::Ref<engine::GameObject>> AsociatedObjectsToDisable;
    std::vector<AssociatedObject> AsociatedObjects;
    static void Reflect(engine::RecordBuilder<Objective>& b);
};

struct Level {
    bool SwitchPlayer = false;
    engine::Ref<engine::Transform> PositionRef;
    std::string Name;
    std::vector<Objective> All;
    static void Reflect(engine::RecordBuilder<Level>& b);
};
