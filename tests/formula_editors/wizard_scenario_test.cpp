// A user composes "Kinematics/Speed" in the wizard, step by step in the
// headless window, finds it in "User Define", solves each parameter from
// the other two, stars it, and finds it again after a restart. Snapshots of
// every step (with the keyboard panel), the help, the picker and the
// category editor at both phone heights are written for a person to look at.
#include <gtest/gtest.h>

#include <filesystem>

#include "editors/context_help.h"
#include "editors/formula_editors.h"
#include "editors/input_widgets.h"
#include "editors_test_support.h"
#include "formula_screens_test_support.h"
#include "keyboard/key_codes.h"
#include "keyboard/latex/latex_views.h"
#include "library/formula_engine.h"
#include "library/module_state.h"
#include "library/start_up.h"
#include "screens/ui_image_control.h"
#include "ui/navigation_controller.h"
#include "ui/table_view.h"

namespace {

class WizardScenario : public EditorsTest {
protected:
    void TearDown() override {
        if (wizard) wizard->releaseNavController();
        wizard.reset();
        EditorsTest::TearDown();
    }
    void showPage(int page) {
        wizard->m_pScrollView()->setContentOffset(ui::Point(320.0 * page, 0), true);
        settle();
    }
    // Types the three parameters' pages of the speed formula.
    void fillParameter(int index, const char* nameAndDescription, const char* unit, const char* alias, const char* formula) {
        showPage(3 + index);
        Form4* page = wizard->parameterPage(index);
        ASSERT_NE(page, nullptr);
        typeInto(*page->m_pEditName_Description(), nameAndDescription);
        pressReturn();
        host->typeText(unit);
        pressReturn();
        host->typeText(alias);
        pressReturn();
        host->typeText(formula);
        pressReturn();
        pressReturn();
        settle();
    }
    void solve(int target, std::initializer_list<std::pair<int, std::vector<int>>> inputs, const std::string& expected) {
        auto item = LibraryItem({"User Define", "Kinematics", "Speed"});
        ASSERT_TRUE(item);
        openFormula(*item);
        tapView(*controller->rowViews(target).m_pCheckboxView);
        // The page shows what the last solve left in it: each input is
        // cleared (the pad's C) before its digits.
        for (const auto& [row, keys] : inputs) {
            tapRow(row);
            press(KeyCode::KeyClear);
            for (int key : keys) press(key);
        }
        press(25);
        EXPECT_EQ(rowText(target), expected) << target;
        if (auto* alert = ui::AlertView::visibleAlert()) ADD_FAILURE() << alert->message();
    }
    std::shared_ptr<NewFormulaViewController> wizard;
};

TEST_F(WizardScenario, ComposeFindSolveStarAndRestart) {
    showModule();
    wizard = ShowNewFormulaWizard();
    settle();
    // Step 1: the name with its category.
    typeInto(*wizard->m_pForm1()->m_pEditFormulaName(), "Kinematics/Speed");
    pressReturn();
    host->typeText("Distance over time");
    pressReturn();
    // Step 2: the TeX, previewed as it is typed.
    showPage(1);
    typeInto(*wizard->m_pForm2()->m_pTxtView(), "v = \\frac{d}{t}");
    EXPECT_GT(wizard->m_pForm2()->m_pMimeView()->m_bmWidth(), 0);
    pressReturn();
    // Step 3: three parameters.
    showPage(2);
    typeInto(*wizard->m_pForm3()->m_pEditNumberParameter(), "3");
    pressReturn();
    ASSERT_EQ(wizard->m_nPageCount(), 6);
    // Step 4: one page each.
    fillParameter(0, "v - speed", "m/s", "v", "d/t");
    fillParameter(1, "d - distance", "m", "d", "v*t");
    fillParameter(2, "t - time", "s", "t", "d/v");
    EXPECT_TRUE(wizard->doneButton()->isEnabled());
    wizard->onCreateNewFormulaDone();
    settle();
    if (auto* alert = ui::AlertView::visibleAlert()) FAIL() << alert->message();
    EXPECT_EQ(wizard->view()->window(), nullptr);

    // In "User Define" at once, under its category.
    const std::string uuid = LibraryUUID("User Define", {"Kinematics", "Speed"});
    ASSERT_NE(uuid, "");
    EXPECT_EQ(BookKeys("User Define"), (std::vector<std::string>{"/|Kinematics|2", "/Kinematics/|Speed|1"}));
    solve(0, {{1, {1, 2}}, {2, {3}}}, "4.00000");
    solve(1, {{0, {4}}, {2, {3}}}, "12.00000");
    solve(2, {{0, {4}}, {1, {1, 2}}}, "3.00000");
    controller->addFavorite();
    ASSERT_TRUE(controller->isExistInFavoriteList(*LibraryItem({"User Define", "Kinematics", "Speed"})));

    // A new run on the same home keeps the formula, its UUID and the star.
    controller->saveData();
    relaunch();
    showModule();
    EXPECT_EQ(LibraryUUID("User Define", {"Kinematics", "Speed"}), uuid);
    EXPECT_TRUE(controller->isExistInFavoriteList(*LibraryItem({"User Define", "Kinematics", "Speed"})));
}

struct Screen {
    ui::ScreenHeight height;
    const char* suffix;
};
constexpr Screen kScreens[] = {{ui::ScreenHeight::Phone480, "480"}, {ui::ScreenHeight::Phone568, "568"}};

TEST_F(WizardScenario, Snapshots) {
    namespace fs = std::filesystem;
    // Three pictures to choose from.
    const char* pictures = std::getenv("XDG_PICTURES_DIR");
    const fs::path folder = home.path() / "Pictures";
    setenv("XDG_PICTURES_DIR", folder.c_str(), 1);
    for (const char* name : {"bridge.png", "circuit.png", "lens.png"})
        formula_screens_test::WritePicture(folder / name, 40, 30);
    for (const Screen& s : kScreens) {
        startHost(s.height, 2);
        imagePicker.reset();
        imagePicker = std::make_unique<ZRImagePicker>();
        wizard = ShowNewFormulaWizard();
        settle();
        typeInto(*wizard->m_pForm1()->m_pEditFormulaName(), "Kinematics/Speed");
        snapshot(std::string("step1-") + s.suffix);
        pressReturn();
        host->typeText("Distance over time");
        pressReturn();
        showPage(1);
        wizard->m_pForm2()->setFormInfo(FORM2_INFO{"v = \\frac{d}{t}", {}});
        formulaModuleState().m_strPickedImageName = "circuit.png";
        foundation::NotificationCenter::defaultCenter().post(kNotifyCloseImagePicker);
        settle();
        snapshot(std::string("step2-") + s.suffix);
        wizard->m_pForm2()->onAddImage();
        settle();
        ASSERT_TRUE(imagePicker->isOpen());
        EXPECT_EQ(imagePicker->candidates().size(), 3u);
        snapshot(std::string("picker-") + s.suffix);
        imagePicker->close();
        showPage(2);
        typeInto(*wizard->m_pForm3()->m_pEditNumberParameter(), "3");
        snapshot(std::string("step3-") + s.suffix);
        pressReturn();
        showPage(3);
        Form4* page = wizard->parameterPage(0);
        page->setFormInfo(FORM4_INFO{"v", "speed", "v", "\\frac{m}{s}", true, "d/t"});
        typeInto(*page->m_pEditName_Description(), "");
        snapshot(std::string("step4-") + s.suffix);
        page->m_pEditName_Description()->resignFirstResponder();
        settle();
        formulaModuleState().m_nWizardStep = 1;
        tapView(*wizard->m_helpButton());
        host->advance(1.0);
        settle();
        snapshot(std::string("help-") + s.suffix);
        wizard->releaseNavController();
        wizard.reset();
        settle();

        FORMULA_NODE_INFO category = ItemOf("Math", "/", "Geometry", 2);
        auto editor = ShowItemEditor(category);
        settle();
        snapshot(std::string("category-editor-") + s.suffix);
        editor->releaseNavController();
        FreeItem(category);
        settle();
    }
    if (pictures) setenv("XDG_PICTURES_DIR", pictures, 1);
    else unsetenv("XDG_PICTURES_DIR");
}

}  // namespace
