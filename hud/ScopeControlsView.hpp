#pragma once
// The scope controls as the rifle in hand stands: one scope button at a time (raise while the
// scope is down, lower while it is up) and the dial's readout of the zoom step the rifle is at,
// as a magnification of the open view and the step among the rifle's steps ("2.4x", "3/6").
#include <string>

#include "engine/core/Component.hpp"
#include "engine/core/Object.hpp"

namespace engine::ui {
class Text;
}
class Gun;

class ScopeControlsView : public engine::Behaviour {
  public:
    engine::Ref<engine::GameObject> raise;  // the scope button
    engine::Ref<engine::GameObject> lower;  // the scope-down button, in the same place
    engine::Ref<engine::ui::Text> zoomText;

    // What the dial reads for this rifle: the magnification and the step while the scope is up,
    // "1x" while it is down.
    static std::string ZoomText(const Gun& gun);

    void LateUpdate() override;
    static void Reflect(engine::TypeBuilder<ScopeControlsView>& t);
};
