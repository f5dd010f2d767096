// Handing a finished message to the desktop's mail program: xdg-email with
// the recipients, the subject, the text and the attachments, so the user
// sends it from their own mail account. Headless runs (any run on a virtual
// clock) record the messages instead.
//
//   if (!services::currentMailClient()->handOver(message, [](bool taken) { ... }))
//       saveItSomewhere();   // no mail program at all
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "services/mail_message.h"

namespace services {

class MailClient {
public:
    virtual ~MailClient() = default;
    // Hands the message over; false when there is no program to take it.
    // `done` later learns on the main thread whether the program took it.
    virtual bool handOver(const MailMessage& message, std::function<void(bool taken)> done) = 0;
};

// xdg-email, found on $PATH. Attachments are written to files of their own
// (in the application's temporary folder) for it to pick up.
class DesktopMailClient final : public MailClient {
public:
    bool handOver(const MailMessage& message, std::function<void(bool taken)> done) override;
};

// Keeps the messages; takes them unless told otherwise.
class RecordingMailClient final : public MailClient {
public:
    bool handOver(const MailMessage& message, std::function<void(bool taken)> done) override;
    std::vector<MailMessage> messages() const;
    // false: as a desktop without a mail program (handOver fails).
    void setAvailable(bool available);

private:
    mutable std::mutex mutex_;
    std::vector<MailMessage> messages_;
    bool available_ = true;
};

// The client in use: the one installed, else a shared recorder while the
// program's clock is virtual, else the desktop's.
std::shared_ptr<MailClient> currentMailClient();
void setMailClient(std::shared_ptr<MailClient> client);  // nullptr: the default

// xdg-email's arguments for a message whose attachments lie in these files
// (one per attachment, in order). Empty headers are left out; an HTML body
// goes as its text.
std::vector<std::string> xdgEmailArguments(const MailMessage& message,
                                           const std::vector<std::string>& attachmentFiles);

}  // namespace services
