// Where sound goes: the sound device through SDL2, or, when there is none
// (tests, headless runs, machines without audio), a silent backend that
// records each play and keeps time on the program's clock.
//
//   auto backend = audio::currentBackend();
//   auto ready = backend->prepare(std::make_shared<audio::PcmBuffer>(sound));
//   audio::VoiceId v = backend->start(ready, /*loops=*/1, [] { finished(); });
//   backend->stop(v);
//
// Tests install a NullBackend and read what was played:
//
//   auto silent = std::make_shared<audio::NullBackend>();
//   audio::ScopedBackend use(silent);
//   ... silent->plays() ...
//
// Voices mix: any number may sound at once, each from its own start.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "audio/pcm_buffer.h"

namespace audio {

// Names one playing sound. 0 never names one.
using VoiceId = std::uint64_t;

class Backend {
public:
    virtual ~Backend() = default;
    virtual std::string_view name() const = 0;

    // The sound in the form this backend plays (its rate and channels).
    // Converting ahead keeps the work off the start of the sound.
    virtual std::shared_ptr<const PcmBuffer> prepare(std::shared_ptr<const PcmBuffer> sound) = 0;

    // Starts `sound` (as returned by prepare) at once. It plays 1 + loops
    // times; a negative `loops` repeats until stopped. `finished` runs on the
    // main thread when the voice ends by itself, never after stop().
    // Returns 0 when nothing could be started (an empty sound).
    virtual VoiceId start(std::shared_ptr<const PcmBuffer> sound, int loops,
                          std::function<void()> finished) = 0;
    // Ends the voice; false when it had already ended.
    virtual bool stop(VoiceId voice) = 0;
    virtual bool isPlaying(VoiceId voice) const = 0;
};

// The silent backend. A voice "plays" for its length times its passes on the
// program's clock (see foundation/clock.h) and ends through a timer of the
// main run loop, so headless tests can step through it.
class NullBackend final : public Backend {
public:
    struct Play {
        std::string source;   // the sound's source path
        double startTime = 0; // clock seconds
        int loops = 0;
        double duration = 0;  // one pass, in seconds
    };

    // With `recordPlays` off (the program's own silence, when there is no
    // sound device or the clock is virtual) no start is kept: a long session
    // clicks on every key, and a record of each would grow without end.
    explicit NullBackend(bool recordPlays = true);
    ~NullBackend() override;
    std::string_view name() const override { return "null"; }
    std::shared_ptr<const PcmBuffer> prepare(std::shared_ptr<const PcmBuffer> sound) override;
    VoiceId start(std::shared_ptr<const PcmBuffer> sound, int loops,
                  std::function<void()> finished) override;
    bool stop(VoiceId voice) override;
    bool isPlaying(VoiceId voice) const override;

    // Every start, oldest first (none when plays are not recorded).
    std::vector<Play> plays() const;
    void clearPlays();
    // Voices sounding now.
    int activeVoiceCount() const;

private:
    struct State;
    std::shared_ptr<State> state_;
};

// The backend sounds go to: the one installed, else, while the program's
// clock is virtual, a shared NullBackend, else the sound device (falling
// back to a NullBackend when no device opens, or when ZORVEX_AUDIO=null).
// The shared NullBackends record no plays.
std::shared_ptr<Backend> currentBackend();
// Installs `backend` for every later play; nullptr returns to the default.
void setBackend(std::shared_ptr<Backend> backend);

// The SDL2 backend on the default output device, or nullptr (with the reason
// in `error`) when no device opens.
std::shared_ptr<Backend> openDeviceBackend(std::string* error = nullptr);

class ScopedBackend {
public:
    explicit ScopedBackend(std::shared_ptr<Backend> backend);
    ~ScopedBackend();
    ScopedBackend(const ScopedBackend&) = delete;
    ScopedBackend& operator=(const ScopedBackend&) = delete;

private:
    std::shared_ptr<Backend> previous_;
};

}  // namespace audio
