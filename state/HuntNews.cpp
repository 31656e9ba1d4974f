/*
 * Forwards each report straight to one registered listener, within the reporter's own call, or
 * drops it when there is none.
 */
#include "state/HuntNews.hpp"

namespace hunt_news {

namespace {
Listener* g_listener = nullptr;
}

void SetListener(Listener* listener) {
    // Replaces any earlier listener; the pointer is not owned.
    g_listener = listener;
}

void ShotFired() {
    if (g_listener) g_listener->ShotFired();
}

void ZonePaid(std::string_view zone, int coins) {
    if (g_listener) g_listener->ZonePaid(zone, coins);
}

void AnimalDown(std::string_view animal, int coins) {
    if (g_listener) g_listener->AnimalDown(animal, coins);
}

}  // namespace hunt_news
