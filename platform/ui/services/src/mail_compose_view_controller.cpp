/*
 * Lets the user write a mail on a sheet and settles what becomes of it: sent, kept in the outbox,
 * saved as a draft or dropped. The message in content_ is the state that counts: setters change it
 * and call refresh to bring the fields in line, while typing reaches it through a field's
 * callback. send hands a copy to the current mail client and falls back to the outbox folder.
 * Those endings meet in finish, which tells the delegate. The fields exist once loadView has run,
 * but the message can be filled, sent or saved before that.
 */
#include "services/mail_compose_view_controller.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "foundation/clock.h"
#include "foundation/file_system.h"
#include "foundation/folders.h"
#include "foundation/identifiers.h"
#include "foundation/user_file.h"
#include "graphics/text_layout.h"
#include "graphics/text_metrics.h"
#include "services/mail_client.h"
#include "services/url_service.h"
#include "services/web_view.h"
#include "ui/button.h"
#include "ui/label.h"
#include "ui/pasteboard.h"
#include "ui/screen.h"

namespace services {

namespace {

constexpr double kBarHeight = 44;
constexpr double kRowHeight = 44;
constexpr double kLabelWidth = 72;
const ui::Font kFieldFont = ui::Font::system(15);
const ui::Color kCaptionGrey = ui::Color::white(0.55);
const ui::Color kSeparator = ui::Color::white(0.82);

// The reverse of splitAddresses, for showing a list in a field. Empty items are skipped before the
// separator is added, so "a", "" and "b" give "a, b".
std::string join(const std::vector<std::string>& items) {
    std::string out;
    for (const auto& s : items) {
        if (s.empty()) continue;
        if (!out.empty()) out += ", ";
        out += s;
    }
    return out;
}

// "a@b.org, c@d.org;e@f.org" -> the addresses, trimmed, empties dropped.
std::vector<std::string> splitAddresses(std::string_view text) {
    std::vector<std::string> out;
    std::string current;
    auto flush = [&] {
        const auto first = current.find_first_not_of(' ');
        const auto last = current.find_last_not_of(' ');
        if (first != std::string::npos) out.push_back(current.substr(first, last - first + 1));
        current.clear();
    };
    for (char c : text) {
        if (c == ',' || c == ';')
            flush();
        else
            current += c;
    }
    // The last address has no separator after it to trigger this.
    flush();
    return out;
}

// A file name no other message has: the moment, and a few random letters.
std::string freshFileName(foundation::Date date) {
    // The fraction is cut off: 1700000000.9 gives a name starting with 1700000000. Two messages of
    // the same second differ by the eight characters that follow.
    const auto seconds = static_cast<long long>(date.secondsSince1970);
    return std::to_string(seconds) + "-" + foundation::makeUuid().substr(0, 8) + ".eml";
}

// A push button drawn as a bar button of a dark bar: rounded, glossy, tinted.
class BarButton : public ui::Button {
public:
    // The button has no background of its own and is not opaque, so the bar shows through outside
    // the rounded corners.
    BarButton(const ui::Rect& frame, std::string title, ui::Color tint) : Button(frame), tint_(tint) {
        setOpaque(false);
        setBackgroundColor(std::nullopt);
        setTitle(std::move(title), ui::kControlStateNormal);
        setTitleColor(ui::Color::whiteColor(), ui::kControlStateNormal);
        setTitleColor(ui::Color::white(1, 0.45), ui::kControlStateDisabled);
        titleLabel()->setFont(ui::Font::boldSystem(13));
        // A longer word of another language shrinks to fit the button.
        titleLabel()->setAdjustsFontSizeToFitWidth(true);
        titleLabel()->setMinimumFontSize(9);
    }
    // Paints the glossy shape first and lets Button::draw put the title on top; the other way
    // round the gradient would cover it.
    void draw(gfx::Context& ctx, const ui::Rect& dirty) override {
        const ui::Rect shape = bounds().insetBy(0.5, 0.5);
        const double dim = isHighlighted() ? 0.75 : 1.0;
        // The top is the tint lightened by 0.25 and held at 1. A channel of 0.12 runs from 0.37 to
        // 0.12, and while pressed from 0.34 to 0.09; a channel of 0.9 stops at 1 instead of 1.15.
        const ui::Color top(std::min(1.0, tint_.r * dim + 0.25), std::min(1.0, tint_.g * dim + 0.25),
                            std::min(1.0, tint_.b * dim + 0.25));
        const ui::Color bottom(tint_.r * dim, tint_.g * dim, tint_.b * dim);
        ctx.save();
        ctx.setAlpha(isEnabled() ? 1 : 0.5);
        ctx.beginPath();
        ctx.addRoundedRect(shape, 5);
        // An inner state just for the clip. The border drawn later straddles the edge of the
        // shape, and its outer half would be cut off if the clip were still in force.
        ctx.save();
        ctx.clip();
        ctx.drawLinearGradient(gfx::Gradient{{0, top}, {0.5, bottom}, {1, bottom}}, {0, shape.minY()}, {0, shape.maxY()});
        ctx.restore();
        ctx.beginPath();
        ctx.addRoundedRect(shape, 5);
        ctx.setStrokeColor(ui::Color(0, 0, 0, 0.7));
        ctx.setLineWidth(1);
        ctx.strokePath();
        ctx.restore();
        Button::draw(ctx, dirty);
    }

private:
    ui::Color tint_;
};

// The dark bar across the top of the sheet.
class Bar : public ui::View {
public:
    using View::View;
    void draw(gfx::Context& ctx, const ui::Rect&) override {
        const ui::Rect b = bounds();
        // The jump from 0.16 to 0.08 between 0.5 and 0.51 makes the sharp gloss line across the
        // middle.
        ctx.drawLinearGradient(gfx::Gradient{{0, ui::Color::white(0.36)}, {0.5, ui::Color::white(0.16)},
                                             {0.51, ui::Color::white(0.08)}, {1, ui::Color::white(0.02)}},
                               {0, b.minY()}, {0, b.maxY()});
        ctx.setFillColor(ui::Color::black());
        ctx.fillRect(ui::Rect(b.minX(), b.maxY() - 1, b.width(), 1));
    }
};

// A white row with a caption, a separator under it and room for a field.
class Row : public ui::View {
public:
    Row(const ui::Rect& frame, std::string caption) : View(frame), caption_(std::move(caption)) {
        setBackgroundColor(ui::Color::whiteColor());
    }
    std::string accessibilityLabel() const override { return caption_; }
    void draw(gfx::Context& ctx, const ui::Rect&) override {
        const ui::Rect b = bounds();
        ctx.setFillColor(kCaptionGrey);
        // The caption is centred by its line height, with the same font as the field, so that
        // caption and typed text line up.
        const double lineHeight = gfx::defaultTextMetrics().fontMetrics(kFieldFont).lineHeight;
        ctx.drawText(caption_, ui::Point(8, (b.height() - lineHeight) / 2), kFieldFont);
        ctx.setFillColor(kSeparator);
        ctx.fillRect(ui::Rect(0, b.maxY() - 1, b.width(), 1));
    }

private:
    std::string caption_;
};

}  // namespace

// ---- a field the user types into ---------------------------------------------

// Text typed from the keyboard at its end, with a caret while it has the
// focus; a touch gives it the focus. Ctrl+A selects the whole text, as in
// every text field: what is typed or pasted next replaces it, Backspace or
// Delete removes it, Ctrl+C and Ctrl+X copy it; a touch or an arrow key
// lets it go, the caret at the end.
class MailComposeViewController::Field : public ui::View {
public:
    // changed receives the whole text after an edit by the user, not the piece that was typed.
    Field(const ui::Rect& frame, bool multiline, std::function<void(const std::string&)> changed)
        : View(frame), multiline_(multiline), changed_(std::move(changed)) {
        setBackgroundColor(ui::Color::whiteColor());
    }

