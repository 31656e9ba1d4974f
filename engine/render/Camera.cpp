/*
 * Keeps a shared list of enabled cameras and turns a camera's fields into matrices, viewports and
 * picking rays. OnEnable and OnDisable edit the list that main and allCameras search; it has no
 * lock, so these calls must not overlap across threads. Screen points convert through viewport
 * points to world points and back, using pixelRect, viewMatrix and projectionMatrix. Those are
 * worked out afresh on each call, so a changed field takes effect at once.
 */
#include "engine/render/Camera.hpp"

#include "engine/core/Application.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/LayerMask.hpp"
#include "engine/core/Reflect.hpp"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>

LONGSHOT_ENUM(engine::CameraClear, "Skybox", "SolidColor", "Depth", "Nothing")
LONGSHOT_COMPONENT_NAMED(engine::Camera, engine::Behaviour, "Camera")

namespace engine {

Camera::~Camera() {
    // Also covers a camera destroyed without OnDisable, whose pointer would otherwise dangle in
    // the list; erasing an absent entry does nothing.
    auto& list = Enabled();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

void Camera::Reflect(TypeBuilder<Camera>& t) {
    t.field("fieldOfView", &Camera::fieldOfView)
        .field("nearClipPlane", &Camera::nearClipPlane)
        .field("farClipPlane", &Camera::farClipPlane)
        .field("depth", &Camera::depth)
        .field("clearFlags", &Camera::clearFlags)
        .field("backgroundColor", &Camera::backgroundColor)
        .field("rect", &Camera::rect)
        .field("orthographic", &Camera::orthographic)
        .field("orthographicSize", &Camera::orthographicSize);
    // The mask as a number, "Everything", "Nothing", a list of layer names, or
    // {"except": [names]} for every layer but those.
    FieldInfo mask;
    // Built by hand because the int has several JSON spellings, which a plain member binding would
    // not describe.
    mask.name = "cullingMask";
    mask.typeName = "layer mask";
    mask.read = [](void* owner, const json& j, ReadContext& ctx) {
        auto names = [&](const json& list) {
            if (!list.is_array()) ctx.Fail("a list of layer names is expected");
            int bits = 0;
            for (std::size_t i = 0; i < list.size(); ++i) {
                JsonPathScope at(ctx, i);
                if (!list[i].is_string()) ctx.Fail("a layer name is expected");
                int layer = LayerMask::NameToLayer(list[i].get<std::string>());
                if (layer < 0) ctx.Fail("unknown layer \"" + list[i].get<std::string>() + "\"");
                // Layers 0 and 3 give 1 | 8 = 9; an empty list gives 0.
                bits |= 1 << layer;
            }
            return bits;
        };
        int& out = static_cast<Camera*>(owner)->cullingMask;
        if (j.is_number_integer())
            out = j.get<int>();
        else if (j == "Everything")
            out = -1;
        else if (j == "Nothing")
            out = 0;
        else if (j.is_array())
            out = names(j);
        else if (j.is_object() && j.contains("except")) {
            JsonPathScope at(ctx, "except");
            // Inverts the listed bits: 9 becomes -10, every layer but 0 and 3. An empty list
            // yields -1, the same as "Everything".
            out = ~names(j["except"]);
        } else
            ctx.Fail(
                "a layer mask is a number, \"Everything\", \"Nothing\", a list of layer "
                "names or {\"except\": [...]}");
    };
    mask.copy = [](void* d, const void* s, const CloneMap&) {
        static_cast<Camera*>(d)->cullingMask = static_cast<const Camera*>(s)->cullingMask;
    };
    TypeOf<Camera>().fields.push_back(std::move(mask));
}

std::vector<Camera*>& Camera::Enabled() {
    static std::vector<Camera*> cameras;
    return cameras;
}

void Camera::OnEnable() {
    auto& list = Enabled();
    // A second entry would make allCameras return this camera twice.
    if (std::find(list.begin(), list.end(), this) == list.end()) list.push_back(this);
}

void Camera::OnDisable() {
    auto& list = Enabled();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

Camera* Camera::main() {
    // Being listed is not enough: the active state is checked again at the time of the call.
    for (Camera* c : Enabled())
        if (c->isActiveAndEnabled() && c->CompareTag("MainCamera")) return c;
    return nullptr;
}

std::vector<Camera*> Camera::allCameras() {
    std::vector<Camera*> out;
    for (Camera* c : Enabled())
        if (c->isActiveAndEnabled()) out.push_back(c);
    // A plain sort could reorder cameras of equal depth, and so change which draws on top.
    std::stable_sort(out.begin(), out.end(),
                     [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    return out;
}

Vector4 Camera::pixelRect() const {
    // At least one pixel each way, so a screen without a size yet still gives usable numbers.
    float w = float(std::max(Screen::width, 1)), h = float(std::max(Screen::height, 1));
    Vector4 r = glm::clamp(rect, Vector4(0.0f), Vector4(1.0f));
    // Trims the size to what is left of the screen: on 800 pixels, x 0.75 with width 0.5 starts at
    // 600 and is 200 wide, not 400.
    return {r.x * w, r.y * h, std::min(r.z, 1.0f - r.x) * w, std::min(r.w, 1.0f - r.y) * h};
}

float Camera::aspect() const {
    Vector4 px = pixelRect();
    // A rectangle of no height falls back to a square aspect instead of dividing by zero.
    return px.w > 0.0f ? px.z / px.w : 1.0f;
}

Matrix4x4 Camera::viewMatrix() const {
    // Camera space of the game looks along +Z; OpenGL's eye looks along -Z.
    const Transform& t = transform();
    // Leaves out the object's scale, so scaling a camera's object does not distort its picture.
    Matrix4x4 rigid = glm::translate(Matrix4x4(1.0f), t.position()) * glm::mat4_cast(t.rotation());
    // The inverse takes world to camera space, then Z is flipped: a point 5 units ahead goes from
    // z = 5 to z = -5. The flip must come last, as it applies to camera space.
    return glm::scale(Matrix4x4(1.0f), Vector3(1, 1, -1)) * glm::inverse(rigid);
}

Matrix4x4 Camera::projectionMatrix() const {
    // Keeps 0 < n < f, without which the projection degenerates. Near 0.3 with far 0.1 gives far
    // 0.301.
    float n = std::max(nearClipPlane, 1e-4f), f = std::max(farClipPlane, n + 1e-3f);
    if (orthographic) {
        float h = orthographicSize, w = h * aspect();
        return glm::ortho(-w, w, -h, h, n, f);
    }
    // At 0 or 180 degrees the tangent of the half angle is zero or unbounded, so the angle stays
    // inside those limits.
    return glm::perspective(glm::radians(std::clamp(fieldOfView, 0.01f, 179.0f)), aspect(), n, f);
}

CameraView Camera::View() const {
    CameraView v;
    v.view = viewMatrix();
    v.projection = projectionMatrix();
    v.viewport = glm::clamp(rect, Vector4(0.0f), Vector4(1.0f));
    v.clear = clearFlags;
    v.clearColor = {backgroundColor.r, backgroundColor.g, backgroundColor.b, backgroundColor.a};
    return v;
}

CameraView Camera::DrawnView() const {
    CameraView v = View();
    const float limit = QualitySettings::Current().drawDistance;
    // With a limit of 500, a far plane of 1000 is rebuilt at 500 and one of 300 is left alone.
    // Near and angle must be limited as in projectionMatrix, or the drawn picture would not line
    // up with picking. Orthographic cameras keep their own far plane.
    if (!orthographic && farClipPlane > limit) {
        float n = std::max(nearClipPlane, 1e-4f), f = std::max(limit, n + 1e-3f);
        v.projection =
            glm::perspective(glm::radians(std::clamp(fieldOfView, 0.01f, 179.0f)), aspect(), n, f);
    }
    return v;
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
    Vector4 eye = viewMatrix() * Vector4(world, 1.0f);
    Vector4 clip = projectionMatrix() * eye;
    // In perspective, w is the distance in front of the camera: zero in the camera's own plane,
    // negative behind it. Points behind come out mirrored in x and y with a negative z, so check z
    // before using them.
    float w = std::abs(clip.w) > 1e-8f ? clip.w : 1e-8f;
    return {clip.x / w * 0.5f + 0.5f, clip.y / w * 0.5f + 0.5f, -eye.z};
}

Vector3 Camera::ViewportToWorldPoint(Vector3 viewport) const {
    // A point at distance z in front of the camera, through the viewport point.
    Matrix4x4 invProj = glm::inverse(projectionMatrix());
    // Maps 0..1 to OpenGL's -1..1, so 0.5 becomes 0; z = -1 is the near plane.
    Vector4 ndc(viewport.x * 2.0f - 1.0f, viewport.y * 2.0f - 1.0f, -1.0f, 1.0f);
    Vector4 nearEye = invProj * ndc;
    nearEye /= nearEye.w;
    Vector3 eye;
    // Orthographic rays are parallel, so x and y hold at any depth. In perspective they grow with
    // it: near point (0.3, 0, -0.3) at depth 6 is scaled by 20 to (6, 0, -6).
    if (orthographic) {
        eye = Vector3(nearEye.x, nearEye.y, -viewport.z);
    } else {
        // Along the ray from the eye through the near-plane point, scaled to depth z.
        eye = Vector3(nearEye) * (viewport.z / -nearEye.z);
    }
    return Vector3(glm::inverse(viewMatrix()) * Vector4(eye, 1.0f));
}

Vector3 Camera::ScreenToViewportPoint(Vector3 screen) const {
    Vector4 px = pixelRect();
    // Inverse of ViewportToScreenPoint: x 700 in a rectangle starting at 600 and 200 wide gives
    // 0.5. The floor of one pixel avoids dividing by zero for an empty rectangle.
    return {(screen.x - px.x) / std::max(px.z, 1.0f), (screen.y - px.y) / std::max(px.w, 1.0f),
            screen.z};
}

Vector3 Camera::ViewportToScreenPoint(Vector3 viewport) const {
    Vector4 px = pixelRect();
    return {px.x + viewport.x * px.z, px.y + viewport.y * px.w, viewport.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    return ViewportToScreenPoint(WorldToViewportPoint(world));
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

Ray Camera::ViewportPointToRay(Vector3 viewport) const {
    // Two points under the same viewport position, one unit of depth apart, give the direction in
    // both projection modes.
    Vector3 nearPoint = ViewportToWorldPoint({viewport.x, viewport.y, nearClipPlane});
    Vector3 farPoint = ViewportToWorldPoint({viewport.x, viewport.y, nearClipPlane + 1.0f});
    // Rays start on the near plane, as players expect from picking.
    return Ray(nearPoint, farPoint - nearPoint);
}

Ray Camera::ScreenPointToRay(Vector3 screen) const {
    return ViewportPointToRay(ScreenToViewportPoint(screen));
}

}  // namespace engine
