// Screens a page keeps once opened (lists in pop-ups) show a language chosen
// meanwhile on the settings page as a fresh start in it shows them: each
// screen is opened by taps in one language, left by Escape, the other
// language chosen by taps, and the screen opened again by its new names.
// The words are the language packs' own, written out by hand.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "app_test_support.h"
#include "shell/module_catalogue.h"
#include "ui/accessibility_name.h"
#include "ui/label.h"

namespace {

// The words on screen as a reader takes them: labels and what controls
// name themselves; hidden views and what they hold are skipped.
void collectShownWords(const ui::View& view, std::set<std::string>& words) {
    if (view.isHidden() || view.alpha() <= 0) return;
    if (const auto* label = dynamic_cast<const ui::Label*>(&view); label && label->bounds().width() > 0)
        words.insert(label->text());
    if (const std::string spoken = ui::SpokenLabel(view); !spoken.empty()) words.insert(spoken);
    for (const auto& sub : view.subviews()) collectShownWords(*sub, words);
}

struct Language {
    const char* pack;      // the settings' value
    const char* row;       // the language page's row
    const char* settings;  // the menu's tile of the settings page
};
constexpr Language kEnglish{"English", "English", "Settings"};
constexpr Language kGerman{"German", "Deutsch", "Einstellungen"};

struct KeptScreen {
    const char* name;
    int module;
    std::vector<std::string> englishTaps, germanTaps;  // what opens it, by the names shown
    std::vector<std::string> englishWords, germanWords;
};

const std::vector<KeptScreen>& keptScreens() {
    static const std::vector<KeptScreen> screens = {
        // Mended: the constants' pop-up kept its title and groups in the
        // language it was first opened in.
        {"constants' groups", kModuleScientific, {"const"}, {"const"},
         {"Constants", "Physical Constants", "Mathematical Constants", "Area Formula", "Volume Formula"},
         {"Konstanten", "Naturkonstanten", "Math. Konstanten", "Flächenformeln", "Volumenformeln"}},
        // Mended: the formulas' favourites and history lists kept their
        // titles in the language they were first opened in.
        {"formula favourites", kModuleFormula, {"Fav"}, {"Fav."}, {"Favorites"}, {"Favoriten"}},
        {"formula history", kModuleFormula, {"His"}, {"Verl."}, {"History"}, {"Verlauf"}},
    };
    return screens;
}

class KeptScreensLanguageAppTest : public RealPagesAppTest {
protected:
    std::set<std::string> shownWords() {
        host->snapshot();  // laid out as a frame draws it
        std::set<std::string> words;
        collectShownWords(host->window(), words);
        return words;
    }
    void open(const std::vector<std::string>& taps) {
        for (const std::string& tap : taps) {
            ASSERT_TRUE(tapLabelled(tap)) << tap;
            host->advance(0.5);
            host->finishAnimations();
        }
    }
    // Every word of `wanted` shows and none of `gone`.
    void expectWords(const std::vector<std::string>& wanted, const std::vector<std::string>& gone) {
        const std::set<std::string> shown = shownWords();
        for (const std::string& word : wanted) EXPECT_TRUE(shown.count(word)) << "missing: " << word;
        for (const std::string& word : gone) EXPECT_FALSE(shown.count(word)) << "still shown: " << word;
    }
    void leaveByEscape() {
        for (int i = 0; i < 4; ++i) {
            host->pressKey(ui::Key::Escape);
            host->advance(0.5);
            host->finishAnimations();
        }
    }
};

TEST_F(KeptScreensLanguageAppTest, AKeptScreenShowsTheLanguageChosenMeanwhile) {
    bool first = true;
    for (const KeptScreen& screen : keptScreens()) {
        for (const bool toGerman : {true, false}) {
            SCOPED_TRACE(std::string(screen.name) + (toGerman ? ", English -> German" : ", German -> English"));
            if (!first) startOverInAnEmptyHome();
            first = false;
            const Language& from = toGerman ? kEnglish : kGerman;
            const Language& to = toGerman ? kGerman : kEnglish;
            const auto& tapsBefore = toGerman ? screen.englishTaps : screen.germanTaps;
            const auto& tapsAfter = toGerman ? screen.germanTaps : screen.englishTaps;
            const auto& wordsBefore = toGerman ? screen.englishWords : screen.germanWords;
            const auto& wordsAfter = toGerman ? screen.germanWords : screen.englishWords;

            chooseLanguageBeforeLaunch(from.pack);
            launchOnlyOn(screen.module);
            open(tapsBefore);
            if (HasFatalFailure()) return;
            expectWords(wordsBefore, {});
            leaveByEscape();
            openMenu();
            ASSERT_TRUE(tapLabelled(from.settings));
            host->advance(0.5);
            switchLanguageOnSettingsPage(from.row, to.row);
            if (HasFatalFailure()) return;
            ASSERT_EQ(CurrentModuleId, screen.module);
            open(tapsAfter);
            if (HasFatalFailure()) return;
            expectWords(wordsAfter, wordsBefore);
        }
    }
}

}  // namespace
