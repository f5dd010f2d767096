// The sheet a calculator page's mail key opens to pick what to send:
// "Select Memory To Send" and "Select History To Send".
#include <gtest/gtest.h>

#include <string>

#include "app_test_support.h"
#include "graphics/font.h"
#include "shell/language_manager.h"
#include "shell/module_catalogue.h"
#include "shell/settings_store.h"
#include "ui/drawn_text_log.h"
#include "ui/header_bar.h"
#include "ui/label.h"

namespace {

// True when a line of the dump shows `text` on a view that is not hidden.
bool dumpShows(const std::string& dump, const std::string& text) {
    size_t start = 0;
    while (start < dump.size()) {
        size_t end = dump.find('\n', start);
        if (end == std::string::npos) end = dump.size();
        const std::string line = dump.substr(start, end - start);
        if (line.find("\"" + text + "\"") != std::string::npos &&
            line.find(") hidden") == std::string::npos)
            return true;
        start = end + 1;
    }
    return false;
}

class SendingSheetAppTest : public RealPagesAppTest {
  protected:
    static std::string word(const char* key, const char* english) {
        return LanguageManager::shared().getText(key, "UILED", english);
    }
    // The basic page's mail key, then the memory row of its list, as the
    // user opens the sheet (the page starts in standard input, whose list
    // offers the extended memory alone).
    void openMemorySheet() {
        writeOrder({{kModuleBasic, true}});
        launch();
        showModule(kModuleBasic);
        ASSERT_TRUE(tapLabelled(word("kUILEDToolbar_Mail", "Mail"))) << dumpText();
        host->finishAnimations();
        ASSERT_TRUE(tapLabelled(word("kUILEDToolbar_FromExtended", "Send from extended memory")))
            << dumpText();
        host->finishAnimations();
        settle();
    }
};

// Mended: with nothing stored, "Select Memory To Send" was an empty grey
// page under a title in a serif face unlike every other screen's. Now the
// empty list says what is missing (the pack's sentence, in the chosen
// language) and the title is drawn in the interface face.
TEST_F(SendingSheetAppTest, AnEmptyMemorySheetSaysWhatIsMissingUnderATitleInTheInterfaceFace) {
    inEnglishShortAndGermanTall([&] {
        openMemorySheet();
        if (HasFatalFailure()) return;
        const std::string dump = dumpText();
        ASSERT_TRUE(dumpShows(dump, word("kUILEDMod_SelectMemory", "Select Memory To Send")))
            << dump;
        const std::string missing = word("kUILEDMod_NoMemoryToSend", "");
        ASSERT_FALSE(missing.empty()) << "the pack has no sentence for it";
        EXPECT_TRUE(dumpShows(dump, missing)) << dump;
        ui::View* bar = findShownView(
            host->window(), [](ui::View& v) { return dynamic_cast<ui::QMHeaderBar*>(&v); });
        ASSERT_NE(bar, nullptr);
        ui::Label* title = static_cast<ui::QMHeaderBar*>(bar)->titleLabel();
        ASSERT_NE(title, nullptr);
        ui::DrawnTextLog drawn;
        host->window().renderFrame();
        ASSERT_FALSE(drawn.textsOf(*title).empty()) << "the title was not drawn";
        const std::string family = gfx::matchedFamily(drawn.textsOf(*title).front().font);
        EXPECT_EQ(family.find("Serif"), std::string::npos) << family;
        EXPECT_EQ(family, gfx::matchedFamily(InterfaceFont));
        writeSnapshotFile("sending-sheet-empty-" +
                          std::to_string(static_cast<int>(host->window().bounds().height())) +
                          ".png");
        // A stored number fills the list, and the sentence goes.
        host->pressKey(ui::Key::Escape);
        host->finishAnimations();
        settle();
        runScriptLines({"type 7"});
        ASSERT_TRUE(tapLabelled("xMEM")) << dumpText();  // the toolbar's extended memory
        host->finishAnimations();
        ASSERT_TRUE(tapLabelled(word("kStore", "Store"))) << dumpText();
        settle();
        host->pressKey(ui::Key::Escape);
        host->finishAnimations();
        settle();
        ASSERT_TRUE(tapLabelled(word("kUILEDToolbar_Mail", "Mail"))) << dumpText();
        host->finishAnimations();
        ASSERT_TRUE(tapLabelled(word("kUILEDToolbar_FromExtended", "Send from extended memory")))
            << dumpText();
        host->finishAnimations();
        settle();
        EXPECT_FALSE(dumpShows(dumpText(), missing))
            << "the sentence stays over a list that has a row";
        quitApp();
    });
}

}  // namespace
