// Messages are checked by reading them back with GMime, a mail library of
// its own, so that "standard" means what other mail software reads.
#include <gmime/gmime.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <optional>
#include <sstream>
#include <thread>

#include "foundation/clock.h"
#include "foundation/file_system.h"
#include "foundation/folders.h"
#include "foundation/run_loop.h"
#include "foundation/time_zone.h"
#include "golden.h"
#include "hang_limit.h"
#include "host/headless_host.h"
#include "services/mail_client.h"
#include "services/mail_compose_view_controller.h"
#include "services/mail_message.h"
#include "services/url_service.h"
#include "ui/button.h"
#include "ui/view_controller.h"
#include "ui/window.h"

namespace {

using services::MailComposeResult;
using services::MailMessage;

// ---- reading a message back -------------------------------------------------------

struct Part {
    std::string type;  // "text/html"
    std::string fileName;
    std::string content;  // decoded
};

// What GMime made of one message. When it could not build one, ok stays false and the rest keep
// their defaults. An absent header also leaves an empty string or a date of 0, so look at ok
// first.
struct Parsed {
    bool ok = false;
    std::string from, subject, messageId;
    std::vector<std::string> to, toNames, cc, bcc;
    long long date = 0;
    std::string topType;
    std::vector<Part> parts;  // the leaves, depth first
};

// With names set there is one entry per list member, empty where no display name is given.
// Otherwise groups are left out, since a group has no address of its own, so the two results match
// index by index just for lists without groups.
std::vector<std::string> addresses(InternetAddressList* list, bool names = false) {
    std::vector<std::string> out;
    if (!list) return out;
    for (int i = 0; i < internet_address_list_length(list); ++i) {
        InternetAddress* a = internet_address_list_get_address(list, i);
        if (names) {
            const char* n = internet_address_get_name(a);
            out.push_back(n ? n : "");
        } else if (INTERNET_ADDRESS_IS_MAILBOX(a)) {
            out.push_back(internet_address_mailbox_get_addr(INTERNET_ADDRESS_MAILBOX(a)));
        }
    }
    return out;
}

std::string typeOf(GMimeObject* object) {
    GMimeContentType* ct = g_mime_object_get_content_type(object);
    return std::string(g_mime_content_type_get_media_type(ct)) + "/" + g_mime_content_type_get_media_subtype(ct);
}

// Walks the tree depth first and adds its leaves in order. A multipart adds nothing itself, so
// alternatives nested in a mixed message come out as neighbours. An object that is neither
// multipart nor part, such as an enclosed message, is passed over.
void collect(GMimeObject* object, std::vector<Part>& parts) {
    if (GMIME_IS_MULTIPART(object)) {
        GMimeMultipart* multi = GMIME_MULTIPART(object);
        for (int i = 0; i < g_mime_multipart_get_count(multi); ++i) collect(g_mime_multipart_get_part(multi, i), parts);
        return;
    }
    if (!GMIME_IS_PART(object)) return;
    GMimePart* part = GMIME_PART(object);
    Part p;
    p.type = typeOf(object);
    if (const char* name = g_mime_part_get_filename(part)) p.fileName = name;
    GMimeStream* out = g_mime_stream_mem_new();
    // Writing through the wrapper undoes the transfer encoding but does not convert the character
    // set. The byte array belongs to the stream, so it is copied before the stream is released,
    // and by length, because attachments may hold zero bytes.
    g_mime_data_wrapper_write_to_stream(g_mime_part_get_content(part), out);
    GByteArray* bytes = g_mime_stream_mem_get_byte_array(GMIME_STREAM_MEM(out));
    p.content.assign(reinterpret_cast<const char*>(bytes->data), bytes->len);
    g_object_unref(out);
    parts.push_back(std::move(p));
}

// GMime must be initialised before its first use, which the static does once per process. The
// message, parser and stream are owned here and released at the end. Lists, strings and parts got
// from the message are borrowed from it, so they are copied into the result before it goes.
Parsed parse(const std::string& eml) {
    static const bool ready = [] {
        g_mime_init();
        return true;
    }();
    (void)ready;
    Parsed result;
    GMimeStream* stream = g_mime_stream_mem_new_with_buffer(eml.data(), eml.size());
    GMimeParser* parser = g_mime_parser_new_with_stream(stream);
    GMimeMessage* message = g_mime_parser_construct_message(parser, nullptr);
    if (message) {
        result.ok = true;
        auto from = addresses(g_mime_message_get_from(message));
        result.from = from.empty() ? "" : from[0];
        result.to = addresses(g_mime_message_get_to(message));
        result.toNames = addresses(g_mime_message_get_to(message), true);
        result.cc = addresses(g_mime_message_get_cc(message));
        result.bcc = addresses(g_mime_message_get_bcc(message));
        if (const char* s = g_mime_message_get_subject(message)) result.subject = s;
        if (const char* id = g_mime_message_get_message_id(message)) result.messageId = id;
        if (GDateTime* d = g_mime_message_get_date(message)) result.date = g_date_time_to_unix(d);
        GMimeObject* body = g_mime_message_get_mime_part(message);
        result.topType = typeOf(body);
        collect(body, result.parts);
        g_object_unref(message);
    }
    g_object_unref(parser);
    g_object_unref(stream);
    return result;
}

// 768 bytes with every value three times: zeros, line-end characters and high bytes would show up
// a text conversion, and the length makes an encoder break the data over several lines.
std::vector<uint8_t> everyByte() {
    std::vector<uint8_t> bytes;
    for (int round = 0; round < 3; ++round)
        for (int b = 0; b < 256; ++b) bytes.push_back(static_cast<uint8_t>(b));
    return bytes;
}

MailMessage richMessage() {
    MailMessage m;
    m.from = "Zorvex User <user@example.org>";
    m.to = {"Ana Lúcia <ana@example.org>", "bob@example.org"};
    m.cc = {"carol@example.org"};
    m.bcc = {"dave@example.org"};
    m.subject = "Résultat \xE2\x80\x94 \xCF\x80 \xE2\x89\x88 3.14159 and a subject long enough to need folding";
    m.body = "<html><body><h1>Result</h1><p>x = 42 &amp; y &lt; 7</p><table><tr><td>a</td><td>b</td></tr></table></body></html>";
    m.bodyIsHTML = true;
    // The name is split into two literals because a hex escape takes in every hex digit after it:
    // the e of "es" would otherwise be read as part of the escape.
    m.attachments.push_back({everyByte(), "application/octet-stream", "donn\xC3\xA9" "es.bin"});
    m.attachments.push_back({{'1', ',', '2', '\n'}, "text/csv", "stats.csv"});
    m.date = {1577923200};  // 2020-01-02 00:00 UTC
    m.messageId = "fixed-id@zorvex.local";
    return m;
}

TEST(MailMessage, AnotherMailLibraryReadsBackEveryPart) {
    const Parsed p = parse(services::formatMessage(richMessage()));
    ASSERT_TRUE(p.ok);
    EXPECT_EQ(p.from, "user@example.org");
    EXPECT_EQ(p.to, (std::vector<std::string>{"ana@example.org", "bob@example.org"}));
    EXPECT_EQ(p.toNames[0], "Ana Lúcia");
    EXPECT_EQ(p.cc, (std::vector<std::string>{"carol@example.org"}));
    EXPECT_EQ(p.bcc, (std::vector<std::string>{"dave@example.org"}));
    EXPECT_EQ(p.subject, richMessage().subject);
    EXPECT_EQ(p.messageId, "fixed-id@zorvex.local");
    EXPECT_EQ(p.date, 1577923200);
    EXPECT_EQ(p.topType, "multipart/mixed");
    // The HTML body gives two leaves, a plain text made from it and the HTML itself, followed by
    // the attachments in the order they were added.
    ASSERT_EQ(p.parts.size(), 4u);
    EXPECT_EQ(p.parts[0].type, "text/plain");
    EXPECT_NE(p.parts[0].content.find("x = 42 & y < 7"), std::string::npos) << p.parts[0].content;
    EXPECT_EQ(p.parts[1].type, "text/html");
    EXPECT_EQ(p.parts[1].content, richMessage().body);
    EXPECT_EQ(p.parts[2].fileName, "donn\xC3\xA9" "es.bin");
    EXPECT_EQ(std::vector<uint8_t>(p.parts[2].content.begin(), p.parts[2].content.end()), everyByte());
    EXPECT_EQ(p.parts[3].type, "text/csv");
    EXPECT_EQ(p.parts[3].fileName, "stats.csv");
    EXPECT_EQ(p.parts[3].content, "1,2\n");
}

TEST(MailMessage, LinesAreShortAndEndInCrLf) {
    MailMessage m = richMessage();
    m.body = std::string(500, 'x') + " trailing space \nline two=end\n\xC3\xA9t\xC3\xA9";
    m.bodyIsHTML = false;
    const std::string eml = services::formatMessage(m);
    size_t start = 0;
    while (start < eml.size()) {
        const auto end = eml.find('\n', start);
        ASSERT_NE(end, std::string::npos);
        // A line holds at least its carriage return, which keeps end - 1 inside the line. The
        // length compared leaves out both end characters: with start 0 and the line feed at 79 it
        // is 78, the most allowed.
        ASSERT_GT(end, start);
        EXPECT_EQ(eml[end - 1], '\r') << "bare line feed at " << end;
        EXPECT_LE(end - 1 - start, 78u) << eml.substr(start, end - start);
        start = end + 1;
    }
    const Parsed p = parse(eml);
    ASSERT_EQ(p.parts.size(), 3u);
    // Once decoded, the breaks put into the long run are gone and the space before the line end is
    // still there. Bare line feeds come back as CRLF, the line end of mail text.
    EXPECT_EQ(p.parts[0].content, std::string(500, 'x') + " trailing space \r\nline two=end\r\n\xC3\xA9t\xC3\xA9");
}

TEST(MailMessage, APlainMessageIsOnePart) {
    MailMessage m;
    m.from = "a@example.org";
    m.to = {"b@example.org"};
    m.subject = "Zorvex Pro";
    m.body = "1 + 1 = 2";
    const Parsed p = parse(services::formatMessage(m));
    ASSERT_TRUE(p.ok);
    EXPECT_EQ(p.topType, "text/plain");
    ASSERT_EQ(p.parts.size(), 1u);
    EXPECT_EQ(p.parts[0].content, "1 + 1 = 2");
    EXPECT_EQ(p.subject, "Zorvex Pro");
    EXPECT_FALSE(p.messageId.empty());
}

TEST(MailMessage, QuotedPrintableCases) {
    // A space is encoded where it ends a line or the text; a tab inside a line stays. A lone line
    // feed becomes CRLF, but an existing CRLF is not doubled. In the last case 80 letters are too
    // many for a line of 76: 75 and the = of the soft break fill it, and 5 go to the next.
    const std::pair<std::string, std::string> cases[] = {
        {"plain", "plain"},
        {"a=b", "a=3Db"},
        {"ends with space ", "ends with space=20"},
        {"tab\tinside", "tab\tinside"},
        {"line \nnext", "line=20\r\nnext"},
        {"\xC3\xA9", "=C3=A9"},
        {"crlf\r\nkept", "crlf\r\nkept"},
        {std::string(80, 'a'), std::string(75, 'a') + "=\r\n" + std::string(5, 'a')},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(services::encodeQuotedPrintable(in), out) << in;
}

TEST(MailMessage, TextOfAnHtmlBody) {
    // Paragraphs, list items and breaks are parted by one line feed, with none left at the end;
    // cells are parted by a tab, rows by a line feed. The contents of a style element are dropped,
    // and an unclosed tag is cut off together with the space before it.
    const std::pair<const char*, const char*> cases[] = {
        {"<p>One</p><p>Two</p>", "One\nTwo"},
        {"a<br>b<br/>c", "a\nb\nc"},
        {"<b>1 &lt; 2</b> &amp;&nbsp;3", "1 < 2 & 3"},
        {"<style>p{color:red}</style>text", "text"},
        {"<table><tr><td>x</td><td>y</td></tr><tr><td>z</td></tr></table>", "x\ty\nz"},
        {"broken <tag", "broken"},
        {"<ul><li>one</li><li>two</li></ul>", "one\ntwo"},
    };
    for (const auto& [html, text] : cases) EXPECT_EQ(services::plainTextFromHtml(html), text) << html;
}

TEST(MailMessage, DatesCarryTheDevicesOffset) {
    const foundation::Date newYear{1577923200};  // 2020-01-02 00:00 UTC
    {
        foundation::ScopedSystemTimeZone zone(*foundation::TimeZone::named("Europe/Paris"));
        EXPECT_EQ(services::formatMailDate(newYear), "Thu, 02 Jan 2020 01:00:00 +0100");
    }
    {
        // Five hours back from midnight crosses into the day before, so the weekday and the date
        // have to change along with the hour.
        foundation::ScopedSystemTimeZone zone(*foundation::TimeZone::named("America/New_York"));
        EXPECT_EQ(services::formatMailDate(newYear), "Wed, 01 Jan 2020 19:00:00 -0500");
    }
    {
        foundation::ScopedSystemTimeZone zone(*foundation::TimeZone::named("Asia/Kolkata"));
        EXPECT_EQ(services::formatMailDate(newYear), "Thu, 02 Jan 2020 05:30:00 +0530");
    }
}

TEST(MailMessage, EncodedHeaderWordsStayWithinTheirLength) {
    const std::string longText(200, '\xCF');  // not even valid UTF-8: still encoded, never split oddly
    const std::string encoded = services::encodeHeaderText("\xCF\x80 " + std::string(120, 'x') + " \xC3\xA9");
    size_t start = 0;
    while ((start = encoded.find("=?", start)) != std::string::npos) {
        // The search starts 10 characters in, the length of the opening =?UTF-8?Q?. If the text
        // then begins with an encoded byte such as =CF, the last ? of the opening and that = look
        // like the closing ?= and would end the word too early.
        const auto end = encoded.find("?=", start + 10);
        ASSERT_NE(end, std::string::npos);
        EXPECT_LE(end + 2 - start, 75u);
        start = end + 2;
    }
    EXPECT_EQ(services::encodeHeaderText("Plain ASCII"), "Plain ASCII");
    EXPECT_FALSE(services::encodeHeaderText(longText).empty());
}

// ---- the sheet ------------------------------------------------------------------------

class Outcome : public services::MailComposeDelegate {
public:
    // Records the outcome without dismissing the sheet, so a test can go on using it. In these
    // tests 0 is a deleted draft, 1 a message saved to a file, 2 one handed to the mail program
    // and 3 a failure. The error for each result stands at the same index in errors.
    void mailComposeController(services::MailComposeViewController&, MailComposeResult result,
                               const std::string& error) override {
        results.push_back(static_cast<int>(result));
        errors.push_back(error);
    }
    std::vector<int> results;
    std::vector<std::string> errors;
};

// Installs a mail client for the life of the object. The destructor sets null and does not bring
// back an earlier client, so an outer one is lost once an inner one ends.
class ScopedMailClient {
public:
    explicit ScopedMailClient(std::shared_ptr<services::MailClient> client) { services::setMailClient(std::move(client)); }
    ~ScopedMailClient() { services::setMailClient(nullptr); }
};

class MailSheetTest : public testing::Test {
protected:
    void SetUp() override {
        host.window().setRootViewController(root);
        sheet->setMailComposeDelegate(&outcome);
    }
    std::vector<std::string> filesIn(const std::filesystem::path& folder) {
        return foundation::listDirectory(folder);
    }
    // For tests that tap or type; others call send on a sheet that was not shown. A failing ASSERT
    // leaves this helper but not the test that called it.
    void present() {
        ASSERT_TRUE(root->presentModalViewController(sheet, false));
        host.advance(0.1);
    }

    host::HeadlessHost host{{.scale = 1}};
    foundation::TemporaryFolder home;
    foundation::ScopedHomeRoot useHome{home.path()};
    std::shared_ptr<services::RecordingUrlOpener> opener = std::make_shared<services::RecordingUrlOpener>();
    services::ScopedUrlOpener useOpener{opener};
    std::shared_ptr<ui::ViewController> root = std::make_shared<ui::ViewController>();
    std::shared_ptr<services::MailComposeViewController> sheet = std::make_shared<services::MailComposeViewController>();
    Outcome outcome;
    std::shared_ptr<services::RecordingMailClient> mailClient = std::make_shared<services::RecordingMailClient>();
    ScopedMailClient useMailClient{mailClient};
};

TEST_F(MailSheetTest, SendHandsTheMessageToTheMailProgram) {
    EXPECT_TRUE(services::MailComposeViewController::canSendMail());
    sheet->setToRecipients({"friend@example.org"});
    sheet->setSubject("Zorvex Pro");
    sheet->setMessageBody("<b>42</b>", true);
    sheet->addAttachmentData({'d', 'a', 't', 'a'}, "text/plain", "data.txt");
    ASSERT_TRUE(sheet->send());
    EXPECT_EQ(outcome.results, (std::vector<int>{2}));
    const std::vector<MailMessage> handed = mailClient->messages();
    ASSERT_EQ(handed.size(), 1u);
    const MailMessage& m = handed[0];
    EXPECT_EQ(m.to, (std::vector<std::string>{"friend@example.org"}));
    EXPECT_EQ(m.subject, "Zorvex Pro");
    ASSERT_EQ(m.attachments.size(), 1u);
    // Taken by the mail program: nothing is left lying in the outbox.
    EXPECT_TRUE(filesIn(services::MailComposeViewController::outboxFolder()).empty());
}

// Mended: without a recipient Send did nothing at all; the mail program asks
// for one.
TEST_F(MailSheetTest, AMessageWithoutARecipientGoesToo) {
    present();
    EXPECT_TRUE(sheet->sendButton()->isEnabled());
    sheet->setSubject("Feedback");
    EXPECT_TRUE(host.tap(sheet->sendButton()));
    EXPECT_EQ(outcome.results, (std::vector<int>{2}));
    ASSERT_EQ(mailClient->messages().size(), 1u);
    EXPECT_TRUE(mailClient->messages()[0].to.empty());
}

TEST_F(MailSheetTest, WithoutAMailProgramTheMessageIsKeptInTheOutbox) {
    mailClient->setAvailable(false);
    sheet->setToRecipients({"friend@example.org"});
    sheet->setSubject("Zorvex Pro");
    sheet->setMessageBody("<b>42</b>", true);
    sheet->addAttachmentData({'d', 'a', 't', 'a'}, "text/plain", "data.txt");
    ASSERT_TRUE(sheet->send());
    // 1 and not 2: the message was written to a file instead of sent, and the error text names the
    // program that was missing.
    EXPECT_EQ(outcome.results, (std::vector<int>{1}));
    EXPECT_NE(outcome.errors[0].find("xdg-email"), std::string::npos) << outcome.errors[0];
    const auto outbox = services::MailComposeViewController::outboxFolder();
    EXPECT_EQ(outbox, home.path() / "Documents" / "Outbox");
    ASSERT_EQ(filesIn(outbox).size(), 1u);
    EXPECT_EQ(sheet->lastWrittenFile().parent_path(), outbox);
    const Parsed p = parse(*foundation::readFileText(sheet->lastWrittenFile()));
    ASSERT_TRUE(p.ok);
    EXPECT_EQ(p.to, (std::vector<std::string>{"friend@example.org"}));
    EXPECT_EQ(p.subject, "Zorvex Pro");
    // The file's date comes from the host's clock, cut to whole seconds because a mail date has no
    // fractions.
    EXPECT_EQ(p.date, static_cast<long long>(host.clock()->wallTime()));
    ASSERT_EQ(p.parts.size(), 3u);
    EXPECT_EQ(p.parts[1].content, "<b>42</b>");
    EXPECT_EQ(p.parts[2].content, "data");
}

TEST_F(MailSheetTest, EscapeCancelsAndThenTakesTheQuestionAway) {
    present();
    host.pressKey(ui::Key::Escape);
    EXPECT_TRUE(sheet->isAskingAboutDraft());
    // With the question open, Escape dismisses the question and not the sheet, so no result is
    // reported.
    host.pressKey(ui::Key::Escape);
    EXPECT_FALSE(sheet->isAskingAboutDraft());
    EXPECT_TRUE(outcome.results.empty());  // still open
}

TEST_F(MailSheetTest, CancelAsksThenDeletesOrSavesTheDraft) {
    present();
    sheet->setToRecipients({"a@example.org"});
    EXPECT_TRUE(host.tap(sheet->cancelButton()));
    EXPECT_TRUE(sheet->isAskingAboutDraft());
    EXPECT_TRUE(host.tap(sheet->deleteDraftButton()));
    EXPECT_EQ(outcome.results, (std::vector<int>{0}));
    EXPECT_FALSE(foundation::directoryExists(services::MailComposeViewController::draftsFolder()));

    // The recording delegate leaves the sheet open, so it can be cancelled again to try the other
    // answer. Saving a draft reports 1, the same as a message kept in the outbox.
    host.tap(sheet->cancelButton());
    EXPECT_TRUE(host.tap(sheet->saveDraftButton()));
    EXPECT_EQ(outcome.results, (std::vector<int>{0, 1}));
    EXPECT_EQ(filesIn(services::MailComposeViewController::draftsFolder()).size(), 1u);
    EXPECT_TRUE(parse(*foundation::readFileText(sheet->lastWrittenFile())).ok);
}

TEST_F(MailSheetTest, AnUnwritableOutboxFailsWithTheReason) {
    // Documents is a file that cannot be moved aside (the disk refuses every
    // change in the home), so no folder can be made inside it.
    ASSERT_TRUE(foundation::writeFileAtomically(home.path() / "Documents", std::string_view("not a folder")));
    // Set after the file is in place, because from here on writes are refused, the test's own
    // included. The setting is global, so a destructor clears it even when an ASSERT leaves the
    // test early.
    foundation::setWriteFaultForTesting([](const std::filesystem::path&) { return foundation::WriteFault::DiskFull; });
    struct FaultCleared {
        ~FaultCleared() { foundation::setWriteFaultForTesting({}); }
    } cleared;
    // Asked while the mail client is still available, so the unusable folder is enough to make
    // this false. The client is switched off afterwards to push send onto the outbox path.
    EXPECT_FALSE(services::MailComposeViewController::canSendMail());
    mailClient->setAvailable(false);
    sheet->setToRecipients({"a@example.org"});
    // send returns true although nothing was kept. The failure reaches the delegate as 3, so the
    // return value alone does not mean success.
    ASSERT_TRUE(sheet->send());
    EXPECT_EQ(outcome.results, (std::vector<int>{3}));
    EXPECT_NE(outcome.errors[0].find("Outbox"), std::string::npos) << outcome.errors[0];
}

TEST_F(MailSheetTest, TheUserTypesTheMessageAndSends) {
    present();
    host.typeText("friend@example.org, other@example.org");  // the To field has the focus
    host.tap(sheet->subjectField());
    host.typeText("Results");
    host.tap(sheet->bodyField());
    host.typeText("line one\nline two");
    // Takes the last letter, so the body ends in "tw". The message read next comes from the fields
    // as they are, without sending, and the comma in the To field has parted the two addresses.
    host.pressKey(ui::Key::Backspace);
    const MailMessage m = sheet->message();
    EXPECT_EQ(m.to, (std::vector<std::string>{"friend@example.org", "other@example.org"}));
    EXPECT_EQ(m.subject, "Results");
    EXPECT_EQ(m.body, "line one\nline tw");
    testing_support::expectMatchesGolden(host.snapshot(), "mail_sheet");
    EXPECT_TRUE(host.tap(sheet->sendButton()));
    EXPECT_EQ(outcome.results, (std::vector<int>{2}));
}

TEST_F(MailSheetTest, AnHtmlBodyWithAnAttachmentShowsAsItWillLook) {
    sheet->setToRecipients({"friend@example.org"});
    sheet->setSubject("Statistics data");
    sheet->setMessageBody("<h3>Data set</h3><table border=1><tr><td>n</td><td>12</td></tr>"
                          "<tr><td>mean</td><td>4.25</td></tr></table>",
                          true);
    sheet->addAttachmentData(std::vector<uint8_t>(3000, 'x'), "text/csv", "data.csv");
    present();
    host.advance(0.2);
    testing_support::expectMatchesGolden(host.snapshot(), "mail_sheet_html");
}

// The desktop's mail program through a stand-in xdg-email on PATH that notes
// its arguments (one a line) and exits with the status it was given.
class DesktopMailClientTest : public testing::Test {
protected:
    // PATH is narrowed to the stub's folder alone, so a real xdg-email on the machine is not found
    // and removing the stub means a missing program. The old value is copied first, as setenv may
    // invalidate the pointer from getenv.
    void SetUp() override {
        const char* path = std::getenv("PATH");
        savedPath = path ? path : "";
        setenv("PATH", bin.str().c_str(), 1);
    }
    void TearDown() override { setenv("PATH", savedPath.c_str(), 1); }
    void installStub(int status) {
        // The script has to make do with what the shell itself provides, since PATH leads to no
        // other tools. The quoted $@ keeps an argument with spaces on one line, and the single >
        // starts the notes afresh on each call.
        const std::string script = "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" + argsFile() +
                                   "'\nexit " + std::to_string(status) + "\n";
        const std::string file = bin.str() + "/xdg-email";
        ASSERT_TRUE(foundation::writeFileAtomically(file, script));
        ASSERT_EQ(chmod(file.c_str(), 0755), 0);
    }
    std::string argsFile() const { return home.str() + "/args.txt"; }
    // Hands the message over and waits (real time) for the program's end.
    std::optional<bool> handOver(const MailMessage& m) {
        // Ends in one of three ways: true or false is the verdict from the program's exit status,
        // and no value means it could not be started or did not end before the hang limit.
        std::optional<bool> taken;
        if (!services::DesktopMailClient().handOver(m, [&taken](bool ok) { taken = ok; })) return std::nullopt;
        auto& loop = foundation::RunLoop::main();
        const auto hung = std::chrono::steady_clock::now() +
                          std::chrono::duration<double>(testing_support::kHangSeconds);
        // The main loop is turned by hand so that the callback can arrive. The sleep is in real
        // time because the program is another process, which the virtual clock would not hurry.
        while (!taken && std::chrono::steady_clock::now() < hung) {
            loop.runDueTasks();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return taken;
    }
    static MailMessage feedback() {
        MailMessage m;
        m.to = {"support@example.org"};
        m.cc = {""};  // an empty line of the sheet: left out
        m.subject = "Feedback of Zorvex 1.0";
        m.body = "<p>Hello</p>";
        m.bodyIsHTML = true;
        // The name points out of its folder; what must arrive is a file called data.csv inside the
        // temporary folder.
        m.attachments.push_back({{'x'}, "text/csv", "../data.csv"});
        return m;
    }

    foundation::TemporaryFolder home;
    foundation::TemporaryFolder bin;
    foundation::ScopedHomeRoot useHome{home.path()};
    std::string savedPath;
};

TEST_F(DesktopMailClientTest, XdgEmailGetsTheRecipientsSubjectTextAndAttachments) {
    installStub(0);
    ASSERT_EQ(handOver(feedback()), std::optional<bool>(true));
    auto args = foundation::readFileText(argsFile());
    ASSERT_TRUE(args);
    std::vector<std::string> lines;
    std::istringstream in(*args);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    // Eight arguments: the six compared next, the attachment's path and the recipient. More would
    // mean that the empty copy address had been passed on. The HTML body arrives as plain text.
    ASSERT_EQ(lines.size(), 8u) << *args;
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 6),
              (std::vector<std::string>{"--utf8", "--subject", "Feedback of Zorvex 1.0", "--body", "Hello", "--attach"}));
    // The attachment lies in a file of its own name, inside the temporary folder.
    EXPECT_EQ(std::filesystem::path(lines[6]).filename(), "data.csv");
    EXPECT_EQ(lines[6].rfind(foundation::applicationTempPath(), 0), 0u) << lines[6];
    EXPECT_EQ(foundation::readFileText(lines[6]), std::optional<std::string>("x"));
    EXPECT_EQ(lines[7], "support@example.org");
}

TEST_F(DesktopMailClientTest, AProgramThatFailsOrIsMissingDoesNotTakeTheMessage) {
    installStub(3);
    // A status other than 0 comes through the callback as false. Once the stub is removed nothing
    // can be started, so the hand-over itself is refused and there is no end to wait for.
    EXPECT_EQ(handOver(feedback()), std::optional<bool>(false));
    std::filesystem::remove(bin.path() / "xdg-email");
    EXPECT_EQ(handOver(feedback()), std::nullopt);
}

TEST(XdgEmailArguments, EmptyLinesAreLeftOutAndNothingPassesAsAnOption) {
    MailMessage m;
    // The empty address is dropped, and so is the one with a leading dash, which the program would
    // read as an option. The subject is empty, so --subject is left out altogether.
    m.to = {"", "-x@example.org", "friend@example.org"};
    m.body = "plain";
    EXPECT_EQ(services::xdgEmailArguments(m, {}),
              (std::vector<std::string>{"xdg-email", "--utf8", "--body", "plain", "friend@example.org"}));
}

}  // namespace
