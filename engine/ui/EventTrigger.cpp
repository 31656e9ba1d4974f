/*
 * Runs the content callbacks bound to an object's pointer events: each handler override passes its
 * event type to Fire, which invokes the matching entries.
 */
#include "engine/ui/EventTrigger.hpp"

#include "engine/ui/UiEventField.hpp"

LONGSHOT_ENUM(engine::ui::EventTriggerType, "PointerDown", "PointerUp", "PointerClick", "BeginDrag",
              "Drag", "EndDrag")

namespace engine::ui {

namespace {
const bool kNamed = (RecordOf<EventTriggerEntry>().name = "EventTrigger entry", true);
}

LONGSHOT_COMPONENT(EventTrigger, engine::Behaviour)

void EventTriggerEntry::Reflect(RecordBuilder<EventTriggerEntry>& b) {
    b.field("eventID", &EventTriggerEntry::eventID).field("callback", &EventTriggerEntry::callback);
}

void EventTrigger::Reflect(TypeBuilder<EventTrigger>& t) {
    t.field("triggers", &EventTrigger::triggers);
}

void EventTrigger::Fire(EventTriggerType type) {
    // Copied: a call may change the list.
    const std::vector<EventTriggerEntry> entries = triggers;
    // Entries run in list order, and several may share one event. Entries added by a callback wait
    // for the next event.
    for (const EventTriggerEntry& e : entries)
        if (e.eventID == type) e.callback.Invoke();
}

}  // namespace engine::ui
