/*
 * Builds the set of callbacks through which script steps reach the game: injected buttons, axes
 * and pointer events, UI rectangles and text, camera aim, focus reports and screenshots. Most of
 * them forward straight to the engine. The input steps test that a callback is set before calling
 * it, so one left empty turns its action off.
 */
#include <optional>

#include "app/FocusReports.hpp"
#include "app/Window.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/input/Input.hpp"
#include "engine/render/Camera.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "shooting/FPSController.hpp"

namespace longshot {

using engine::GameObject;
using engine::Input;
using engine::Vector2;

AutoplayHooks MakeAutoplayHooks(GameWindow* window) {
    AutoplayHooks h;
    h.button = [](const std::string& name, bool down) { Input::InjectButton(name, down); };
    h.axis = [](const std::string& name, std::optional<float> v) {
        if (v)
            Input::InjectAxis(name, *v);
        else
            Input::ClearAxis(name);
    };
    // The click and drag steps send 0 for the press and 2 for the release; drag sends 1 along the
    // way.
    h.pointer = [](Vector2 p, int phase) {
        if (phase == 0)
            Input::InjectPointerDown(p);
        else if (phase == 1)
            Input::InjectPointerMove(p);
        else
            Input::InjectPointerUp(p);
    };
    h.rectCenter = [](GameObject& go) -> std::optional<Vector2> {
        if (auto r = engine::ui::ScreenRectOf(go)) return r->center();
        return std::nullopt;
    };
    h.textOf = [](GameObject& go) -> std::optional<std::string> {
        if (auto* t = go.GetComponent<engine::ui::Text>()) return t->text;
        return std::nullopt;
    };
    h.aim = [](engine::Vector3 target) {
        if (GameObject* cam = GameObject::FindWithTag("MainCamera")) {
            cam->transform().LookAt(target);
            // The look controller eases its camera back to its rest turn: make this the rest.
            if (auto* look = engine::FindObjectOfType<FPSController>())
                if (look->FPSCamera && &look->FPSCamera->transform() == &cam->transform())
                    look->localCameraRotationTemp = cam->transform().localRotation();
        }
    };
    h.focus = ReportFocus;
    h.background = ReportBackground;
    // Left unset without a window, so the screenshot step logs and moves on. The lambda keeps the
    // raw pointer, so the window must outlive the hooks.
    if (window)
        h.screenshot = [window](const std::string& file) {
            window->RequestScreenshot(file);
            return true;
        };
    return h;
}

}  // namespace longshot
