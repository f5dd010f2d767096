#include "shell_ui/mail_sheet_service.h"

#include "shell/language_manager.h"
#include "shell/shell_services.h"
#include "ui/window.h"

namespace {

// The controller a sheet is presented from: the key window's root (the
// presentation itself climbs to whatever that root already presents).
ui::ViewController* presentingRoot() {
    ui::Window* window = ui::Window::keyWindow();
    return window ? window->rootViewController().get() : nullptr;
}

// The sheet's words in the language of the texts.
services::MailComposeTexts sheetTexts() {
    const LanguageManager& texts = LanguageManager::shared();
    services::MailComposeTexts words;
    words.cancel = texts.getText("kCancel", "More", words.cancel);
    words.send = texts.getText("kMailSend", "More", words.send);
    words.to = texts.getText("kMailTo", "More", words.to);
    words.ccBcc = texts.getText("kMailCopy", "More", words.ccBcc);
    words.subject = texts.getText("kMailSubject", "More", words.subject);
    words.newMessage = texts.getText("kMailNewMessage", "More", words.newMessage);
    words.deleteDraft = texts.getText("kMailDeleteDraft", "More", words.deleteDraft);
    words.saveDraft = texts.getText("kMailSaveDraft", "More", words.saveDraft);
    words.notTaken = texts.getText("kMailNotTaken", "More", words.notTaken);
    words.noMailProgram = texts.getText("kMailNoProgram", "More", words.noMailProgram);
    return words;
}

// Where the kept message went; "%s" stands where the language puts the path.
std::string savedAsSentence(const std::string& path) {
    std::string sentence = LanguageManager::shared().getText("kMailSavedAs", "More", "It was saved as %s.");
    if (const auto at = sentence.find("%s"); at != std::string::npos) sentence.replace(at, 2, path);
    return sentence;
}

}  // namespace

MailComposeSheetService::~MailComposeSheetService() { withdrawSheet(); }

MailComposeResult MailComposeSheetService::resultOf(services::MailComposeResult result) {
    switch (result) {
        case services::MailComposeResult::Cancelled: return MailComposeResult::Cancelled;
        case services::MailComposeResult::Saved: return MailComposeResult::Saved;
        case services::MailComposeResult::Sent: return MailComposeResult::Sent;
        case services::MailComposeResult::Failed: return MailComposeResult::Failed;
    }
    return MailComposeResult::Failed;
}

bool MailComposeSheetService::canSendMail() {
    return presentingRoot() != nullptr && services::MailComposeViewController::canSendMail();
}

void MailComposeSheetService::withdrawSheet() {
    if (!sheet_) return;
    auto sheet = std::move(sheet_);
    sheet->setMailComposeDelegate(nullptr);
    if (ui::Window::exists(window_) && sheet->presentingViewController()) sheet->dismissModalViewController(false);
    window_ = nullptr;
}

void MailComposeSheetService::keepDraftAtClose() {
    if (sheet_ && sheet_->isEdited()) sheet_->keepAsDraft();
}

void MailComposeSheetService::presentMailSheet(const MailMessage& message,
                                               std::function<void(MailComposeResult)> finished) {
    if (sheet_) {
        auto replaced = std::move(finished_);
        withdrawSheet();
        if (replaced) replaced(MailComposeResult::Cancelled);
    }
    ui::ViewController* root = presentingRoot();
    if (!root) {
        if (finished) finished(MailComposeResult::Failed);
        return;
    }
    auto sheet = std::make_shared<services::MailComposeViewController>();
    sheet->setTexts(sheetTexts());
    sheet->setToRecipients(message.toRecipients);
    sheet->setSubject(message.subject);
    sheet->setMessageBody(message.body, message.isHTML);
    for (const MailAttachment& attachment : message.attachments)
        sheet->addAttachmentData(attachment.data, attachment.mimeType, attachment.fileName);
    sheet->setMailComposeDelegate(this);
    if (!root->presentModalViewController(sheet, true)) {
        sheet->setMailComposeDelegate(nullptr);
        if (finished) finished(MailComposeResult::Failed);
        return;
    }
    sheet_ = std::move(sheet);
    finished_ = std::move(finished);
    window_ = ui::Window::keyWindow();
}

void MailComposeSheetService::mailComposeController(services::MailComposeViewController& sheet,
                                                    services::MailComposeResult result, const std::string& reason) {
    if (&sheet != sheet_.get()) return;
    // Send found no mail program to take the message and kept it as a file:
    // the user needs to know where it is.
    if (result == services::MailComposeResult::Saved && !reason.empty() && !sheet.lastWrittenFile().empty())
        alertPresenter().showAlert(AlertRequest::simple(
            LanguageManager::shared().getText("kMailComposer", "More", "Mail"),
            reason + " " + savedAsSentence(sheet.lastWrittenFile().string()),
            LanguageManager::shared().getText("kOK", "More", "OK")));
    // The sheet stays alive until it has slid away; then the outcome is told.
    std::shared_ptr<services::MailComposeViewController> shown = std::move(sheet_);
    auto finished = std::move(finished_);
    window_ = nullptr;
    shown->setMailComposeDelegate(nullptr);
    const MailComposeResult outcome = resultOf(result);
    if (!shown->presentingViewController()) {  // already gone from the screen
        if (finished) finished(outcome);
        return;
    }
    shown->dismissModalViewController(true, [shown, finished, outcome] {
        if (finished) finished(outcome);
    });
}
