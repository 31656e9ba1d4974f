#pragma once
// The optional score board of a level: each kill adds its score times the distance bonus, and
// the longest kill is remembered; the last kill's distance and award show for three seconds.
#include <string>

#include "engine/core/Component.hpp"

class ScoreManager : public engine::Behaviour {
  public:
    std::string skin;  // font of the board (content path); empty for the default
    int Score = 0;
    float BestDistance = 0.f;
    float lastestDistance = 0.f;
    float timeTemp = 0.f;
    bool showdistance = false;
    int scorePlus = 0;

    // Distances over 500, 1000 and 1500 units multiply by 2, 5 and 10.
    static int DistanceFactor(float distance);
    void AddScore(int score, float distance);

    void Start() override;
    void Update() override;
    void OnGUI() override;
    static void Reflect(engine::TypeBuilder<ScoreManager>& t);
};
