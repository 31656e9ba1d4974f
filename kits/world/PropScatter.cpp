/*
 * Scatters copies of a set of prefabs over a terrain in a layout that the seed makes repeatable.
 * Awake draws a place, turn, size and kind for each copy, drops those that fall in a clearing, are
 * thinned out by the quality setting or miss the height band, and then either instantiates the
 * copy or appends its geometry to merged meshes. When merging, PartsOf lists what a prefab draws,
 * Append gathers the moved vertices, and the recorded poses let AddColliders build the colliders
 * that a merged mesh does not carry.
 */
#include "kits/world/PropScatter.hpp"

#include <cstdint>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/QualitySettings.hpp"
#include "engine/core/Reflect.hpp"
#include "engine/model/ModelInstance.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/render/Renderer.hpp"

namespace kits {

using engine::Vector2;
using engine::Vector3;

LONGSHOT_COMPONENT(PropScatter, engine::Component)

void PropScatter::Reflect(engine::TypeBuilder<PropScatter>& t) {
    t.field("ground", &PropScatter::ground)
        .field("prefabs", &PropScatter::prefabs)
        .field("count", &PropScatter::count)
        .field("seed", &PropScatter::seed)
        .field("areaMin", &PropScatter::areaMin)
        .field("areaMax", &PropScatter::areaMax)
        .field("minHeight", &PropScatter::minHeight)
        .field("maxHeight", &PropScatter::maxHeight)
        .field("clearCenter", &PropScatter::clearCenter)
        .field("clearRadius", &PropScatter::clearRadius)
        .field("minScale", &PropScatter::minScale)
        .field("maxScale", &PropScatter::maxScale)
        .field("sink", &PropScatter::sink)
        .field("combine", &PropScatter::combine)
        .field("clearOf", &PropScatter::clearOf)
        .field("clearOfRadius", &PropScatter::clearOfRadius)
        .field("groundCover", &PropScatter::groundCover);
}

namespace {

// Our own small generator: the dressing must not depend on, nor disturb, the game's random
// sequence (which a seed on the command line fixes for the hunt).
struct SplitMix {
    std::uint64_t state;
    std::uint64_t Next() {
        std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // The shift leaves the top 24 bits and 16777216 is 2^24, so the fraction starts at 0 and stays
    // below 1, and a float holds it exactly. A fraction of 0.5 in Range(2, 6) gives 4.
    float Range(float lo, float hi) { return lo + (hi - lo) * float(Next() >> 40) / 16777216.f; }
};

// Applied to a point, this scales first, then turns, then moves, so the offset p is neither scaled
// nor turned.
glm::mat4 Trs(Vector3 p, engine::Quaternion r, Vector3 s) {
    return glm::translate(glm::mat4(1.f), p) * glm::mat4_cast(r) * glm::scale(glm::mat4(1.f), s);
}

// Appends `part` moved by `m` to `into` (the same submeshes, one after another per copy).
void Append(engine::Mesh& into, std::vector<std::vector<std::uint32_t>>& submeshIndices,
            const engine::Mesh& part, const glm::mat4& m) {
    // Taken before anything is added: the vertex count so far is what the part's indices must be
    // shifted by.
    const auto base = std::uint32_t(into.positions.size());
    // The inverse transpose keeps normals perpendicular to their surface under uneven scaling. It
    // needs an invertible matrix, so no scale factor may be 0.
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(m)));
    for (std::size_t v = 0; v < part.positions.size(); ++v) {
        into.positions.push_back(glm::vec3(m * glm::vec4(part.positions[v], 1.f)));
        into.normals.push_back(v < part.normals.size()
                                   ? glm::normalize(normalMatrix * part.normals[v])
                                   : glm::vec3(0.f, 1.f, 0.f));
        into.uvs.push_back(v < part.uvs.size() ? part.uvs[v] : glm::vec2(0.f));
        // Colours stay empty until a part brings some; from then on they must run level with the
        // positions. If 100 uncoloured vertices came before, the resize first fills in 100 white
        // ones, and later uncoloured parts add white too.
        if (!part.colors.empty() || !into.colors.empty()) {
            into.colors.resize(base + v, glm::vec4(1.f));
            into.colors.push_back(v < part.colors.size() ? part.colors[v] : glm::vec4(1.f));
        }
    }
    submeshIndices.resize(part.submeshCount());
    for (std::size_t s = 0; s < part.submeshCount(); ++s) {
        // Indices are gathered in a list per submesh because copies arrive one after another,
        // while a submesh has to be one unbroken range in the final index buffer.
        const engine::SubMesh sub = part.submesh(s);
        // With 100 vertices already in the mesh, the part's index 5 becomes 105.
        for (std::uint32_t i = 0; i < sub.indexCount; ++i)
            submeshIndices[s].push_back(base + part.indices[sub.indexStart + i]);
    }
}

}  // namespace

