/*
 * Hands a finished message to a mail program and chooses which client does it. currentMailClient
 * prefers an installed client, then a recorder under a virtual clock, then the desktop client. The
 * desktop client writes the attachments to temporary files, turns the message into xdg-email
 * arguments and starts that program, while the recorder just keeps a copy. A false from handOver
 * means the message was not accepted; otherwise done reports whether it was taken, possibly before
 * handOver returns.
 */
#include "services/mail_client.h"

#include <filesystem>

#include "foundation/clock.h"
#include "foundation/file_system.h"
#include "foundation/folders.h"
#include "foundation/identifiers.h"
#include "process.h"

namespace services {

namespace {

std::mutex& mailSelectionMutex() {
    static std::mutex m;
    return m;
}

// Allocated once and never freed, so it outlasts the destruction of static objects at exit.
// Callers must hold mailSelectionMutex.
std::shared_ptr<MailClient>& installedMailClient() {
    static auto* client = new std::shared_ptr<MailClient>();
    return *client;
}

// A file name that stays inside its folder, whatever the attachment says.
std::string safeFileName(const std::string& name, size_t index) {
    // Drops the folder part: ../../notes.pdf becomes notes.pdf. A name such as docs/ leaves
    // nothing, and at index 0 the next line makes it attachment-1.
    std::string base = std::filesystem::path(name).filename().string();
    if (base.empty() || base == "." || base == "..") base = "attachment-" + std::to_string(index + 1);
    return base;
}

// The attachments as files for the mail program; nullopt when one could not
// be written (the message would go out without it).
std::optional<std::vector<std::string>> writeAttachments(const MailMessage& message) {
    std::vector<std::string> files;
    if (message.attachments.empty()) return files;
    const std::filesystem::path folder =
        std::filesystem::path(foundation::applicationTempPath()) / ("mail-" + foundation::makeUuid());
    if (!foundation::createDirectories(folder)) return std::nullopt;
    for (size_t i = 0; i < message.attachments.size(); ++i) {
        const MailAttachment& a = message.attachments[i];
        // Each in a folder of its own, so two attachments of the same name both go.
        const std::filesystem::path sub = folder / std::to_string(i + 1);
        const std::filesystem::path file = sub / safeFileName(a.fileName, i);
        if (!foundation::createDirectories(sub) || !foundation::writeFileAtomically(file, a.data))
            return std::nullopt;
        files.push_back(file.string());
    }
    return files;
}

}  // namespace

std::vector<std::string> xdgEmailArguments(const MailMessage& message, const std::vector<std::string>& attachmentFiles) {
    std::vector<std::string> argv{"xdg-email", "--utf8"};
    auto option = [&argv](const char* name, const std::string& value) {
        // An empty value leaves out the option name as well, so xdg-email sees no option without
        // content.
        if (value.empty()) return;
        argv.push_back(name);
        argv.push_back(value);
    };
    for (const std::string& cc : message.cc) option("--cc", cc);
    for (const std::string& bcc : message.bcc) option("--bcc", bcc);
    option("--subject", message.subject);
    option("--body", message.bodyIsHTML ? plainTextFromHtml(message.body) : message.body);
    for (const std::string& file : attachmentFiles) option("--attach", file);
    for (const std::string& to : message.to)
        // An address that looks like an option would be read as one.
        if (!to.empty() && to.front() != '-') argv.push_back(to);
    return argv;
}

bool DesktopMailClient::handOver(const MailMessage& message, std::function<void(bool taken)> done) {
    if (!detail::findProgram("xdg-email")) return false;
    auto files = writeAttachments(message);
    // Refused before the program is started, so done is not called.
    if (!files) return false;
    return detail::spawnProgram(xdgEmailArguments(message, *files), std::move(done));
}

bool RecordingMailClient::handOver(const MailMessage& message, std::function<void(bool taken)> done) {
    {
        std::lock_guard lock(mutex_);
        if (!available_) return false;
        messages_.push_back(message);
    }
    // Called after the mutex is released, so done may use this recorder again; it runs before
    // handOver returns.
    if (done) done(true);
    return true;
}

std::vector<MailMessage> RecordingMailClient::messages() const {
    std::lock_guard lock(mutex_);
    return messages_;
}

void RecordingMailClient::setAvailable(bool available) {
    std::lock_guard lock(mutex_);
    available_ = available;
}

std::shared_ptr<MailClient> currentMailClient() {
    std::lock_guard lock(mailSelectionMutex());
    // Copied while the lock is held, so the caller's client lives on when setMailClient replaces
    // it. Installing null brings back the default choice below.
    if (installedMailClient()) return installedMailClient();
    if (foundation::currentClock().isVirtual()) {
        static auto* recorder = new std::shared_ptr<MailClient>(std::make_shared<RecordingMailClient>());
        return *recorder;
    }
    static auto* desktop = new std::shared_ptr<MailClient>(std::make_shared<DesktopMailClient>());
    return *desktop;
}

void setMailClient(std::shared_ptr<MailClient> client) {
    std::lock_guard lock(mailSelectionMutex());
    installedMailClient() = std::move(client);
}

}  // namespace services
