/*
 * Publishes the engine's global settings under dotted names, so script code can reach them without
 * touching the C++ variables. Plain variables go through Statics::Bind; values that need
 * converting, a function call or read-only access go through Statics::Add with getter and setter
 * lambdas that exchange json. An entry whose setter is left empty has only a getter. Colours pass
 * through a pair of helpers that convert between 0..1 floats and 0..255 integers.
 */
#include "engine/services/EngineStatics.hpp"

#include <cmath>

#include "engine/audio/AudioListener.hpp"
#include "engine/core/Application.hpp"
#include "engine/core/Statics.hpp"
#include "engine/core/Time.hpp"
#include "engine/render/RenderSettings.hpp"

namespace engine {

namespace {

using json = nlohmann::json;

// Colours read as [R, G, B, A] in 0..255, the way a designer picks them.
json Bytes(const glm::vec4& c) {
    json out = json::array();
    // Clamping comes before scaling, so a channel of 1.7 reads as 255 and -0.2 as 0. Rounding goes
    // to the nearest integer: 0.5 gives 127.5, which becomes 128.
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<int>(std::lround(std::fmin(std::fmax(c[i], 0.f), 1.f) * 255)));
    return out;
}

// Expects at least four numbers. Nothing is clamped here, so 510 gives 2.0, which Bytes would then
// read back as 255.
glm::vec4 FromBytes(const json& j) {
    glm::vec4 c;
    for (int i = 0; i < 4; ++i) c[i] = j[static_cast<size_t>(i)].get<float>() / 255.f;
    return c;
}

}  // namespace

void RegisterEngineStatics() {
    Statics::Bind("Time.timeScale", Time::timeScale);
    Statics::Bind("Time.fixedDeltaTime", Time::fixedDeltaTime);
    Statics::Bind("Time.maximumDeltaTime", Time::maximumDeltaTime);
    Statics::Add({"Time.time", StaticKind::Float, [] { return json(Time::timeAsDouble); }, {}});
    Statics::Add({"Time.frameCount", StaticKind::Int, [] { return json(Time::frameCount); }, {}});
    Statics::Bind("RenderSettings.fog", RenderSettings::fog);
    Statics::Bind("RenderSettings.fogDensity", RenderSettings::fogDensity);
    Statics::Add({"RenderSettings.fogColor", StaticKind::Color,
                  [] { return Bytes(RenderSettings::fogColor); },
                  [](const json& j) { RenderSettings::fogColor = FromBytes(j); }});
    Statics::Add({"RenderSettings.ambientLight", StaticKind::Color,
                  [] { return Bytes(RenderSettings::ambientLight); },
                  [](const json& j) { RenderSettings::ambientLight = FromBytes(j); }});
    // The sky is a material: read by its name, set only by content.
    Statics::Add({"RenderSettings.skybox",
                  StaticKind::String,
                  [] { return json(RenderSettings::skybox ? RenderSettings::skybox->name : ""); },
                  {}});
    // Goes through the getter and setter functions, not a bound variable, so a script's change
    // takes the same path as a C++ call.
    Statics::Add({"QualitySettings.level", StaticKind::Int,
                  [] { return json(QualitySettings::GetQualityLevel()); },
                  [](const json& j) { QualitySettings::SetQualityLevel(j.get<int>()); }});
    Statics::Bind("AudioListener.pause", AudioListener::pause);
    Statics::Bind("AudioListener.volume", AudioListener::volume);
    // The window decides the screen size; scripts only read it.
    Statics::Add({"Screen.width", StaticKind::Int, [] { return json(Screen::width); }, {}});
    Statics::Add({"Screen.height", StaticKind::Int, [] { return json(Screen::height); }, {}});
}

}  // namespace engine
