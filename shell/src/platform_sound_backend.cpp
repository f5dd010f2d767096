#include <utility>

#include "audio/audio_player.h"
#include "shell/sound_backend.h"

namespace {

// The file is decoded, and the sound device opened, when the player first
// plays: the key click is made at every start, and decoding it there would
// load the sound libraries and start the device for a session that may
// never play a sound.
class PlatformSoundPlayer : public SoundPlayer {
public:
    explicit PlatformSoundPlayer(std::string path) : path_(std::move(path)) {}
    void play() override {
        if (!tried_) {
            tried_ = true;
            player_ = audio::AudioPlayer::withContentsOfFile(path_);
            if (player_ && !player_->prepareToPlay()) player_.reset();
        }
        if (player_) player_->play();
    }
    void stop() override {
        if (player_) player_->stop();
    }

private:
    std::string path_;
    bool tried_ = false;
    std::unique_ptr<audio::AudioPlayer> player_;  // null until played, or when the file cannot be
};

}  // namespace

std::unique_ptr<SoundPlayer> PlatformSoundBackend::makePlayer(const std::string& path) {
    // What can be told without decoding: the file is there and starts like a sound file.
    if (!looksLikeSoundFile(path)) return nullptr;
    return std::make_unique<PlatformSoundPlayer>(path);
}
