/*
 * Turns JSON files into game objects in two stages. The first works on JSON alone: an entry that
 * names a prefab or base gets that prefab's description with its own entries merged on top, and
 * expanded prefabs are cached by name. In the second, ObjectBuilder creates detached objects from
 * the expanded JSON, reads their components, and resolves references once the whole list exists.
 * Content::Prefab joins the two stages and caches the built root. Problems are reported as
 * ContentError, and a failed build destroys the roots it had made.
 */
#include "engine/content/Content.hpp"

#include <unistd.h>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "engine/core/JsonDepth.hpp"
#include "engine/core/LayerMask.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Reflect.hpp"

namespace engine {

using json = nlohmann::json;
namespace fs = std::filesystem;

namespace {
fs::path g_root = "content";

// Recursive because PrefabJson keeps it locked while expanding, and a prefab built on another
// calls PrefabJson again on the same thread.
std::recursive_mutex g_specMutex;
std::map<std::string, json> g_specs;                // expanded prefab descriptions
thread_local std::vector<std::string> g_expanding;  // prefab names being expanded (cycles)
std::map<std::string, Ref<GameObject>> g_prefabs;   // built prefab roots

// The builder skips such keys instead of refusing them as unknown, which also lets kPrefabNames
// pass through it.
bool IsComment(const std::string& key) {
    return key.starts_with("//") || key.starts_with("_");
}

[[noreturn]] void FailAt(const std::string& file, const std::string& where,
                         const std::string& what) {
    throw ContentError(file + ": " + where + ": " + what);
}

// Optional entries of an object description, checked for their kind before use.
std::string OptionalString(const json& entry, const char* key, const std::string& file,
                           const std::string& where, std::string fallback) {
    // A missing entry gives the fallback; one of the wrong kind is an error instead.
    const auto it = entry.find(key);
    if (it == entry.end()) return fallback;
    if (!it->is_string())
        FailAt(file, where + "/" + key, "expected a string, got " + JsonKind(*it));
    return it->get<std::string>();
}

bool OptionalBool(const json& entry, const char* key, const std::string& file,
                  const std::string& where) {
    const auto it = entry.find(key);
    if (it == entry.end()) return false;
    if (!it->is_boolean())
        FailAt(file, where + "/" + key, "expected true or false, got " + JsonKind(*it));
    return it->get<bool>();
}

// A name kept only while prefabs are merged; one written in a file is a comment like any
// other "_" entry and must not reach the builder.
constexpr const char* kPrefabNames = "_prefabNames";

// The name is pasted into "prefabs/" + name + ".json", so parts that could lead out of that folder
// are refused. A subfolder such as "props/lamp" passes.
void CheckName(const std::string& file, const std::string& where, const std::string& name) {
    if (name.empty() || name.find("..") != std::string::npos || name.front() == '/' ||
        name.find('\\') != std::string::npos)
        FailAt(file, where, "bad prefab name \"" + name + "\"");
}
}  // namespace

// Drops the library's tag: "[json.exception.type_error.302] type must be string" becomes "type
// must be string".
std::string JsonMessage(const json::exception& e) {
    std::string msg = e.what();
    if (const auto end = msg.find("] "); msg.starts_with("[json.exception") && end != msg.npos)
        msg.erase(0, end + 2);
    return msg;
}

const fs::path& Content::Root() {
    return g_root;
}
// Prefabs already cached stay as they are until ClearPrefabCache, so a new root does not affect
// them.
void Content::SetRoot(fs::path root) {
    g_root = std::move(root);
}

// Tries the environment variable, then the folders above the executable, then a fixed path. The
// variable is taken as given, with no look for build.json.
fs::path Content::FindDefaultRoot(const char* argv0) {
    if (const char* env = std::getenv("LONGSHOT_CONTENT")) return env;
    std::error_code ec;
    // On Linux this link names the running program whatever the working directory is; argv0 is the
    // fallback.
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec && argv0) exe = fs::absolute(argv0, ec);
    // For /opt/game/bin/app this looks in /opt/game/bin, /opt/game and /opt for
    // content/build.json. The file system root itself is not tried.
    for (fs::path dir = exe.parent_path(); !dir.empty() && dir != dir.root_path();
         dir = dir.parent_path()) {
        if (fs::exists(dir / "content" / "build.json", ec)) return dir / "content";
    }
#ifdef LONGSHOT_SOURCE_DIR
    return fs::path(LONGSHOT_SOURCE_DIR) / "content";
#else
    return "content";
#endif
}

