// A mail being written is not lost when the window is closed: the text the
// user typed into any mail form (feedback, tell a friend, the finance page's
// and the loan schedule's) is kept in Documents/Drafts, as the sheet's Save
// Draft keeps it. A sheet nobody typed into leaves no draft.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/main_view_controller.h"
#include "app_test_support.h"
#include "foundation/background_saves.h"
#include "foundation/file_system.h"
#include "foundation/user_file.h"
#include "home_files.h"
#include "services/mail_compose_view_controller.h"
#include "shell/mail_composer.h"
#include "shell/server_config.h"
#include "shell_ui/mail_sheet_service.h"
#include "ui/drawn_text_log.h"

#if defined(ZORVEX_SANITIZER_RUNTIME)
#include <sanitizer/lsan_interface.h>
#endif

namespace {

class MailDraftAppTest : public RealPagesAppTest {
protected:
    void TearDown() override {
        setMailSheetService(nullptr);
        RealPagesAppTest::TearDown();
    }
    // The menu, wheeled down until its tile of this name shows, then tapped.
    bool tapMenuTile(const std::string& label) {
        openMenu();
        for (int turn = 0; turn < 12; ++turn) {
            if (viewLabelled(label)) return tapLabelled(label);
            host->wheel({160, 300}, 2);
            host->advance(0.3);
        }
        return false;
    }
    // Two pages and the menu's mail items switched on (Feedback shows
    // where the edition has its support address).
    void launchWithMailItems() {
        writeOrder({{kModuleScientific, true}, {kModuleBasic, true}, {kModuleFinance, true}, {104, true}, {105, true},
                    {109, true}, {kMenuShare, true}});
        ServerConfig servers;
        servers.supportMailAddress = "support@zorvex.example";
        ServerConfig::setCurrent(servers);
        launch();
        setMailSheetService(std::make_shared<MailComposeSheetService>());
        setSheetPresenter(nullptr);  // the share sheet on screen, its buttons tapped
    }
    // The mail sheet opened by these steps; null (and a failure) when none opened.
    MailComposeSheetService* openSheetBy(const std::vector<std::string>& steps) {
        for (const std::string& step : steps) {
            if (step.starts_with("menu ")) {
                EXPECT_TRUE(tapMenuTile(step.substr(5))) << step;
            } else if (step.starts_with("module ")) {
                showModule(std::stoi(step.substr(7)));
            } else if (step.starts_with("type ")) {
                for (char c : step.substr(5)) runScriptLines({std::string("type ") + c});
            } else if (step.starts_with("key ")) {
                runScriptLines({step});
            } else {
                EXPECT_TRUE(tapLabelled(step.substr(4))) << step << "\n" << dumpText();
            }
            host->finishAnimations();
            host->advance(0.6);
        }
        auto* service = dynamic_cast<MailComposeSheetService*>(mailSheetService());
        if (service && service->sheet()) return service;
        ADD_FAILURE() << "no mail sheet";
        return nullptr;
    }
    // Taps the sheet's subject and types `text` after it, one key event a character.
    void typeIntoSubject(MailComposeSheetService& service, const std::string& text) {
        EXPECT_TRUE(host->tap(service.sheet()->subjectField()));
        for (char c : text) {
            host->typeText(std::string(1, c));
            host->advance(0.02);
        }
    }
    // A start with the mail items, the form opened by `opening`; null (and a failure) when none opened.
    MailComposeSheetService* startAndOpen(const std::vector<std::string>& opening) {
        launchWithMailItems();
        return openSheetBy(opening);
    }
    // The form opened by `opening` in a fresh start, `typed` typed after its
    // subject, the application killed and started again with no alert left
    // over; the subject as the program filled it (empty, and a failure, when
    // no form opened).
    std::string typeIntoFormAndKill(const std::vector<std::string>& opening, const std::string& typed) {
        MailComposeSheetService* service = startAndOpen(opening);
        EXPECT_NE(service, nullptr);
        if (!service) return {};
        const std::string filled = service->sheet()->message().subject;
        typeIntoSubject(*service, typed);
        end(true);
        launchWithMailItems();
        alerts->clear();
        return filled;
    }
    // The application ends (by a kill, or a quit as the window's close
    // makes it) and the sheet's service is let go.
    void end(bool killed) {
        if (killed) {
            killApp();
        } else {
            quitApp();
        }
        setMailSheetService(nullptr);
    }
    // The texts of the drafts kept so far.
    static std::vector<std::string> drafts() {
        std::vector<std::string> texts;
        const auto folder = services::MailComposeViewController::draftsFolder();
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator(folder, error))
            texts.push_back(foundation::readFileText(entry.path().string()).value_or(""));
        return texts;
    }
};

}  // namespace