    const std::string& text() const { return text_; }
    // Does not call changed_. That lets loadView and refresh fill a field without the change
    // coming back as an edit by the user.
    void setText(std::string text) {
        text_ = std::move(text);
        allSelected_ = false;
        setNeedsDisplay();
    }
    bool isAllSelected() const { return allSelected_; }
    // What the field holds, as every text field tells it (a reader, a dump).
    std::string accessibilityValue() const override { return text_; }

    bool canBecomeFirstResponder() const override { return true; }
    bool becomeFirstResponder() override {
        const bool ok = View::becomeFirstResponder();
        setNeedsDisplay();
        return ok;
    }
    bool resignFirstResponder() override {
        const bool ok = View::resignFirstResponder();
        // The selection goes with the focus; otherwise text typed after a return to the field
        // would replace everything.
        allSelected_ = false;
        setNeedsDisplay();
        return ok;
    }
    bool hasText() const override { return !text_.empty(); }
    // Appends at the end, the one place the caret can be, or replaces the whole text when it is
    // selected. Typing, Return and pasting all come through here.
    void insertText(std::string_view text) override {
        if (allSelected_) text_.clear();
        allSelected_ = false;
        for (char c : text) {
            // A single-line field drops line breaks without a space in their place: pasting "a\nb"
            // gives "ab".
            if ((c == '\n' || c == '\r') && !multiline_) continue;
            text_ += c == '\r' ? '\n' : c;
        }
        edited();
    }
    void deleteBackward() override {
        // Nothing to remove, so no edit is reported.
        if (text_.empty()) return;
        if (allSelected_) {
            removeAll();
            return;
        }
        // Whole UTF-8 characters: drop continuation bytes, then the lead.
        while (!text_.empty() && (static_cast<unsigned char>(text_.back()) & 0xC0) == 0x80) text_.pop_back();
        // For "é", stored as C3 A9, the loop has removed A9 and this removes C3. The test covers
        // text made of continuation bytes alone, which the loop empties.
        if (!text_.empty()) text_.pop_back();
        edited();
    }
    // True means the key was used up, also where it had no effect, such as Copy with nothing
    // selected. Keys that leave the switch by break go to the base view.
    bool keyDown(const ui::KeyPress& key) override {
        switch (key.key) {
            case ui::Key::Backspace: deleteBackward(); return true;
            case ui::Key::Delete:
                // The caret stands at the end, so without a selection there is nothing after it to
                // delete.
                if (allSelected_) removeAll();
                return true;
            case ui::Key::Return:
                if (!multiline_) break;
                insertText("\n");
                return true;
            case ui::Key::SelectAll:
                allSelected_ = !text_.empty();
                setNeedsDisplay();
                return true;
            case ui::Key::Copy:
                if (allSelected_) ui::Pasteboard::general().setString(text_);
                return true;
            case ui::Key::Cut:
                // Without a selection the pasteboard keeps what it had.
                if (!allSelected_) return true;
                ui::Pasteboard::general().setString(text_);
                removeAll();
                return true;
            case ui::Key::Paste:
                if (auto pasted = ui::Pasteboard::general().string()) insertText(*pasted);
                return true;
            case ui::Key::Left: case ui::Key::Right: case ui::Key::Up: case ui::Key::Down:
            case ui::Key::Home: case ui::Key::End:
                // The caret stays at the end; the selection goes.
                if (!allSelected_) break;
                allSelected_ = false;
                setNeedsDisplay();
                return true;
            default: break;
        }
        return View::keyDown(key);
    }
    void touchesEnded(const ui::TouchList&, const ui::Event&) override {
        // Cleared here as well as on losing the focus, since a touch on a field that already has
        // it must also let the selection go.
        allSelected_ = false;
        setNeedsDisplay();
        becomeFirstResponder();
    }

