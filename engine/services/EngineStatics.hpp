#pragma once
// The engine's own static settings by name for scripts: "Time.timeScale",
// "RenderSettings.fog", "QualitySettings.level", "AudioListener.pause", ...
namespace engine {

void RegisterEngineStatics();

}  // namespace engine