// One drawable piece of a prefab. The mesh pointer is borrowed from the renderer or the model, so
// a Part must not outlive them; Awake keeps its parts in a local list.
struct PropScatter::Part {
    const engine::Mesh* mesh = nullptr;
    std::vector<std::shared_ptr<engine::Material>> materials;
    glm::mat4 local{1.f};  // in the copy's root space
};

// Matrices are relative to the prefab's root, so the root's own position, turn and scale drop out.
// Awake brings the root's scale back through the pose, and replaces its position and turn.
std::vector<PropScatter::Part> PropScatter::PartsOf(const engine::GameObject& prefab) {
    std::vector<Part> parts;
    // Renderers the prefab already has (its own objects, relative to its root)...
    const glm::mat4 toRoot = prefab.transform().worldToLocalMatrix();
    for (auto* r : prefab.GetComponentsInChildren<engine::MeshRenderer>(true))
        if (r->drawnMesh() && !r->materials.empty())
            parts.push_back(
                {r->drawnMesh(), r->materials, toRoot * r->transform().localToWorldMatrix()});
    // ...and the nodes its models will put under it when a copy wakes.
    for (auto* mi : prefab.GetComponentsInChildren<engine::ModelInstance>(true)) {
        if (!mi->model) continue;
        const engine::Model& model = *mi->model;
        const glm::mat4 at = toRoot * mi->transform().localToWorldMatrix();
        std::vector<glm::mat4> world(model.nodes.size(), glm::mat4(1.f));
        std::vector<bool> done(model.nodes.size(), false);
        // Multiplies a node's matrix by its parents' up to the top and remembers the result, so
        // nodes may be listed in any order and shared parents are worked out once. The lambda
        // takes itself as a parameter in order to recurse; the parent links must not form a loop.
        auto nodeMatrix = [&](auto& self, int n) -> glm::mat4 {
            if (done[n]) return world[n];
            const engine::ModelNode& node = model.nodes[n];
            glm::mat4 m = Trs(node.position, node.rotation, node.scale);
            if (node.parent >= 0) m = self(self, node.parent) * m;
            done[n] = true;
            return world[n] = m;
        };
        for (int n = 0; n < int(model.nodes.size()); ++n) {
            const engine::ModelNode& node = model.nodes[n];
            // Nodes without a mesh add no part, though their transforms still count for their
            // children. Skinned meshes are left out of the merge as well.
            if (node.mesh < 0 || node.skin >= 0) continue;
            const engine::ModelMesh& mm = model.meshes[node.mesh];
            if (!mm.mesh || mm.materials.empty()) continue;
            parts.push_back({mm.mesh.get(), mm.materials, at * nodeMatrix(nodeMatrix, n)});
        }
    }
    return parts;
}

// Copies whose prefab has a collider are never thinned, so what can be bumped into stays the same
// at any vegetation density.
bool PropScatter::ThinnedOut(int index, const engine::GameObject& kind) const {
    if (!groundCover) return false;
    const float density = engine::QualitySettings::Current().vegetationDensity;
    if (density >= 1.f) return false;
    if (!kind.GetComponentsInChildren<engine::Collider>(true).empty()) return false;
    // A number of its own per copy, apart from the placing sequence: a lower density keeps a
    // subset of the copies a higher one keeps.
    SplitMix pick{std::uint64_t(seed) * 0x9E3779B97F4A7C15ull + std::uint64_t(index)};
    // A copy that picks 0.4 is dropped at density 0.3 and kept at 0.5, and at anything higher.
    return pick.Range(0.f, 1.f) >= density;
}

// Works on the ground plane: the second component of place is the world z, and heights play no
// part. A radius of 0 or less turns its test off.
bool PropScatter::KeptClear(Vector2 place) const {
    if (clearRadius > 0.f && glm::length(place - clearCenter) < clearRadius) return true;
    if (clearOfRadius <= 0.f) return false;
    for (const auto& holder : clearOf) {
        if (!holder) continue;
        // The spots to avoid are the holder's direct children; the holder's own position is not
        // tested.
        for (const engine::Transform* spot : holder->transform().children()) {
            const Vector3 p = spot->position();
            if (glm::length(place - Vector2(p.x, p.z)) < clearOfRadius) return true;
        }
    }
    return false;
}

