// Sound effects: key clicks and the error tone.
//
//   KeyClickSound = AudioFX::initWithPath(ResourcePath + "/Sounds/Sound 01.wav");
//   PlayKeyClickSound();   // on every key-down, when key sounds are on
//   PlayErrorSound();      // after a key the current state cannot take
//
// An effect is one file and one prepared player. A file that cannot be
// played gives no effect (nullptr), and everything that would play it stays
// silent. Effects are made and played on the main thread; the play helpers
// hand the start to the main run loop without waiting, so input is never
// held up by audio.
#pragma once

#include <memory>
#include <string>

#include "shell/sound_backend.h"

class AudioFX;

// Receives nothing yet: the effects report no events. Kept so owners can
// attach themselves as the platform's effects allow.
class AudioFXDelegate {
public:
    virtual ~AudioFXDelegate() = default;
};

class AudioFX {
public:
    // An effect for the file; a relative path names a file of the bundle
    // (under ResourcePath). nullptr when the file cannot be played.
    static std::shared_ptr<AudioFX> initWithPath(const std::string& path);

    void play();
    void stop();

    int tag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }
    AudioFXDelegate* delegate() const { return delegate_; }
    void setDelegate(AudioFXDelegate* delegate) { delegate_ = delegate; }
    const std::string& path() const { return path_; }

    AudioFX(std::string path, std::unique_ptr<SoundPlayer> player);

private:
    std::string path_;
    std::unique_ptr<SoundPlayer> player_;
    int tag_ = 0;
    AudioFXDelegate* delegate_ = nullptr;  // not owned
};

// The bundle file of the error tone, relative to ResourcePath.
inline constexpr const char* kErrorSoundFile = "Sounds/error.wav";

// Plays KeyClickSound when key sounds are on.
void PlayKeyClickSound();
// Makes the error effect on first use; when key sounds are on, stops the key
// click and plays the error tone.
void PlayErrorSound();
// Stops and drops the key click and the error effect. The program calls it
// when its loop has stopped, so no effect is left for static destruction.
void ReleaseSoundEffects();
// Forgets the error effect and the session set-up, so the next use starts
// afresh (tests that switch backends).
void ResetSoundEffectsForTesting();
