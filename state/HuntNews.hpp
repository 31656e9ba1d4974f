#pragma once
// What happens in a hunt, told as it happens to one listener (the headless demo's narrator,
// tests): a shot fired, a zone award paid, an animal brought down. The game never reads it
// back; with nobody listening a report costs one test.
#include <string_view>

namespace hunt_news {

class Listener {
  public:
    virtual ~Listener() = default;
    virtual void ShotFired() {}
    // `zone` is the struck zone's tag ("Head", "Heart", ...); `coins` what its award paid.
    virtual void ZonePaid(std::string_view zone, int coins) = 0;
    // `animal` is the name of the animal's object; `coins` what the kill paid.
    virtual void AnimalDown(std::string_view animal, int coins) = 0;
};

// nullptr: nobody listens. The listener must outlive its registration.
void SetListener(Listener* listener);

void ShotFired();
void ZonePaid(std::string_view zone, int coins);
void AnimalDown(std::string_view animal, int coins);

}  // namespace hunt_news
