#pragma once
// Calls content bindings for chosen pointer events of its object (a dial that starts and stops
// on press and release, say). Like any receiver it takes those events for its object.
#include <vector>

#include "engine/ui/EventHandlers.hpp"
#include "engine/ui/UiEvent.hpp"

namespace engine::ui {

enum class EventTriggerType { PointerDown, PointerUp, PointerClick, BeginDrag, Drag, EndDrag };

struct EventTriggerEntry {
    EventTriggerType eventID = EventTriggerType::PointerClick;
    ClickEvent callback;
    static void Reflect(RecordBuilder<EventTriggerEntry>& b);
};

class EventTrigger final : public Behaviour,
                           public IPointerDownHandler,
                           public IPointerUpHandler,
                           public IPointerClickHandler,
                           public IBeginDragHandler,
                           public IDragHandler,
                           public IEndDragHandler {
  public:
    std::vector<EventTriggerEntry> triggers;

    void OnPointerDown(PointerEventData&) override { Fire(EventTriggerType::PointerDown); }
    void OnPointerUp(PointerEventData&) override { Fire(EventTriggerType::PointerUp); }
    void OnPointerClick(PointerEventData&) override { Fire(EventTriggerType::PointerClick); }
    void OnBeginDrag(PointerEventData&) override { Fire(EventTriggerType::BeginDrag); }
    void OnDrag(PointerEventData&) override { Fire(EventTriggerType::Drag); }
    void OnEndDrag(PointerEventData&) override { Fire(EventTriggerType::EndDrag); }
    static void Reflect(TypeBuilder<EventTrigger>& t);

  private:
    void Fire(EventTriggerType type);
};

}  // namespace engine::ui
