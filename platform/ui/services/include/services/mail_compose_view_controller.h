// The mail sheet: To, Cc/Bcc, Subject and the body, pre-filled by the
// program and finished by the user. Send hands the message to the user's
// mail program (mail_client.h); where there is none, or it does not take the
// message, the message is kept as a standard .eml file in Documents/Outbox,
// where any mail program can open it, and the delegate hears Saved with the
// reason. Cancel offers to delete the draft or to save it into
// Documents/Drafts.
//
//   if (!services::MailComposeViewController::canSendMail()) { openMailLink(); return; }
//   auto sheet = std::make_shared<services::MailComposeViewController>();
//   sheet->setMailComposeDelegate(this);
//   sheet->setSubject("Zorvex Pro");
//   sheet->setMessageBody(html, true);
//   presenter->presentModalViewController(sheet, true);
//   ...
//   void mailComposeController(MailComposeViewController& sheet, MailComposeResult r,
//                              const std::string& error) override {
//       sheet.dismissModalViewController(true);
//   }
//
// The sheet never closes itself: its delegate dismisses it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "foundation/user_file.h"
#include "services/mail_message.h"
#include "ui/view_controller.h"

namespace ui {
class Button;
class Label;
}

namespace services {

class MailComposeViewController;
class WebView;

// The numbers are the ones callers store and compare.
enum class MailComposeResult { Cancelled = 0, Saved = 1, Sent = 2, Failed = 3 };

class MailComposeDelegate {
public:
    virtual ~MailComposeDelegate() = default;
    // `error` says why when the result is Failed.
    virtual void mailComposeController(MailComposeViewController& controller, MailComposeResult result,
                                       const std::string& error) = 0;
    // The user changed a field (not called for text the program puts in).
    virtual void mailComposeControllerDidEdit(MailComposeViewController&) {}
};

// The words the sheet shows, in the language of the program that presents
// it; English unless it gives its own. The two reasons are what the
// delegate hears when the message was kept in the outbox instead.
struct MailComposeTexts {
    std::string cancel = "Cancel";
    std::string send = "Send";
    std::string to = "To:";
    std::string ccBcc = "Cc/Bcc:";
    std::string subject = "Subject:";
    std::string newMessage = "New Message";
    std::string deleteDraft = "Delete Draft";
    std::string saveDraft = "Save Draft";
    std::string notTaken = "The mail program did not take the message.";
    std::string noMailProgram = "No mail program (xdg-email) was found.";
};

class MailComposeViewController : public ui::ViewController {
public:
    // True when messages can be written: the outbox folder exists or can be made.
    static bool canSendMail();
    static std::filesystem::path outboxFolder();  // Documents/Outbox
    static std::filesystem::path draftsFolder();  // Documents/Drafts
    // The sender written into messages: $ZORVEX_MAIL_FROM, else the login
    // name at this machine.
    static std::string defaultSender();

    MailComposeViewController();
    ~MailComposeViewController() override;

    MailComposeDelegate* mailComposeDelegate() const { return delegate_; }
    void setMailComposeDelegate(MailComposeDelegate* delegate) { delegate_ = delegate; }

    void setToRecipients(std::vector<std::string> addresses);
    void setCcRecipients(std::vector<std::string> addresses);
    void setBccRecipients(std::vector<std::string> addresses);
    void setSubject(std::string subject);
    void setMessageBody(std::string body, bool isHTML);
    void addAttachmentData(std::vector<std::uint8_t> data, std::string mimeType, std::string fileName);
    // Given before the sheet shows.
    void setTexts(MailComposeTexts texts);

    // The message as the sheet holds it now, the user's edits included.
    MailMessage message() const;

    // ---- what the sheet's buttons do ----
    // Hands the message to the mail program: the delegate hears Sent once
    // the program took it; otherwise the message goes to the outbox and the
    // delegate hears Saved with the reason (lastWrittenFile() says where),
    // or Failed when not even that could be written. False while a message
    // is on its way already.
    bool send();
    // Asks to delete or save the draft (Cancel button).
    void cancel();
    // The two answers: Cancelled, or the draft written and Saved (Failed
    // when it could not be written).
    void deleteDraft();
    void saveDraft();
    // The .eml file written by the last send or save.
    const std::filesystem::path& lastWrittenFile() const { return lastFile_; }
    // True while the delete / save choice is shown.
    bool isAskingAboutDraft() const;
    // True once the user has typed into a field (text the program puts in,
    // a kept draft put back included, is no edit).
    bool isEdited() const { return edited_; }
    // Writes the message into the drafts as Save Draft does, telling no
    // delegate (for a program that is closing); false when it could not.
    bool keepAsDraft();

    void loadView() override;
    void viewDidAppear(bool animated) override;
    // Escape is the Cancel button; while the draft question shows, it
    // takes the question away and the message stays open.
    bool keyDown(const ui::KeyPress& key) override;

    // The sheet's parts, for tests and for the host's keyboard focus.
    ui::Button* sendButton() const { return sendButton_.get(); }
    ui::Button* cancelButton() const { return cancelButton_.get(); }
    ui::Button* deleteDraftButton() const { return deleteButton_.get(); }
    ui::Button* saveDraftButton() const { return saveButton_.get(); }
    ui::View* toField() const;
    ui::View* subjectField() const;
    ui::View* bodyField() const;

private:
    class Field;
    struct Content;

    void refresh();
    void noteEdit();
    void finish(MailComposeResult result, const std::string& error);
    void keepInOutbox(const std::string& why);
    std::optional<std::filesystem::path> writeInto(const std::filesystem::path& folder, std::string& error,
                                                   foundation::SaveFailureTold told) const;

    MailComposeDelegate* delegate_ = nullptr;
    std::unique_ptr<Content> content_;
    MailComposeTexts texts_;
    std::filesystem::path lastFile_;
    bool sending_ = false;
    bool edited_ = false;

    std::shared_ptr<ui::Button> sendButton_, cancelButton_, deleteButton_, saveButton_;
    std::shared_ptr<ui::Label> titleLabel_;
    std::shared_ptr<Field> toField_, ccField_, subjectField_, bodyField_;
    std::shared_ptr<WebView> htmlBody_;
    std::shared_ptr<ui::View> attachmentsView_;
    std::shared_ptr<ui::View> draftChoice_;
};

}  // namespace services