// Each mail form and how a user opens it: "menu TILE" taps the menu's tile,
// "module ID" shows a page, "tap NAME" taps what the screen names NAME,
// "type TEXT" and "key NAME" type as the window does.
struct MailForm {
    const char* name;
    std::vector<std::string> opening;
};

const MailForm kMailForms[] = {
    {"feedback", {"menu Feedback"}},
    {"tell a friend", {"menu Share", "tap Tell Friend"}},
    {"finance page's history", {"module 4", "type 12+3", "key Return", "tap Mail", "tap Send from history", "tap 12+3 =",
                                "tap Send"}},
    {"loan schedule", {"module 4", "tap LOAN", "tap CALC", "tap Mail"}},
};

// Mended: Ctrl+A in a mail field did not select its text, so what was
// typed next went after it (a feedback subject became "Zorvex Pro
// Feedbackfresh"). Ctrl+A selects the whole text as in any text field:
// what is typed next replaces it, and Backspace takes it all away.
TEST_F(MailDraftAppTest, CtrlASelectsAFieldsWholeTextForWhatComesNext) {
    MailComposeSheetService* service = startAndOpen({"menu Feedback"});
    ASSERT_NE(service, nullptr);
    services::MailComposeViewController& sheet = *service->sheet();
    struct FieldCase {
        const char* name;
        ui::View* field;
        std::function<std::string()> shown;  // what the message the sheet sends holds
    };
    auto joined = [](const std::vector<std::string>& addresses) {
        std::string out;
        for (const std::string& a : addresses) out += (out.empty() ? "" : ", ") + a;
        return out;
    };
    const FieldCase fields[] = {
        {"To", sheet.toField(), [&] { return joined(sheet.message().to); }},
        {"Subject", sheet.subjectField(), [&] { return sheet.message().subject; }},
        {"body", sheet.bodyField(), [&] { return sheet.message().body; }},
    };
    for (const FieldCase& f : fields) {
        SCOPED_TRACE(f.name);
        ASSERT_NE(f.field, nullptr);
        ASSERT_TRUE(host->tap(f.field));
        for (char c : std::string("old words")) runScriptLines({std::string("type ") + c}, 0.02);
        ASSERT_NE(f.shown().find("old words"), std::string::npos);
        runScriptLines({"key Ctrl+A"});
        writeSnapshotFile(std::string("mail-select-all-") + f.name + ".png");
        for (char c : std::string("fresh@example.org")) runScriptLines({std::string("type ") + c}, 0.02);
        EXPECT_EQ(f.shown(), "fresh@example.org");
        runScriptLines({"key Ctrl+A", "key Backspace"});
        EXPECT_EQ(f.shown(), "");
        runScriptLines({"type x"});
        EXPECT_EQ(f.shown(), "x");
    }
}

// Mended: with text typed into a mail form, closing the window (as the
// desktop asks the program to end) ended the program and nothing was kept,
// while Cancel and Escape ask Delete/Save Draft.
TEST_F(MailDraftAppTest, ClosingTheWindowKeepsATypedMailAsADraft) {
    for (const MailForm& form : kMailForms) {
        SCOPED_TRACE(form.name);
        launchWithMailItems();
        MailComposeSheetService* service = openSheetBy(form.opening);
        if (!service) {
            setMailSheetService(nullptr);
            quitApp();
            continue;
        }
        const std::size_t before = drafts().size();
        typeIntoSubject(*service, " typed before closing");
        quitApp();  // the window closed
        const std::vector<std::string> kept = drafts();
        EXPECT_EQ(kept.size(), before + 1);
        bool found = false;
        for (const std::string& text : kept) found = found || text.find("typed before closing") != std::string::npos;
        EXPECT_TRUE(found);
        setMailSheetService(nullptr);
    }
}

