// A change of language reaches every page at once: with every module's page
// opened first in English, German is chosen on the language page, and each
// page then shows the words a fresh start in German shows. The reference
// is the application itself started afresh in German, not a list of words.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/item_menu_view.h"
#include "app/main_view_controller.h"
#include "app_test_support.h"
#include "library/module_state.h"
#include "shell/module_catalogue.h"
#include "shell/settings_store.h"
#include "tipcalc/tax_view_controller.h"
#include "tipcalc/tip_calc_controller.h"
#include "tipcalc/tip_calc_view.h"
#include "ui/accessibility_name.h"
#include "ui/label.h"
#include "ui/tab_bar.h"

namespace {

// The words on screen as a reader takes them: labels, what controls name
// themselves (a picture button by the name it is given for its word) and
// the titles of tab bars; hidden views are skipped.
void collectShownTexts(const ui::View& view, std::set<std::string>& texts) {
    if (view.isHidden() || view.alpha() <= 0) return;
    if (const auto* label = dynamic_cast<const ui::Label*>(&view); label && label->bounds().width() > 0)
        texts.insert(label->text());
    if (const std::string spoken = ui::SpokenLabel(view); !spoken.empty()) texts.insert(spoken);
    if (const auto* tabs = dynamic_cast<const ui::TabBar*>(&view))
        for (const auto& item : tabs->items()) texts.insert(item->title());
    for (const auto& sub : view.subviews()) collectShownTexts(*sub, texts);
}

// The shown view a screen reader reads as `name` that a finger on its
// middle reaches.
ui::View* frontMostSpoken(ui::View& view, const std::string& name, ui::Window& window) {
    if (view.isHidden() || view.alpha() <= 0) return nullptr;
    const auto& subviews = view.subviews();
    for (auto it = subviews.rbegin(); it != subviews.rend(); ++it)
        if (ui::View* found = frontMostSpoken(**it, name, window)) return found;
    if (ui::SpokenLabel(view) != name) return nullptr;
    const ui::Rect r = view.convertRect(view.bounds(), nullptr);
    const ui::Point middle{r.midX(), r.midY()};
    if (!window.bounds().contains(middle)) return nullptr;
    for (ui::View* hit = window.hitTest(middle, nullptr); hit; hit = hit->superview())
        if (hit == &view) return &view;
    return nullptr;
}

// Keys of the screens that are no module page.
constexpr int kMenuScreen = -1;
constexpr int kSettingsScreen = -2;
// Where the reference process writes its texts.
constexpr const char* kReferenceVariable = "ZORVEX_LANGUAGE_REFERENCE";

std::string screenName(int key) {
    return key == kMenuScreen ? "Menu" : key == kSettingsScreen ? "Settings" : ModuleName(key);
}

// One text a line after its screen's key; a line break inside a text is
// written as "\\n".
void writeTexts(const std::string& file, const std::map<int, std::set<std::string>>& texts) {
    std::ofstream out(file);
    for (const auto& [key, set] : texts)
        for (std::string text : set) {
            for (size_t p = text.find('\n'); p != std::string::npos; p = text.find('\n', p + 2)) text.replace(p, 1, "\\n");
            out << key << '\t' << text << '\n';
        }
}

std::map<int, std::set<std::string>> readTexts(const std::string& file) {
    std::map<int, std::set<std::string>> texts;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        const size_t tab = line.find('\t');
        if (tab == std::string::npos) continue;
        std::string text = line.substr(tab + 1);
        for (size_t p = text.find("\\n"); p != std::string::npos; p = text.find("\\n", p + 1)) text.replace(p, 2, "\n");
        texts[std::stoi(line.substr(0, tab))].insert(text);
    }
    return texts;
}

