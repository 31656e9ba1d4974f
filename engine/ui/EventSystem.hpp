#pragma once
// Delivers the pointer (mouse and touches) to the UI: down, up, click and drag (begin, drag,
// end) go to the topmost raycast target under the pointer — the canvas with the highest
// sortingOrder, then the object latest in its hierarchy — among active, enabled graphics. The
// receiver is found from that widget upwards (see EventHandlers.hpp). A click is a down and an
// up on the same receiver without a drag in between; a drag starts once the pointer has moved
// pixelDragThreshold pixels from where it went down (at once for receivers that ask so).
//
// Each frame (step 1) it reads the pointers from the input module. Scripted pointers (the
// autoplay driver's click and drag steps, tests) act at once through PointerDown/Move/Up and
// ClickObject, with or without a window.
#include <functional>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "engine/core/EngineSystem.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Object.hpp"
#include "engine/ui/EventHandlers.hpp"

namespace engine {
class GameObject;
}

namespace engine::ui {

class Canvas;
class Graphic;

// One pointer as the input module reports it this frame.
struct PointerSample {
    int id = kMousePointer;
    Vector2 position{0.f};  // screen pixels, origin bottom left
    bool held = false;
    bool pressedThisFrame = false;
    bool releasedThisFrame = false;
};
using PointerSource = std::function<void(std::vector<PointerSample>&)>;

struct RaycastResult {
    GameObject* gameObject = nullptr;
    Graphic* graphic = nullptr;
    Canvas* canvas = nullptr;
};

class EventSystem final : public EngineSystem {
  public:
    EventSystem();
    ~EventSystem() override;
    static inline EventSystem* current = nullptr;

    float pixelDragThreshold = 10.f;

    // Where pointers come from each frame; by default the engine's input module. An empty
    // source reads nothing (scripted pointers still work).
    void SetPointerSource(PointerSource source) { source_ = std::move(source); }

    // ---- scripted pointers: each call delivers its events at once ----
    void PointerDown(Vector2 screenPoint, int pointerId = kScriptedPointer);
    void PointerMove(Vector2 screenPoint, int pointerId = kScriptedPointer);
    // Returns the object that received a click, if the release made one.
    GameObject* PointerUp(Vector2 screenPoint, int pointerId = kScriptedPointer);
    // A pointer down and up at the centre of the object's rectangle: a tap there, so whatever
    // is on top at that point takes it. Returns the object that received the click, or null
    // (the object is inactive, outside every canvas, or the tap reached no click receiver).
    GameObject* ClickObject(GameObject& object);
    static std::optional<Vector2> ScreenCenterOf(const GameObject& object);

    // ---- hits ----
    // Every raycast target under the point, topmost first.
    std::vector<RaycastResult> RaycastAll(Vector2 screenPoint) const;
    GameObject* RaycastTop(Vector2 screenPoint) const;
    // Whether the pointer (any pointer for -2) is over a UI raycast target; game code uses it
    // to keep taps on the HUD from also turning the view.
    bool IsPointerOverGameObject(int pointerId = kMousePointer) const;
    // The state of a pointer that is down, or null.
    const PointerEventData* pressedPointer(int pointerId) const;
    bool anyPointerPressed() const;

    // Pointer releases since the last frame ended: where each went down and up (for the
    // immediate-mode GUI's buttons).
    struct Release {
        Vector2 pressPosition, position;
    };
    const std::vector<Release>& releases() const { return releases_; }
    // Pointers held down now, by position (for the immediate-mode GUI's pressed look).
    std::vector<Vector2> heldPositions() const;

    void OnFrameStart() override;
    void OnEndOfFrame() override { releases_.clear(); }

  private:
    struct Pointer {
        PointerEventData data;
        bool pressed = false;
        Ref<GameObject> enter, press, rawPress, drag;
        std::vector<Ref<GameObject>> hovered;  // the chain that has had OnPointerEnter
    };
    Pointer& Get(int id);
    void Load(Pointer& p);
    void Store(Pointer& p);
    void Down(Pointer& p, Vector2 pos);
    void Move(Pointer& p, Vector2 pos);
    GameObject* Up(Pointer& p, Vector2 pos);
    // Sends exit and enter as the widget under the pointer changes to `hit` (null: none).
    void Hover(Pointer& p, GameObject* hit);

    PointerSource source_;
    std::map<int, Pointer> pointers_;
    std::vector<PointerSample> samples_;
    std::vector<Release> releases_;
};

}  // namespace engine::ui
