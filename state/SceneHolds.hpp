#pragma once
// The time-scale holds (pause, level start, result, death) belong to the scene that set them:
// when a scene goes, its holds go with it and the next scene starts at normal speed. Without
// this, a scene loaded over a result story or a pause (a script's load, a panel that loads
// without resuming) kept the 0.001 and froze every shot of the next level.
namespace engine {
class Engine;
}

void InstallSceneHolds(engine::Engine& engine);