json Content::ReadJson(const fs::path& relative) {
    const fs::path full = g_root / relative;
    std::ifstream in(full, std::ios::binary);
    if (!in) throw ContentError(relative.string() + ": cannot be read (" + full.string() + ")");
    std::stringstream ss;
    ss << in.rdbuf();
    const std::string text = ss.str();
    // Checked on the text before parsing, because the merging and building code below recurses
    // once per level of children.
    if (JsonNestsDeeperThan(text))
        throw ContentError(relative.string() + ": nested deeper than " +
                           std::to_string(kMaxJsonDepth) + " levels");
    try {
        return json::parse(text);
    } catch (const json::parse_error& e) {
        // nlohmann's message carries the line and column.
        std::string msg = e.what();
        auto pos = msg.find("parse error");
        throw ContentError(relative.string() + ": not valid JSON: " +
                           (pos == std::string::npos ? msg : msg.substr(pos)));
    } catch (const json::exception& e) {
        // A number too large for a double (1e400) and the like.
        throw ContentError(relative.string() + ": not valid JSON: " + JsonMessage(e));
    }
}

// ---------------------------------------------------------------- merging

namespace {
// Lays a list of component overrides over the base list. Components are not matched by name but by
// type and by position among those of the same type.
void MergeComponents(json& base, const json& over, const std::string& file) {
    if (!over.is_array()) FailAt(file, "/components", "expected an array");
    // MergeObjectJson passes base["components"], which is null when the base had none.
    if (!base.is_array()) base = json::array();
    std::map<std::string, int> seen;
    for (size_t index = 0; index < over.size(); ++index) {
        const json& c = over[index];
        const std::string where = "/components/" + std::to_string(index);
        if (!c.is_object() || !c.contains("type") || !c["type"].is_string())
            FailAt(file, where, "each component needs a \"type\"");
        const std::string type = c["type"];
        // The first Light in the list gets 0 and the second 1, so with nothing removed the second
        // override lands on the base's second Light.
        int nth = seen[type]++;
        json* match = nullptr;
        size_t matchIndex = 0;
        // The base is checked only when it is built, so anything may be in its list here.
        for (size_t i = 0; i < base.size(); ++i)
            if (base[i].is_object() && base[i].contains("type") && base[i]["type"] == type &&
                nth-- == 0) {
                match = &base[i];
                matchIndex = i;
                break;
            }
        const bool remove = OptionalBool(c, "remove", file, where);
        if (match && remove) {
            base.erase(matchIndex);
        } else if (match) {
            // Values are replaced whole: an override of an array or object field does not merge
            // with the old one.
            for (auto it = c.begin(); it != c.end(); ++it) (*match)[it.key()] = it.value();
        } else if (!remove) {
            base.push_back(c);
        }
    }
}

// Declared early because the functions call each other: MergeChildren expands new children,
// ExpandObject merges overrides, and MergeObjectJson comes back to MergeChildren for nested
// children.
json ExpandObject(const json& entry, const std::string& file);
void ExpandInPlace(json& entry, const std::string& file);

// Lays child overrides over the base's children. The first base child of the same name is the
// match; an entry without a name has none and is added, unless it asks for removal.
void MergeChildren(json& base, const json& over, const std::string& file) {
    if (!over.is_array()) FailAt(file, "/children", "expected an array");
    if (!base.is_array()) base = json::array();
    for (size_t index = 0; index < over.size(); ++index) {
        const json& c = over[index];
        const std::string where = "/children/" + std::to_string(index);
        if (!c.is_object()) FailAt(file, where, "each child must be an object");
        const std::string name = OptionalString(c, "name", file, where, "");
        json* match = nullptr;
        size_t matchIndex = 0;
        if (!name.empty())
            for (size_t i = 0; i < base.size(); ++i)
                if (base[i].is_object() && base[i].contains("name") && base[i]["name"] == name) {
                    match = &base[i];
                    matchIndex = i;
                    break;
                }
        if (OptionalBool(c, "remove", file, where)) {
            if (match) base.erase(matchIndex);
        } else if (c.contains("prefab")) {
            // A child that names a prefab replaces its match completely, so nothing of the old
            // child survives. Expanding does not touch base, so match still points at the right
            // element.
            json expanded = ExpandObject(c, file);
            if (match)
                *match = std::move(expanded);
            else
                base.push_back(std::move(expanded));
        } else if (match) {
            // A plain child changes its match: {"name": "Door", "active": false} keeps Door's
            // components and transform.
            MergeObjectJson(*match, c);
        } else {
            base.push_back(ExpandObject(c, file));
        }
    }
}

json ExpandObject(const json& entry, const std::string& file) {
    if (!entry.is_object()) FailAt(file, "/", "an object description must be a JSON object");
    std::string baseName;
    // "base" is read last, so it wins if both are present.
    for (const char* key : {"prefab", "base"})
        if (entry.contains(key)) {
            if (!entry[key].is_string())
                FailAt(file, std::string("/") + key, "expected a prefab name");
            baseName = entry[key];
        }
    json result;
    if (!baseName.empty()) {
        // PrefabJson returns a copy, so merging leaves the cached description as it was.
        result = Content::PrefabJson(baseName);
        MergeObjectJson(result, entry);
        // References inside the prefab name its root by the prefab's own names.
        if (entry.contains("name") && entry["name"].is_string())
            result[kPrefabNames].push_back(entry["name"]);
        if (result.contains("children"))
            for (auto& ch : result["children"])
                if (ch.contains("prefab")) ch = ExpandObject(ch, file);
    } else {
        result = entry;
        ExpandInPlace(result, file);
    }
    return result;
}

// ExpandObject for an entry the caller owns: one without a prefab or base is changed where it
// is instead of copied (a scene of thousands of plain objects).
void ExpandInPlace(json& entry, const std::string& file) {
    if (!entry.is_object()) FailAt(file, "/", "an object description must be a JSON object");
    if (entry.contains("prefab") || entry.contains("base")) {
        entry = ExpandObject(entry, file);
        return;
    }
    entry.erase(kPrefabNames);
    auto children = entry.find("children");
    if (children == entry.end()) return;
    if (!children->is_array()) FailAt(file, "/children", "expected an array");
    for (auto& ch : *children) ExpandInPlace(ch, file);
}
}  // namespace

