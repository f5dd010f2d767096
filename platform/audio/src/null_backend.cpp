#include <cmath>
#include <limits>
#include <map>
#include <mutex>

#include "audio/backend.h"
#include "foundation/clock.h"
#include "foundation/run_loop.h"

namespace audio {

struct NullBackend::State {
    mutable std::mutex mutex;
    std::map<VoiceId, foundation::TimerId> voices;  // timer 0: repeats until stopped
    std::vector<Play> plays;
    VoiceId nextVoice = 1;
    bool record = true;
};

NullBackend::NullBackend(bool recordPlays) : state_(std::make_shared<State>()) { state_->record = recordPlays; }

NullBackend::~NullBackend() {
    std::lock_guard lock(state_->mutex);
    for (const auto& [voice, timer] : state_->voices)
        if (timer) foundation::RunLoop::main().cancelTimer(timer);
}

std::shared_ptr<const PcmBuffer> NullBackend::prepare(std::shared_ptr<const PcmBuffer> sound) {
    return sound;  // nothing to convert for silence
}

VoiceId NullBackend::start(std::shared_ptr<const PcmBuffer> sound, int loops,
                           std::function<void()> finished) {
    if (!sound || sound->frameCount() == 0) return 0;
    const double pass = sound->duration();
    std::lock_guard lock(state_->mutex);
    const VoiceId voice = state_->nextVoice++;
    if (state_->record) state_->plays.push_back({sound->source, foundation::currentClock().now(), loops, pass});
    foundation::TimerId timer = 0;
    if (loops >= 0) {
        std::weak_ptr<State> weak = state_;
        timer = foundation::RunLoop::main().addTimer(
            pass * (loops + 1.0), [weak, voice, finished = std::move(finished)] {
                auto state = weak.lock();
                if (!state) return;
                {
                    std::lock_guard lock(state->mutex);
                    if (state->voices.erase(voice) == 0) return;  // stopped meanwhile
                }
                if (finished) finished();
            });
    }
    state_->voices[voice] = timer;
    return voice;
}

bool NullBackend::stop(VoiceId voice) {
    std::lock_guard lock(state_->mutex);
    auto it = state_->voices.find(voice);
    if (it == state_->voices.end()) return false;
    if (it->second) foundation::RunLoop::main().cancelTimer(it->second);
    state_->voices.erase(it);
    return true;
}

bool NullBackend::isPlaying(VoiceId voice) const {
    std::lock_guard lock(state_->mutex);
    return state_->voices.contains(voice);
}

std::vector<NullBackend::Play> NullBackend::plays() const {
    std::lock_guard lock(state_->mutex);
    return state_->plays;
}

void NullBackend::clearPlays() {
    std::lock_guard lock(state_->mutex);
    state_->plays.clear();
}

int NullBackend::activeVoiceCount() const {
    std::lock_guard lock(state_->mutex);
    return static_cast<int>(state_->voices.size());
}

}  // namespace audio
