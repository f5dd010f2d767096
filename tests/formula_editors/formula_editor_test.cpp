// The formula and category editors opened on items of the bundled books:
// what their pages show, where Done sends the edit, the loss prompt, and
// what reaches the list through "updateFormulaListAfterEdit".
#include <gtest/gtest.h>

#include "editors/formula_editors.h"
#include "editors/formula_saves.h"
#include "editors_test_support.h"
#include "library/module_state.h"
#include "ui/alert_view.h"
#include "ui/navigation_controller.h"

namespace {

class FormulaEditor : public EditorsTest {
protected:
    void TearDown() override {
        if (editor) editor->releaseNavController();
        editor.reset();
        if (category) category->releaseNavController();
        category.reset();
        ClearEditedItemInfo();
        EditorsTest::TearDown();
    }
    std::shared_ptr<EditFormulaViewController> open(const FORMULA_NODE_INFO& item) {
        editor = std::dynamic_pointer_cast<EditFormulaViewController>(ShowItemEditor(item));
        settle();
        return editor;
    }
    int listUpdates() const { return updates_; }
    void watchList() {
        token_ = foundation::NotificationCenter::defaultCenter().addObserver(
            this, kNotifyFormulaListAfterEdit, [this](const foundation::Notification&) {
                ++updates_;
                lastName_ = formulaModuleState().m_SelectedItemInfo.m_NodeInfo.m_szNodeName;
                ClearEditedItemInfo();
            });
    }
    std::shared_ptr<EditFormulaViewController> editor;
    std::shared_ptr<EditDirFormulaViewController> category;
    int updates_ = 0;
    std::string lastName_;
    foundation::ObserverToken token_;
};

TEST_F(FormulaEditor, ShowsTheItemInTheWizardsPages) {
    FORMULA_NODE_INFO item = ItemOf("Electric Engineering", "/DC circuits/", "Ohm's law", 1);
    open(item);
    EXPECT_EQ(editor->navigationItem().title(), "Edit Formula");
    FORM1_INFO info1;
    editor->m_pForm1()->getFormInfo(info1);
    EXPECT_EQ(info1.m_strName, "Ohm's law");  // another book: no path
    EXPECT_EQ(info1.m_nType, 1);
    EXPECT_EQ(editor->m_nPageCount(), 6);
    FORM4_INFO info4;
    editor->parameterPage(2)->getFormInfo(info4);
    EXPECT_EQ(info4.m_strAlias, "r");
    EXPECT_EQ(info4.m_strFormula, "v/i");
    EXPECT_EQ(editor->m_pForm3()->m_nViewMode(), WizardViewMode::Edit);
    FreeItem(item);
}

TEST_F(FormulaEditor, ATheoryShowsTheoryAndMissingPartsOpenEmpty) {
    FORMULA_NODE_INFO item = ItemOf("Math", "/Sequences and series/", "Taylor series", 0);
    open(item);
    EXPECT_EQ(editor->m_pForm1()->m_pSegCtrl()->selectedSegmentIndex(), 1);
    // The wizard's type follows the item: Done is possible without pages.
    EXPECT_EQ(editor->mg_nFormulaType(), 0);
    EXPECT_EQ(editor->m_nPageCount(), 3);
    editor->releaseNavController();
    FreeItem(item);

    FORMULA_NODE_INFO bare{};
    CopyTextToField(bare.m_szBook, kBookNameSize, "Math");
    CopyTextToField(bare.m_NodeInfo.m_szNodeName, kNodeNameSize, "Nothing");
    bare.m_NodeInfo.m_uiNodeType = 3;
    open(bare);
    FORM2_INFO info2;
    editor->m_pForm2()->getFormInfo(info2);
    EXPECT_EQ(info2.m_strMime, "");
    EXPECT_EQ(editor->m_pForm1()->m_pSegCtrl()->selectedSegmentIndex(), 2);
}

TEST_F(FormulaEditor, EditingInPlaceTellsTheList) {
    watchList();
    FORMULA_NODE_INFO item = ItemOf("Math", "/Geometry/", "Area of a triangle", 1);
    open(item);
    editor->m_pForm1()->setFormInfo(FORM1_INFO{"Triangle area", "Half of b h", 1});
    editor->onCreateNewFormulaDone();
    settle();
    EXPECT_EQ(ui::AlertView::visibleAlert(), nullptr);
    EXPECT_EQ(listUpdates(), 1);
    EXPECT_EQ(lastName_, "Triangle area");
    EXPECT_EQ(editor->view()->window(), nullptr);
    FreeItem(item);
}

TEST_F(FormulaEditor, ALossIsNamedAndCancelWritesNothing) {
    watchList();
    FORMULA_NODE_INFO item = ItemOf("Electric Engineering", "/DC circuits/", "Resistance of a wire", 1);
    const std::string before = FileBytes(Documents("Electric Engineering_formula.dat"));
    open(item);
    Form4* rho = editor->parameterPage(1);
    FORM4_INFO info;
    rho->getFormInfo(info);
    info.m_strName = "rho";
    rho->setFormInfo(info);
    editor->onCreateNewFormulaDone();
    settle();
    ui::AlertView* alert = ui::AlertView::visibleAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->message(), "These will be lost: the value list of \\rho.");
    snapshot("loss-alert-480");
    alert->pressButtonAtIndex(alert->cancelButtonIndex());
    settle();
    EXPECT_EQ(FileBytes(Documents("Electric Engineering_formula.dat")), before);
    EXPECT_EQ(listUpdates(), 0);
    EXPECT_NE(editor->view()->window(), nullptr);
    editor->onCreateNewFormulaDone();
    settle();
    alert = ui::AlertView::visibleAlert();
    ASSERT_NE(alert, nullptr);
    alert->pressButtonAtIndex(alert->firstOtherButtonIndex());
    settle();
    EXPECT_EQ(listUpdates(), 1);
    FreeItem(item);
}