// Entries of over win. prefab and base are skipped because they are for ExpandObject to act on;
// components and children follow their own merge rules, and other keys replace the base value.
void MergeObjectJson(json& base, const json& over) {
    for (auto it = over.begin(); it != over.end(); ++it) {
        const std::string& key = it.key();
        if (key == "prefab" || key == "base" || key == kPrefabNames) continue;
        if (key == "transform" && it->is_object() && base.contains("transform") &&
            base["transform"].is_object()) {
            // Merged entry by entry, so an override with just a position keeps the base's rotation
            // and scale.
            for (auto t = it->begin(); t != it->end(); ++t) base["transform"][t.key()] = t.value();
        } else if (key == "components") {
            MergeComponents(base["components"], *it, "");
        } else if (key == "children") {
            MergeChildren(base["children"], *it, "");
        } else {
            base[key] = *it;
        }
    }
}

// Returns the expanded description of a prefab, from the cache or from its file. A result is
// cached only after success, so a failing prefab is read again on the next request.
json Content::PrefabJson(const std::string& name) {
    const std::string file = "prefabs/" + name + ".json";
    CheckName(file, "/", name);
    std::lock_guard lock(g_specMutex);
    if (auto it = g_specs.find(name); it != g_specs.end()) return it->second;
    // The names stacked on this thread show a cycle: a built on b built on a is reported as "a ->
    // b -> a".
    for (const auto& n : g_expanding)
        if (n == name) {
            std::string chain;
            for (const auto& e : g_expanding) chain += e + " -> ";
            throw ContentError(file + ": prefab is built on itself (" + chain + name + ")");
        }
    // The name has to be popped on success and on failure; one left behind would make a later
    // request look like a cycle.
    g_expanding.push_back(name);
    try {
        json entry = ReadJson(file);
        json expanded = ExpandObject(entry, file);
        expanded.erase("base");
        // Lists the names by which references may call the prefab's root. A prefab named Tank and
        // placed as Enemy ends up with ["Tank", "Enemy"], so both Tank/Turret and Enemy/Turret are
        // found.
        if (!expanded.contains(kPrefabNames)) expanded[kPrefabNames] = json::array();
        expanded[kPrefabNames].push_back(OptionalString(expanded, "name", file, "", name));
        g_expanding.pop_back();
        g_specs[name] = expanded;
        return expanded;
    } catch (const json::exception& e) {
        // Whatever the checks above missed still ends as one line naming the file.
        g_expanding.pop_back();
        throw ContentError(file + ": " + JsonMessage(e));
    } catch (...) {
        g_expanding.pop_back();
        throw;
    }
}

