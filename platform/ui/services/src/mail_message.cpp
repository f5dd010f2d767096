/*
 * Turns a MailMessage into the text of a mail file in MIME format. formatMessage drives it: header
 * lines come first, then either the body part alone or a multipart/mixed block of the body and its
 * attachments. An HTML body also goes through plainTextFromHtml, so that both versions travel in
 * one multipart/alternative block. Header text beyond printable ASCII becomes encoded words before
 * headerLine folds it. Each part string carries its own Content-Type header and blank line, so
 * parts can be joined without knowing what is in them.
 */
#include "services/mail_message.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>

#include "base64.h"
#include "foundation/identifiers.h"
#include "foundation/time_zone.h"

namespace services {

namespace {

// Holds for quoted-printable text and for the base64 of attachments; MIME allows at most 76
// characters in an encoded line.
constexpr std::size_t kLineLimit = 76;
constexpr const char* kCrlf = "\r\n";
// Bytes per encoded word: 52 base64 characters, so "Subject: " and the
// word stay within a 78-character line.
constexpr std::size_t kEncodedWordBytes = 39;

// Control characters fail the test too, so a subject holding a tab or a line break is encoded
// rather than written as it is. Empty text passes.
bool isPlainAscii(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return u >= 0x20 && u < 0x7f;
    });
}

// Bytes of one UTF-8 character starting with `lead`.
std::size_t utf8Width(unsigned char lead) {
    // The top bits of the lead byte give the length: 0xC3 >> 5 is 0x6, so two bytes. Continuation
    // and invalid bytes count as one, so a scan moves on even through broken UTF-8.
    if (lead < 0x80) return 1;
    if ((lead >> 5) == 0x6) return 2;
    if ((lead >> 4) == 0xE) return 3;
    if ((lead >> 3) == 0x1E) return 4;
    return 1;
}

// "Header: value" folded at blanks so that no line passes 78 characters.
std::string headerLine(std::string_view name, std::string_view value) {
    std::string line = std::string(name) + ": ";
    std::size_t column = line.size();
    std::size_t start = 0;
    while (start < value.size()) {
        // Searching from start + 1 leaves each blank at the front of the word after it. When a
        // line is broken there, that blank becomes the leading space that marks a continuation
        // line.
        auto space = value.find(' ', start + 1);
        if (space == std::string_view::npos) space = value.size();
        const std::string_view word = value.substr(start, space - start);
        // The test against name.size() + 2 prevents a break directly after "Name: ", which would
        // leave the first line without a value.
        if (column + word.size() > 78 && column > name.size() + 2 && word.starts_with(' ')) {
            line += kCrlf;
            column = 0;
        }
        line += word;
        column += word.size();
        start = space;
    }
    return line + kCrlf;
}

// A display name with its address; a display name beyond ASCII is encoded.
std::string encodeAddress(std::string_view address) {
    const auto open = address.rfind('<');
    // An address without "<" has no display name to encode, so it is returned unchanged, as is one
    // that is ASCII throughout.
    if (open == std::string_view::npos || isPlainAscii(address)) return std::string(address);
    std::string_view name = address.substr(0, open);
    while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
    // The quotes only delimit the name; left in, they would be encoded with it and shown as part
    // of it.
    if (name.size() >= 2 && name.front() == '"' && name.back() == '"') name = name.substr(1, name.size() - 2);
    return encodeHeaderText(name) + " " + std::string(address.substr(open));
}

// Empty entries are skipped without leaving a stray comma. A list of nothing but empty entries
// gives an empty string, and formatMessage then omits the header.
std::string addressList(const std::vector<std::string>& addresses) {
    std::string list;
    for (const auto& a : addresses) {
        if (a.empty()) continue;
        if (!list.empty()) list += ", ";
        list += encodeAddress(a);
    }
    return list;
}

// A filename parameter: plain when ASCII without quotes, else RFC 2231.
std::string fileNameParameter(std::string_view key, std::string_view name) {
    if (isPlainAscii(name) && name.find('"') == std::string_view::npos && name.find('\\') == std::string_view::npos)
        return std::string(key) + "=\"" + std::string(name) + "\"";
    // The extended form names its charset, leaves the language between the two quotes empty and
    // writes other bytes as %XX: a blank becomes %20 and "é" becomes %C3%A9.
    std::string value = std::string(key) + "*=UTF-8''";
    for (char c : name) {
        const auto u = static_cast<unsigned char>(c);
        if (std::isalnum(u) || std::string_view("!#$&+-.^_`|~").find(c) != std::string_view::npos) {
            value += c;
        } else {
            // Three characters and the terminating null.
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", u);
            value += hex;
        }
    }
    return value;
}

