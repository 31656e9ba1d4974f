#pragma once
// Game time. The engine writes these once per frame (and per fixed step); game code reads them and
// may write timeScale, fixedDeltaTime and maximumDeltaTime at any moment.
namespace engine {

struct Time {
    // Settings.
    static inline float timeScale = 1.f;
    static inline float fixedDeltaTime = 0.02f;
    static inline float maximumDeltaTime = 1.f / 3.f;  // cap on one frame's real delta
    // Per frame. Inside FixedUpdate, deltaTime is the fixed step and time is fixedTime.
    static inline float deltaTime = 0.f;
    static inline float unscaledDeltaTime = 0.f;
    static inline float time = 0.f;
    static inline float unscaledTime = 0.f;
    static inline float fixedTime = 0.f;
    static inline float realtimeSinceStartup = 0.f;
    static inline int frameCount = 0;
    static inline bool inFixedTimeStep = false;
    // Full precision clocks (routines and delayed calls compare against these).
    static inline double timeAsDouble = 0.0;
    static inline double unscaledTimeAsDouble = 0.0;
    static inline double fixedTimeAsDouble = 0.0;

    // Back to a fresh start (a new engine).
    static void Reset();
};

inline void Time::Reset() {
    timeScale = 1.f;
    fixedDeltaTime = 0.02f;
    maximumDeltaTime = 1.f / 3.f;
    deltaTime = unscaledDeltaTime = time = unscaledTime = fixedTime = realtimeSinceStartup = 0.f;
    frameCount = 0;
    inFixedTimeStep = false;
    timeAsDouble = unscaledTimeAsDouble = fixedTimeAsDouble = 0.0;
}

}  // namespace engine
