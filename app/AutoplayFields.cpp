/*
 * Finds components by type name and reads, writes or follows their fields by name on behalf of
 * script steps. A field name is split into name and index, then looked up in the property table
 * and after that among the type's reflected fields; FieldObject uses the reflected fields alone.
 * Lookups and reads explain a failure in `error`, while WriteScriptField returns the message
 * itself, an empty one meaning success. Searches without a path and counts share Live() as their
 * idea of a component in play.
 */
#include "app/AutoplayFields.hpp"

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <functional>
#include <optional>

#include "app/AutoplayReader.hpp"
#include "app/ObjectPath.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/ReadContext.hpp"
#include "engine/core/Reflect.hpp"
#include "engine/core/Scene.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Selectable.hpp"

namespace longshot {

using json = nlohmann::json;
using engine::Component;
using engine::GameObject;

namespace {

struct FieldName {
    std::string name;
    // Empty when the name had no bracket, which means the whole field and is not the same as entry
    // 0.
    std::optional<size_t> index;
};

FieldName Split(const std::string& field) {
    const size_t open = field.find('[');
    if (open == std::string::npos) return {field, std::nullopt};
    size_t index = 0;
    // Reads the digits between the bracket and the last character, which is taken to be the
    // closing bracket: "slots[12]" gives slots and 12.
    std::from_chars(field.data() + open + 1, field.data() + field.size() - 1, index);
    return {field.substr(0, open), index};
}

json Vec(engine::Vector3 v) {
    return json::array({v.x, v.y, v.z});
}

// Accepts exactly three finite numbers, so NaN or infinity cannot reach a transform.
std::optional<engine::Vector3> ToVec(const json& j) {
    if (!j.is_array() || j.size() != 3) return std::nullopt;
    for (const json& c : j)
        if (!c.is_number() || !std::isfinite(c.get<double>())) return std::nullopt;
    return engine::Vector3(j[0].get<float>(), j[1].get<float>(), j[2].get<float>());
}

// Properties of the engine's components that are not stored fields (a transform's world pose,
// a behaviour's enabled flag) or whose writes must go through the component (fill clamps).
struct Property {
    // A registered type name; the property also applies to types derived from it.
    const char* type;
    const char* name;
    std::function<json(Component&)> get;
    // Returns an empty string when the value was taken, else the form it wants, such as "[X, Y,
    // Z]", which WriteScriptField puts after "takes".
    std::function<std::string(Component&, const json&)> set;
};

// Calls `apply` only with a complete vector, so a bad value leaves the transform as it was.
std::string SetVector(const json& j, const std::function<void(engine::Vector3)>& apply) {
    auto v = ToVec(j);
    if (!v) return "[X, Y, Z]";
    apply(*v);
    return "";
}

const std::vector<Property>& Properties() {
    using engine::Transform;
    // Built on the first call and kept, which is why FindProperty can hand out pointers into it.
    static const std::vector<Property> props{
        {"Transform", "position", [](Component& c) { return Vec(c.transform().position()); },
         [](Component& c, const json& j) {
             return SetVector(j, [&](engine::Vector3 v) { c.transform().SetPosition(v); });
         }},
        {"Transform", "localPosition",
         [](Component& c) { return Vec(c.transform().localPosition()); },
         [](Component& c, const json& j) {
             return SetVector(j, [&](engine::Vector3 v) { c.transform().SetLocalPosition(v); });
         }},
        {"Transform", "eulerAngles", [](Component& c) { return Vec(c.transform().eulerAngles()); },
         [](Component& c, const json& j) {
             return SetVector(j, [&](engine::Vector3 v) { c.transform().SetEulerAngles(v); });
         }},
        {"Transform", "localEulerAngles",
         [](Component& c) { return Vec(c.transform().localEulerAngles()); },
         [](Component& c, const json& j) {
             return SetVector(j, [&](engine::Vector3 v) { c.transform().SetLocalEulerAngles(v); });
         }},
        {"Transform", "localScale", [](Component& c) { return Vec(c.transform().localScale()); },
         [](Component& c, const json& j) {
             return SetVector(j, [&](engine::Vector3 v) { c.transform().SetLocalScale(v); });
         }},
        {"Behaviour", "enabled", [](Component& c) { return json(c.enabled()); },
         [](Component& c, const json& j) -> std::string {
             if (!j.is_boolean()) return "true or false";
             // The cast relies on FindProperty having matched the component to this entry's type;
             // the same goes for the Image and Selectable entries.
             static_cast<engine::Behaviour&>(c).SetEnabled(j.get<bool>());
             return "";
         }},
        {"Image", "fillAmount",
         [](Component& c) { return json(static_cast<engine::ui::Image&>(c).fillAmount()); },
         [](Component& c, const json& j) -> std::string {
             if (!j.is_number() || !std::isfinite(j.get<double>())) return "a number";
             static_cast<engine::ui::Image&>(c).SetFillAmount(j.get<float>());
             return "";
         }},
        {"Selectable", "interactable",
         [](Component& c) { return json(static_cast<engine::ui::Selectable&>(c).interactable()); },
         [](Component& c, const json& j) -> std::string {
             if (!j.is_boolean()) return "true or false";
             static_cast<engine::ui::Selectable&>(c).SetInteractable(j.get<bool>());
             return "";
         }},
    };
    return props;
}

const Property* FindProperty(const Component& c, const std::string& name) {
    for (const Property& p : Properties()) {
        if (p.name != name) continue;
        const engine::TypeInfo* t = engine::TypeRegistry::Get().Find(p.type);
        // IsA lets one entry serve a whole family: "enabled" is found on each type derived from
        // Behaviour. A type name missing from the registry simply does not match.
        if (t && c.type().IsA(*t)) return &p;
    }
    return nullptr;
}

// All conditions must hold: an object without a scene, or in a scene that does not run, has no
// live components even if it is active.
bool Live(const Component& c) {
    const GameObject& go = c.gameObject();
    return go.activeInHierarchy() && go.scene() && go.scene()->runs() && c.enabled();
}

// Reads an entry out of an array value.
std::optional<json> Entry(const json& whole, const FieldName& f, const Component& c,
                          std::string& error) {
    // Without an index the value passes through whole, whatever its kind.
    if (!f.index) return whole;
    if (!whole.is_array()) {
        error = fmt::format("{}.{} is not an array", c.type().name, f.name);
        return std::nullopt;
    }
    // Indexes start at 0, so an array of 3 refuses [3].
    if (*f.index >= whole.size()) {
        error = fmt::format("{}.{} has {} entries, no [{}]", c.type().name, f.name, whole.size(),
                            *f.index);
        return std::nullopt;
    }
    return whole[*f.index];
}

}  // namespace

json ColorBytes(float r, float g, float b, float a) {
    json out = json::array();
    // Values outside 0 to 1 are clamped before scaling, so 1.5 gives 255; 0.5 gives 127.5, which
    // rounds to 128. The clamp turns NaN into 0.
    for (float v : {r, g, b, a})
        out.push_back(static_cast<int>(std::lround(std::fmin(std::fmax(v, 0.f), 1.f) * 255.f)));
    return out;
}

Component* FindScriptComponent(const json& entry, std::string& error) {
    const std::string typeName = entry["component"];
    const engine::TypeInfo* type = engine::TypeRegistry::Get().Find(typeName);
    if (!type) {
        error = "no component type " + Excerpt(typeName, 60);
        return nullptr;
    }
    if (entry.contains("path")) {
        const std::string path = entry["path"];
        GameObject* go = FindByPath(path);
        if (!go) {
            error = "no object at " + Excerpt(path, 80);
            return nullptr;
        }
        // With a path the component is taken even if it is disabled or its object inactive, so a
        // script can inspect hidden things. Only the search below demands a live one.
        if (Component* c = go->GetComponent(*type)) return c;
        error = "no " + typeName + " on " + Excerpt(path, 80);
        return nullptr;
    }
    if (!engine::Engine::Current()) {
        error = "no running game";
        return nullptr;
    }
    // The first live match in the engine's object order wins, derived types included. Where
    // several may exist, a script needs a path to pick one.
    for (GameObject* go : engine::Engine::Get().objects())
        for (const auto& c : go->components())
            if (c->type().IsA(*type) && Live(*c)) return c.get();
    error = "no live " + typeName;
    return nullptr;
}

int CountLiveComponents(const engine::TypeInfo& type, GameObject* under) {
    int n = 0;
    for (GameObject* go : engine::Engine::Get().objects()) {
        // The object itself is let through by the first comparison, its descendants by IsChildOf;
        // a null `under` counts everywhere.
        if (under && go != under && !go->transform().IsChildOf(under->transform())) continue;
        for (const auto& c : go->components())
            if (c->type().IsA(type) && Live(*c)) ++n;
    }
    return n;
}

std::optional<json> ReadScriptField(Component& c, const std::string& field, std::string& error) {
    const FieldName f = Split(field);
    // Properties go first, so one of them hides a stored field of the same name.
    if (const Property* p = FindProperty(c, f.name)) return Entry(p->get(c), f, c, error);
    const engine::FieldInfo* info = c.type().FindField(f.name);
    if (!info) {
        error = fmt::format("no field {} in {}", Excerpt(f.name, 60), c.type().name);
        return std::nullopt;
    }
    // The names are seen from the JSON side: `write` turns the field into JSON and `read` fills
    // the field from it. A field without `write` therefore cannot be read here.
    if (!info->write) {
        error = fmt::format("{}.{} ({}) cannot be read by a script", c.type().name, f.name,
                            info->typeName);
        return std::nullopt;
    }
    return Entry(info->write(&c), f, c, error);
}

std::string WriteScriptField(Component& c, const std::string& field, const json& value) {
    const FieldName f = Split(field);
    if (const Property* p = FindProperty(c, f.name)) {
        // Reading position[0] works, but writing it is refused, because a property's setter takes
        // the whole value.
        if (f.index) return fmt::format("{}.{} is not an array", c.type().name, f.name);
        if (!p->set) return fmt::format("{}.{} cannot be written", c.type().name, f.name);
        std::string why = p->set(c, value);
        return why.empty() ? "" : fmt::format("{}.{} takes {}", c.type().name, f.name, why);
    }
    const engine::FieldInfo* info = c.type().FindField(f.name);
    if (!info) return fmt::format("no field {} in {}", Excerpt(f.name, 60), c.type().name);
    json whole = value;
    if (f.index) {
        // One entry: the array is read, changed and written back whole.
        if (!info->write)
            return fmt::format("{}.{} ({}) cannot be read by a script", c.type().name, f.name,
                               info->typeName);
        std::string error;
        whole = info->write(&c);
        // Called for its checks alone: it makes sure the value is an array and the index lies
        // inside it before the next line assigns.
        if (!Entry(whole, f, c, error)) return error;
        // Setting entry 1 of [1, 2, 3] to 9 writes back [1, 9, 3], so the field's reader sees a
        // full array.
        whole[*f.index] = value;
    }
    engine::ReadContext ctx("autoplay", {});
    try {
        // References are not resolved by this call; they collect in the context and are assigned
        // in the loop below.
        info->read(&c, whole, ctx);
        // References name objects by their script path.
        for (auto& pending : ctx.pending()) {
            // A prefab reference gets no object here, so it ends in the "no object" message.
            GameObject* go = pending.prefab ? nullptr : FindByPath(pending.path);
            if (!go) return "no object at " + Excerpt(pending.path, 80);
            if (std::string why = pending.assign(go); !why.empty()) return why;
        }
    } catch (const engine::ContentError& e) {
        // The reader's line starts with a file and a JSON path that mean nothing here.
        std::string why = e.what();
        // Cuts up to the end of the JSON path: "a.json: /x/y: expected a number" leaves "expected
        // a number". The second search starts past the first ": " so as not to find it again; a
        // message of another shape is kept whole.
        if (size_t at = why.find(": /"); at != std::string::npos)
            if (size_t next = why.find(": ", at + 2); next != std::string::npos)
                why = why.substr(next + 2);
        return fmt::format("{}.{} ({}): {}", c.type().name, f.name, info->typeName,
                           Excerpt(why, 160));
    }
    return "";
}

// Follows a reference field to the object behind it; a component counts as the object it sits on.
// The result is null, with `error` filled, when nothing is there.
GameObject* FieldObject(Component& c, const std::string& field, std::string& error) {
    const FieldName f = Split(field);
    const engine::FieldInfo* info = c.type().FindField(f.name);
    if (!info) {
        error = fmt::format("no field {} in {}", Excerpt(f.name, 60), c.type().name);
        return nullptr;
    }
    if (!info->referents) {
        error = fmt::format("{}.{} ({}) holds no object", c.type().name, f.name, info->typeName);
        return nullptr;
    }
    const std::vector<engine::Object*> held = info->referents(&c);
    // The type's written name is the sign of an array, so this depends on names that begin with
    // "array of".
    const bool isArray = info->typeName.starts_with("array of");
    if (isArray && !f.index) {
        error =
            fmt::format("{}.{} is an array: name one entry ({}[0])", c.type().name, f.name, f.name);
        return nullptr;
    }
    // A single reference is treated as a list of one: no index and [0] mean the same, and [1] is
    // out of range.
    const size_t i = f.index.value_or(0);
    if (i >= held.size()) {
        error = fmt::format("{}.{} has {} entries, no [{}]", c.type().name, f.name, held.size(), i);
        return nullptr;
    }
    engine::Object* o = held[i];
    if (auto* go = dynamic_cast<GameObject*>(o)) return go;
    if (auto* comp = dynamic_cast<Component*>(o)) return &comp->gameObject();
    // An empty slot ends up here as well, because a dynamic_cast of null gives null.
    error = fmt::format("{}.{} holds nothing (missing or destroyed)", c.type().name, field);
    return nullptr;
}

}  // namespace longshot
