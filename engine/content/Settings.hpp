#pragma once
// The build's settings file (content/settings.json): the web addresses the game may open.
namespace engine {
// Reads settings.json under the content root (absent: no addresses). Throws ContentError.
void LoadBuildSettings();
}  // namespace engine