// Parts end without a line break: the one before the next boundary line
// belongs to that line, so what is read back is exactly what was written.
std::string textPart(std::string_view subtype, std::string_view text) {
    // The doubled line break ends the part's headers; the encoded text follows at once.
    return std::string("Content-Type: text/") + std::string(subtype) + "; charset=utf-8" + kCrlf +
           "Content-Transfer-Encoding: quoted-printable" + kCrlf + kCrlf + encodeQuotedPrintable(text);
}

// Parts between boundary lines, then the closing boundary.
std::string multipart(std::string_view subtype, const std::string& boundary, const std::vector<std::string>& parts) {
    std::string out = "Content-Type: multipart/" + std::string(subtype) + ";" + kCrlf + " boundary=\"" + boundary +
                      "\"" + kCrlf + kCrlf;
    // Text before the first boundary is ignored by MIME readers and shows up only in programs that
    // don't know the format.
    if (subtype == "mixed") out += std::string("This is a message in MIME format.") + kCrlf;
    // The parentheses build a std::string first; kCrlf + "--" would add two character pointers and
    // not compile.
    for (const auto& part : parts) out += kCrlf + ("--" + boundary) + kCrlf + part;
    return out + kCrlf + "--" + boundary + "--" + kCrlf;
}

// In multipart/alternative the last part a reader can display is the preferred one, so the plain
// text has to come before the HTML.
std::string bodyPart(const MailMessage& m, const std::string& boundary) {
    if (!m.bodyIsHTML) return textPart("plain", m.body);
    return multipart("alternative", boundary, {textPart("plain", plainTextFromHtml(m.body)), textPart("html", m.body)});
}

std::string attachmentPart(const MailAttachment& a) {
    const std::string name = a.fileName.empty() ? "attachment" : a.fileName;
    const std::string type = a.mimeType.empty() ? "application/octet-stream" : a.mimeType;
    // Each parameter sits on a continuation line, so it needs the blank in front of it.
    return "Content-Type: " + type + ";" + kCrlf + " " + fileNameParameter("name", name) + kCrlf +
           "Content-Disposition: attachment;" + kCrlf + " " + fileNameParameter("filename", name) + kCrlf +
           "Content-Transfer-Encoding: base64" + kCrlf + kCrlf + detail::encodeBase64(a.data, kLineLimit);
}

}  // namespace

// Every kind of line break, "\r\n", "\n" or "\r", comes out as CRLF. Other bytes go through emit,
// which keeps the column count for soft breaks.
std::string encodeQuotedPrintable(std::string_view text) {
    std::string out;
    std::size_t column = 0;
    // A piece is written whole, so a soft break can't split an "=XX" escape. At column 72 a
    // three-character escape still fits, giving 75; at column 73 it goes to the next line.
    auto emit = [&](std::string_view piece) {
        // A soft break keeps room for the "=" that ends a broken line.
        if (column + piece.size() > kLineLimit - 1) {
            out += "=\r\n";
            column = 0;
        }
        out += piece;
        column += piece.size();
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;  // the \n makes the break
        if (c == '\n' || c == '\r') {
            out += kCrlf;
            column = 0;
            continue;
        }
        const auto u = static_cast<unsigned char>(c);
        // Blanks and tabs at the end of a line may be lost in transport, so there they are
        // escaped: "a \n" becomes "a=20" and a CRLF.
        const bool lineEnds = i + 1 == text.size() || text[i + 1] == '\n' || text[i + 1] == '\r';
        const bool literal = (u >= 33 && u <= 126 && c != '=') || ((c == ' ' || c == '\t') && !lineEnds);
        if (literal) {
            emit(std::string_view(&c, 1));
        } else {
            char hex[4];
            std::snprintf(hex, sizeof hex, "=%02X", u);
            emit(hex);
        }
    }
    return out;
}

