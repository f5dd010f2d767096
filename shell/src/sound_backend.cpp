/*
 * Holds the installed sound backend and supplies a silent one that logs events instead of playing.
 * NullSoundBackend and the players it makes share one log through a shared_ptr, so a player can
 * outlive its backend and still note its plays and stops. The log's mutex guards the event list,
 * which readers receive as a copy.
 */
#include "shell/sound_backend.h"

#include <cstring>
#include <filesystem>
#include <fstream>

namespace {

std::shared_ptr<SoundBackend>& installedBackend() {
    static std::shared_ptr<SoundBackend> backend = std::make_shared<PlatformSoundBackend>();
    return backend;
}

void noteIn(NullSoundBackend::Log& log, SoundEvent::Kind kind, const std::string& path) {
    // With recording off, nothing is stored and the lock is not taken.
    if (!log.record) return;
    std::lock_guard lock(log.mutex);
    log.events.push_back({kind, path});
}

class NullSoundPlayer : public SoundPlayer {
public:
    NullSoundPlayer(std::shared_ptr<NullSoundBackend::Log> log, std::string path)
        : log_(std::move(log)), path_(std::move(path)) {}
    void play() override { noteIn(*log_, SoundEvent::Play, path_); }
    void stop() override { noteIn(*log_, SoundEvent::Stop, path_); }

private:
    std::shared_ptr<NullSoundBackend::Log> log_;
    std::string path_;
};

}  // namespace

SoundBackend& soundBackend() { return *installedBackend(); }

void setSoundBackend(std::shared_ptr<SoundBackend> backend) {
    installedBackend() = backend ? std::move(backend) : std::make_shared<PlatformSoundBackend>();
}

bool looksLikeSoundFile(const std::string& path) {
    // Regular files only: opening a FIFO for reading would wait for a writer.
    std::error_code ec;
    // The error_code overload makes a missing or unreadable path a plain false instead of an
    // exception.
    if (!std::filesystem::is_regular_file(path, ec)) return false;
    std::ifstream in(path, std::ios::binary);
    char header[12] = {};
    // A file shorter than 12 bytes fails here.
    if (!in.read(header, sizeof header)) return false;
    // Bytes 4 to 7 hold a size that varies from file to file, so only the tags at 0 and 8 are
    // compared.
    const bool wav = std::memcmp(header, "RIFF", 4) == 0 && std::memcmp(header + 8, "WAVE", 4) == 0;
    const bool aiff = std::memcmp(header, "FORM", 4) == 0 &&
                      (std::memcmp(header + 8, "AIFF", 4) == 0 ||
                       std::memcmp(header + 8, "AIFC", 4) == 0);
    return wav || aiff;
}

NullSoundBackend::NullSoundBackend(bool record) : log_(std::make_shared<Log>()) {
    log_->record = record;
}

void NullSoundBackend::configureSession() { note(SoundEvent::Session, {}); }

// A path that fails the header check yields null and leaves no Prepare event.
std::unique_ptr<SoundPlayer> NullSoundBackend::makePlayer(const std::string& path) {
    if (!looksLikeSoundFile(path)) return nullptr;
    note(SoundEvent::Prepare, path);
    return std::make_unique<NullSoundPlayer>(log_, path);
}

std::vector<SoundEvent> NullSoundBackend::events() const {
    std::lock_guard lock(log_->mutex);
    return log_->events;
}

// Paths in the order they were played; a sound played twice appears twice.
std::vector<std::string> NullSoundBackend::plays() const {
    std::lock_guard lock(log_->mutex);
    std::vector<std::string> paths;
    for (const auto& e : log_->events)
        if (e.kind == SoundEvent::Play) paths.push_back(e.path);
    return paths;
}

// Also drops what the players noted, as they write to this same log.
void NullSoundBackend::clearEvents() {
    std::lock_guard lock(log_->mutex);
    log_->events.clear();
}

void NullSoundBackend::note(SoundEvent::Kind kind, const std::string& path) {
    noteIn(*log_, kind, path);
}
