// The sound device through SDL2: one output stream in 32-bit floats, fed by
// the mixer from SDL's audio thread. Sounds are converted to the device's
// rate and channels when prepared, so the audio thread only adds samples.
#include <dlfcn.h>

#include <mutex>

#include "audio/backend.h"
#include "foundation/run_loop.h"
#include "mixer.h"
#include "sdl/sdl_library.h"

namespace audio {

namespace {

class SdlBackend final : public Backend {
public:
    SdlBackend(const sdl::Library* sdl, SDL_AudioDeviceID device, const SDL_AudioSpec& format)
        : sdl_(sdl), device_(device), rate_(format.freq), channels_(format.channels), mixer_(format.channels) {}

    ~SdlBackend() override {
        if (device_ != 0) sdl_->CloseAudioDevice(device_);
        sdl_->QuitSubSystem(SDL_INIT_AUDIO);
    }

    static void fill(void* self, Uint8* stream, int length) {
        static_cast<SdlBackend*>(self)->mixInto(reinterpret_cast<float*>(stream),
                                                static_cast<std::size_t>(length) / sizeof(float));
    }

    std::string_view name() const override { return "sdl"; }

    std::shared_ptr<const PcmBuffer> prepare(std::shared_ptr<const PcmBuffer> sound) override {
        if (!sound) return nullptr;
        if (sound->sampleRate == rate_ && sound->channels == channels_) return sound;
        return std::make_shared<const PcmBuffer>(convertFormat(*sound, rate_, channels_));
    }

    VoiceId start(std::shared_ptr<const PcmBuffer> sound, int loops,
                  std::function<void()> finished) override {
        sound = prepare(std::move(sound));
        std::lock_guard lock(mutex_);
        return mixer_.add(std::move(sound), loops, std::move(finished));
    }

    bool stop(VoiceId voice) override {
        std::lock_guard lock(mutex_);
        return mixer_.remove(voice);
    }

    bool isPlaying(VoiceId voice) const override {
        std::lock_guard lock(mutex_);
        return mixer_.contains(voice);
    }

    void setDevice(SDL_AudioDeviceID device) { device_ = device; }

private:
    void mixInto(float* out, std::size_t samples) {
        std::vector<std::function<void()>> ended;
        {
            std::lock_guard lock(mutex_);
            mixer_.mix(out, samples / static_cast<std::size_t>(channels_), ended);
        }
        for (auto& done : ended) foundation::performOnMainThread(std::move(done));
    }

    const sdl::Library* sdl_;
    SDL_AudioDeviceID device_;
    int rate_;
    int channels_;
    mutable std::mutex mutex_;
    Mixer mixer_;
};

void ignoreAlsaMessage(const char*, int, const char*, int, const char*, ...) {}

// ALSA's library prints every failed probe of a device on stderr itself
// ("ALSA lib ... Unknown PCM default"), eight lines on a machine without a
// sound card. SDL loads that library at run time; the same library, loaded
// here first, takes a handler that keeps quiet. The failure itself still
// comes back through SDL's error.
void silenceAlsaLibraryMessages() {
    static const bool done = [] {
        void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_GLOBAL);  // kept for the process
        if (!alsa) return false;
        using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
        using SetHandler = int (*)(Handler);
        auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler"));
        if (set) set(&ignoreAlsaMessage);
        return set != nullptr;
    }();
    (void)done;
}

}  // namespace

std::shared_ptr<Backend> openDeviceBackend(std::string* error) {
    const sdl::Library* sdl = sdl::library();
    if (!sdl) {
        if (error) *error = std::string("no audio: ") + sdl::missing();
        return nullptr;
    }
    silenceAlsaLibraryMessages();
    if (sdl->InitSubSystem(SDL_INIT_AUDIO) != 0) {
        if (error) *error = std::string("no audio: ") + sdl->GetError();
        return nullptr;
    }
    // A fixed format: SDL converts to whatever the device really takes.
    SDL_AudioSpec format{};
    format.freq = 44100;
    format.format = AUDIO_F32SYS;
    format.channels = 2;
    format.samples = 512;  // about 12 ms: key clicks follow the finger
    format.callback = &SdlBackend::fill;
    auto backend = std::make_shared<SdlBackend>(sdl, 0, format);
    format.userdata = backend.get();
    const SDL_AudioDeviceID device = sdl->OpenAudioDevice(nullptr, 0, &format, nullptr, 0);
    if (device == 0) {
        if (error) *error = std::string("no audio device: ") + sdl->GetError();
        return nullptr;  // the backend's destructor balances the init
    }
    backend->setDevice(device);
    sdl->PauseAudioDevice(device, 0);
    return backend;
}

}  // namespace audio
