/*
 * Loads four look settings from the saved preferences, checking each by itself so that one bad
 * value does not spoil the rest. Current hands out a live reference to one shared copy; changes to
 * it last only for the run until Save writes them.
 */
#include "state/LookSettings.hpp"

#include "engine/core/Log.hpp"
#include "engine/prefs/PlayerPrefs.hpp"

namespace look {
namespace {

using engine::PlayerPrefs;

// An int key within [lo, hi], else the default with one line saying why.
int ReadInt(const char* key, int lo, int hi, int fallback) {
    if (!PlayerPrefs::HasKey(key)) return fallback;
    // Tested before reading, so text is reported as text and not as an odd number.
    if (PlayerPrefs::HasString(key)) {
        engine::Log("settings: \"{}\" holds text, not a number; using {}", key, fallback);
        return fallback;
    }
    const int v = PlayerPrefs::GetInt(key);
    // Rejected, not clamped: a saved 350 gives the default 100, not 300.
    if (v < lo || v > hi) {
        engine::Log("settings: \"{}\" holds {}, outside {}..{}; using {}", key, v, lo, hi,
                    fallback);
        return fallback;
    }
    return v;
}

Settings& Stored() {
    // Loaded on first use, so the preferences must be ready by then.
    static Settings s = Load();
    return s;
}

}  // namespace

Settings Load() {
    Settings s;
    s.lookPercent = ReadInt(kLookSensitivity, kMinPercent, kMaxPercent, s.lookPercent);
    s.scopedPercent = ReadInt(kScopedSensitivity, kMinPercent, kMaxPercent, s.scopedPercent);
    // Only 0 and 1 are accepted; a 2 is logged and counts as off.
    s.invert = ReadInt(kInvertLook, 0, 1, 0) == 1;
    s.leftHanded = ReadInt(kLeftHanded, 0, 1, 0) == 1;
    return s;
}

void Save(const Settings& s) {
    PlayerPrefs::SetInt(kLookSensitivity, s.lookPercent);
    PlayerPrefs::SetInt(kScopedSensitivity, s.scopedPercent);
    PlayerPrefs::SetInt(kInvertLook, s.invert ? 1 : 0);
    PlayerPrefs::SetInt(kLeftHanded, s.leftHanded ? 1 : 0);
}

Settings& Current() {
    return Stored();
}

void Reload() {
    // Assigns into the same object, so references from Current stay valid, but unsaved changes are
    // lost.
    Stored() = Load();
}

}  // namespace look
