// An empty list says why it is empty, or how its rows come, where the list
// lies: the converter's favourite categories (also while they are edited),
// the formula favourites and history, and the biorhythm's profiles, on a
// first start in English and in German. The words are read from the screen
// as shown; the taps find their controls by the names the dump shows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/main_view_controller.h"
#include "app_test_support.h"
#include "shell/module_catalogue.h"
#include "ui/label.h"

namespace {

class EmptyListsSayWhyAppTest : public AppTest {
protected:
    bool shows(const std::string& text) {
        return findShownView(host->window(), [&](ui::View& v) {
                   const auto* label = dynamic_cast<ui::Label*>(&v);
                   return label && label->text() == text;
               }) != nullptr;
    }
};

TEST_F(EmptyListsSayWhyAppTest, EachEmptyListSaysHowItsRowsCome) {
    struct Case {
        const char* language;
        int module;
        std::vector<std::string> taps;
        const char* hint;
    };
    const Case cases[] = {
        {"English", kModuleUnitConverter, {"Fav"},
         "No favorite categories yet: tap the star beside a category in the list of all categories to add it here."},
        {"English", kModuleUnitConverter, {"Fav", "Edit"},
         "No favorite categories yet: tap the star beside a category in the list of all categories to add it here."},
        {"English", kModuleFormula, {"Fav"}, "No favorites yet: the formulas you mark as favorites are listed here."},
        {"English", kModuleFormula, {"His"}, "No history yet: the formulas you open are listed here."},
        {"English", kModuleBiorhythm, {"Profile"}, "No profiles yet: tap Add to enter a name and a birthday."},
        {"German", kModuleUnitConverter, {"Fav."},
         "Noch keine Lieblingskategorien: Tippen Sie in der Liste aller Kategorien auf den Stern neben einer "
         "Kategorie."},
        {"German", kModuleFormula, {"Fav."}, "Noch keine Favoriten: Hier erscheinen die Formeln, die Sie als Favoriten markieren."},
        {"German", kModuleFormula, {"Verl."}, "Noch kein Verlauf: Hier erscheinen die Formeln, die Sie öffnen."},
        {"German", kModuleBiorhythm, {"Profil"},
         "Noch keine Profile: Tippen Sie auf Hinzufügen, um einen Namen und einen Geburtstag einzugeben."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.language) + " " + c.hint);
        startOverInAnEmptyHome();
        chooseLanguageBeforeLaunch(c.language);
        launch();
        showModule(c.module);
        EXPECT_FALSE(shows(c.hint)) << "before the list is opened";
        for (const std::string& tap : c.taps) {
            ASSERT_TRUE(tapLabelled(tap)) << tap << "\n" << dumpText();
            settle();
        }
        EXPECT_TRUE(shows(c.hint)) << dumpText();
    }
}

}  // namespace
