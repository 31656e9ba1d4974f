#pragma once
// Leaves a ribbon behind a moving object (the bullet's trail). A point is added whenever the
// object moved minVertexDistance since the last one; points fade out after `time` seconds of
// game time. Width and colour run from start (at the object) to end (the oldest point).
#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/RenderBackend.hpp"
#include "engine/render/RenderFields.hpp"

#include <memory>
#include <vector>

namespace engine {

class TrailRenderer : public Behaviour {
  public:
    ~TrailRenderer() override;

    float time = 0.5f;
    float startWidth = 0.1f;
    float endWidth = 0.0f;
    Color startColor{1.0f, 1.0f, 1.0f, 1.0f};
    Color endColor{1.0f, 1.0f, 1.0f, 0.0f};
    float minVertexDistance = 0.1f;
    bool emitting = true;
    std::shared_ptr<Material> material;

    void Clear();
    int positionCount() const { return int(points_.size()); }
    // Oldest first, ending at the object's current position.
    void Points(std::vector<TrailPoint>& out) const;

    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;
    static const std::vector<TrailRenderer*>& Enabled();
    static void Reflect(TypeBuilder<TrailRenderer>& t);

  private:
    struct Stamp {
        Vector3 position;
        double time;
    };
    std::vector<Stamp> points_;
};

}  // namespace engine
