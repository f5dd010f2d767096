// The mail composer's sheet on screen: the platform mail sheet, pre-filled
// and presented modally over whatever the key window shows. When the user
// sends, saves or cancels, the sheet slides away and then the composer hears
// the outcome.
//
//   setMailSheetService(std::make_shared<MailComposeSheetService>());
//   sharedMailComposer().showMailComposerFromViewController(nullptr, info);
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/value.h"
#include "services/mail_compose_view_controller.h"
#include "shell/mail_composer.h"

namespace ui {
class Window;
}

class MailComposeSheetService : public MailSheetService, private services::MailComposeDelegate {
public:
    MailComposeSheetService() = default;
    // A sheet still showing is taken away (it could not report any more).
    ~MailComposeSheetService() override;
    MailComposeSheetService(const MailComposeSheetService&) = delete;
    MailComposeSheetService& operator=(const MailComposeSheetService&) = delete;

    // The platform can write mail and a window shows a screen to present
    // the sheet over; otherwise the composer falls back to a mail link.
    bool canSendMail() override;
    // A sheet already showing gives way to the new one: it goes without
    // animation and reports Cancelled, so only the newest mail is on screen.
    // With nothing to present over, `finished` hears Failed at once.
    void presentMailSheet(const MailMessage& message,
                          std::function<void(MailComposeResult)> finished) override;

    // The sheet's typed text is kept as a draft in Documents/Drafts, and
    // noted (with the form it was typed into) so that the same form, opened
    // next, comes back with it and says so.
    void keepDraftAtClose() override;
    // Where the notes are kept, one a form. The note is also kept as the
    // user types, so that a program that ends without closing its window (a
    // kill, a power cut) offers the text again too; a sheet sent, saved or
    // cancelled takes its own form's note away and leaves the others'.
    static std::filesystem::path draftAtCloseFile();

    // The sheet on screen, if any.
    services::MailComposeViewController* sheet() const { return sheet_.get(); }

    // The composer's outcome for the sheet's.
    static MailComposeResult resultOf(services::MailComposeResult result);

private:
    void mailComposeController(services::MailComposeViewController& sheet, services::MailComposeResult result,
                               const std::string& error) override;
    void mailComposeControllerDidEdit(services::MailComposeViewController& sheet) override;
    // The note of the sheet's text as typed now; `file` names the draft
    // written in Documents/Drafts, if any.
    void keepNote(const std::string& file);
    void dropNote();
    // Takes the sheet down without animation and without a report.
    void withdrawSheet();

    // Puts a draft kept when the window closed over this form back into
    // the sheet; true when it did.
    bool restoreDraftAtClose(services::MailComposeViewController& sheet, const MailMessage& form);

    std::shared_ptr<services::MailComposeViewController> sheet_;
    MailMessage form_;  // what the program filled the sheet on screen with
    std::vector<foundation::Dictionary> notes_;  // the notes on disk, read when the sheet was presented
    std::function<void(MailComposeResult)> finished_;
    ui::Window* window_ = nullptr;  // where the sheet shows
};