// Mended: the draft kept at close was never offered again: the form opened
// blank next time and nothing told the user the text was kept. Now the same
// form, opened after the next start, holds what was typed and says it was
// kept as a draft; a form opened after that is the program's own again.
TEST_F(MailDraftAppTest, AMailKeptAtCloseComesBackInItsFormNextTime) {
    for (const MailForm& form : kMailForms) {
        SCOPED_TRACE(form.name);
        launchWithMailItems();
        MailComposeSheetService* service = openSheetBy(form.opening);
        ASSERT_NE(service, nullptr);
        const std::string filled = service->sheet()->message().subject;
        typeIntoSubject(*service, " typed before closing");
        quitApp();  // the window closed
        setMailSheetService(nullptr);

        launchWithMailItems();
        alerts->clear();
        service = openSheetBy(form.opening);
        ASSERT_NE(service, nullptr);
        EXPECT_EQ(service->sheet()->message().subject, filled + " typed before closing");
        ASSERT_FALSE(alerts->visible().empty()) << "the user was not told";
        EXPECT_EQ(alerts->visible().back().title, "Draft Restored");
        EXPECT_NE(alerts->visible().back().message.find("kept as a draft ("), std::string::npos)
            << alerts->visible().back().message;
        // The user lets it go this time.
        service->sheet()->cancel();
        service->sheet()->deleteDraft();
        host->finishAnimations();
        quitApp();
        setMailSheetService(nullptr);

        // Offered once: the next start opens the form as the program fills it.
        launchWithMailItems();
        service = openSheetBy(form.opening);
        ASSERT_NE(service, nullptr);
        EXPECT_EQ(service->sheet()->message().subject, filled);
        quitApp();
        setMailSheetService(nullptr);
    }
}

// Mended: text typed into a mail form came back after the window was closed
// but not after a kill (or a power cut): the draft was written only at the
// close. The form's text is now kept as it is typed; the form, opened after
// the next start, holds it and says so; a sheet let go takes it away.
TEST_F(MailDraftAppTest, AMailBeingTypedComesBackAfterAKill) {
    for (const MailForm& form : kMailForms) {
        SCOPED_TRACE(form.name);
        const std::string filled = typeIntoFormAndKill(form.opening, " typed before a kill");
        ASSERT_FALSE(HasFailure());
        MailComposeSheetService* service = openSheetBy(form.opening);
        ASSERT_NE(service, nullptr);
        EXPECT_EQ(service->sheet()->message().subject, filled + " typed before a kill");
        ASSERT_FALSE(alerts->visible().empty()) << "the user was not told";
        EXPECT_EQ(alerts->visible().back().title, "Draft Restored");
        EXPECT_EQ(alerts->visible().back().message,
                  "What you typed here before the program ended was kept and is back in this form.");
        // Killed again before touching it: offered again.
        end(true);
        service = startAndOpen(form.opening);
        ASSERT_NE(service, nullptr);
        EXPECT_EQ(service->sheet()->message().subject, filled + " typed before a kill");
        // The user lets it go: the next start opens the form as the program fills it.
        service->sheet()->cancel();
        service->sheet()->deleteDraft();
        host->finishAnimations();
        end(true);
        service = startAndOpen(form.opening);
        ASSERT_NE(service, nullptr);
        EXPECT_EQ(service->sheet()->message().subject, filled);
        end(false);
    }
}

