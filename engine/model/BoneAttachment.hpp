#pragma once
// Moves its object under a joint of the model its parent shows (ModelInstance), keeping its
// local pose, so a prefab can fix things to bones it cannot name in content: glowing eyes on
// "EyeL", a collider on "head".
//   {"name": "Glow L", "components": [{"type": "BoneAttachment", "bone": "EyeL"}, ...]}
#include <string>

#include "engine/core/Component.hpp"

namespace engine {

class BoneAttachment : public Component {
  public:
    std::string bone;

    void Start() override;  // attaches before the object's first frame
    // True once the object sits under its bone.
    bool Attach();
    bool movesItsObject() const override { return true; }

    static void Reflect(TypeBuilder<BoneAttachment>& t);
};

}  // namespace engine
