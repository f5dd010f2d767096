// Every mail the application sends: results, data sets, feedback and the
// recommendation to friends.
//
//   foundation::Dictionary info{{MailComposerInfo_Subject, "Zorvex Pro"},
//                               {MailComposerInfo_Body, resultText}};
//   sharedMailComposer().showMailComposerFromViewController(&mainController, info);
//
// When a mail sheet can send, it opens pre-filled; otherwise a mailto link
// (subject and body as plain text, no attachment) goes to the system's mail
// program. The sheet's outcome goes to the given controller; with none given
// the composer reports it itself: an alert for sent or failed mail, nothing
// for cancelled or saved.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/value.h"

// Keys of the mail dictionary; all optional.
inline constexpr const char* MailComposerInfo_Subject = "MailComposerInfo_Subject";
// Which of the program's mail forms this is, in no language: a draft kept
// from it comes back into the same form whatever language is chosen since.
// Forms without it are told apart by their subject and recipients.
inline constexpr const char* MailComposerInfo_Form = "MailComposerInfo_Form";
inline constexpr const char* MailComposerInfo_ToRecipients = "MailComposerInfo_ToRecipients";
inline constexpr const char* MailComposerInfo_Body = "MailComposerInfo_Body";
inline constexpr const char* MailComposerInfo_isHTMLBody = "MailComposerInfo_isHTMLBody";
inline constexpr const char* MailComposerInfo_AttachmentFilePath =
    "MailComposerInfo_AttachmentFilePath";
inline constexpr const char* MailComposerInfo_AttachmentMimeType =
    "MailComposerInfo_AttachmentMimeType";
inline constexpr const char* MailComposerInfo_AttachmentFileName =
    "MailComposerInfo_AttachmentFileName";

enum class MailComposeResult { Cancelled = 0, Saved = 1, Sent = 2, Failed = 3 };

struct MailAttachment {
    std::vector<std::uint8_t> data;
    std::string mimeType;
    std::string fileName;
};

// What the sheet opens with.
struct MailMessage {
    std::string form;  // MailComposerInfo_Form
    std::string subject;
    std::vector<std::string> toRecipients;  // no Cc, no Bcc
    std::string body;
    bool isHTML = false;
    std::vector<MailAttachment> attachments;
};

// Receives the sheet's outcome (the platform's mail-compose delegate).
class MailComposeDelegate {
public:
    virtual ~MailComposeDelegate() = default;
    virtual void mailComposeControllerDidFinish(MailComposeResult result) = 0;
};

// The platform's mail sheet.
class MailSheetService {
public:
    virtual ~MailSheetService() = default;
    virtual bool canSendMail() = 0;
    // Presents the sheet modally, animated, over the application's screen;
    // `finished` runs once with the outcome, after which the sheet is gone.
    virtual void presentMailSheet(const MailMessage& message,
                                  std::function<void(MailComposeResult)> finished) = 0;
    // The program is closing (its window was closed): a sheet the user has
    // typed into is kept as a draft, as its Save Draft keeps it.
    virtual void keepDraftAtClose() {}
};

// The installed sheet, or nullptr when the platform has none (then every
// mail goes out as a mailto link). Main thread only.
MailSheetService* mailSheetService();
void setMailSheetService(std::shared_ptr<MailSheetService> service);

class QMMailComposer : public MailComposeDelegate {
public:
    static constexpr const char* kSentMessage = "Sent mail success!";
    static constexpr const char* kFailedMessage =
        "Send mail fail. Please check internet connection and email configuration.";

    // `controller` receives the outcome; nullptr makes the composer report it.
    // A null `info` only forgets the previous mail.
    void showMailComposerFromViewController(MailComposeDelegate* controller,
                                            std::optional<foundation::Dictionary> info);

    // The composer's own report: alerts for sent and failed mail.
    void mailComposeControllerDidFinish(MailComposeResult result) override;

    const std::optional<foundation::Dictionary>& dictMailInfo() const { return dictMailInfo_; }
    MailComposeDelegate* vcDelegate() const { return vcDelegate_; }

    // The sheet's content for a mail dictionary (an unreadable attachment
    // file attaches nothing).
    static MailMessage messageFromInfo(const foundation::Dictionary& info);
    // The mailto link for a mail dictionary: recipient, subject and body, each
    // percent-escaped as UTF-8; line breaks become CRLF as mail links want.
    static std::string mailtoURL(const foundation::Dictionary& info);

private:
    std::optional<foundation::Dictionary> dictMailInfo_;
    MailComposeDelegate* vcDelegate_ = nullptr;  // not owned
};

// The one composer the application shares.
QMMailComposer& sharedMailComposer();
