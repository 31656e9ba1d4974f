#pragma once
// An engine service (physics, audio, animation, rendering, input...) hooks into the frame here.
// Systems run in ascending `order` within each hook.
namespace engine {

class GameObject;
class Scene;

class EngineSystem {
  public:
    virtual ~EngineSystem() = default;
    int order = 0;

    virtual void OnFrameStart() {}       // 1. input
    virtual void OnFixedStep(float) {}   // 4. one physics step of exactly fixedDeltaTime
    virtual void OnAfterFixedStep() {}   // 4. trigger callbacks
    virtual void OnAfterUpdate() {}      // 5. tweens, animation sampling (after routines)
    virtual void OnAfterLateUpdate() {}  // 6. e.g. audio positions
    virtual void OnRender() {}           // 7. world cameras (OnGUI runs after this)
    virtual void OnPresent() {}          // 7. UI canvases and OnGUI labels, then show
    virtual void OnEndOfFrame() {}       // 8. after destruction and scene switches
    virtual void OnSceneUnloading(Scene&) {}
    // A scene has been switched in and its objects are awake; none of them has started yet.
    virtual void OnSceneLoaded(Scene&) {}
};

}  // namespace engine
