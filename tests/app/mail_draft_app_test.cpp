// A mail being written is not lost when the window is closed: the text the
// user typed into the sheet is kept in Documents/Drafts, as the sheet's
// Save Draft keeps it. A sheet nobody typed into leaves no draft.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/main_view_controller.h"
#include "app_test_support.h"
#include "foundation/file_system.h"
#include "services/mail_compose_view_controller.h"
#include "shell/mail_composer.h"
#include "shell/server_config.h"
#include "shell_ui/mail_sheet_service.h"
#include "ui/drawn_text_log.h"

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
        writeOrder({{kModuleScientific, true}, {kModuleBasic, true}, {104, true}, {105, true}, {109, true}});
        ServerConfig servers;
        servers.supportMailAddress = "support@zorvex.example";
        ServerConfig::setCurrent(servers);
        launch();
        setMailSheetService(std::make_shared<MailComposeSheetService>());
    }
    MailComposeSheetService& openSheetFrom(const std::string& tile) {
        EXPECT_TRUE(tapMenuTile(tile)) << tile;
        host->finishAnimations();
        host->advance(0.6);
        auto* service = dynamic_cast<MailComposeSheetService*>(mailSheetService());
        EXPECT_TRUE(service && service->sheet()) << tile;
        return *service;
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

// Mended: with text typed into the feedback mail, closing
// the window ended the program and nothing was kept (Cancel and Escape ask
// Delete/Save Draft).
TEST_F(MailDraftAppTest, ClosingTheWindowKeepsATypedMailAsADraft) {
    for (const std::string tile : {"Feedback"}) {
        SCOPED_TRACE(tile);
        launchWithMailItems();
        MailComposeSheetService& service = openSheetFrom(tile);
        if (HasFailure()) return;
        const std::size_t before = drafts().size();
        ASSERT_TRUE(host->tap(service.sheet()->subjectField()));
        host->typeText(" typed before closing");
        host->advance(0.2);
        quitApp();  // the window closed
        const std::vector<std::string> kept = drafts();
        ASSERT_EQ(kept.size(), before + 1);
        bool found = false;
        for (const std::string& text : kept) found = found || text.find("typed before closing") != std::string::npos;
        EXPECT_TRUE(found);
        setMailSheetService(nullptr);
    }
}

TEST_F(MailDraftAppTest, ClosingTheWindowOverAnUntouchedMailKeepsNoDraft) {
    launchWithMailItems();
    openSheetFrom("Feedback");
    if (HasFailure()) return;
    quitApp();
    EXPECT_TRUE(drafts().empty());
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
