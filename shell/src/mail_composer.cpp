/*
 * Offers a message through the installed mail sheet or, when there is none or it cannot send, as a
 * mailto link handed to the URL opener. Both ways read the same info dictionary, but the link
 * carries only recipient, subject and body. Only the sheet reports a result; it goes to the
 * caller's delegate or, without one, to the composer itself, which answers with an alert.
 */
#include "shell/mail_composer.h"

#include "foundation/file_system.h"
#include "shell/language_manager.h"
#include "shell/shell_services.h"

namespace {

// Holds null until setMailSheetService is called. The holder shares ownership of the service; the
// raw pointer from mailSheetService() carries none.
std::shared_ptr<MailSheetService>& installedSheet() {
    static std::shared_ptr<MailSheetService> sheet;
    return sheet;
}

// Percent-escapes everything but the unreserved characters and `keep`.
std::string escapeMailPart(std::string_view text, std::string_view keep = {}) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    // Unsigned, since a negative char would give a negative index into kHex. Bytes are escaped one
    // by one, so a two-byte UTF-8 character C3 A9 becomes "%C3%A9".
    for (unsigned char c : text) {
        const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                                (c >= '0' && c <= '9') || c == '-' || c == '.' || c == '_' ||
                                c == '~' || keep.find(static_cast<char>(c)) != std::string_view::npos;
        if (unreserved) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

// Mail links carry line breaks as CRLF.
std::string withCrLf(std::string_view text) {
    std::string out;
    for (std::size_t k = 0; k < text.size(); ++k) {
        // A line feed that already follows a carriage return gets no second one: "a\nb" gains a
        // "\r", "a\r\nb" stays as it is.
        if (text[k] == '\n' && (k == 0 || text[k - 1] != '\r')) out += '\r';
        out += text[k];
    }
    return out;
}

}  // namespace

MailSheetService* mailSheetService() { return installedSheet().get(); }

void setMailSheetService(std::shared_ptr<MailSheetService> service) {
    installedSheet() = std::move(service);
}

MailMessage QMMailComposer::messageFromInfo(const foundation::Dictionary& info) {
    MailMessage message;
    message.form = info.getString(MailComposerInfo_Form);
    message.subject = info.getString(MailComposerInfo_Subject);
    if (info.contains(MailComposerInfo_ToRecipients))
        message.toRecipients.push_back(info.getString(MailComposerInfo_ToRecipients));
    message.body = info.getString(MailComposerInfo_Body);
    message.isHTML = info.getBool(MailComposerInfo_isHTMLBody);
    if (info.contains(MailComposerInfo_AttachmentFilePath)) {
        // An attachment that cannot be read is left out, and the message goes on without it.
        if (auto data = foundation::readFileBytes(info.getString(MailComposerInfo_AttachmentFilePath)))
            message.attachments.push_back({std::move(*data),
                                           info.getString(MailComposerInfo_AttachmentMimeType),
                                           info.getString(MailComposerInfo_AttachmentFileName)});
    }
    return message;
}

std::string QMMailComposer::mailtoURL(const foundation::Dictionary& info) {
    // The address keeps "@" and "+" as they are; in subject and body they are escaped, so "1+1"
    // becomes "1%2B1".
    std::string url = "mailto:" + escapeMailPart(info.getString(MailComposerInfo_ToRecipients), "@+");
    // The first field written takes "?" and the next "&". With an empty subject the body comes
    // first and gets the "?".
    char separator = '?';
    for (auto [field, key] : {std::pair{"subject", MailComposerInfo_Subject},
                              std::pair{"body", MailComposerInfo_Body}}) {
        const std::string value = info.getString(key);
        if (value.empty()) continue;
        url += separator;
        url.append(field).append("=").append(escapeMailPart(withCrLf(value)));
        separator = '&';
    }
    return url;
}

void QMMailComposer::showMailComposerFromViewController(MailComposeDelegate* controller,
                                                        std::optional<foundation::Dictionary> info) {
    vcDelegate_ = controller ? controller : this;
    dictMailInfo_ = std::move(info);
    if (!dictMailInfo_) return;

    MailSheetService* sheet = mailSheetService();
    if (sheet && sheet->canSendMail()) {
        // Copied, so that a later call which changes vcDelegate_ does not redirect this sheet's
        // result. The receiver has to live until the sheet reports.
        MailComposeDelegate* receiver = vcDelegate_;
        sheet->presentMailSheet(messageFromInfo(*dictMailInfo_), [receiver](MailComposeResult r) {
            receiver->mailComposeControllerDidFinish(r);
        });
    } else {
        urlOpener().openURL(mailtoURL(*dictMailInfo_));
    }
}

void QMMailComposer::mailComposeControllerDidFinish(MailComposeResult result) {
    // Any other result ends without an alert.
    if (result != MailComposeResult::Sent && result != MailComposeResult::Failed) return;
    const LanguageManager& texts = LanguageManager::shared();
    // An alert needs a button to go away, pack or no pack.
    alertPresenter().showAlert(
        AlertRequest::simple(texts.getText("kMailComposer", "More"),
                          result == MailComposeResult::Sent ? texts.getText("kMailSent", "More", kSentMessage)
                                                            : texts.getText("kMailFailed", "More", kFailedMessage),
                          texts.getText("kOK", "More", "OK")));
}

QMMailComposer& sharedMailComposer() {
    static QMMailComposer composer;
    return composer;
}
