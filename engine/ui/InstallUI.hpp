#pragma once
// The UI module (namespace engine::ui, content names without it):
//   layout   Canvas (screen overlay, scaler, sortingOrder), RectTransform (beside the Transform),
//            CanvasGroup, RectMask2D / Mask, Horizontal/Vertical/GridLayoutGroup,
//            ContentSizeFitter, ScrollRect
//   graphics Text (rich-text runs), Image (sprites, bar and clock fills), Shadow / Outline
//   widgets  Button, Slider, Toggle (Selectable tints), EventTrigger; UiEvent bindings from
//            content or closures from code
//   systems  EventSystem (pointer events to the topmost widget; scripted taps for autoplay),
//            UiSystem (the frame's UiDrawList; UiTextLayout lays its texts out for the drawer)
//   OnGUI    engine::GUI::Label / Button / DrawTexture (GUI.hpp)
namespace engine {

class Engine;

// Adds the UI's event system (pointer events) and UI system (the draw list); once only.
void InstallUI(Engine& engine);

}  // namespace engine
