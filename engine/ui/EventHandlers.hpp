#pragma once
// Pointer events and the interfaces that receive them. A component implements any of these; the
// event system finds the receiver from the widget under the pointer upwards through its parents
// (so a tap on a button's label reaches the button) and calls every enabled component of that
// object that implements the interface.
#include "engine/core/Math.hpp"

namespace engine {
class GameObject;
}

namespace engine::ui {

// The mouse is pointer -1, touches are their finger ids (0, 1, ...), scripted pointers (the
// autoplay driver, tests) use kScriptedPointer.
inline constexpr int kMousePointer = -1;
inline constexpr int kScriptedPointer = -100;

struct PointerEventData {
    int pointerId = kMousePointer;
    Vector2 position{0.f};                  // screen pixels, origin bottom left
    Vector2 delta{0.f};                     // since the last event of this pointer
    Vector2 pressPosition{0.f};             // where it went down
    GameObject* pointerEnter = nullptr;     // the widget under the pointer now (its hit graphic)
    GameObject* pointerPress = nullptr;     // the object that took the press
    GameObject* rawPointerPress = nullptr;  // the widget hit when it went down
    GameObject* pointerDrag = nullptr;      // the object that takes the drag
    bool dragging = false;
    bool eligibleForClick = false;
    bool useDragThreshold = true;  // a receiver of OnInitializePotentialDrag may switch it off
    int clickCount = 0;
};

// Enter and exit go to every object from the widget under the pointer up to (not including) the
// first parent shared with the previous one, as the pointer moves between widgets. The mouse
// hovers; a finger enters when it goes down and exits when it lifts.
struct IPointerEnterHandler {
    virtual ~IPointerEnterHandler() = default;
    virtual void OnPointerEnter(PointerEventData& e) = 0;
};
struct IPointerExitHandler {
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(PointerEventData& e) = 0;
};
struct IPointerDownHandler {
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& e) = 0;
};
struct IPointerUpHandler {
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& e) = 0;
};
struct IPointerClickHandler {
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& e) = 0;
};
struct IInitializePotentialDragHandler {
    virtual ~IInitializePotentialDragHandler() = default;
    virtual void OnInitializePotentialDrag(PointerEventData& e) = 0;
};
struct IBeginDragHandler {
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& e) = 0;
};
struct IDragHandler {
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& e) = 0;
};
struct IEndDragHandler {
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& e) = 0;
};

}  // namespace engine::ui
