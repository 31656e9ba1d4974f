/*
 * Hangs an object under a named joint of the nearest model above it. Start makes one attempt and
 * logs a warning when it fails; Attach may be called again, since it returns at once when the
 * parent already bears the bone's name.
 */
#include "engine/model/BoneAttachment.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Transform.hpp"
#include "engine/model/ModelInstance.hpp"

namespace engine {

LONGSHOT_COMPONENT(BoneAttachment, Component)

void BoneAttachment::Reflect(TypeBuilder<BoneAttachment>& t) {
    t.field("bone", &BoneAttachment::bone);
}

namespace {
Transform* FindBelow(Transform& t, const std::string& name, const Transform* skip) {
    for (Transform* c : t.children()) {
        // Leaves out the object being attached with all below it, so it cannot end up under
        // itself.
        if (c == skip) continue;
        if (c->gameObject().name == name) return c;
        if (Transform* f = FindBelow(*c, name, skip)) return f;
    }
    return nullptr;
}
}  // namespace

// Not while waking: objects are woken while their siblings are walked, and moving one then
// would make the walk skip the next.
void BoneAttachment::Start() {
    if (!Attach()) LogWarning("BoneAttachment on '{}': no bone \"{}\"", gameObject().name, bone);
}

bool BoneAttachment::Attach() {
    Transform* parent = transform().parent();
    if (parent && parent->gameObject().name == bone) return true;
    ModelInstance* model = nullptr;
    for (Transform* p = parent; p && !model; p = p->parent())
        model = p->gameObject().GetComponent<ModelInstance>();
    if (!model) return false;
    // Must precede the search, which walks the model's child objects.
    model->Build();
    Transform* joint = FindBelow(model->transform(), bone, &transform());
    if (!joint) return false;
    transform().SetParent(joint, false);
    return true;
}

}  // namespace engine
