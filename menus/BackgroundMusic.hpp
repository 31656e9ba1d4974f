#pragma once
// Music that decodes off the main thread: a long theme takes a quarter of a second to decode,
// which the menu would otherwise spend before its first frame. The clip (a content path) goes to
// the audio source on the same object once decoded, and plays then unless the menu stopped the
// music in the meantime. Decoded clips are shared, so a second visit starts the music at once.
#include <future>
#include <memory>
#include <string>

#include "engine/audio/AudioClip.hpp"
#include "engine/core/Component.hpp"

class BackgroundMusic : public engine::Behaviour {
  public:
    std::string clip;
    bool playWhenLoaded = true;

    // The menu's play and stop of the music while the clip is still decoding.
    void WantPlaying(bool on) { playWhenLoaded = on; }
    bool loaded() const { return loaded_; }

    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    static void Reflect(engine::TypeBuilder<BackgroundMusic>& t);

  private:
    void Attach(engine::AudioClipPtr decoded);
    std::future<std::shared_ptr<engine::AudioClip>> decoding_;
    std::shared_ptr<std::string> error_ = std::make_shared<std::string>();
    bool loaded_ = false;
};
