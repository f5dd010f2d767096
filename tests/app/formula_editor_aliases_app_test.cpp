// The formula editor shows each parameter's alias as the user gave it. A
// formula typed in the wizard with the aliases F, m and A (capitals where the
// quantities' symbols are capitals) opens in the editor with F, m and A, not
// lower-cased; so again after the editor saved it and after a restart. A
// built-in formula shows the aliases its source gives (dynamics.yaml: Newton's
// second law, f, m and a). In English and in German.
#include <gtest/gtest.h>

#include "formula_books_fixture.h"

namespace {

struct Language {
    const char* name;  // as the settings keep it
    const char* done;  // the words the editors and the item sheet show
    const char* edit;
};

class FormulaEditorAliasesAppTest : public FormulaBooksAppTest, public ::testing::WithParamInterface<Language> {
protected:
    void SetUp() override {
        FormulaBooksAppTest::SetUp();
        chooseLanguageBeforeLaunch(GetParam().name);
    }
    // The editor of the user's formula of that name, opened from its row.
    EditFormulaViewController* openUsersFormula(const std::string& name) {
        if (rowOf(name) < 0) {
            upToTheBooks();
            browse({"User Define"});
        }
        return openEditorOf(name, GetParam().edit);
    }
};

TEST_P(FormulaEditorAliasesAppTest, TheEditorShowsEachAliasInTheCaseItWasGiven) {
    const std::string name = "Kraft aus Masse";
    const std::vector<std::string> typed{"F", "m", "A"};
    launch();
    showPage();
    ASSERT_NO_FATAL_FAILURE(beginCalculable(name, {{"F - Kraft", "F", "m*A"},
                                                   {"m - Masse", "m", "F/A"},
                                                   {"A - Beschleunigung", "A", "F/m"}}));
    ASSERT_NO_FATAL_FAILURE(tapDone(GetParam().done));
    ASSERT_EQ(alert(), nullptr) << alert()->message();
    ASSERT_EQ(list().editorPage(), nullptr);

    EditFormulaViewController* page = openUsersFormula(name);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(shownAliases(*page, 3), typed);
    // Saved by the editor as it shows, then opened again: still as typed.
    ASSERT_NO_FATAL_FAILURE(tapDone(GetParam().done));
    ASSERT_EQ(alert(), nullptr) << alert()->message();
    ASSERT_EQ(list().editorPage(), nullptr);
    page = openUsersFormula(name);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(shownAliases(*page, 3), typed);

    // After a restart.
    relaunch();
    showPage();
    page = openUsersFormula(name);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(shownAliases(*page, 3), typed);
    host->pressKey(ui::Key::Escape);
    calm();
    ASSERT_EQ(list().editorPage(), nullptr);

    // A built-in formula: the aliases of its source.
    upToTheBooks();
    browse({"Dynamics and Mechanics", "Forces"});
    page = openEditorOf("Newton's second law", GetParam().edit);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(shownAliases(*page, 3), (std::vector<std::string>{"f", "m", "a"}));
}

INSTANTIATE_TEST_SUITE_P(Languages, FormulaEditorAliasesAppTest,
                         ::testing::Values(Language{"English", "Done", "Edit"},
                                           Language{"German", "Fertig", "Bearbeiten"}),
                         [](const ::testing::TestParamInfo<Language>& info) { return std::string(info.param.name); });

}  // namespace