std::string encodeHeaderText(std::string_view text) {
    if (isPlainAscii(text)) return std::string(text);
    // Encoded words of whole characters, each at most 75 characters long.
    std::string out;
    std::size_t start = 0;
    // Each pass takes as many whole characters as fit into 39 bytes. Twenty "é" are 40 bytes, so
    // the first word takes 19 of them (38 bytes) and the second word the last one.
    while (start < text.size()) {
        std::size_t end = start;
        while (end < text.size()) {
            const std::size_t width = utf8Width(static_cast<unsigned char>(text[end]));
            if (end + width - start > kEncodedWordBytes) break;
            end += width;
        }
        if (end == start) end = std::min(text.size(), start + utf8Width(static_cast<unsigned char>(text[start])));
        // A character cut off at the end of the text can push end past its size; substr then stops
        // at the last byte and the outer loop ends.
        const std::string_view chunk = text.substr(start, end - start);
        // Readers drop the blank between two encoded words, so the text joins up again, while
        // headerLine gets a place to fold.
        if (!out.empty()) out += " ";
        out += "=?UTF-8?B?" +
               detail::encodeBase64(std::span(reinterpret_cast<const std::uint8_t*>(chunk.data()), chunk.size())) + "?=";
        start = end;
    }
    return out;
}

std::string formatMailDate(foundation::Date date) {
    // Day 0, 1970-01-01, was a Thursday, so the table starts there. The names are fixed English
    // ones because the mail date format demands them in any locale.
    static constexpr const char* kDays[] = {"Thu", "Fri", "Sat", "Sun", "Mon", "Tue", "Wed"};
    static constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                              "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const int offset = foundation::TimeZone::system().offsetFromGMT(date);
    const auto local = static_cast<std::int64_t>(std::floor(date.secondsSince1970)) + offset;
    // Division rounds toward zero, so negative times are shifted to round down. One second before
    // 1970 gives day -1 and second 86399, not day 0 and second -1.
    std::int64_t days = local >= 0 ? local / 86400 : (local - 86399) / 86400;
    const std::int64_t secondOfDay = local - days * 86400;
    // The remainder can be negative before 1970; adding 7 brings it into range, so day -1 gives
    // index 6, "Wed".
    const char* weekday = kDays[((days % 7) + 7) % 7];
    // Civil date from the day number (days since 1970-01-01).
    days += 719468;
    // The shift moves day 0 to 1 March of year 0. Years then start in March, which puts the leap
    // day last, and every era of 400 years has 146097 days.
    const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const std::int64_t doe = days - era * 146097;
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // mp counts months from March. For 1970-01-01, doe is 135080, yoe 369 and doy 306, so mp is
    // 10: day 1, month 1, and the year 369 + 1600 + 1 = 1970.
    const std::int64_t mp = (5 * doy + 2) / 153;
    const int day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    const int month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    const std::int64_t year = yoe + era * 400 + (month <= 2);
    // The sign is written separately, so hours and minutes come from the absolute value: an offset
    // of -12600 seconds is 210 minutes and prints as -0330.
    const int zone = std::abs(offset) / 60;
    char text[64];
    std::snprintf(text, sizeof text, "%s, %02d %s %04lld %02d:%02d:%02d %c%02d%02d", weekday, day, kMonths[month - 1],
                  static_cast<long long>(year), static_cast<int>(secondOfDay / 3600),
                  static_cast<int>(secondOfDay / 60 % 60), static_cast<int>(secondOfDay % 60), offset < 0 ? '-' : '+',
                  zone / 60, zone % 60);
    return text;
}