// Mended: one note was kept for all mail forms. Text typed into one form and
// kept over a kill was lost when another form was opened and let go (its
// end took the note away), and the pages' results and histories, which go
// out under one subject, took each other's notes. Each form of the table,
// typed into and ended by a kill, now waits while the next form of the
// table is opened (as the program fills it, nothing said) and let go, and
// comes back in its own form at the next start.
TEST_F(MailDraftAppTest, ATypedMailWaitsForItsOwnFormWhileAnotherIsOpenedAndLetGo) {
    const std::size_t count = std::size(kMailForms);
    for (std::size_t i = 0; i < count; ++i) {
        const MailForm& typed = kMailForms[i];
        const MailForm& other = kMailForms[(i + 1) % count];
        SCOPED_TRACE(std::string(typed.name) + ", then " + other.name);
        const std::string filled = typeIntoFormAndKill(typed.opening, " waiting");
        ASSERT_FALSE(HasFailure());
        MailComposeSheetService* service = openSheetBy(other.opening);
        ASSERT_NE(service, nullptr);
        EXPECT_EQ(service->sheet()->message().subject.find(" waiting"), std::string::npos)
            << service->sheet()->message().subject;
        for (const auto& alert : alerts->visible()) EXPECT_NE(alert.title, "Draft Restored") << alert.message;
        service->sheet()->cancel();
        service->sheet()->deleteDraft();
        host->finishAnimations();
        end(false);

        alerts->clear();
        service = startAndOpen(typed.opening);
        ASSERT_NE(service, nullptr);
        EXPECT_EQ(service->sheet()->message().subject, filled + " waiting");
        const bool told = !alerts->visible().empty();
        EXPECT_TRUE(told) << "the user was not told";
        if (told) {
            EXPECT_EQ(alerts->visible().back().title, "Draft Restored");
        }
        service->sheet()->cancel();
        service->sheet()->deleteDraft();
        host->finishAnimations();
        end(false);
    }
}

// A note kept by the version that kept one note for all forms (the note's
// keys at the top of the file) still comes back in its form.
TEST_F(MailDraftAppTest, ANoteKeptBeforeFormsKeptOneEachStillComesBack) {
    std::filesystem::create_directories(MailComposeSheetService::draftAtCloseFile().parent_path());
    ASSERT_TRUE(foundation::writeUserPropertyList(
        MailComposeSheetService::draftAtCloseFile(),
        foundation::Dictionary{{"form", "feedback"}, {"file", ""}, {"to", ""}, {"cc", ""}, {"subject", "Kept before"}}));
    MailComposeSheetService* service = startAndOpen({"menu Feedback"});
    ASSERT_NE(service, nullptr);
    EXPECT_EQ(service->sheet()->message().subject, "Kept before");
    end(false);
}

// Mended: the feedback form is filled in the language of the texts, and its
// kept text was matched to the form by that subject: after a switch to
// German the form opened as the program fills it, and the English draft
// waited for English to come back. A form now names itself in no language.
TEST_F(MailDraftAppTest, AFeedbackMailTypedBeforeALanguageChangeComesBackAfterIt) {
    for (const bool killed : {true, false}) {
        SCOPED_TRACE(killed ? "killed" : "window closed");
        MailComposeSheetService* service = startAndOpen({"menu Feedback"});
        ASSERT_NE(service, nullptr);
        const std::string filled = service->sheet()->message().subject;
        typeIntoSubject(*service, " kept");
        end(killed);

        chooseLanguageBeforeLaunch("German");
        launchWithMailItems();
        alerts->clear();
        service = openSheetBy({"menu Feedback"});
        ASSERT_NE(service, nullptr);
        EXPECT_EQ(service->sheet()->message().subject, filled + " kept");
        ASSERT_FALSE(alerts->visible().empty()) << "the user was not told";
        EXPECT_EQ(alerts->visible().back().title, "Entwurf wiederhergestellt");
        service->sheet()->cancel();
        service->sheet()->deleteDraft();
        host->finishAnimations();
        end(false);
        TearDown();
        SetUp();
    }
}

