// A mail message and its standard form (RFC 5322 with MIME), as written to
// an .eml file: headers with encoded words for text beyond ASCII, a plain or
// HTML body (an HTML body travels with a plain-text version of itself), and
// attachments in base64.
//
//   services::MailMessage m;
//   m.to = {"friend@example.org"};
//   m.subject = "Zorvex Pro";
//   m.body = "<b>42</b>";
//   m.bodyIsHTML = true;
//   std::string eml = services::formatMessage(m);
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/value.h"

namespace services {

struct MailAttachment {
    std::vector<std::uint8_t> data;
    std::string mimeType = "application/octet-stream";
    std::string fileName;
};

struct MailMessage {
    std::string from;  // "Name <address>" or an address
    std::vector<std::string> to, cc, bcc;
    std::string subject;
    std::string body;
    bool bodyIsHTML = false;
    std::vector<MailAttachment> attachments;
    foundation::Date date;   // when it was written
    std::string messageId;   // without angle brackets; made up when empty
};

// The whole message with CR LF line ends, no line longer than 78 characters.
std::string formatMessage(const MailMessage& message);

// The text a reader sees of an HTML body: tags dropped, line breaks for
// <br>, paragraphs and rows, the common entities decoded.
std::string plainTextFromHtml(std::string_view html);

// Pieces of the standard form, for reuse and tests.
std::string encodeQuotedPrintable(std::string_view text);
// The header value as is when it is plain ASCII, else as UTF-8 encoded words.
std::string encodeHeaderText(std::string_view text);
// "Thu, 02 Jan 2020 01:00:00 +0100" in the device's zone.
std::string formatMailDate(foundation::Date date);

}  // namespace services
