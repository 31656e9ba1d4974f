#pragma once
// Reflection: every component type registers its fields and callable methods by name once.
// The registry serves the content loader, cloning, content bindings (buttons), SendMessage and
// starting routines or delayed calls by name.
#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Routine.hpp"
#include "engine/core/Value.hpp"

namespace engine {

class Component;
class Object;
class ReadContext;
// Declared here so component headers can declare `static void Reflect(TypeBuilder<T>&)`
// without pulling in the JSON reader (engine/core/Reflect.hpp defines it).
template <typename T>
class TypeBuilder;
template <typename S>
class RecordBuilder;

// Maps objects of an original tree to their copies while a tree is cloned.
class CloneMap {
  public:
    std::unordered_map<const Object*, Object*> map;
    template <typename T>
    T* remap(T* original) const {
        if (!original) return nullptr;
        auto it = map.find(original);
        return it == map.end() ? original : static_cast<T*>(it->second);
    }
};

struct FieldInfo {
    std::string name;
    std::string typeName;  // for messages: "float", "array of int", "GameObject"
    std::function<void(void* owner, const nlohmann::json& value, ReadContext& ctx)> read;
    std::function<void(void* dst, const void* src, const CloneMap& map)> copy;
    // The value as content writes it (references as the object's name); null for kinds that
    // cannot be shown. Scripts read fields through it.
    std::function<nlohmann::json(const void* owner)> write;
    // The objects or components a reference field holds (one per entry of an array); null for
    // fields that hold no references.
    std::function<std::vector<Object*>(const void* owner)> referents;
};

// A plain record of fields (nested designer data such as a level description).
struct RecordInfo {
    std::string name;
    std::vector<FieldInfo> fields;
    const FieldInfo* FindField(std::string_view n) const;
};

struct MethodInfo {
    std::string name;
    ArgKind arg = ArgKind::None;
    std::function<void(Component&, const Value&)> invoke;           // plain methods
    std::function<Routine(Component&, const Value&)> startRoutine;  // routines
    bool isRoutine() const { return static_cast<bool>(startRoutine); }
};

enum Callback : uint8_t { kFixedUpdate, kUpdate, kLateUpdate, kOnGUI, kCallbackCount };

struct TypeInfo {
    std::string name;
    const TypeInfo* base = nullptr;
    std::function<std::unique_ptr<Component>()> create;  // null for abstract types
    std::vector<FieldInfo> fields;
    std::vector<MethodInfo> methods;
    bool hasCallback[kCallbackCount] = {};
    bool isBehaviour = false;
    int executionOrder = 0;  // lower runs first; equal orders keep creation order

    const FieldInfo* FindField(std::string_view n) const;    // own and inherited
    const MethodInfo* FindMethod(std::string_view n) const;  // own and inherited
    bool IsA(const TypeInfo& other) const;
    // Visits own and inherited fields, base first.
    void ForEachField(const std::function<void(const FieldInfo&)>& fn) const;
};

class TypeRegistry {
  public:
    static TypeRegistry& Get();
    void Add(TypeInfo* type);
    const TypeInfo* Find(std::string_view name) const;
    std::vector<const TypeInfo*> All() const;
    // Sets the execution order of a registered type; returns false if unknown.
    bool SetExecutionOrder(std::string_view name, int order);

  private:
    std::unordered_map<std::string, TypeInfo*> types_;
};

// The TypeInfo object of a C++ type (filled in by its registration).
template <typename T>
TypeInfo& TypeOf() {
    static TypeInfo info;
    return info;
}

}  // namespace engine
