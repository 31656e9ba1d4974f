/*
 * Answers lookups by name for the reflection data of component types. A lookup starts at the type
 * itself and follows the base pointers upward, so a derived entry hides an inherited one of the
 * same name. The registry holds plain pointers keyed by name, so a registered TypeInfo must
 * outlive it.
 */
#include "engine/core/TypeInfo.hpp"

namespace engine {

const FieldInfo* RecordInfo::FindField(std::string_view n) const {
    for (const auto& f : fields)
        if (f.name == n) return &f;
    return nullptr;
}

const FieldInfo* TypeInfo::FindField(std::string_view n) const {
    for (const TypeInfo* t = this; t; t = t->base)
        for (const auto& f : t->fields)
            if (f.name == n) return &f;
    return nullptr;
}

const MethodInfo* TypeInfo::FindMethod(std::string_view n) const {
    for (const TypeInfo* t = this; t; t = t->base)
        for (const auto& m : t->methods)
            if (m.name == n) return &m;
    return nullptr;
}

bool TypeInfo::IsA(const TypeInfo& other) const {
    for (const TypeInfo* t = this; t; t = t->base)
        if (t == &other) return true;
    return false;
}

// Recurses into the base before its own fields, so fn sees the root type's fields first. A name
// that occurs twice in the chain is visited twice, unlike in FindField.
void TypeInfo::ForEachField(const std::function<void(const FieldInfo&)>& fn) const {
    if (base) base->ForEachField(fn);
    for (const auto& f : fields) fn(f);
}

TypeRegistry& TypeRegistry::Get() {
    static TypeRegistry r;
    return r;
}

void TypeRegistry::Add(TypeInfo* type) {
    types_[type->name] = type;
}

const TypeInfo* TypeRegistry::Find(std::string_view name) const {
    auto it = types_.find(std::string(name));
    return it == types_.end() ? nullptr : it->second;
}

std::vector<const TypeInfo*> TypeRegistry::All() const {
    std::vector<const TypeInfo*> out;
    for (const auto& [_, t] : types_) out.push_back(t);
    return out;
}

bool TypeRegistry::SetExecutionOrder(std::string_view name, int order) {
    auto it = types_.find(std::string(name));
    if (it == types_.end()) return false;
    it->second->executionOrder = order;
    return true;
}

}  // namespace engine
