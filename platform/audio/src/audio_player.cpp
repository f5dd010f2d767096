#include "audio/audio_player.h"

#include "audio/sound_file.h"

namespace audio {

std::unique_ptr<AudioPlayer> AudioPlayer::withContentsOfFile(const std::filesystem::path& path,
                                                             std::string* error) {
    auto sound = decodeSoundFile(path, error);
    if (!sound) return nullptr;
    return std::make_unique<AudioPlayer>(std::move(*sound));
}

AudioPlayer::AudioPlayer(PcmBuffer sound)
    : sound_(std::make_shared<const PcmBuffer>(std::move(sound))),
      self_(std::make_shared<AudioPlayer*>(this)) {}

AudioPlayer::~AudioPlayer() { stop(); }

bool AudioPlayer::prepareToPlay() {
    auto backend = currentBackend();
    if (backend != backend_ || !prepared_) {
        prepared_ = backend->prepare(sound_);
        backend_ = std::move(backend);
    }
    return prepared_ && prepared_->frameCount() > 0;
}

bool AudioPlayer::play() {
    if (isPlaying()) return true;
    if (!prepareToPlay()) return false;
    std::weak_ptr<AudioPlayer*> weak = self_;
    // The voice's id is only known once start() returns; the callback runs
    // later, on the main thread, so it can read it from the shared cell.
    auto started = std::make_shared<VoiceId>(0);
    voice_ = backend_->start(prepared_, loops_, [weak, started] {
        if (auto self = weak.lock()) (*self)->voiceEnded(*started);
    });
    *started = voice_;
    return voice_ != 0;
}

void AudioPlayer::stop() {
    if (voice_ != 0 && backend_) backend_->stop(voice_);
    voice_ = 0;
}

bool AudioPlayer::isPlaying() const {
    return voice_ != 0 && backend_ && backend_->isPlaying(voice_);
}

void AudioPlayer::voiceEnded(VoiceId voice) {
    if (voice != voice_) return;  // an earlier voice, since replaced
    voice_ = 0;
    if (delegate_) delegate_->audioPlayerDidFinishPlaying(*this, true);
}

}  // namespace audio
