/*
 * Turns a model into child objects once, when the component wakes or Build is called, then retints
 * their renderers and hands the model's clips to an Animation on the same object. Changed
 * materials come from one cache behind a mutex, so the model's own materials are never altered.
 */
#include "engine/model/ModelInstance.hpp"

#include <map>
#include <mutex>
#include <tuple>

#include "engine/animation/Animation.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/render/Renderer.hpp"

namespace engine {

LONGSHOT_COMPONENT(ModelInstance, Component)

void ModelInstance::Reflect(TypeBuilder<ModelInstance>& t) {
    t.field("model", &ModelInstance::model)
        .field("texture", &ModelInstance::texture)
        .field("tint", &ModelInstance::tint)
        .field("addClips", &ModelInstance::addClips);
}

namespace {
// One changed material per (original, texture, tint), shared by every instance.
std::shared_ptr<Material> Changed(const std::shared_ptr<Material>& original,
                                  const std::shared_ptr<Texture>& texture, const Color& tint) {
    using Key = std::tuple<const Material*, const Texture*, float, float, float, float>;
    static std::mutex mutex;
    static std::map<Key, std::pair<std::shared_ptr<Material>, std::shared_ptr<Material>>> made;
    std::lock_guard lock(mutex);
    // Pointers and exact float values form the key, so tints of 0.5 and 0.501 give two materials.
    // `original` must not be null, as it is copied below.
    Key key{original.get(), texture.get(), tint.r, tint.g, tint.b, tint.a};
    auto it = made.find(key);
    if (it != made.end()) return it->second.second;
    auto m = std::make_shared<Material>(*original);
    if (texture) m->mainTexture = texture;
    m->color *= glm::vec4(tint.r, tint.g, tint.b, tint.a);
    m->name += " (changed)";
    made[key] = {original, m};  // keeps the original alive so the key stays unique
    return m;
}
}  // namespace

void ModelInstance::Awake() {
    Build();
}

void ModelInstance::Build() {
    // A null model leaves built_ false, so Build can be called again once a model is set.
    if (built_ || !model) return;
    built_ = true;
    std::vector<GameObject*> objects = ModelImporter::Build(*model, gameObject());
    if (texture || tint != Color::white()) {
        for (size_t i = 0; i < model->nodes.size(); ++i) {
            if (model->nodes[i].mesh < 0 || !objects[i]) continue;
            // Starts from the model's materials, not the renderer's current ones, so a reused tree
            // that already carries the tint is not tinted twice.
            const auto& originals = model->meshes[size_t(model->nodes[i].mesh)].materials;
            Renderer* r = objects[i]->GetComponent<SkinnedMeshRenderer>();
            if (!r) r = objects[i]->GetComponent<MeshRenderer>();
            if (!r) continue;
            std::vector<std::shared_ptr<Material>> mats;
            for (const auto& m : originals) mats.push_back(Changed(m, texture, tint));
            r->SetMaterials(std::move(mats));
        }
    }
    // A clip the Animation already has under the same name wins over the model's.
    if (auto* anim = GetComponent<Animation>(); anim && addClips) {
        for (const auto& clip : model->clips)
            if (!anim->GetClip(clip->name)) anim->AddClip(clip);
        anim->Rebind();
    }
}

}  // namespace engine
