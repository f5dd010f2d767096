// The playback side of the sound effects. The shell plays through whatever
// backend is installed: the platform's audio players (PlatformSoundBackend,
// the default), or NullSoundBackend, which only checks the files and
// records what would be heard.
//
//   auto recorder = std::make_shared<NullSoundBackend>(/*record=*/true);
//   setSoundBackend(recorder);
//   ... play something ...
//   EXPECT_EQ(recorder->events().back(), (SoundEvent{SoundEvent::Play, path}));
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

class SoundPlayer {
public:
    virtual ~SoundPlayer() = default;
    // Starts playback; a player that is still playing simply continues.
    virtual void play() = 0;
    virtual void stop() = 0;
};

class SoundBackend {
public:
    virtual ~SoundBackend() = default;
    // Playback that mixes with the device's other audio (music keeps playing).
    // Called once, before the first player is made.
    virtual void configureSession() {}
    // A player prepared to start at once, or nullptr when the file cannot be
    // played (missing, unreadable, not a sound).
    virtual std::unique_ptr<SoundPlayer> makePlayer(const std::string& path) = 0;
};

// The installed backend; PlatformSoundBackend until another is set.
SoundBackend& soundBackend();
// Installs `backend` (nullptr restores the default). Main thread only.
void setSoundBackend(std::shared_ptr<SoundBackend> backend);

// Plays through the platform's audio players (the sound device, or its
// silent backend when there is none). Players mix with other audio by
// themselves, so there is no session to set up. A player decodes its file
// when it first plays (a damaged file then stays silent), so making the key
// click at start loads no sound library.
class PlatformSoundBackend : public SoundBackend {
public:
    std::unique_ptr<SoundPlayer> makePlayer(const std::string& path) override;
};

struct SoundEvent {
    enum Kind { Session, Prepare, Play, Stop };
    Kind kind;
    std::string path;
    bool operator==(const SoundEvent&) const = default;
};

// Plays nothing. Accepts a file that exists and starts like a WAV (RIFF/WAVE)
// or AIFF (FORM/AIFF) file; with `record` on, keeps every session set-up,
// player made, play and stop in order.
class NullSoundBackend : public SoundBackend {
public:
    explicit NullSoundBackend(bool record = false);
    void configureSession() override;
    std::unique_ptr<SoundPlayer> makePlayer(const std::string& path) override;

    std::vector<SoundEvent> events() const;
    // The paths played, in order.
    std::vector<std::string> plays() const;
    void clearEvents();
    void note(SoundEvent::Kind kind, const std::string& path);

    // Shared with the players, which may outlive the backend.
    struct Log {
        bool record = false;
        std::mutex mutex;
        std::vector<SoundEvent> events;
    };

private:
    std::shared_ptr<Log> log_;
};

// Whether the file starts like a sound file the backends can decode.
bool looksLikeSoundFile(const std::string& path);
