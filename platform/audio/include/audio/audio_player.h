// Plays one sound file: made for a file, prepared, played, stopped, with a
// number of extra passes. Main thread only.
//
//   std::string why;
//   auto alarm = audio::AudioPlayer::withContentsOfFile(path, &why);
//   if (!alarm) return;                 // missing or undecodable: no player
//   alarm->setNumberOfLoops(1);          // plays twice
//   alarm->prepareToPlay();
//   alarm->play();
//
// Playing a player that is still sounding lets it continue; it does not
// restart. Players mix: several may sound at once, over whatever else the
// desktop is playing.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "audio/backend.h"
#include "audio/pcm_buffer.h"

namespace audio {

class AudioPlayer;

class AudioPlayerDelegate {
public:
    virtual ~AudioPlayerDelegate() = default;
    // The sound ended by itself after all its passes (not after stop()).
    virtual void audioPlayerDidFinishPlaying(AudioPlayer& player, bool successfully) {
        (void)player, (void)successfully;
    }
};

class AudioPlayer {
public:
    // A player for the file, decoded at once; nullptr with the reason in
    // `error` when the file is missing or cannot be decoded.
    static std::unique_ptr<AudioPlayer> withContentsOfFile(const std::filesystem::path& path,
                                                           std::string* error = nullptr);
    explicit AudioPlayer(PcmBuffer sound);
    ~AudioPlayer();  // stops the sound
    AudioPlayer(const AudioPlayer&) = delete;
    AudioPlayer& operator=(const AudioPlayer&) = delete;

    // Readies the sound for the current backend so that play() starts at
    // once. play() does this itself when needed. False for an empty sound.
    bool prepareToPlay();
    // Starts from the beginning, or lets a sounding player go on.
    // False when nothing could be started.
    bool play();
    void stop();
    bool isPlaying() const;

    // Extra passes after the first: 0 plays once, 1 twice; negative repeats
    // until stop(). Takes effect at the next play().
    int numberOfLoops() const { return loops_; }
    void setNumberOfLoops(int loops) { loops_ = loops; }

    double duration() const { return sound_->duration(); }
    const std::string& path() const { return sound_->source; }

    AudioPlayerDelegate* delegate() const { return delegate_; }
    void setDelegate(AudioPlayerDelegate* delegate) { delegate_ = delegate; }

private:
    void voiceEnded(VoiceId voice);

    std::shared_ptr<const PcmBuffer> sound_;
    std::shared_ptr<Backend> backend_;                // where `prepared_` was made for
    std::shared_ptr<const PcmBuffer> prepared_;
    VoiceId voice_ = 0;
    int loops_ = 0;
    AudioPlayerDelegate* delegate_ = nullptr;
    // Completion callbacks hold a weak reference, so one arriving after the
    // player is gone does nothing.
    std::shared_ptr<AudioPlayer*> self_;
};

}  // namespace audio