class LanguageSwitchAppTest : public RealPagesAppTest {
protected:
    void TearDown() override {
        RealPagesAppTest::TearDown();
        resetFormulaModuleState();
    }
    // Ctrl+Tab through the pages, from the first, as far as there are.
    void visitEveryPage(const std::function<void(int module)>& onPage) {
        const int count = static_cast<int>(pager().pages().size());
        ASSERT_GT(count, 1);
        for (int turn = 0; turn < count && pager().currentPageIndex() != 0; ++turn) {
            host->pressKey(ui::Key::Tab, ui::kModControl);
            settle();
        }
        ASSERT_EQ(pager().currentPageIndex(), 0) << "Ctrl+Tab does not lead round the pages";
        for (int i = 0; i < count; ++i) {
            onPage(pager().pages()[static_cast<size_t>(i)]);
            host->pressKey(ui::Key::Tab, ui::kModControl);
            settle();
        }
    }
    std::map<int, std::set<std::string>> textsOfEveryPage() {
        std::map<int, std::set<std::string>> texts;
        visitEveryPage([&](int module) {
            host->snapshot();  // laid out as a frame draws it
            collectShownTexts(host->window(), texts[module]);
        });
        return texts;
    }
    // Every page, then the menu and the settings page as the menu's tile
    // (named `settings`) opens it.
    std::map<int, std::set<std::string>> textsOfEveryScreen(const std::string& settings) {
        std::map<int, std::set<std::string>> texts = textsOfEveryPage();
        openMenu();
        host->snapshot();
        collectShownTexts(host->window(), texts[kMenuScreen]);
        EXPECT_TRUE(tapLabelled(settings)) << dumpText();
        host->advance(0.5);
        host->finishAnimations();
        // From its top, where a fresh start shows it (the switch left it
        // scrolled down to the language row).
        for (int turn = 0; turn < 12; ++turn) host->wheel({160, 300}, -2);
        host->advance(0.5);
        host->finishAnimations();
        host->snapshot();
        collectShownTexts(host->window(), texts[kSettingsScreen]);
        return texts;
    }
    static void storeLanguage(const std::string& language) {
        chooseLanguageBeforeLaunch(language);
    }
    // The texts of a fresh German start, made by this program started
    // again as its own process (what a process keeps for its life cannot
    // reach it), running only the reference below.
    static std::map<int, std::set<std::string>> freshGermanStartInItsOwnProcess(const std::string& folder) {
        const std::string file = folder + "/fresh-german.txt";
        const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
        // Not sharded: run by CTest as one of several shards, the child would
        // otherwise take its shard's share of the filter, which may be nothing.
        const std::string command = "env -u GTEST_SHARD_INDEX -u GTEST_TOTAL_SHARDS -u GTEST_SHARD_STATUS_FILE " +
                                    std::string(kReferenceVariable) + "='" + file + "' '" + self +
                                    "' --gtest_filter=LanguageSwitchReference.FreshGermanStart >/dev/null 2>&1";
        EXPECT_EQ(std::system(command.c_str()), 0) << command;
        return readTexts(file);
    }
};

}  // namespace

// Mended: pages opened before the change kept English ("All/Fav/Formula",
// "Go to date", "Intellectual", "Sort by name", "Cate/Convert/His",
// "Current time is").
TEST_F(LanguageSwitchAppTest, EveryOpenedPageReadsAsAFreshGermanStartAfterTheSwitch) {
    writeAllModulesOn();
    storeLanguage("English");
    launch();
    visitEveryPage([&](int) {});  // every page opened once, in English

    // Menu → Settings → Language → Deutsch, then back out by the arrow and Escape.
    openMenu();
    ASSERT_TRUE(tapLabelled("Settings"));
    host->advance(0.5);
    switchLanguageOnSettingsPage("English", "Deutsch");
    if (HasFatalFailure()) return;
    ASSERT_EQ(viewLabelled("Deutsch"), nullptr) << "still on the language page";
    const std::map<int, std::set<std::string>> switched = textsOfEveryScreen("Einstellungen");
    const std::map<int, std::set<std::string>> fresh = freshGermanStartInItsOwnProcess(home.str());
    ASSERT_TRUE(fresh.contains(kMenuScreen) && fresh.contains(kSettingsScreen)) << "no reference";

    ASSERT_EQ(switched.size(), fresh.size());
    for (const auto& [module, texts] : fresh) {
        const std::set<std::string>& after = switched.at(module);
        std::vector<std::string> onlyAfterSwitch, onlyFresh;
        std::set_difference(after.begin(), after.end(), texts.begin(), texts.end(), std::back_inserter(onlyAfterSwitch));
        std::set_difference(texts.begin(), texts.end(), after.begin(), after.end(), std::back_inserter(onlyFresh));
        // Words are compared; what holds a digit is a clock or a count that
        // has moved on between the two starts.
        const auto holdsDigit = [](const std::string& t) { return t.find_first_of("0123456789") != std::string::npos; };
        std::erase_if(onlyAfterSwitch, holdsDigit);
        std::erase_if(onlyFresh, holdsDigit);
        std::string left;
        for (const std::string& t : onlyAfterSwitch) left += " [" + t + "]";
        std::string missing;
        for (const std::string& t : onlyFresh) missing += " [" + t + "]";
        EXPECT_TRUE(onlyAfterSwitch.empty() && onlyFresh.empty())
            << screenName(module) << ": shown after the switch only:" << left << "; shown at a fresh start only:" << missing;
    }
}

// The reference of the test above, run only in the process that test
// starts (it names the file to write): every screen of a fresh start in
// German.
class LanguageSwitchReference : public LanguageSwitchAppTest {};

TEST_F(LanguageSwitchReference, FreshGermanStart) {
    const char* file = std::getenv(kReferenceVariable);
    if (!file) GTEST_SKIP() << "run by EveryOpenedPageReadsAsAFreshGermanStartAfterTheSwitch in its own process";
    writeAllModulesOn();
    storeLanguage("German");
    launch();
    writeTexts(file, textsOfEveryScreen("Einstellungen"));
}