// Expands the list in place. ExpandInPlace does not know an object's position in the list, so the
// index is added to the message here.
void Content::ExpandObjects(json& objects, const std::string& file) {
    if (!objects.is_array()) throw ContentError(file + ": /objects: expected an array");
    for (size_t i = 0; i < objects.size(); ++i) {
        try {
            ExpandInPlace(objects[i], file);
        } catch (const ContentError& e) {
            throw ContentError(file + ": /objects/" + std::to_string(i) + ": " + e.what());
        } catch (const json::exception& e) {
            throw ContentError(file + ": /objects/" + std::to_string(i) + ": " + JsonMessage(e));
        }
    }
}

GameObject* Content::Prefab(const std::string& name) {
    // A Ref that has become null does not count as cached, and the prefab is then built again.
    if (auto it = g_prefabs.find(name); it != g_prefabs.end())
        if (GameObject* go = it->second.get()) return go;
    json entry = PrefabJson(name);
    ObjectBuilder builder("prefabs/" + name + ".json", g_root);
    // Lets a reference to this prefab inside itself resolve to the new root; a call to Prefab
    // would build it again, since g_prefabs is filled only after Build.
    builder.SetSelfPrefab(name);
    json list = json::array({entry});
    std::vector<GameObject*> roots = builder.Build(list);
    GameObject* root = roots.front();
    Engine::Get().Attach(root, Engine::Get().prefabStore());
    g_prefabs[name] = root;
    return root;
}

void Content::ClearPrefabCache() {
    std::lock_guard lock(g_specMutex);
    g_specs.clear();
    g_prefabs.clear();
}

// ---------------------------------------------------------------- building

std::vector<GameObject*> ObjectBuilder::Build(const json& objects) {
    // Works in two passes: objects are made first and references resolved afterwards, so an object
    // may refer to one that comes later in the list.
    roots_.clear();
    try {
        JsonPathScope s(ctx_, "objects");
        if (!objects.is_array()) ctx_.Fail("expected an array of objects");
        for (size_t i = 0; i < objects.size(); ++i) {
            JsonPathScope si(ctx_, i);
            BuildObject(objects[i], nullptr);
        }
        ResolveReferences(roots_);
    } catch (const json::exception& e) {
        for (GameObject* r : roots_) Engine::Get().DestroyImmediate(r);
        roots_.clear();
        throw ContentError(ctx_.file() + ": " + JsonMessage(e));
    } catch (...) {
        for (GameObject* r : roots_) Engine::Get().DestroyImmediate(r);
        roots_.clear();
        throw;
    }
    // Hands the roots to the caller, who then has to attach or destroy them.
    return std::move(roots_);
}

