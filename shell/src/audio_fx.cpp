#include "shell/audio_fx.h"

#include <utility>

#include "foundation/run_loop.h"
#include "shell/settings_store.h"

namespace {

// The session is set up once per process (per backend in tests).
bool gSessionReady = false;
// The error effect is made on the first PlayErrorSound and kept.
bool gErrorEffectTried = false;
std::shared_ptr<AudioFX> gErrorEffect;

// Starts an effect on the main thread's next turn, keeping it alive until then.
void playOnMainThread(std::shared_ptr<AudioFX> effect) {
    foundation::performOnMainThread([effect = std::move(effect)] { effect->play(); });
}

}  // namespace

AudioFX::AudioFX(std::string path, std::unique_ptr<SoundPlayer> player)
    : path_(std::move(path)), player_(std::move(player)) {}

std::shared_ptr<AudioFX> AudioFX::initWithPath(const std::string& path) {
    if (path.empty()) return nullptr;
    if (!gSessionReady) {
        soundBackend().configureSession();
        gSessionReady = true;
    }
    std::string full = path.front() == '/' ? path : ResourcePath + "/" + path;
    auto player = soundBackend().makePlayer(full);
    if (!player) return nullptr;
    return std::make_shared<AudioFX>(std::move(full), std::move(player));
}

void AudioFX::play() { player_->play(); }
void AudioFX::stop() { player_->stop(); }

void PlayKeyClickSound() {
    if (KeySoundOn && KeyClickSound) playOnMainThread(KeyClickSound);
}

void PlayErrorSound() {
    if (!gErrorEffectTried) {
        gErrorEffectTried = true;
        gErrorEffect = AudioFX::initWithPath(kErrorSoundFile);
    }
    if (!KeySoundOn || !gErrorEffect) return;
    if (KeyClickSound) KeyClickSound->stop();
    playOnMainThread(gErrorEffect);
}

void ReleaseSoundEffects() {
    for (auto* effect : {&KeyClickSound, &gErrorEffect}) {
        if (*effect) (*effect)->stop();
        effect->reset();
    }
}

void ResetSoundEffectsForTesting() {
    gSessionReady = false;
    gErrorEffectTried = false;
    gErrorEffect.reset();
}