// Mended: a kept draft put back into its form was written again at every
// close of the window, as a new file in Documents/Drafts and a new note,
// though nothing in it changed: each visit left one more copy. The form
// that shows a kept text (kept at a close or as it was typed before a
// kill) and is left by Cancel, Escape or Alt+Left, the window then closed,
// writes nothing; the text comes back the next time as it did.
TEST_F(MailDraftAppTest, AKeptDraftShownAndLeftWritesNothing) {
    const char* const ways[] = {"press Cancel", "key Escape", "key Alt+Left"};
    for (const bool killed : {false, true}) {
        for (const char* way : ways) {
            SCOPED_TRACE(std::string(killed ? "kept before a kill" : "kept at a close") + ", left by " + way);
            MailComposeSheetService* service = startAndOpen({"menu Feedback"});
            ASSERT_NE(service, nullptr);
            const std::string filled = service->sheet()->message().subject;
            typeIntoSubject(*service, " kept");
            end(killed);
            // A start and a quit write what the kill kept from the disk
            // (the settings a quit keeps): the visit's own writes stay to see.
            launchWithMailItems();
            end(false);

            launchWithMailItems();
            foundation::finishBackgroundSaves();
            const home_files::HomeFiles before = home_files::of(home.path());
            service = openSheetBy({"menu Feedback"});
            ASSERT_NE(service, nullptr);
            EXPECT_EQ(service->sheet()->message().subject, filled + " kept");
            runScriptLines({way});
            host->finishAnimations();
            host->advance(0.5);
            end(false);
            foundation::finishBackgroundSaves();
            EXPECT_EQ(home_files::changed(before, home_files::of(home.path())), "");

            launchWithMailItems();
            service = openSheetBy({"menu Feedback"});
            ASSERT_NE(service, nullptr);
            EXPECT_EQ(service->sheet()->message().subject, filled + " kept") << "the kept text is lost";
            end(false);
            startOverInAnEmptyHome();
        }
    }
}

// A draft goes through the one user-file writer, by Save Draft as by a
// close of the window; where it cannot be written (Documents/Drafts is a
// file), the user hears of it once: the form's own failure alert, and no
// second one of the writer's besides.
TEST_F(MailDraftAppTest, ADraftGoesThroughTheUserFilesWriterAndItsFailureIsToldOnce) {
    const auto written = [](const std::filesystem::path& file) {
        const std::vector<std::string> given = foundation::userFilesWrittenSoFar();
        return std::find(given.begin(), given.end(), file.string()) != given.end();
    };
    MailComposeSheetService* service = startAndOpen({"menu Feedback"});
    ASSERT_NE(service, nullptr);
    typeIntoSubject(*service, " saved");
    service->sheet()->cancel();
    ASSERT_TRUE(tapLabelled("Save Draft")) << dumpText();
    host->finishAnimations();
    ASSERT_EQ(drafts().size(), 1u);
    const std::filesystem::path saved = std::filesystem::directory_iterator(services::MailComposeViewController::draftsFolder())->path();
    EXPECT_TRUE(written(saved)) << saved << " was written round the user files' writer";

    service = openSheetBy({"menu Feedback"});
    ASSERT_NE(service, nullptr);
    typeIntoSubject(*service, " at a close");
    quitApp();
    setMailSheetService(nullptr);
    ASSERT_EQ(drafts().size(), 2u);
    for (const auto& entry : std::filesystem::directory_iterator(services::MailComposeViewController::draftsFolder()))
        EXPECT_TRUE(written(entry.path())) << entry.path() << " was written round the user files' writer";

    // A file where the drafts' folder belongs is set aside whole, told once
    // naming its copy, and the draft is kept in the folder made anew.
    startOverInAnEmptyHome();
    const std::filesystem::path folder = services::MailComposeViewController::draftsFolder();
    ASSERT_TRUE(foundation::createDirectories(folder.parent_path()));
    ASSERT_TRUE(foundation::writeFileAtomically(folder, "a file"));
    service = startAndOpen({"menu Feedback"});
    ASSERT_NE(service, nullptr);
    typeIntoSubject(*service, " kept");
    alerts->clear();
    service->sheet()->cancel();
    ASSERT_TRUE(tapLabelled("Save Draft")) << dumpText();
    host->finishAnimations();
    host->advance(0.5);
    ASSERT_EQ(alerts->shown().size(), 1u) << dumpText();
    EXPECT_NE(alerts->shown().front().message.find(folder.string() + ".damaged"), std::string::npos);
    EXPECT_EQ(foundation::readFileText(folder.string() + ".damaged"), "a file");
    EXPECT_EQ(drafts().size(), 1u);

    // A disk that refuses the draft: the form tells of it in its own words,
    // and the writer does not tell it again.
    foundation::setWriteFaultForTesting([&](const std::filesystem::path& p) {
        return p.parent_path() == folder ? foundation::WriteFault::DiskFull : foundation::WriteFault::None;
    });
    service = openSheetBy({"menu Feedback"});
    ASSERT_NE(service, nullptr);
    typeIntoSubject(*service, " not saved");
    alerts->clear();
    service->sheet()->cancel();
    ASSERT_TRUE(tapLabelled("Save Draft")) << dumpText();
    host->finishAnimations();
    host->advance(0.5);
    foundation::setWriteFaultForTesting({});
    ASSERT_EQ(alerts->shown().size(), 1u) << "the failure is told " << alerts->shown().size() << " times";
    EXPECT_EQ(alerts->shown().front().message, QMMailComposer::kFailedMessage);
    EXPECT_EQ(drafts().size(), 1u);
}

