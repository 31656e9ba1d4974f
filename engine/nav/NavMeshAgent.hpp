#pragma once
// Walks its object over the navigation mesh toward a destination: along the shortest path,
// speeding up and braking by `acceleration`, never faster than `speed`, held at the mesh's
// height, turning to face where it goes, and stopping `stoppingDistance` short of the end.
// Moves after Update in scaled time (a time scale of 0 freezes it). Agents do not avoid each
// other. Without the navigation system installed it does nothing.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Reflect.hpp"
#include "engine/nav/NavMeshTypes.hpp"

class dtPathCorridor;

namespace engine {

class NavMeshData;

class NavMeshAgent : public Behaviour {
  public:
    float speed = 3.5f;          // units per second
    float angularSpeed = 120.f;  // degrees per second
    float acceleration = 8.f;    // units per second per second
    float stoppingDistance = 0.f;
    bool autoBraking = true;  // slow down so as to stop at the end rather than overshoot
    bool updateRotation = true;
    float baseOffset = 0.f;  // height of the object's pivot above the mesh
    // The size of the walker, for content; the mesh is made for the navigation system's agent
    // (NavMeshBuildSettings), which these do not change.
    float radius = 0.5f;
    float height = 2.f;
    // Halts the agent at once where it stands; its path is kept and followed again when
    // cleared.
    bool isStopped = false;

    NavMeshAgent();
    ~NavMeshAgent() override;

    // Asks for a path to `target`. The target is taken to the nearest point of the mesh within
    // a few units (NavMeshData::kEndpointSearch: 2 to the sides, 4 up and down); a target
    // farther than that from any walkable ground is refused: false, and the current path, if
    // any, is kept. A target on ground the agent cannot reach (a rooftop, an island) gives a
    // partial path to the reachable point nearest it, and `destination` reads that point. Also
    // false when the agent itself is not on the mesh.
    bool SetDestination(Vector3 target);
    Vector3 destination() const { return destination_; }
    // Places the agent at the point of the mesh nearest `position`, dropping its path. False
    // (and nothing moves) when no mesh is near.
    bool Warp(Vector3 position);
    void ResetPath();
    // Slides the agent by `offset` over the mesh (stopped by its edges), keeping its path.
    void Move(Vector3 offset);

    Vector3 velocity() const { return velocity_; }
    // Along the path from the agent to its end; 0 when there is no path.
    float remainingDistance() const { return remainingDistance_; }
    bool hasPath() const { return hasPath_; }
    bool pathPending() const { return false; }  // paths are found at once
    NavMeshPathStatus pathStatus() const { return pathStatus_; }
    bool isOnNavMesh() const;
    // The corners still ahead: the agent's position, the turns, the end.
    std::vector<Vector3> pathCorners() const;

    void OnEnable() override;
    void OnDisable() override;

    // One movement step of dt seconds (the navigation system calls it every frame).
    void Step(float dt);

    // The agents that are enabled on active objects, for the navigation system.
    static const std::vector<NavMeshAgent*>& liveAgents() { return live_; }

    static void Reflect(TypeBuilder<NavMeshAgent>& t);

  private:
    NavMeshData* Mesh() const;
    // Finds the agent's polygon again when the mesh was rebuilt or the object was moved by
    // someone else. False when it is not on the mesh.
    bool Place(NavMeshData& mesh);
    bool Plan(NavMeshData& mesh, Vector3 target);
    void UpdateRemaining(NavMeshData& mesh);
    Vector3 Feet() const;
    void Face(Vector3 direction, float dt);

    std::unique_ptr<dtPathCorridor> corridor_;
    std::uint32_t meshGeneration_ = 0;  // 0: not placed
    Vector3 placedAt_{0.f};             // where we last put the transform
    Vector3 destination_{0.f};
    Vector3 velocity_{0.f};
    float remainingDistance_;
    bool hasPath_ = false;
    NavMeshPathStatus pathStatus_ = NavMeshPathStatus::PathInvalid;

    static inline std::vector<NavMeshAgent*> live_;
};

}  // namespace engine
