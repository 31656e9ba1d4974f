#pragma once
// Arranges the layout groups after LateUpdate and builds the frame's UI draw list: in step 7, after
// the world cameras (OnRender), it puts the selectables' tints on their graphics and collects the
// active canvases in draw order; OnGUI labels then append to the same list; the drawer reads it in
// OnPresent.
#include "engine/core/EngineSystem.hpp"
#include "engine/ui/UiDrawList.hpp"

namespace engine::ui {

class UiSystem final : public EngineSystem {
  public:
    UiSystem();
    ~UiSystem() override;
    static inline UiSystem* current = nullptr;

    const UiDrawList& drawList() const { return list_; }
    UiDrawList& drawList() { return list_; }
    // Clears the list and collects the canvases now (the frame calls it in OnRender).
    void CollectCanvases();

    // Layout groups place their children after the frame's game code has run.
    void OnAfterLateUpdate() override;
    void OnRender() override { CollectCanvases(); }

  private:
    UiDrawList list_;
};

}  // namespace engine::ui