GameObject* ObjectBuilder::BuildObject(const json& entry, Transform* parent) {
    if (!entry.is_object()) ctx_.Fail("expected an object, got " + JsonKind(entry));
    Engine& e = Engine::Get();
    std::string name = "GameObject";
    if (auto it = entry.find("name"); it != entry.end()) {
        JsonPathScope s(ctx_, "name");
        if (!it->is_string()) ctx_.Fail("expected a string, got " + JsonKind(*it));
        name = it->get<std::string>();
    }
    GameObject* go = e.CreateDetached(name);
    if (!parent) roots_.push_back(go);  // freed with the rest if anything below fails
    bool scoped = false;
    if (auto it = entry.find(kPrefabNames); it != entry.end() && it->is_array()) {
        // Opens a scope for references written inside a prefab, tying the prefab's names to this
        // object.
        ReadContext::Scope scope{{}, go};
        for (const auto& n : *it)
            if (n.is_string()) scope.names.push_back(n.get<std::string>());
        ctx_.PushScope(std::move(scope));
        scoped = true;
    }
    // Pops the scope on return and on an exception alike. The children are built before it runs,
    // so their references see this scope too.
    struct PopScope {
        ReadContext& ctx;
        bool on;
        ~PopScope() {
            if (on) ctx.PopScope();
        }
    } popScope{ctx_, scoped};
    if (parent) {
        // Detached trees are linked directly; they start running when their root is attached.
        go->transform().SetParent(parent, false);
    }
    {
        for (auto it = entry.begin(); it != entry.end(); ++it) {
            const std::string& key = it.key();
            const json& v = it.value();
            JsonPathScope s(ctx_, key);
            // components and children are read after this loop, whatever their place in the JSON;
            // prefab and base are matters of the merging stage.
            if (IsComment(key) || key == "components" || key == "children" || key == "prefab" ||
                key == "base")
                continue;
            if (key == "name") {
                if (!v.is_string()) ctx_.Fail("expected a string, got " + JsonKind(v));
            } else if (key == "tag") {
                if (!v.is_string()) ctx_.Fail("expected a string, got " + JsonKind(v));
                go->tag = v.get<std::string>();
            } else if (key == "layer") {
                if (v.is_string()) {
                    int l = LayerMask::NameToLayer(v.get<std::string>());
                    if (l < 0) ctx_.Fail("unknown layer \"" + v.get<std::string>() + "\"");
                    go->layer = l;
                } else if (v.is_number_integer() && v.get<std::int64_t>() >= 0 &&
                           v.get<std::int64_t>() < 32) {
                    go->layer = static_cast<int>(v.get<std::int64_t>());
                } else {
                    ctx_.Fail("expected a layer number 0-31 or a layer name, got " + JsonKind(v));
                }
            } else if (key == "active") {
                if (!v.is_boolean()) ctx_.Fail("expected a bool, got " + JsonKind(v));
                go->SetActive(v.get<bool>());
            } else if (key == "transform") {
                if (!v.is_object()) ctx_.Fail("expected an object, got " + JsonKind(v));
                Transform& t = go->transform();
                // Entries left out keep the transform's current values; unknown ones are refused
                // unless they are comments.
                for (auto tt = v.begin(); tt != v.end(); ++tt) {
                    JsonPathScope st(ctx_, tt.key());
                    if (tt.key() == "position") {
                        Vector3 p;
                        FieldTraits<Vector3>::read(p, tt.value(), ctx_);
                        t.SetLocalPosition(p);
                    } else if (tt.key() == "rotation") {
                        Quaternion q;
                        FieldTraits<Quaternion>::read(q, tt.value(), ctx_);
                        t.SetLocalRotation(q);
                    } else if (tt.key() == "scale") {
                        Vector3 sc;
                        FieldTraits<Vector3>::read(sc, tt.value(), ctx_);
                        t.SetLocalScale(sc);
                    } else if (!IsComment(tt.key())) {
                        ctx_.Fail("unknown transform entry (position, rotation or scale)");
                    }
                }
            } else if (key == "remove") {
            } else {
                ctx_.Fail("unknown object entry");
            }
        }
        if (entry.contains("components")) {
            JsonPathScope s(ctx_, "components");
            const json& comps = entry["components"];
            if (!comps.is_array()) ctx_.Fail("expected an array, got " + JsonKind(comps));
            for (size_t i = 0; i < comps.size(); ++i) {
                JsonPathScope si(ctx_, i);
                ReadComponent(*go, comps[i]);
            }
        }
        if (entry.contains("children")) {
            JsonPathScope s(ctx_, "children");
            const json& kids = entry["children"];
            if (!kids.is_array()) ctx_.Fail("expected an array, got " + JsonKind(kids));
            for (size_t i = 0; i < kids.size(); ++i) {
                JsonPathScope si(ctx_, i);
                BuildObject(kids[i], &go->transform());
            }
        }
    }
    return go;
}

