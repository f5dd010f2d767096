#include "shell_ui/mail_sheet_service.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "foundation/background_saves.h"
#include "foundation/file_system.h"
#include "foundation/folders.h"
#include "foundation/user_file.h"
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

// A form is known by its name, or else by what the program fills it with:
// its subject and recipients (the mail to friends, a page's results).
std::string FormIdentity(const MailMessage& form) {
    if (!form.form.empty()) return form.form;
    std::string identity = form.subject;
    for (const std::string& to : form.toRecipients) identity += "\n" + to;
    return identity;
}

// The pages' results and histories all go out under one subject with no
// recipient. A plain body is the calculator's lines, typed into and kept
// whole in the note, so every such form is one ("text"). A page's results
// are an HTML body nobody types into: what tells them apart is the body
// itself, kept as a digest (FNV-1a, 64 bits) rather than whole, since it may
// be a long schedule and the note is written again at every key. Named
// forms need neither.
std::string FilledBodyDigest(const MailMessage& form) {
    if (!form.form.empty()) return {};
    if (!form.isHTML) return "text";
    std::uint64_t hash = 14695981039346656037ull;
    for (const unsigned char c : form.body) {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return text;
}

// A note belongs to the form it was typed into. Notes written before the
// body was noted carry no digest and go by subject and recipients alone.
bool NoteIsFor(const foundation::Dictionary& note, const MailMessage& form) {
    if (note.getString("form") != FormIdentity(form)) return false;
    return !note.contains("filled") || note.getString("filled") == FilledBodyDigest(form);
}

// The notes kept so far, one a form: a text typed into one form waits for
// that form while others are opened, sent and let go. A file written when
// only one note was kept holds that note at its top.
std::vector<foundation::Dictionary> ReadNotes(const std::filesystem::path& file) {
    std::vector<foundation::Dictionary> notes;
    if (!foundation::fileExists(file)) return notes;
    using Shape = foundation::PlistShape;
    static const Shape kNote = Shape::dictionary({{"form", Shape::text()},
                                                  {"file", Shape::text()},
                                                  {"to", Shape::text()},
                                                  {"cc", Shape::text()},
                                                  {"subject", Shape::text()},
                                                  {"filled", Shape::text()},
                                                  {"body", Shape::text()}});
    // The notes, or (as an older file holds it) one note at the top.
    static const Shape kNotes = Shape::oneOf(
        {Shape::dictionary({{"notes", Shape::arrayOf(kNote), Shape::kRequired}}), kNote});
    const auto kept = foundation::readUserDictionary(file, kNotes);
    if (!kept) return notes;
    if (const auto list = kept->getArray("notes")) {
        for (const foundation::Value& item : *list) notes.push_back(*item.asDictionary());
    } else if (kept->contains("form")) {
        notes.push_back(*kept);
    }
    return notes;
}

void KeepNotes(const std::filesystem::path& file, const std::vector<foundation::Dictionary>& notes) {
    if (notes.empty()) {
        // A note still on its way to the disk would come back after the removal.
        foundation::finishBackgroundSaves();
        std::error_code ignored;
        std::filesystem::remove(file, ignored);
        return;
    }
    foundation::Array list;
    for (const foundation::Dictionary& note : notes) list.append(note);
    foundation::keepUserPropertyList(file, foundation::Dictionary{{"notes", list}});
}

// The notes without the one typed into `form`.
std::vector<foundation::Dictionary> NotesBut(std::vector<foundation::Dictionary> notes, const MailMessage& form) {
    std::erase_if(notes, [&](const foundation::Dictionary& note) { return NoteIsFor(note, form); });
    return notes;
}

std::string Joined(const std::vector<std::string>& addresses) {
    std::string text;
    for (const std::string& address : addresses) text += (text.empty() ? "" : ", ") + address;
    return text;
}

std::vector<std::string> Split(const std::string& text) {
    std::vector<std::string> parts;
    std::string::size_type start = 0;
    while (start <= text.size() && !text.empty()) {
        const auto at = text.find(", ", start);
        parts.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos) break;
        start = at + 2;
    }
    return parts;
}

}  // namespace

