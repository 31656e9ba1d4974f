/*
 * Records where a moving object has been as time-stamped points and turns them into ribbon points
 * with width and colour. LateUpdate drops expired stamps and adds new ones, and Points reads them
 * without changing them, adding the object's current position as a live end. The shared list of
 * enabled trails is what the render system walks.
 */
#include "engine/render/TrailRenderer.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Time.hpp"

#include <algorithm>

LONGSHOT_COMPONENT_NAMED(engine::TrailRenderer, engine::Behaviour, "TrailRenderer")

namespace engine {
namespace {
std::vector<TrailRenderer*>& EnabledTrails() {
    static std::vector<TrailRenderer*> list;
    return list;
}
}  // namespace

TrailRenderer::~TrailRenderer() {
    auto& l = EnabledTrails();
    // Also done here, so a trail destroyed while still listed leaves no dead pointer.
    l.erase(std::remove(l.begin(), l.end(), this), l.end());
}

const std::vector<TrailRenderer*>& TrailRenderer::Enabled() {
    return EnabledTrails();
}

void TrailRenderer::Reflect(TypeBuilder<TrailRenderer>& t) {
    t.field("time", &TrailRenderer::time)
        .field("startWidth", &TrailRenderer::startWidth)
        .field("endWidth", &TrailRenderer::endWidth)
        .field("startColor", &TrailRenderer::startColor)
        .field("endColor", &TrailRenderer::endColor)
        .field("minVertexDistance", &TrailRenderer::minVertexDistance)
        .field("emitting", &TrailRenderer::emitting)
        .field("material", &TrailRenderer::material)
        .method("Clear", &TrailRenderer::Clear);
}

void TrailRenderer::Clear() {
    points_.clear();
}

void TrailRenderer::OnEnable() {
    auto& l = EnabledTrails();
    if (std::find(l.begin(), l.end(), this) == l.end()) l.push_back(this);
    // A trail switched on starts where its object is now, not where it was last time.
    points_.clear();
    points_.push_back({transform().position(), Time::timeAsDouble});
}

void TrailRenderer::OnDisable() {
    auto& l = EnabledTrails();
    l.erase(std::remove(l.begin(), l.end(), this), l.end());
}

void TrailRenderer::LateUpdate() {
    double now = Time::timeAsDouble;
    // Expiry runs before the emitting check, so a trail that stopped emitting still fades away.
    // Here s.time is when the point was stamped and time is the lifetime in seconds.
    points_.erase(std::remove_if(points_.begin(), points_.end(),
                                 [&](const Stamp& s) { return now - s.time > time; }),
                  points_.end());
    if (!emitting) return;
    Vector3 here = transform().position();
    // Once all stamps have expired, an object at rest gets a fresh one, so the next movement has a
    // starting point.
    if (points_.empty() || glm::distance(points_.back().position, here) >= minVertexDistance)
        points_.push_back({here, now});
}

void TrailRenderer::Points(std::vector<TrailPoint>& out) const {
    out.clear();
    double now = Time::timeAsDouble;
    auto make = [&](Vector3 p, double stamp) {
        // Age as a share of the lifetime: 0.25 s old with a time of 0.5 gives 0.5, so a width
        // running from 0.1 to 0 becomes 0.05. A time of zero skips the division and uses the start
        // values.
        float t = time > 0.0f ? std::clamp(float((now - stamp) / time), 0.0f, 1.0f) : 0.0f;
        TrailPoint tp;
        tp.position = p;
        tp.width = startWidth + (endWidth - startWidth) * t;
        glm::vec4 c0(startColor.r, startColor.g, startColor.b, startColor.a);
        glm::vec4 c1(endColor.r, endColor.g, endColor.b, endColor.a);
        tp.color = glm::mix(c0, c1, t);
        return tp;
    };
    for (const Stamp& s : points_) out.push_back(make(s.position, s.time));
    Vector3 here = transform().position();
    // Movement shorter than minVertexDistance is not stamped yet, so this joins the ribbon to the
    // object; the small threshold avoids a segment of almost no length.
    if (emitting && (points_.empty() || glm::distance(points_.back().position, here) > 1e-4f))
        out.push_back(make(here, now));
}

}  // namespace engine
