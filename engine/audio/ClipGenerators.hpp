#pragma once
// Sounds made in code for what the content does not ship yet. Each is built from filtered noise,
// resonances and envelopes with a fixed seed, so a clip is the same on every run.
// Content names them "gen:<name>".
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.hpp"

namespace engine::audiogen {

constexpr int kSampleRate = 44100;

AudioClipPtr Gunshot();    // rifle report: crack, blast, low thump, rolling echo off the tree line
AudioClipPtr Click();      // dry mechanical tick (trigger, UI)
AudioClipPtr BoltClack();  // bolt worked back and forward: two metallic clanks with a scrape
AudioClipPtr WindBed();    // 12 s stereo forest ambience, loops without a seam

// By name ("gunshot", "click", "bolt", "wind"); null for an unknown name.
AudioClipPtr Generate(std::string_view name);
const std::vector<std::string_view>& Names();

}  // namespace engine::audiogen
