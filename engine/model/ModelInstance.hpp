#pragma once
// Puts a model on its object: when the object wakes, the model's nodes become its children
// (see ModelImporter::Build) and the model's clips join the object's Animation, so prefabs say
//   {"type": "ModelInstance", "model": "models/animals/bear.glb"}, {"type": "Animation"}
// and play "Idle", "Walk", "Run", "Death" or "Attack".
// `texture` replaces the main texture of every material of the model and `tint` multiplies
// their colour (a retinted zombie); the changed materials are shared by every instance that
// asks for the same change.
#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"
#include "engine/model/ModelFields.hpp"
#include "engine/render/RenderFields.hpp"

namespace engine {

class ModelInstance : public Component {
  public:
    ModelPtr model;
    std::shared_ptr<Texture> texture;
    Color tint = Color::white();
    bool addClips = true;

    void Awake() override;
    // Builds the node tree (once; a built or copied tree is reused) and adds the clips.
    void Build();
    bool built() const { return built_; }

    static void Reflect(TypeBuilder<ModelInstance>& t);

  private:
    bool built_ = false;
};

}  // namespace engine