// Builds a body per pose under the given parent and gives it the prefab's colliders without its
// renderers, since the merged mesh already draws the copy.
void PropScatter::AddColliders(const engine::GameObject& prefab, const std::vector<Pose>& poses,
                               engine::Transform& parent) {
    // The prefab's collider-carrying objects: its root and its direct children.
    std::vector<const engine::GameObject*> carriers;
    if (prefab.GetComponent<engine::Collider>()) carriers.push_back(&prefab);
    for (const engine::Transform* child : prefab.transform().children())
        if (child->gameObject().GetComponent<engine::Collider>())
            carriers.push_back(&child->gameObject());
    // Leaves before the loop, so a kind without colliders does not create an empty object per
    // copy.
    if (carriers.empty()) return;
    auto copyColliders = [](const engine::GameObject& from, engine::GameObject& to) {
        for (const auto& c : from.components()) {
            auto* collider = dynamic_cast<const engine::Collider*>(c.get());
            if (!collider) continue;
            // Adds a component of the collider's actual type and copies its reflected fields one
            // by one; a setting that is not reflected would not reach the copy.
            engine::Component* copy = to.AddComponent(collider->type());
            collider->type().ForEachField(
                [&](const engine::FieldInfo& f) { f.copy(copy, collider, engine::CloneMap{}); });
        }
    };
    auto& engine = engine::Engine::Get();
    for (const Pose& pose : poses) {
        engine::GameObject* body = engine.CreateGameObject(prefab.name + " collider", &parent);
        body->layer = prefab.layer;
        body->transform().SetPositionAndRotation(pose.at, pose.turn);
        body->transform().SetLocalScale(pose.scale);
        for (const engine::GameObject* carrier : carriers) {
            // The root's colliders go straight onto the body, which already has the pose. A
            // child's go onto an object of its own with the child's local transform, so the body's
            // turn and scale carry over to it.
            if (carrier == &prefab) {
                copyColliders(*carrier, *body);
                continue;
            }
            engine::GameObject* part = engine.CreateGameObject(carrier->name, &body->transform());
            part->layer = carrier->layer;
            part->transform().SetLocalPosition(carrier->transform().localPosition());
            part->transform().SetLocalRotation(carrier->transform().localRotation());
            part->transform().SetLocalScale(carrier->transform().localScale());
            copyColliders(*carrier, *part);
        }
    }
}

