#include "engine/ui/PointerInput.hpp"

#include "engine/input/Input.hpp"
#include "engine/input/InputSystem.hpp"

namespace engine::ui {

PointerSource InputPointerSource() {
    return [](std::vector<PointerSample>& out) {
        // Without the input service there is no pointer at all (not a mouse resting at 0, 0).
        if (!InputSystem::current()) return;
        const int touches = Input::touchCount();
        for (int i = 0; i < touches; ++i) {
            const Touch t = Input::GetTouch(i);
            const bool ended = t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
            out.push_back({t.fingerId, t.position, !ended, t.phase == TouchPhase::Began, ended});
        }
        if (touches > 0) return;
        out.push_back({kMousePointer, Vector2(Input::mousePosition()), Input::GetMouseButton(0),
                       Input::GetMouseButtonDown(0), Input::GetMouseButtonUp(0)});
    };
}

}  // namespace engine::ui
