#pragma once
// Draws the UI module's draw list (canvases, then OnGUI labels) through Dear ImGui: rectangles,
// sprites with bar and clock fills, round handles and rich text laid out with the real font's
// measure. Runs in OnPresent before the render system shows the frame. Keeps its own ImGui
// context, so nothing else has to set one up.
#include "engine/core/EngineSystem.hpp"
#include "engine/gl/UiFonts.hpp"
#include "engine/render/Texture.hpp"

#include <filesystem>
#include <memory>
#include <set>
#include <string>

struct ImGuiContext;

namespace engine::ui {
struct UiDrawList;
}

namespace engine::gl {

class UiDrawer : public EngineSystem {
  public:
    // Sprites are content paths under contentRoot (the content folder when empty).
    explicit UiDrawer(std::filesystem::path contentRoot = {});
    ~UiDrawer() override;

    // Builds the ImGui draw data of a list; valid until the next call.
    const ImDrawData* Build(const ui::UiDrawList& list, float deltaTime = 1.0f / 60.0f);
    const UiFonts& fonts() const { return fonts_; }

    void OnPresent() override;

  private:
    ImGuiContext* context_ = nullptr;
    UiFonts fonts_;
    std::shared_ptr<Texture> fontTexture_;
    std::filesystem::path contentRoot_;
    std::set<std::string> missingSprites_;
};

}  // namespace engine::gl
