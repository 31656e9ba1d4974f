#pragma once
// The one line the game shows while progress does not reach the disk (a save that can only be
// read, a full disk): drawn at the top of the screen over the world and the canvases, and the
// frame's chance to try the waiting writes again.
#include <string_view>

#include "engine/core/EngineSystem.hpp"

namespace engine::ui {

class SaveNotice final : public EngineSystem {
  public:
    static constexpr std::string_view kText = "progress cannot be saved";

    SaveNotice() { order = 901; }  // right after the UI system has started the draw list

    // Whether the notice is drawn this frame (tests and the autoplay's text checks).
    static bool Showing();

    void OnRender() override;
    void OnEndOfFrame() override;
};

}  // namespace engine::ui
