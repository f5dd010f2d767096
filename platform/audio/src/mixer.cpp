#include "mixer.h"

#include <algorithm>

namespace audio {

VoiceId Mixer::add(std::shared_ptr<const PcmBuffer> sound, int loops, std::function<void()> finished) {
    if (!sound || sound->channels != channels_ || sound->frameCount() == 0) return 0;
    const VoiceId id = nextVoice_++;
    voices_.push_back({id, std::move(sound), 0, loops, std::move(finished)});
    return id;
}

bool Mixer::remove(VoiceId voice) {
    auto it = std::find_if(voices_.begin(), voices_.end(), [&](const Voice& v) { return v.id == voice; });
    if (it == voices_.end()) return false;
    voices_.erase(it);
    return true;
}

bool Mixer::contains(VoiceId voice) const {
    return std::any_of(voices_.begin(), voices_.end(), [&](const Voice& v) { return v.id == voice; });
}

void Mixer::mix(float* out, std::size_t frames, std::vector<std::function<void()>>& ended) {
    const auto ch = static_cast<std::size_t>(channels_);
    std::fill(out, out + frames * ch, 0.0f);
    for (auto it = voices_.begin(); it != voices_.end();) {
        Voice& v = *it;
        const std::size_t length = v.sound->frameCount();
        bool done = false;
        for (std::size_t written = 0; written < frames;) {
            if (v.frame >= length) {
                if (v.loopsLeft == 0) {
                    done = true;
                    break;
                }
                if (v.loopsLeft > 0) --v.loopsLeft;
                v.frame = 0;
            }
            const std::size_t n = std::min(frames - written, length - v.frame);
            const float* src = v.sound->samples.data() + v.frame * ch;
            float* dst = out + written * ch;
            for (std::size_t i = 0; i < n * ch; ++i) dst[i] += src[i];
            written += n;
            v.frame += n;
        }
        // A voice that ends exactly at the end of this block is over too.
        if (!done && v.frame >= length && v.loopsLeft == 0) done = true;
        if (done) {
            if (v.finished) ended.push_back(std::move(v.finished));
            it = voices_.erase(it);
        } else {
            ++it;
        }
    }
    for (std::size_t i = 0; i < frames * ch; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

}  // namespace audio
