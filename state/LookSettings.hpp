#pragma once
// The player's look settings beyond the settings panel's quality and sound: look and scoped
// sensitivity (in percent of the rifle's own), inverted vertical look and the left-handed
// layout. Saved under keys of their own; read when a rig or the panel starts.
namespace look {

inline constexpr const char* kLookSensitivity = "Settings.LookSensitivity";
inline constexpr const char* kScopedSensitivity = "Settings.ScopedSensitivity";
inline constexpr const char* kInvertLook = "Settings.InvertLook";
inline constexpr const char* kLeftHanded = "Settings.LeftHanded";
inline constexpr int kMinPercent = 20;
inline constexpr int kMaxPercent = 300;

struct Settings {
    int lookPercent = 100;
    int scopedPercent = 100;
    bool invert = false;
    bool leftHanded = false;
};

// The settings as saved; a value out of range or of the wrong type gives the default and one log
// line per key.
Settings Load();
void Save(const Settings& s);

// The current settings of this run (loaded once, then as the panel changes them).
Settings& Current();
void Reload();

}  // namespace look