TEST_F(FormulaEditor, AUserFormulaMovesByItsPath) {
    ASSERT_TRUE(saveNewFormula2(Records("Mechanics/Kinematics/Velocity", 1, "v", {{"v", "v", "d/t"}, {"d", "d", "v*t"}, {"t", "t", "d/v"}})).ok);
    const std::string uuid = LibraryUUID("User Define", {"Mechanics", "Kinematics", "Velocity"});
    FORMULA_NODE_INFO item = ItemOf("User Define", "/Mechanics/Kinematics/", "Velocity", 1);
    open(item);
    FORM1_INFO info;
    editor->m_pForm1()->getFormInfo(info);
    EXPECT_EQ(info.m_strName, "Mechanics/Kinematics/Velocity");
    // The same place in other letters or slashes stays in place.
    info.m_strName = "/mechanics/KINEMATICS/Velocity";
    editor->m_pForm1()->setFormInfo(info);
    editor->onCreateNewFormulaDone();
    settle();
    EXPECT_EQ(ui::AlertView::visibleAlert(), nullptr);
    EXPECT_EQ(LibraryUUID("User Define", {"Mechanics", "Kinematics", "Velocity"}), uuid);
    FreeItem(item);

    item = ItemOf("User Define", "/Mechanics/Kinematics/", "Velocity", 1);
    open(item);
    info.m_strName = "Mechanics/Speed";
    editor->m_pForm1()->setFormInfo(info);
    editor->onCreateNewFormulaDone();
    settle();
    EXPECT_EQ(ui::AlertView::visibleAlert(), nullptr);
    EXPECT_EQ(LibraryUUID("User Define", {"Mechanics", "Speed"}), uuid);
    EXPECT_EQ(editor->view()->window(), nullptr);
    FreeItem(item);
}

TEST_F(FormulaEditor, OnAPageOfTheListsItClosesThroughItsHandler) {
    FORMULA_NODE_INFO item = ItemOf("Math", "/", "Algebra", 2);
    auto made = std::dynamic_pointer_cast<EditDirFormulaViewController>(OpenItemEditor(item));
    ASSERT_NE(made, nullptr);
    auto page = std::make_shared<ui::NavigationController>();
    page->setViewControllers({made}, false);
    ShowWindowPage(*page);
    int closes = 0;
    made->setCloseHandler([&] {
        ++closes;
        CloseWindowPage(*page);
    });
    settle();
    made->m_pEditFormulaName()->setText("Algebra 2");
    made->onDone();
    settle();
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(made->view()->window(), nullptr);
    FreeItem(item);
}

TEST_F(FormulaEditor, TheCategoryEditorRenamesOnReturnAndRefusesBlanks) {
    watchList();
    FORMULA_NODE_INFO item = ItemOf("Math", "/", "Algebra", 2);
    category = std::dynamic_pointer_cast<EditDirFormulaViewController>(ShowItemEditor(item));
    settle();
    ASSERT_NE(category, nullptr);
    EXPECT_EQ(category->m_pEditFormulaName()->text(), "Algebra");
    EXPECT_EQ(category->navigationItem().title(), "Edit Category");
    host->window().renderFrame();  // the table lays out its row
    category->m_pEditFormulaName()->setText("  ");
    category->onDone();
    settle();
    ui::AlertView* alert = ui::AlertView::visibleAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->message(), "Category name must not be empty.");
    alert->pressButtonAtIndex(0);
    settle();
    category->m_pEditFormulaName()->setText("");
    ASSERT_NE(category->m_pEditFormulaName()->window(), nullptr);
    typeInto(*category->m_pEditFormulaName(), "Algebra and more");
    EXPECT_EQ(category->m_pEditFormulaName()->text(), "Algebra and more");
    EXPECT_EQ(host->window().firstResponder(), category->m_pEditFormulaName());
    pressReturn();
    settle();
    EXPECT_EQ(listUpdates(), 1);
    EXPECT_EQ(lastName_, "Algebra and more");
    EXPECT_EQ(category->view()->window(), nullptr);
    FreeItem(item);
}

}  // namespace