TEST_F(MailDraftAppTest, ClosingTheWindowOverAnUntouchedMailKeepsNoDraft) {
    launchWithMailItems();
    if (!openSheetBy({"menu Feedback"})) return;
    quitApp();
    EXPECT_TRUE(drafts().empty());
}

// Mended: closing the window while the menu's share sheet was up left the
// sheet's button relay behind (it held itself until a button was pressed).
// The leak check runs in the sanitizer build; elsewhere the test only shows
// that the window closes over the sheet.
TEST_F(MailDraftAppTest, ClosingTheWindowOverTheShareSheetLeavesNothingBehind) {
    launchWithMailItems();
    ASSERT_TRUE(tapMenuTile("Share"));
    host->finishAnimations();
    ASSERT_NE(viewLabelled("Tell Friend"), nullptr) << dumpText();
    quitApp();  // the window closed with the sheet up
    // Started again, the sheet shown and cancelled: the list of shown sheets
    // lets go of the one that went with the window, as it does at the exit.
    launchWithMailItems();
    ASSERT_TRUE(tapMenuTile("Share"));
    host->finishAnimations();
    ASSERT_TRUE(tapLabelled("Cancel")) << dumpText();
    host->finishAnimations();
    EXPECT_EQ(viewLabelled("Tell Friend"), nullptr);
    quitApp();
    TearDown();
#if defined(ZORVEX_SANITIZER_RUNTIME)
    EXPECT_EQ(__lsan_do_recoverable_leak_check(), 0) << "blocks no one can reach are left (the report is above)";
#endif
    SetUp();
}

// Mended: the mail to friends broke its page's address inside a word with a
// hyphen ("…/app/zorv-ex"): the address, set in on its own line, was not
// known for an address. The sheet's body is read as it was drawn: its
// lines, read together, are the body with nothing added.
TEST_F(MailDraftAppTest, TheMailToFriendsBreaksItsAddressWithoutAHyphen) {
    writeOrder({{kModuleScientific, true}, {kModuleBasic, true}, {200, true}});
    ServerConfig servers;
    servers.productWebPageURL = "https://calculators.example.org/app/zorvexcalculatorforthedesktop";
    ServerConfig::setCurrent(servers);
    launch();
    setMailSheetService(std::make_shared<MailComposeSheetService>());
    setSheetPresenter(nullptr);  // the share sheet on screen, its button tapped
    ui::DrawnTextLog drawn;
    ASSERT_TRUE(tapMenuTile("Share"));
    host->finishAnimations();
    ASSERT_TRUE(tapLabelled("Tell Friend"));
    host->finishAnimations();
    host->advance(0.6);
    auto* service = dynamic_cast<MailComposeSheetService*>(mailSheetService());
    ASSERT_TRUE(service && service->sheet());
    ui::View* body = service->sheet()->bodyField();
    ASSERT_NE(body, nullptr);
    host->snapshot();
    const auto& texts = drawn.textsOf(*body);
    ASSERT_FALSE(texts.empty());
    const gfx::DrawnText& shown = texts.back();
    const std::string meantBody = service->sheet()->message().body;
    ASSERT_NE(meantBody.find(servers.productWebPageURL), std::string::npos) << meantBody;
    EXPECT_GT(shown.lines.size(), 5u) << "the address takes more than one line";
    std::string read, meant = meantBody;
    for (const std::string& line : shown.lines) read += line;
    for (std::string* s : {&read, &meant}) std::erase_if(*s, [](char c) { return c == ' ' || c == '\n'; });
    EXPECT_EQ(read, meant);
    setMailSheetService(nullptr);
}