std::filesystem::path MailComposeSheetService::draftAtCloseFile() {
    return std::filesystem::path(foundation::appDataPath()) / "mailDraftAtClose.plist";
}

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
    if (!sheet_ || !sheet_->isEdited() || !sheet_->keepAsDraft()) return;
    keepNote(sheet_->lastWrittenFile().string());
}

void MailComposeSheetService::keepNote(const std::string& file) {
    const services::MailMessage typed = sheet_->message();
    foundation::Dictionary note{{"form", FormIdentity(form_)},
                                {"file", file},
                                {"to", Joined(typed.to)},
                                {"cc", Joined(typed.cc)},
                                {"subject", typed.subject}};
    if (const std::string digest = FilledBodyDigest(form_); !digest.empty()) note.set("filled", digest);
    // An HTML body is shown, never typed into.
    if (!typed.bodyIsHTML) note.set("body", typed.body);
    notes_ = NotesBut(std::move(notes_), form_);
    notes_.push_back(note);
    KeepNotes(draftAtCloseFile(), notes_);
}

void MailComposeSheetService::dropNote() {
    std::vector<foundation::Dictionary> others = NotesBut(notes_, form_);
    if (others.size() == notes_.size()) return;
    notes_ = std::move(others);
    KeepNotes(draftAtCloseFile(), notes_);
}

void MailComposeSheetService::mailComposeControllerDidEdit(services::MailComposeViewController& sheet) {
    if (&sheet == sheet_.get()) keepNote("");
}

bool MailComposeSheetService::restoreDraftAtClose(services::MailComposeViewController& sheet, const MailMessage& form) {
    // Read once a sheet: a key typed into it then writes without reading
    // the file again (a read waits for the disk worker's writes).
    notes_ = ReadNotes(draftAtCloseFile());
    const auto found = std::find_if(notes_.begin(), notes_.end(),
                                    [&](const foundation::Dictionary& kept) { return NoteIsFor(kept, form); });
    if (found == notes_.end()) return false;
    // A copy: filling the sheet may keep a note, which changes notes_.
    const foundation::Dictionary restored = *found;
    const foundation::Dictionary* note = &restored;
    sheet.setToRecipients(Split(note->getString("to")));
    sheet.setCcRecipients(Split(note->getString("cc")));
    sheet.setSubject(note->getString("subject"));
    if (note->get("body").asString() && !form.isHTML) sheet.setMessageBody(note->getString("body"), false);
    // The note stays until the sheet is sent, saved or cancelled: a second
    // end offers the text once more. Put back, the text is no change: a
    // close with nothing typed since writes nothing (the note, and the
    // draft it names, keep it as they are).
    const std::string file = note->getString("file");
    std::string message =
        file.empty()
            ? LanguageManager::shared().getText(
                  "kMailDraftRestoredAfterEnd", "More",
                  "What you typed here before the program ended was kept and is back in this form.")
            : LanguageManager::shared().getText(
                  "kMailDraftRestored", "More",
                  "What you typed here when the window closed was kept as a draft (%s) and is back in this form.");
    if (const auto at = message.find("%s"); at != std::string::npos) message.replace(at, 2, file);
    alertPresenter().showAlert(AlertRequest::simple(
        LanguageManager::shared().getText("kMailDraftRestoredTitle", "More", "Draft Restored"), message,
        LanguageManager::shared().getText("kOK", "More", "OK")));
    return true;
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
    restoreDraftAtClose(*sheet, message);
    form_ = message;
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
    // Sent, kept in the outbox or the drafts, or let go: the text needs no
    // note any more. A sheet that failed to write keeps it.
    if (result != services::MailComposeResult::Failed) dropNote();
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