    // Draws back to front: selection tint, text, caret. Both branches leave the end of the text in
    // caret, and the caret itself is drawn once below.
    void draw(gfx::Context& ctx, const ui::Rect&) override {
        const ui::Rect b = bounds().insetBy(4, multiline_ ? 6 : 0);
        const double lineHeight = gfx::defaultTextMetrics().fontMetrics(kFieldFont).lineHeight;
        ctx.setFillColor(ui::Color::black());
        ui::Point caret;
        if (multiline_) {
            // Empty text is laid out as one space, so that the block has a line from which to
            // place the caret.
            const auto block = gfx::layoutText(gfx::defaultTextMetrics(), text_.empty() ? " " : text_, kFieldFont,
                                               ui::Size(b.width(), 1e6), ui::LineBreakMode::WordWrap);
            if (allSelected_)
                for (std::size_t line = 0; line < block.lines.size(); ++line)
                    markSelected(ctx, ui::Rect(b.minX(), b.minY() + block.lineHeight * static_cast<double>(line),
                                               block.lineWidths[line], block.lineHeight));
            // markSelected leaves its tint as the fill colour, so black has to be set again before
            // the text.
            ctx.setFillColor(ui::Color::black());
            if (!text_.empty()) ctx.drawTextBlock(block, ui::Rect(b.origin, block.size), kFieldFont, ui::TextAlignment::Left);
            const double lastWidth = text_.empty() ? 0 : block.lineWidths.back();
            caret = ui::Point(b.minX() + lastWidth, b.minY() + block.lineHeight * static_cast<double>(block.lines.size() - 1));
            // After a final newline the next character belongs at the start of the line below, so
            // the caret moves there ahead of it.
            if (!text_.empty() && text_.back() == '\n') caret = ui::Point(b.minX(), caret.y + block.lineHeight);
        } else {
            // Centres the line in the height of the field.
            const double y = b.minY() + (b.height() - lineHeight) / 2;
            const std::string shown =
                gfx::truncateLine(gfx::defaultTextMetrics(), text_, kFieldFont, b.width() - 2, ui::LineBreakMode::HeadTruncation);
            if (allSelected_)
                markSelected(ctx, ui::Rect(b.minX(), y, gfx::defaultTextMetrics().measureLine(shown, kFieldFont).width,
                                           lineHeight));
            ctx.setFillColor(ui::Color::black());
            // The start is what was cut from a long line, so the end, where typing happens, stays
            // in sight. The text leaves 2 units free, and the caret, which reaches 3 past it,
            // still falls within the 4 units of inset.
            const ui::Size drawn = ctx.drawText(shown, ui::Point(b.minX(), y), kFieldFont);
            caret = ui::Point(b.minX() + drawn.width, y);
        }
        // A selected text shows its tint instead of a caret.
        if (isFirstResponder() && !allSelected_) {
            ctx.setFillColor(ui::Color::rgb255(40, 100, 230));
            ctx.fillRect(ui::Rect(caret.x + 1, caret.y + 1, 2, lineHeight - 2));
        }
    }

private:
    // The shared end of the user's changes, called once text_ is final, because the callback reads
    // it straight away.
    void edited() {
        setNeedsDisplay();
        if (changed_) changed_(text_);
    }
    void removeAll() {
        allSelected_ = false;
        text_.clear();
        edited();
    }
    // The selection's tint behind the selected text, the one text fields show.
    static void markSelected(gfx::Context& ctx, const ui::Rect& r) {
        ctx.setFillColor(ui::Color::rgb255(180, 205, 242));
        ctx.fillRect(r);
    }