void PropScatter::Awake() {
    placed_ = 0;
    std::vector<engine::GameObject*> kinds;
    for (const auto& p : prefabs)
        if (p) kinds.push_back(p.get());
    if (!ground || kinds.empty() || count <= 0) return;
    Vector2 lo = areaMin, hi = areaMax;
    // Equal corners mean that no area was set, and the ground's whole extent is used.
    if (lo == hi) {
        auto extent = ground->Extent();
        if (!extent) {
            engine::LogError("PropScatter on '{}': its ground draws no terrain", gameObject().name);
            return;
        }
        std::tie(lo, hi) = *extent;
    }
    // Seeded from the field alone, so waking again with the same settings draws the same sequence.
    SplitMix rng{std::uint64_t(seed) * 0x2545F4914F6CDD1Dull + 1};
    // Combining: per kind, per part, the merged mesh and its index lists per submesh.
    struct Merged {
        std::shared_ptr<engine::Mesh> mesh = std::make_shared<engine::Mesh>();
        std::vector<std::vector<std::uint32_t>> submeshIndices;
    };
    std::vector<std::vector<Part>> kindParts;
    std::vector<std::vector<Merged>> merged;
    std::vector<std::vector<Pose>> poses(kinds.size());
    const glm::mat4 toHere = transform().worldToLocalMatrix();
    // Looked up only when combining. With a renderer on this object everything merges into one
    // mesh for it; without one, each part of each kind gets a mesh and a child object.
    auto* own = combine ? GetComponent<engine::MeshRenderer>() : nullptr;
    if (combine)
        for (engine::GameObject* kind : kinds) {
            kindParts.push_back(PartsOf(*kind));
            merged.emplace_back(own ? 1 : kindParts.back().size());
        }
    for (int i = 0; i < count; ++i) {
        // Every copy draws the same numbers whether or not it is kept, so moving the water line
        // or the clearing leaves the rest of the forest where it was.
        const float x = rng.Range(lo.x, hi.x), z = rng.Range(lo.y, hi.y);
        const float yaw = rng.Range(0.f, 360.f), size = rng.Range(minScale, maxScale);
        // Empty prefab slots were dropped above, so k counts within kinds. Adding a prefab changes
        // which kind a copy gets, but not its place, turn or size, as five numbers are drawn per
        // copy either way.
        const std::size_t k = rng.Next() % kinds.size();
        engine::GameObject* kind = kinds[k];
        if (KeptClear({x, z}) || ThinnedOut(i, *kind)) continue;
        std::optional<float> y = ground->HeightAt({x, 0.f, z});
        // Both limits are inclusive, and a place where the ground gives no height is skipped.
        if (!y || *y < minHeight || *y > maxHeight) continue;
        // The sink grows with the copy: 0.2 at size 1.5 lowers it by 0.3, so larger copies on a
        // slope are set proportionally deeper.
        const Vector3 at(x, *y - sink * size, z);
        const engine::Quaternion turn = engine::Quat::Euler(0.f, yaw, 0.f);
        ++placed_;
        if (combine) {
            const Vector3 scale = kind->transform().localScale() * size;
            // The random size multiplies the prefab's own scale: a root scale of 2 and a size of
            // 1.5 give 3.
            poses[k].push_back({at, turn, scale});
            // Poses are in world space; toHere brings the vertices into this object's space,
            // because the merged mesh is drawn under its transform.
            const glm::mat4 m = toHere * Trs(at, turn, scale);
            // Into the own renderer everything goes: every kind, every part, in one list.
            Merged& first = own ? merged[0][0] : merged[k][0];
            for (std::size_t p = 0; p < kindParts[k].size(); ++p) {
                Merged& into = own ? first : merged[k][p];
                Append(*into.mesh, into.submeshIndices, *kindParts[k][p].mesh,
                       m * kindParts[k][p].local);
            }
            continue;
        }
        engine::GameObject* copy = engine::Instantiate(*kind, at, turn, &transform());
        copy->transform().SetLocalScale(copy->transform().localScale() * size);
    }
    if (own) {
        Merged& mg = merged[0][0];
        for (auto& list : mg.submeshIndices)  // one submesh: the renderer's one material
            mg.mesh->indices.insert(mg.mesh->indices.end(), list.begin(), list.end());
        mg.mesh->name = gameObject().name + " (combined)";
        // Comes after the vertices and indices are in, since the bounds are computed from the
        // mesh's contents.
        mg.mesh->RecalculateBounds();
        own->mesh = mg.mesh;
        // Materials already set on the renderer win. Otherwise it takes those of the first part
        // found, going through the kinds in order.
        if (own->materials.empty())
            for (const auto& parts : kindParts)
                if (!parts.empty()) {
                    own->SetMaterials(parts[0].materials);
                    break;
                }
        for (std::size_t k = 0; k < kinds.size(); ++k)
            AddColliders(*kinds[k], poses[k], transform());
        return;
    }
    // Without combining, merged is empty and this loop does nothing.
    for (std::size_t k = 0; k < merged.size(); ++k) {
        engine::GameObject* first = nullptr;
        for (std::size_t p = 0; p < merged[k].size(); ++p) {
            Merged& mg = merged[k][p];
            // A part whose kind had no copy kept has no vertices, and gets no child object.
            if (mg.mesh->positions.empty()) continue;
            for (auto& list : mg.submeshIndices) {
                // The range starts where the index buffer ends so far, so it must be recorded
                // before the list is inserted. Lists of 300 and 120 indices give the ranges (0,
                // 300) and (300, 120).
                mg.mesh->submeshes.push_back(
                    {std::uint32_t(mg.mesh->indices.size()), std::uint32_t(list.size())});
                mg.mesh->indices.insert(mg.mesh->indices.end(), list.begin(), list.end());
            }
            mg.mesh->name = kinds[k]->name + " (combined)";
            mg.mesh->RecalculateBounds();
            engine::GameObject* go =
                engine::Engine::Get().CreateGameObject(mg.mesh->name, &transform());
            go->layer = kinds[k]->layer;
            auto* renderer = go->AddComponent<engine::MeshRenderer>();
            renderer->mesh = mg.mesh;
            // The merged submeshes keep the part's order, so its materials still match them by
            // position.
            renderer->SetMaterials(kindParts[k][p].materials);
            if (!first) first = go;
        }
        // Under the kind's merged renderer, so the scatter keeps one child per kind.
        if (first) AddColliders(*kinds[k], poses[k], first->transform());
    }
}

}  // namespace kits