// Mended: after the formula page (which takes the typed keys) had slid
// away, the periodic table's and the biorhythm's menu buttons did nothing:
// the formula page stayed the first responder out of the window and took
// their action. Every page's menu button, each page reached by Ctrl+Tab
// after the one before, opens the menu.
TEST_F(LanguageSwitchAppTest, EveryPagesMenuButtonOpensTheMenuAfterThePagesBefore) {
    writeAllModulesOn();
    storeLanguage("English");
    launch();
    visitEveryPage([&](int module) {
        ASSERT_EQ(pager().modalViewController(), nullptr);
        // The menu button, or the calculators' menu key, by the name it is read by.
        ui::View* button = frontMostSpoken(host->window(), "\u2630", host->window());
        ASSERT_NE(button, nullptr) << ModuleName(module) << ": no menu button";
        ASSERT_TRUE(host->tap(button));
        host->finishAnimations();
        host->advance(0.3);
        EXPECT_NE(pager().modalViewController(), nullptr) << ModuleName(module) << ": the menu button did nothing";
        host->pressKey(ui::Key::Escape);
        host->finishAnimations();
        settle();
    });
}

namespace {

void collectMenuTextSizes(const ui::View& view, std::set<double>& sizes, std::vector<std::string>& lines) {
    if (view.isHidden() || view.alpha() <= 0) return;
    if (const auto* tile = dynamic_cast<const UIItemMenuView*>(&view); tile && !tile->label()->text().empty()) {
        const auto layout = tile->label()->displayLayout();
        sizes.insert(layout.font.size);
        for (const std::string& line : layout.block.lines) lines.push_back(line);
    }
    for (const auto& sub : view.subviews()) collectMenuTextSizes(*sub, sizes, lines);
}

// Mended: Escape on the tax dialog cleared its rate and left the dialog
// up, so no key took the user back to the tip page. Now it leaves the
// dialog as a cancel: the rate typed there is not taken.
TEST_F(LanguageSwitchAppTest, EscapeLeavesTheTaxDialogWithoutTakingItsRate) {
    writeOrder({{kModuleTip, true}});
    launch();
    pager().displayModule(kModuleTip);
    settle();
    ZRTipCalcView& tip = *pager().tipCalcController()->tipView();
    ASSERT_TRUE(tapLabelled("Tax"));
    ASSERT_NE(viewLabelled("Tax Setting"), nullptr) << dumpText();
    host->pressKey(ui::Key::Backspace);
    host->pressKey(ui::Key::Backspace);
    host->typeText("25");
    settle();
    ASSERT_EQ(tip.taxDialog()->rateLabel()->text(), "25");
    host->pressKey(ui::Key::Escape);
    settle();
    EXPECT_EQ(viewLabelled("Tax Setting"), nullptr) << dumpText();
    // Opened again, it shows the rate in force (10 %, the first start's), not the one cancelled.
    ASSERT_TRUE(tapLabelled("Tax"));
    EXPECT_EQ(tip.taxDialog()->rateLabel()->text(), "10");
}

}  // namespace

// Mended: German menu rows were set at about 16, 12 and 10 points, and
// "Funktionsübersicht" broke as "Funktionsübersi-cht".
TEST_F(LanguageSwitchAppTest, TheGermanMenuUsesOneTypeSizeAndBreaksNoWordAtRandom) {
    writeAllModulesOn();
    storeLanguage("German");
    launch();
    openMenu();
    host->snapshot();
    std::set<double> sizes;
    std::vector<std::string> lines;
    collectMenuTextSizes(host->window(), sizes, lines);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(sizes.size(), 1u) << "sizes from " << *sizes.begin() << " to " << *sizes.rbegin();
    // Syllables of the German dictionary (Funk-ti-ons-über-sicht), by hand.
    for (const std::string& line : lines)
        EXPECT_TRUE(line != "Funktionsübersi-" && line != "cht") << line;
}

// Mended: after the tax dialog's OK the tip page's caption read "Tax (10%)"
// where it had shown "Steuer (10%)".
TEST_F(LanguageSwitchAppTest, TheTipPagesTaxCaptionStaysGermanAfterTheTaxDialog) {
    writeOrder({{kModuleTip, true}});
    storeLanguage("German");
    launch();
    pager().displayModule(kModuleTip);
    settle();
    ZRTipCalcView& tip = *pager().tipCalcController()->tipView();
    ASSERT_TRUE(tip.taxCaption()->text().starts_with("Steuer (")) << tip.taxCaption()->text();
    ASSERT_TRUE(host->tap(tip.taxButton()));
    host->advance(0.2);
    ASSERT_NE(tip.taxDialog(), nullptr);
    ASSERT_TRUE(host->tap(tip.taxDialog()->okButton()));
    host->advance(0.2);
    EXPECT_TRUE(tip.taxCaption()->text().starts_with("Steuer (")) << tip.taxCaption()->text();
}