    std::string text_;
    bool allSelected_ = false;
    bool multiline_;
    std::function<void(const std::string&)> changed_;
};

// ---- the message the sheet holds -------------------------------------------------

struct MailComposeViewController::Content {
    // The message as it stands now. Its date is not kept up to date here: writeInto stamps a copy
    // when it saves.
    MailMessage message;
};

MailComposeViewController::MailComposeViewController() : content_(std::make_unique<Content>()) {
    content_->message.from = defaultSender();
    setTitle(texts_.newMessage);
}

void MailComposeViewController::setTexts(MailComposeTexts texts) {
    // Row captions and button titles are read once, in loadView, so texts meant for them must be
    // set before the view loads.
    texts_ = std::move(texts);
    setTitle(texts_.newMessage);
}

// Defined here, where Content is a complete type, as the unique_ptr that holds it needs for
// deletion.
MailComposeViewController::~MailComposeViewController() = default;

std::filesystem::path MailComposeViewController::outboxFolder() {
    return std::filesystem::path(foundation::applicationDocumentsPath()) / "Outbox";
}

std::filesystem::path MailComposeViewController::draftsFolder() {
    return std::filesystem::path(foundation::applicationDocumentsPath()) / "Drafts";
}

// Asks whether the outbox can take a message, not whether a mail program exists, since send falls
// back to that folder. The folder is created as a side effect.
bool MailComposeViewController::canSendMail() {
    const auto folder = outboxFolder();
    return foundation::createDirectories(folder) && access(folder.c_str(), W_OK) == 0;
}

// The sender comes from ZORVEX_MAIL_FROM if that is set and not empty; otherwise it is built as
// user@host, with a fixed word for each part that cannot be found.
std::string MailComposeViewController::defaultSender() {
    if (const char* from = std::getenv("ZORVEX_MAIL_FROM"); from && *from) return from;
    const char* user = std::getenv("USER");
    char host[256] = {};
    // A name too long for the buffer may come back without a terminator. The array starts as zeros
    // and its last byte is held back, so the string ends in any case.
    if (gethostname(host, sizeof host - 1) != 0 || !*host) std::snprintf(host, sizeof host, "localhost");
    return std::string(user && *user ? user : "zorvex") + "@" + host;
}

void MailComposeViewController::setToRecipients(std::vector<std::string> addresses) {
    // As in the other setters, the message changes first and refresh then shows it. Before the
    // view is loaded refresh does nothing, and loadView picks the value up later.
    content_->message.to = std::move(addresses);
    refresh();
}

void MailComposeViewController::setCcRecipients(std::vector<std::string> addresses) {
    content_->message.cc = std::move(addresses);
    refresh();
}

void MailComposeViewController::setBccRecipients(std::vector<std::string> addresses) {
    content_->message.bcc = std::move(addresses);
    refresh();
}

void MailComposeViewController::setSubject(std::string subject) {
    content_->message.subject = std::move(subject);
    refresh();
}

void MailComposeViewController::setMessageBody(std::string body, bool isHTML) {
    content_->message.body = std::move(body);
    content_->message.bodyIsHTML = isHTML;
    refresh();
}

void MailComposeViewController::addAttachmentData(std::vector<std::uint8_t> data, std::string mimeType,
                                                  std::string fileName) {
    content_->message.attachments.push_back({std::move(data), std::move(mimeType), std::move(fileName)});
    refresh();
}

// A copy, so the caller can keep it while the sheet goes on changing.
MailMessage MailComposeViewController::message() const { return content_->message; }

// Null until loadView has made the field; the same holds for the two below.
ui::View* MailComposeViewController::toField() const { return toField_.get(); }
ui::View* MailComposeViewController::subjectField() const { return subjectField_.get(); }
ui::View* MailComposeViewController::bodyField() const { return bodyField_.get(); }

std::optional<std::filesystem::path> MailComposeViewController::writeInto(const std::filesystem::path& folder,
                                                                          std::string& error,
                                                                          foundation::SaveFailureTold told) const {
    // The date goes on a copy, so the message on the sheet stays as it was. The file name uses the
    // same moment, and each save makes a new file rather than replacing an earlier one.
    MailMessage m = content_->message;
    m.date = {foundation::currentClock().wallTime()};
    const auto path = folder / freshFileName(m.date);
    // The one writer of the user's files (it makes the folder too).
    if (!foundation::writeUserFile(path, formatMessage(m), told)) {
        // Set on failure only; callers read it when no path comes back.
        error = "cannot write " + path.string();
        return std::nullopt;
    }
    return path;
}

bool MailComposeViewController::send() {
    // One handover at a time: a second press of Send while the first is pending would send the
    // message twice. This is the one case that returns false; how the sending ended is told
    // through finish.
    if (sending_) return false;
    // The mail program asks for any recipient still missing, so a message
    // without one goes too.
    std::weak_ptr<ui::ViewController> weak = weak_from_this();
    // Set before the call, because a client may run the callback inside handOver, as the recorder
    // does. Set afterwards, it would undo the callback's reset and block later sends.
    sending_ = true;
    const bool handedOver = currentMailClient()->handOver(message(), [weak](bool taken) {
        // The sheet may be gone by the time the answer comes. The controller must be owned by a
        // shared_ptr, or this is null and the answer is lost; the strong pointer also keeps it
        // alive through finish.
        auto self = std::static_pointer_cast<MailComposeViewController>(weak.lock());
        if (!self) return;
        // Cleared before the delegate is told, so it may call send again from there.
        self->sending_ = false;
        if (taken)
            self->finish(MailComposeResult::Sent, {});
        else
            self->keepInOutbox(self->texts_.notTaken);
    });
    if (!handedOver) {
        // Refused at once, so the flag is reset here rather than by the callback, and the message
        // goes to the outbox.
        sending_ = false;
        keepInOutbox(texts_.noMailProgram);
    }
    return true;
}

// The reason travels on either way: beside Saved on its own, so the delegate can say why the mail
// was not sent, and beside Failed with the write error after it.
void MailComposeViewController::keepInOutbox(const std::string& why) {
    std::string error;
    // The delegate hears of a failure and tells it: the writer says nothing.
    auto written = writeInto(outboxFolder(), error, foundation::SaveFailureTold::ByCaller);
    if (!written) {
        finish(MailComposeResult::Failed, why + " " + error);
        return;
    }
    lastFile_ = *written;
    finish(MailComposeResult::Saved, why);
}

void MailComposeViewController::cancel() {
    // With a screen this just shows the question, and the delegate hears nothing until one of the
    // panel's buttons is chosen.
    if (draftChoice_) draftChoice_->setHidden(false);
    else deleteDraft();  // no screen to ask on
}

bool MailComposeViewController::isAskingAboutDraft() const { return draftChoice_ && !draftChoice_->isHidden(); }

bool MailComposeViewController::keyDown(const ui::KeyPress& key) {
    if (key.key != ui::Key::Escape) return ui::ViewController::keyDown(key);
    // Escape closes the question if it is open and otherwise acts as Cancel, so pressing it twice
    // returns to the message.
    if (isAskingAboutDraft())
        draftChoice_->setHidden(true);
    else
        cancel();
    return true;
}

void MailComposeViewController::deleteDraft() {
    if (draftChoice_) draftChoice_->setHidden(true);
    // No file is removed and content_ keeps its message; the delegate just hears that the sheet
    // was cancelled.
    finish(MailComposeResult::Cancelled, {});
}

void MailComposeViewController::saveDraft() {
    // The question goes away before writing, so it does not stay open over the sheet when the save
    // fails.
    if (draftChoice_) draftChoice_->setHidden(true);
    std::string error;
    auto written = writeInto(draftsFolder(), error, foundation::SaveFailureTold::ByCaller);
    if (!written) {
        finish(MailComposeResult::Failed, error);
        return;
    }
    lastFile_ = *written;
    finish(MailComposeResult::Saved, {});
}

// Saves the draft without ending the sheet: finish is not called, and the answer is the return
// value alone.
bool MailComposeViewController::keepAsDraft() {
    std::string error;
    // No delegate hears of it: the writer tells a failure.
    auto written = writeInto(draftsFolder(), error, foundation::SaveFailureTold::ByWriter);
    if (!written) return false;
    lastFile_ = *written;
    return true;
}

void MailComposeViewController::finish(MailComposeResult result, const std::string& error) {
    // Does not close the sheet; that is left to the delegate, and without one the result goes
    // untold.
    if (delegate_) delegate_->mailComposeController(*this, result, error);
}

// ---- the screen ------------------------------------------------------------------

void MailComposeViewController::loadView() {
    // Builds the views from top to bottom for the size of the screen, with resizing masks to
    // follow later changes. Subviews added later lie above earlier ones, which is why the draft
    // question comes last.
    const ui::Rect screen = ui::Screen::main().applicationFrame();
    auto root = std::make_shared<ui::View>(ui::Rect(0, 0, screen.width(), screen.height()));
    root->setBackgroundColor(ui::Color::whiteColor());
    root->setAutoresizingMask(ui::kAutoresizingFlexibleWidth | ui::kAutoresizingFlexibleHeight);
    const double w = root->bounds().width();

    auto bar = std::make_shared<Bar>(ui::Rect(0, 0, w, kBarHeight));
    bar->setAutoresizingMask(ui::kAutoresizingFlexibleWidth);
    cancelButton_ = std::make_shared<BarButton>(ui::Rect(6, 7, 62, 30), texts_.cancel, ui::Color::white(0.12));
    cancelButton_->addTarget(this, [this](ui::Control&, const ui::Event*) { cancel(); }, ui::kControlEventTouchUpInside);
    sendButton_ = std::make_shared<BarButton>(ui::Rect(w - 68, 7, 62, 30), texts_.send, ui::Color::rgb255(30, 90, 200));
    sendButton_->setAutoresizingMask(ui::kAutoresizingFlexibleLeftMargin);
    sendButton_->addTarget(this, [this](ui::Control&, const ui::Event*) { send(); }, ui::kControlEventTouchUpInside);
    // On a sheet 320 wide, Cancel ends at 68, the title runs from 74 to 246 and Send starts at
    // 252, with 6 units between them.
    titleLabel_ = std::make_shared<ui::Label>(ui::Rect(74, 0, w - 148, kBarHeight));
    titleLabel_->setBackgroundColor(std::nullopt);
    titleLabel_->setOpaque(false);
    titleLabel_->setTextColor(ui::Color::whiteColor());
    titleLabel_->setShadowColor(ui::Color(0, 0, 0, 0.6));
    titleLabel_->setFont(ui::Font::boldSystem(18));
    titleLabel_->setTextAlignment(ui::TextAlignment::Center);
    titleLabel_->setAdjustsFontSizeToFitWidth(true);
    titleLabel_->setMinimumFontSize(13);
    bar->addSubview(cancelButton_);
    bar->addSubview(sendButton_);
    bar->addSubview(titleLabel_);
    root->addSubview(bar);

    auto& m = content_->message;
    // Makes a caption row with a single-line field in it and stores the field in the member passed
    // by reference.
    auto addRow = [&](double y, const std::string& caption, std::shared_ptr<Field>& field,
                      std::function<void(const std::string&)> changed) {
        auto row = std::make_shared<Row>(ui::Rect(0, y, w, kRowHeight), caption);
        row->setAutoresizingMask(ui::kAutoresizingFlexibleWidth);
        // Starts at 1 and is 42 high in a row of 44, so it ends at 43 and leaves the separator in
        // the last unit uncovered.
        field = std::make_shared<Field>(ui::Rect(kLabelWidth, 1, w - kLabelWidth - 6, kRowHeight - 2), false,
                                        std::move(changed));
        field->setAutoresizingMask(ui::kAutoresizingFlexibleWidth);
        row->addSubview(field);
        root->addSubview(row);
    };
    addRow(kBarHeight, texts_.to, toField_, [this](const std::string& t) {
        content_->message.to = splitAddresses(t);
        noteEdit();
        // Safe while typing, since refresh does not write into the field that has the focus.
        refresh();
    });
    addRow(kBarHeight + kRowHeight, texts_.ccBcc, ccField_, [this](const std::string& t) {
        content_->message.cc = splitAddresses(t);
        noteEdit();
    });
    addRow(kBarHeight + 2 * kRowHeight, texts_.subject, subjectField_, [this](const std::string& t) {
        content_->message.subject = t;
        noteEdit();
        // The title of the sheet follows the subject as it is typed.
        refresh();
    });

    const double bodyTop = kBarHeight + 3 * kRowHeight;
    const double attachmentsHeight = 44;
    // The body takes what the bar, three rows and the attachment strip leave: on a sheet 460 high
    // it starts at 176 and is 240 high.
    const ui::Rect bodyFrame(0, bodyTop, w, root->bounds().height() - bodyTop - attachmentsHeight);
    bodyField_ = std::make_shared<Field>(bodyFrame, true, [this](const std::string& t) {
        // With an HTML body this field is hidden and empty, and its text must not replace the
        // page.
        if (!content_->message.bodyIsHTML) content_->message.body = t;
        noteEdit();
    });
    bodyField_->setAutoresizingMask(ui::kAutoresizingFlexibleWidth | ui::kAutoresizingFlexibleHeight);
    root->addSubview(bodyField_);
    // An HTML body shows as it will look; it is not edited. A page wider
    // than the sheet (a schedule of large amounts) shows whole, shrunk to the
    // sheet's width: the mail keeps its type size for a wider reader.
    htmlBody_ = std::make_shared<WebView>(bodyFrame);
    htmlBody_->setScalesPageToFit(true);
    htmlBody_->setAutoresizingMask(ui::kAutoresizingFlexibleWidth | ui::kAutoresizingFlexibleHeight);
    root->addSubview(htmlBody_);

    attachmentsView_ = std::make_shared<ui::View>(ui::Rect(0, bodyFrame.maxY(), w, attachmentsHeight));
    attachmentsView_->setBackgroundColor(ui::Color::white(0.95));
    attachmentsView_->setAutoresizingMask(ui::kAutoresizingFlexibleWidth | ui::kAutoresizingFlexibleTopMargin);
    root->addSubview(attachmentsView_);

    // Cancel asks what becomes of the draft, over a dimmed sheet.
    draftChoice_ = std::make_shared<ui::View>(root->bounds());
    draftChoice_->setBackgroundColor(ui::Color(0, 0, 0, 0.45));
    draftChoice_->setAutoresizingMask(ui::kAutoresizingFlexibleWidth | ui::kAutoresizingFlexibleHeight);
    // Three buttons at a step of 52, plus 12, make a panel 168 high. The buttons start at 10, 62
    // and 114 and are 44 high, so the last ends at 158.
    const double panelTop = root->bounds().height() - 3 * 52 - 12;
    auto panel = std::make_shared<ui::View>(ui::Rect(0, panelTop, w, root->bounds().height() - panelTop));
    panel->setBackgroundColor(ui::Color::rgb255(40, 42, 50, 0.96));
    panel->setAutoresizingMask(ui::kAutoresizingFlexibleWidth | ui::kAutoresizingFlexibleTopMargin);
    deleteButton_ = std::make_shared<BarButton>(ui::Rect(20, 10, w - 40, 44), texts_.deleteDraft, ui::Color::rgb255(190, 25, 25));
    saveButton_ = std::make_shared<BarButton>(ui::Rect(20, 62, w - 40, 44), texts_.saveDraft, ui::Color::white(0.45));
    auto keepEditing = std::make_shared<BarButton>(ui::Rect(20, 114, w - 40, 44), texts_.cancel, ui::Color::white(0.15));
    for (ui::Button* b : {deleteButton_.get(), saveButton_.get(), static_cast<ui::Button*>(keepEditing.get())}) b->titleLabel()->setFont(ui::Font::boldSystem(17));
    deleteButton_->addTarget(this, [this](ui::Control&, const ui::Event*) { deleteDraft(); }, ui::kControlEventTouchUpInside);
    saveButton_->addTarget(this, [this](ui::Control&, const ui::Event*) { saveDraft(); }, ui::kControlEventTouchUpInside);
    // Back to the message: the question is hidden and the delegate is not told.
    keepEditing->addTarget(this, [this](ui::Control&, const ui::Event*) { draftChoice_->setHidden(true); },
                           ui::kControlEventTouchUpInside);
    panel->addSubview(deleteButton_);
    panel->addSubview(saveButton_);
    panel->addSubview(keepEditing);
    draftChoice_->addSubview(panel);
    draftChoice_->setHidden(true);
    root->addSubview(draftChoice_);

    // Has to come before refresh, which returns at once while no view is loaded.
    setView(root);
    toField_->setText(join(m.to));
    ccField_->setText(join(m.cc.empty() ? m.bcc : m.cc));
    subjectField_->setText(m.subject);
    // The field stays empty for an HTML body, which is shown by the web view in the same place.
    bodyField_->setText(m.bodyIsHTML ? std::string() : m.body);
    refresh();
}

void MailComposeViewController::viewDidAppear(bool) {
    // Typing starts where the message most needs it.
    if (content_->message.to.empty())
        toField_->becomeFirstResponder();
    else
        bodyField_->becomeFirstResponder();
}

// Called from the field callbacks, not from the setters, so filling the message by program does
// not count as an edit.
void MailComposeViewController::noteEdit() {
    edited_ = true;
    if (delegate_) delegate_->mailComposeControllerDidEdit(*this);
}

void MailComposeViewController::refresh() {
    // The views used below do not exist before loadView.
    if (!isViewLoaded()) return;
    const auto& m = content_->message;
    const std::string title = m.subject.empty() ? texts_.newMessage : m.subject;
    // A subject too long for one line at the smallest size takes two
    // smaller ones; one the user made longer still may shorten.
    const bool twoLines = gfx::defaultTextMetrics().measureLine(title, ui::Font::boldSystem(13)).width >
                          titleLabel_->bounds().width();
    // With a title 172 wide, a subject that measures 200 at size 13 gets two lines, from size 15
    // down to 11. One that measures 150 stays on one line and starts from 18.
    titleLabel_->setFont(ui::Font::boldSystem(twoLines ? 15 : 18));
    titleLabel_->setMinimumFontSize(twoLines ? 11 : 13);
    titleLabel_->setNumberOfLines(twoLines ? 2 : 1);
    titleLabel_->setLineBreakMode(twoLines ? ui::LineBreakMode::WordWrap : ui::LineBreakMode::TailTruncation);
    titleLabel_->setTextMayShorten(true);
    titleLabel_->setText(title);
    sendButton_->setEnabled(true);
    // The field with the focus is left alone: writing into it would drop the selection and disturb
    // the typing.
    if (subjectField_->text() != m.subject && !subjectField_->isFirstResponder()) subjectField_->setText(m.subject);
    // Compares the parsed addresses, not the strings, so spacing or a trailing comma alone does
    // not cause a rewrite.
    if (!toField_->isFirstResponder() && splitAddresses(toField_->text()) != m.to) toField_->setText(join(m.to));
    // The one copies line shows the copies, or the blind copies when there
    // are none, as the sheet first showed them (a kept draft fills them in).
    const std::vector<std::string>& copies = m.cc.empty() ? m.bcc : m.cc;
    if (!ccField_->isFirstResponder() && splitAddresses(ccField_->text()) != copies) ccField_->setText(join(copies));

    // Both views fill the same frame, so exactly one of them is visible.
    bodyField_->setHidden(m.bodyIsHTML);
    htmlBody_->setHidden(!m.bodyIsHTML);
    if (m.bodyIsHTML) htmlBody_->loadHTMLString(m.body);
    else if (!bodyField_->isFirstResponder() && bodyField_->text() != m.body) bodyField_->setText(m.body);

    // One tag per attachment: its name and size.
    for (auto sub : std::vector(attachmentsView_->subviews())) sub->removeFromSuperview();
    attachmentsView_->setHidden(m.attachments.empty());
    // Tags are 144 wide at a step of 152, which puts them at 8, 160, 312 and so on.
    double x = 8;
    for (const auto& a : m.attachments) {
        auto chip = std::make_shared<ui::Label>(ui::Rect(x, 8, 144, 28));
        chip->setBackgroundColor(ui::Color::rgb255(220, 228, 240));
        chip->setFont(ui::Font::system(12));
        chip->setTextAlignment(ui::TextAlignment::Center);
        // Rounded up to whole kilobytes: 1 byte and 1024 bytes show as 1 KB, 1025 bytes as 2 KB,
        // and an empty attachment as 0 KB.
        const auto kb = (a.data.size() + 1023) / 1024;
        chip->setText((a.fileName.empty() ? std::string("attachment") : a.fileName) + " (" +
                      std::to_string(kb) + " KB)");
        attachmentsView_->addSubview(chip);
        x += 152;
    }
}

}  // namespace services