// Works in one pass over the bytes: tags become line breaks, tabs or nothing, known entities are
// replaced, and the rest is copied.
std::string plainTextFromHtml(std::string_view html) {
    struct Entity {
        std::string_view name;
        std::string_view text;
    };
    static constexpr Entity kEntities[] = {{"&amp;", "&"}, {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""},
                                           {"&#39;", "'"}, {"&apos;", "'"}, {"&nbsp;", " "}};
    std::string out;
    int cellsInRow = 0;
    for (std::size_t i = 0; i < html.size();) {
        if (html[i] == '<') {
            const auto close = html.find('>', i);
            // A "<" that is never closed ends the text; what follows it is dropped.
            if (close == std::string_view::npos) break;
            const bool closing = i + 1 < close && html[i + 1] == '/';
            std::string tag;
            for (std::size_t k = i + (closing ? 2 : 1); k < close && tag.size() < 8; ++k) {
                const char c = html[k];
                if (c == ' ' || c == '/' || c == '\t' || c == '\n') break;
                tag += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            }
            // Text of scripts and styles is no text to read.
            if (!closing && (tag == "style" || tag == "script")) {
                const auto end = html.find("</" + tag, close);
                const auto endClose = end == std::string_view::npos ? end : html.find('>', end);
                i = endClose == std::string_view::npos ? html.size() : endClose + 1;
                continue;
            }
            static constexpr std::string_view kBlocks[] = {"br", "p", "div", "tr", "li", "h1", "h2", "h3",
                                                           "h4", "h5", "h6", "table", "ul", "ol", "pre"};
            const bool block = std::find(std::begin(kBlocks), std::end(kBlocks), tag) != std::end(kBlocks);
            // Opening and closing tags both ask for a line break, but one is added only when none
            // is there yet: "<p>a</p><p>b</p>" gives "a", one break and "b".
            if (block && !out.empty() && out.back() != '\n') {
                while (!out.empty() && out.back() == ' ') out.pop_back();
                out += '\n';
            }
            if (tag == "tr") cellsInRow = 0;
            // Only the second and later cells of a row get a tab in front, so a row of two cells
            // reads as "a", tab, "b".
            if (!closing && (tag == "td" || tag == "th") && cellsInRow++ > 0) out += '\t';
            i = close + 1;
            continue;
        }
        if (html[i] == '&') {
            const auto* e = std::find_if(std::begin(kEntities), std::end(kEntities),
                                         [&](const Entity& en) { return html.substr(i).starts_with(en.name); });
            if (e != std::end(kEntities)) {
                out += e->text;
                // The replacement is not scanned again, so "&amp;lt;" yields the text "&lt;" and
                // not "<". An unknown entity falls through and is copied as it stands.
                i += e->name.size();
                continue;
            }
        }
        if (html[i] == '\n' || html[i] == '\r') {
            // A line break in the source is only white space, so "\r\n" or several breaks in a row
            // shrink to one blank.
            if (!out.empty() && out.back() != ' ' && out.back() != '\n') out += ' ';
        } else {
            out += html[i];
        }
        ++i;
    }
    while (!out.empty() && (out.back() == '\n' || out.back() == ' ')) out.pop_back();
    return out;
}

std::string formatMessage(const MailMessage& m) {
    // The id is kept without angle brackets; they are added when the header is written.
    const std::string id = m.messageId.empty() ? foundation::makeUuid() + "@zorvex.local" : m.messageId;
    std::string out;
    out += headerLine("From", encodeAddress(m.from));
    if (const auto to = addressList(m.to); !to.empty()) out += headerLine("To", to);
    if (const auto cc = addressList(m.cc); !cc.empty()) out += headerLine("Cc", cc);
    // Kept in the file: a mail program sending it from the outbox needs them.
    if (const auto bcc = addressList(m.bcc); !bcc.empty()) out += headerLine("Bcc", bcc);
    out += headerLine("Subject", encodeHeaderText(m.subject));
    out += headerLine("Date", formatMailDate(m.date));
    out += headerLine("Message-ID", "<" + id + ">");
    out += headerLine("MIME-Version", "1.0");

    // Boundaries start with "=_", which neither quoted-printable nor base64
    // text can hold, so no content can end a part early.
    std::string tag = foundation::makeUuid();
    std::erase(tag, '-');
    // Both boundaries share the tag but differ in prefix, so the nested multipart can't be closed
    // by a line of the outer one.
    const std::string alternative = "=_alt_" + tag;
    if (m.attachments.empty()) {
        // The body part begins with its own headers, so it is appended straight after
        // MIME-Version; a blank line between them would end the headers too early.
        const std::string body = bodyPart(m, alternative);
        // A single part ends with a soft line break, so the file ends with a
        // line break while the text read back keeps its own last line.
        const bool endsWithBreak = body.ends_with(kCrlf);
        return out + body + (m.bodyIsHTML || endsWithBreak ? "" : "=\r\n");
    }
    std::vector<std::string> parts{bodyPart(m, alternative)};
    // A nested multipart ends in its own closing line; its final line break
    // is the one the next boundary line takes.
    if (m.bodyIsHTML && parts.back().ends_with(kCrlf)) parts.back().resize(parts.back().size() - 2);
    for (const auto& a : m.attachments) parts.push_back(attachmentPart(a));
    return out + multipart("mixed", "=_mixed_" + tag, parts);
}

}  // namespace services
