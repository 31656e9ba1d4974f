#pragma once
// The content field kind for models: "model": "models/animals/deer.glb" (a path under the
// content folder), or null for none. Copies share the same model.
#include "engine/core/Reflect.hpp"
#include "engine/model/ModelImporter.hpp"

namespace engine {

template <>
struct FieldTraits<ModelPtr> {
    static std::string name() { return "model"; }
    static void read(ModelPtr& v, const json& j, ReadContext& ctx) {
        if (j.is_null()) {
            v.reset();
            return;
        }
        if (!j.is_string()) detail::WrongType(ctx, "a model path", j);
        std::string error;
        v = ModelImporter::Load(j.get<std::string>(), ctx.contentRoot(), &error);
        if (!v) ctx.Fail(error);
    }
    static void copy(ModelPtr& d, const ModelPtr& s, const CloneMap&) { d = s; }
};

}  // namespace engine
