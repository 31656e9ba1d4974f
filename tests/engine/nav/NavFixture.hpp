#pragma once
// A flat 40 x 40 field (top at y = 0) with the navigation system installed, and helpers to put
// walls, platforms and agents on it.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Time.hpp"
#include "engine/nav/NavMesh.hpp"
#include "engine/nav/NavMeshAgent.hpp"
#include "engine/nav/NavigationSystem.hpp"
#include "engine/physics/BoxCollider.hpp"

namespace navtest {

using namespace engine;

constexpr float kFrame = 1.f / 60.f;

class NavScene : public ::testing::Test {
  public:
    Engine engine_;
    LogCapture log_;  // keeps the build lines out of the test output
    NavigationSystem* nav_ = nullptr;

    void SetUp() override {
        InstallNavigation(engine_);
        nav_ = engine_.GetSystem<NavigationSystem>();
        Box("Ground", {0, -0.5f, 0}, {40, 1, 40});
    }

    GameObject* Box(const std::string& name, Vector3 at, Vector3 size) {
        GameObject* go = engine_.CreateGameObject(name);
        go->transform().SetPosition(at);
        go->AddComponent<BoxCollider>()->size = size;
        return go;
    }
    // A wall across the straight line from (-8, 0, 0) to (8, 0, 0): x in [-0.5, 0.5],
    // z in [-6, 6], 3 high.
    GameObject* Wall() { return Box("Wall", {0, 1.5f, 0}, {1, 3, 12}); }

    NavMeshAgent* Agent(Vector3 at) {
        GameObject* go = engine_.CreateGameObject("Agent");
        go->transform().SetPosition(at);
        return go->AddComponent<NavMeshAgent>();
    }

    // Frames until the agent stands still at the end of its path; the frame count, or -1.
    int WalkToEnd(NavMeshAgent* agent, int maxFrames = 1200) {
        for (int i = 1; i <= maxFrames; ++i) {
            engine_.Frame(kFrame);
            if (agent->remainingDistance() <= agent->stoppingDistance + 0.01f &&
                glm::length(agent->velocity()) == 0.f)
                return i;
        }
        return -1;
    }
};

inline float Flat(Vector3 a, Vector3 b) {
    return glm::length(Vector2(a.x - b.x, a.z - b.z));
}

}  // namespace navtest