void ObjectBuilder::ReadComponent(GameObject& go, const json& entry) {
    if (!entry.is_object()) ctx_.Fail("expected a component object, got " + JsonKind(entry));
    if (!entry.contains("type")) ctx_.Fail("missing required entry \"type\"");
    if (!entry["type"].is_string()) {
        JsonPathScope s(ctx_, "type");
        ctx_.Fail("expected a type name, got " + JsonKind(entry["type"]));
    }
    const std::string typeName = entry["type"];
    const TypeInfo* type = TypeRegistry::Get().Find(typeName);
    if (!type || !type->create) {
        JsonPathScope s(ctx_, "type");
        ctx_.Fail("unknown component type \"" + typeName + "\"");
    }
    // The component is added first and its fields are then filled through the reflection data, so
    // fields not mentioned keep the values they were created with.
    Component* c = go.AddComponent(*type);
    for (auto it = entry.begin(); it != entry.end(); ++it) {
        const std::string& key = it.key();
        if (key == "type" || key == "remove" || IsComment(key)) continue;
        JsonPathScope s(ctx_, key);
        if (key == "enabled") {
            auto* b = dynamic_cast<Behaviour*>(c);
            if (!b) ctx_.Fail(typeName + " cannot be disabled");
            if (!it->is_boolean()) ctx_.Fail("expected a bool, got " + JsonKind(*it));
            b->SetEnabled(it->get<bool>());
            continue;
        }
        const FieldInfo* f = type->FindField(key);
        if (!f) ctx_.Fail("unknown field \"" + key + "\" of " + typeName);
        // The reader writes into the component itself. Targets of references may not exist yet, so
        // ResolveReferences assigns those later from ctx_.pending().
        f->read(c, *it, ctx_);
    }
}

namespace {
// The first part of the path must be one of the scope's names, and the rest is looked up below its
// root: Tank/Turret/Barrel is split into Tank and Turret/Barrel.
GameObject* FindInScope(const ReadContext::Scope& scope, const std::string& path) {
    size_t slash = path.find('/');
    std::string first = path.substr(0, slash);
    for (const auto& n : scope.names)
        if (n == first) {
            if (slash == std::string::npos) return scope.root;
            if (Transform* t =
                    scope.root->transform().Find(std::string_view(path).substr(slash + 1)))
                return &t->gameObject();
        }
    return nullptr;
}

// Goes on after a root of the right name that lacks the child, so of two roots called Lamp the one
// that has Bulb is found for Lamp/Bulb.
GameObject* FindByPath(const std::vector<GameObject*>& roots, const std::string& path) {
    size_t slash = path.find('/');
    std::string first = path.substr(0, slash);
    for (GameObject* r : roots) {
        if (r->name != first) continue;
        if (slash == std::string::npos) return r;
        if (Transform* t = r->transform().Find(std::string_view(path).substr(slash + 1)))
            return &t->gameObject();
    }
    return nullptr;
}
}  // namespace

// Fills in the references gathered while reading. Prefab references may load and build another
// prefab; the others are searched for among the objects of this build, and one without a target is
// an error.
void ObjectBuilder::ResolveReferences(const std::vector<GameObject*>& roots) {
    for (auto& p : ctx_.pending()) {
        GameObject* target = nullptr;
        if (p.prefab && p.path == selfPrefab_ && !roots.empty()) {
            target = roots.front();  // a prefab that refers to itself
        } else if (p.prefab) {
            try {
                target = Content::Prefab(p.path);
            } catch (const ContentError& e) {
                throw ContentError(ctx_.file() + ": " + p.where + ": prefab \"" + p.path +
                                   "\" cannot be loaded: " + e.what());
            }
        } else {
            // Goes from the last scope back to the first, so a prefab instance inside another
            // finds its own parts before those of the outer one. The roots are tried last.
            for (auto sc = p.scopes.rbegin(); sc != p.scopes.rend() && !target; ++sc)
                target = FindInScope(*sc, p.path);
            if (!target) target = FindByPath(roots, p.path);
            if (!target)
                throw ContentError(ctx_.file() + ": " + p.where + ": dangling reference \"" +
                                   p.path + "\" (no such object in this file)");
        }
        // assign returns an error text, and an empty one means success.
        std::string err = p.assign(target);
        if (!err.empty()) throw ContentError(ctx_.file() + ": " + p.where + ": " + err);
    }
    // Left in place, these would be assigned again by the next Build.
    ctx_.pending().clear();
}

}  // namespace engine
