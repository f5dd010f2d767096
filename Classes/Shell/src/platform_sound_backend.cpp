#include <utility>

#include "audio/audio_player.h"
#include "shell/sound_backend.h"

namespace {

class PlatformSoundPlayer : public SoundPlayer {
public:
    explicit PlatformSoundPlayer(std::unique_ptr<audio::AudioPlayer> player)
        : player_(std::move(player)) {}
    void play() override { player_->play(); }
    void stop() override { player_->stop(); }

private:
    std::unique_ptr<audio::AudioPlayer> player_;
};

}  // namespace

std::unique_ptr<SoundPlayer> PlatformSoundBackend::makePlayer(const std::string& path) {
    auto player = audio::AudioPlayer::withContentsOfFile(path);
    if (!player || !player->prepareToPlay()) return nullptr;
    return std::make_unique<PlatformSoundPlayer>(std::move(player));
}
