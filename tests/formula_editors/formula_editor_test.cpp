// The formula and category editors opened on items of the bundled books:
// what their pages show, where Done sends the edit, the loss prompt, and
// what reaches the list through "updateFormulaListAfterEdit".
#include <gtest/gtest.h>

#include <functional>

#include "editors/formula_editors.h"
#include "editors/formula_saves.h"
#include "editors_test_support.h"
#include "library/formula_engine.h"
#include "library/item_to_record.h"
#include "library/module_state.h"
#include "ui/alert_view.h"
#include "ui/navigation_controller.h"

namespace {

// Holds the editor a test has opened, one pointer for formulas and one for categories, and plays
// the part of the list once watchList() has been called. Items come from ItemOf() and stay the
// test's own, to be given back with FreeItem().
class FormulaEditor : public EditorsTest {
protected:
    // Either pointer may be null, since a test opens one kind of editor or drops it by itself. A
    // save leaves the edited item in the module state, and without a watcher nobody takes it, so
    // it is cleared here before the base class tears down its part.
    void TearDown() override {
        if (editor) editor->releaseNavController();
        editor.reset();
        if (category) category->releaseNavController();
        category.reset();
        ClearEditedItemInfo();
        EditorsTest::TearDown();
    }
    // Shows the editor and lets pending work finish before the test looks at its pages. The cast
    // gives null for an item whose editor is of another kind, such as a category. A second call
    // replaces the pointer, so release the earlier editor first if it is still shown.
    std::shared_ptr<EditFormulaViewController> open(const FORMULA_NODE_INFO& item) {
        editor = std::dynamic_pointer_cast<EditFormulaViewController>(ShowItemEditor(item));
        settle();
        return editor;
    }
    int listUpdates() const { return updates_; }
    // Must be called before the edit whose notification is to be counted. Without it the count
    // stays 0 whatever happens, and an expectation of no updates would prove nothing.
    void watchList() {
        token_ = foundation::NotificationCenter::defaultCenter().addObserver(
            this, kNotifyFormulaListAfterEdit, [this](const foundation::Notification&) {
                ++updates_;
                // The name has to be copied before the next statement clears the module state it
                // is read from.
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
    // Three pages come before the parameters, as the count of 3 for a theory below shows. Three
    // parameters bring it to 6.
    EXPECT_EQ(editor->m_nPageCount(), 6);
    FORM4_INFO info4;
    // Parameter pages are counted from 0, so 2 is the third and last parameter.
    editor->parameterPage(2)->getFormInfo(info4);
    EXPECT_EQ(info4.m_strAlias, "r");
    EXPECT_EQ(info4.m_strFormula, "v/i");
    EXPECT_EQ(editor->m_pForm3()->m_nViewMode(), WizardViewMode::Edit);
    FreeItem(item);
}

TEST_F(FormulaEditor, ATheoryShowsTheoryAndMissingPartsOpenEmpty) {
    FORMULA_NODE_INFO item = ItemOf("Math", "/Sequences and series/", "Taylor series", 0);
    open(item);
    // The segment's index is not the item's type: type 0 stands at index 1, and type 3, further
    // down, at index 2.
    EXPECT_EQ(editor->m_pForm1()->m_pSegCtrl()->selectedSegmentIndex(), 1);
    // The wizard's type follows the item: Done is possible without pages.
    EXPECT_EQ(editor->mg_nFormulaType(), 0);
    EXPECT_EQ(editor->m_nPageCount(), 3);
    // TearDown() reaches only the editor held last. This one is released here because the next
    // open() overwrites the pointer.
    editor->releaseNavController();
    FreeItem(item);

    // Everything not set below is zero, so the item has no description or detail records. The
    // editor must open its pages empty and not read through the null pointers. Nothing was
    // allocated for the item, hence no FreeItem() for it.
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
    // The type stays 1, so the parameter pages already filled from the item still fit, and the
    // change is confined to the first page.
    editor->m_pForm1()->setFormInfo(FORM1_INFO{"Triangle area", "Half of b h", 1});
    editor->onCreateNewFormulaDone();
    settle();
    // No alert means two things here: the check passed, and the edit loses nothing the user would
    // have to agree to.
    EXPECT_EQ(ui::AlertView::visibleAlert(), nullptr);
    EXPECT_EQ(listUpdates(), 1);
    EXPECT_EQ(lastName_, "Triangle area");
    // A view without a window has left the screen, which is how these tests see that the editor
    // closed.
    EXPECT_EQ(editor->view()->window(), nullptr);
    FreeItem(item);
}

TEST_F(FormulaEditor, ALossIsNamedAndCancelWritesNothing) {
    watchList();
    FORMULA_NODE_INFO item = ItemOf("Electric Engineering", "/DC circuits/", "Resistance of a wire", 1);
    const std::string before = FileBytes(Documents("Electric Engineering_formula.dat"));
    open(item);
    // The second parameter, counted from 0.
    Form4* rho = editor->parameterPage(1);
    FORM4_INFO info;
    // The whole record is read, changed and put back, so alias and formula stay sound. The check
    // then passes and the loss prompt is the only thing that can stop the save.
    rho->getFormInfo(info);
    // The value list goes with the parameter's name. "rho" without the backslash is a different
    // name, so the list has no parameter left to belong to.
    info.m_strName = "rho";
    rho->setFormInfo(info);
    editor->onCreateNewFormulaDone();
    settle();
    ui::AlertView* alert = ui::AlertView::visibleAlert();
    ASSERT_NE(alert, nullptr);
    // The parameter's TeX name "\\rho" reads as the letter the page shows.
    EXPECT_EQ(alert->message(), "These will be lost: the value list of \u03C1.");
    snapshot("loss-alert-480");
    // Cancel has to leave three things alone: the book's bytes, the list, and the editor, which
    // stays on screen with the edit still in it.
    alert->pressButtonAtIndex(alert->cancelButtonIndex());
    settle();
    EXPECT_EQ(FileBytes(Documents("Electric Engineering_formula.dat")), before);
    EXPECT_EQ(listUpdates(), 0);
    EXPECT_NE(editor->view()->window(), nullptr);
    // A cancelled prompt is not remembered. The same edit asks again, and only the other button
    // lets it be written.
    editor->onCreateNewFormulaDone();
    settle();
    // The first alert has been dismissed, so the pointer must be fetched again before it is used.
    alert = ui::AlertView::visibleAlert();
    ASSERT_NE(alert, nullptr);
    alert->pressButtonAtIndex(alert->firstOtherButtonIndex());
    settle();
    EXPECT_EQ(listUpdates(), 1);
    FreeItem(item);
}

TEST_F(FormulaEditor, AUserFormulaMovesByItsPath) {
    // The user's book has no such formula at the start, so one is saved first. Its UUID is noted
    // to tell a moved item from one deleted and made anew.
    ASSERT_TRUE(saveNewFormula2(Records("Mechanics/Kinematics/Velocity", 1, "v", {{"v", "v", "d/t"}, {"d", "d", "v*t"}, {"t", "t", "d/v"}})).ok);
    const std::string uuid = LibraryUUID("User Define", {"Mechanics", "Kinematics", "Velocity"});
    FORMULA_NODE_INFO item = ItemOf("User Define", "/Mechanics/Kinematics/", "Velocity", 1);
    open(item);
    FORM1_INFO info;
    editor->m_pForm1()->getFormInfo(info);
    // In the user's book the page shows categories and name as one path, and editing that path is
    // what moves the formula.
    EXPECT_EQ(info.m_strName, "Mechanics/Kinematics/Velocity");
    // A "/" at an end leaves an empty part: refused, nothing moves.
    info.m_strName = "/mechanics/KINEMATICS/Velocity";
    editor->m_pForm1()->setFormInfo(info);
    editor->onCreateNewFormulaDone();
    settle();
    ASSERT_NE(ui::AlertView::visibleAlert(), nullptr);
    EXPECT_EQ(ui::AlertView::visibleAlert()->message(), "Formula's name has an empty part.");
    ui::AlertView::visibleAlert()->pressButtonAtIndex(0);
    settle();
    // The same place in other letters stays in place.
    info.m_strName = "mechanics/KINEMATICS/Velocity";
    editor->m_pForm1()->setFormInfo(info);
    editor->onCreateNewFormulaDone();
    settle();
    EXPECT_EQ(ui::AlertView::visibleAlert(), nullptr);
    // The unchanged UUID shows that the formula was edited where it stood.
    EXPECT_EQ(LibraryUUID("User Define", {"Mechanics", "Kinematics", "Velocity"}), uuid);
    FreeItem(item);

    // The first item was freed after its save, so a new one is looked up for the second edit.
    item = ItemOf("User Define", "/Mechanics/Kinematics/", "Velocity", 1);
    open(item);
    // Drops one category and changes the name in a single edit. The description and type in the
    // record are still those read from the page above.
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
    // This call only makes the editor. The test itself puts it on a page and shows it, as a list
    // would.
    auto made = std::dynamic_pointer_cast<EditDirFormulaViewController>(OpenItemEditor(item));
    ASSERT_NE(made, nullptr);
    auto page = std::make_shared<ui::NavigationController>();
    page->setViewControllers({made}, false);
    ShowWindowPage(*page);
    int closes = 0;
    // The handler takes over the closing, so it has to remove the page itself. It refers to the
    // counter and the page by reference, and both must live until the editor has closed.
    made->setCloseHandler([&] {
        ++closes;
        CloseWindowPage(*page);
    });
    settle();
    made->m_pEditFormulaName()->setText("Algebra 2");
    made->onDone();
    settle();
    // Exactly one call: a second would close a page that is already gone.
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
    // Spaces alone count as an empty name. The refusal leaves the editor open, so the rest of the
    // test goes on with the same field.
    category->m_pEditFormulaName()->setText("  ");
    category->onDone();
    settle();
    ui::AlertView* alert = ui::AlertView::visibleAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->message(), "Category name must not be empty.");
    alert->pressButtonAtIndex(0);
    settle();
    // Clears the refused spaces so that the typed text is all the field holds.
    category->m_pEditFormulaName()->setText("");
    ASSERT_NE(category->m_pEditFormulaName()->window(), nullptr);
    typeInto(*category->m_pEditFormulaName(), "Algebra and more");
    EXPECT_EQ(category->m_pEditFormulaName()->text(), "Algebra and more");
    // Return goes to whatever has the keyboard focus, so the field must still have it after the
    // typing.
    EXPECT_EQ(host->window().firstResponder(), category->m_pEditFormulaName());
    // Return in the field does the same as Done: it saves, tells the list and closes the editor.
    pressReturn();
    settle();
    EXPECT_EQ(listUpdates(), 1);
    EXPECT_EQ(lastName_, "Algebra and more");
    EXPECT_EQ(category->view()->window(), nullptr);
    FreeItem(item);
}


// Every built-in formula with several forms, edited in place (its
// description changed): each form keeps the name the forms list and the
// label beside the star show, in memory and in the saved library.
TEST_F(FormulaEditor, AnEditKeepsTheNameOfEveryForm) {
    struct MultiForm {
        std::vector<std::string> path;  // book, categories, formula
        std::uint32_t type = 0;
        std::vector<std::string> formNames;
    };
    std::vector<MultiForm> items;
    // A std::function, because the lambda has to call itself by name. The path is passed by value,
    // so each branch extends its own copy and siblings do not see each other's names.
    std::function<void(const QMFormulaDictionary&, std::vector<std::string>)> walk =
        [&](const QMFormulaDictionary& node, std::vector<std::string> path) {
            for (const auto& v : node.formulaChildArray().value_or(foundation::Array())) {
                auto child = FormulaItemFromValue(v);
                if (!child) continue;
                std::vector<std::string> at = path;
                at.push_back(child->formulaName().value_or(""));
                // A list is a book or a category: it is searched for formulas and is not itself
                // collected.
                if (child->formulaType() == std::string(kFormulaTypeList)) {
                    walk(*child, at);
                    continue;
                }
                const auto forms = child->formulaFormArray().value_or(foundation::Array());
                // A formula with one form or none has no names that could be mixed up.
                if (forms.size() < 2) continue;
                MultiForm m{at, FormulaNodeTypeForType(child->formulaType()), {}};
                for (const auto& f : forms)
                    m.formNames.push_back(f.asDictionary() ? FormulaStringForKey(*f.asDictionary(), "Name").value_or("")
                                                           : "");
                items.push_back(m);
            }
        };
    walk(formulaModuleState().m_pFormulaEngine->root(), {});
    // Without this the loops below could run over nothing and the test would still pass.
    ASSERT_GE(items.size(), 1u);  // Circle: "Area" and "Circumference"

    const auto formNamesOf = [](const QMFormulaDictionary& item) {
        std::vector<std::string> names;
        for (const auto& f : item.formulaFormArray().value_or(foundation::Array()))
            names.push_back(f.asDictionary() ? FormulaStringForKey(*f.asDictionary(), "Name").value_or("") : "");
        return names;
    };
    for (const MultiForm& m : items) {
        std::string trace = "/";
        // Leaves out the book at the front and the formula at the end: {"Math", "Geometry",
        // "Circle"} gives "/Geometry/". Writing i + 1 on the left avoids subtracting from an
        // unsigned size.
        for (std::size_t i = 1; i + 1 < m.path.size(); ++i) trace += m.path[i] + "/";
        FORMULA_NODE_INFO item = ItemOf(m.path.front(), trace, m.path.back(), m.type);
        open(item);
        FORM1_INFO info;
        editor->m_pForm1()->getFormInfo(info);
        // Only the description changes, so any difference in the form names comes from the save
        // itself.
        info.m_strDescription += " (edited)";
        editor->m_pForm1()->setFormInfo(info);
        editor->onCreateNewFormulaDone();
        settle();
        // Some formulas may have extras the wizard cannot hold. The loss is accepted here, since
        // this test is about the names, and an alert still showing afterwards counts as a failure.
        if (ui::AlertView* loss = ui::AlertView::visibleAlert()) {
            loss->pressButtonAtIndex(loss->firstOtherButtonIndex());
            settle();
        }
        EXPECT_EQ(ui::AlertView::visibleAlert(), nullptr) << m.path.back();
        const auto edited = LibraryItem(m.path);
        ASSERT_TRUE(edited) << m.path.back();
        EXPECT_NE(edited->formulaDescription().value_or("").find("(edited)"), std::string::npos) << m.path.back();
        EXPECT_EQ(formNamesOf(*edited), m.formNames) << m.path.back();
        // Each round opens a new editor, so this one is released before the pointer is reused.
        editor->releaseNavController();
        editor.reset();
        FreeItem(item);
    }
    // The saved library, as the next start reads it.
    const auto saved = QMFormulaDictionary::initFormulaWithContentsOfFile(Documents("formulas.data"));
    ASSERT_TRUE(saved);
    for (const MultiForm& m : items) {
        // Starts at the root and goes down one level for each name of the path, book first.
        QMFormulaDictionary node = *saved;
        for (const std::string& name : m.path)
            for (const auto& v : node.formulaChildArray().value_or(foundation::Array()))
                if (auto child = FormulaItemFromValue(v); child && child->formulaName() == name) {
                    node = *child;
                    break;
                }
        // A name that is not found leaves the node where it was, so the comparison with the last
        // name catches a broken path.
        EXPECT_EQ(node.formulaName(), m.path.back());
        EXPECT_EQ(formNamesOf(node), m.formNames) << m.path.back();
    }
}


// A name of another book holds no path: a "/" in it would later read as a
// category, and the item could never be found or moved by its trace.
TEST_F(FormulaEditor, ANameWithASlashIsRefusedAndNothingIsWritten) {
    watchList();
    // The bytes are taken before the editor opens, so that a write at any later point would show.
    const std::string before = FileBytes(Documents("Math_formula.dat"));
    FORMULA_NODE_INFO item = ItemOf("Math", "/Geometry/", "Area of a rectangle", 1);
    open(item);
    FORM1_INFO info;
    editor->m_pForm1()->getFormInfo(info);
    // The rest of the page is as it was read, so the slash is the only reason for the refusal. In
    // the user's book the same text would be read as a category and a name.
    info.m_strName = "Rectangle area/size";
    editor->m_pForm1()->setFormInfo(info);
    editor->onCreateNewFormulaDone();
    settle();
    ui::AlertView* alert = ui::AlertView::visibleAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->message(), "Formula's name must not contain \"/\": it separates categories.");
    alert->pressButtonAtIndex(0);
    settle();
    EXPECT_EQ(listUpdates(), 0);
    EXPECT_EQ(FileBytes(Documents("Math_formula.dat")), before);
    // The formula must still be found under its old name in memory as well as in the file.
    EXPECT_TRUE(LibraryItem({"Math", "Geometry", "Area of a rectangle"}));
    FreeItem(item);
}

}  // namespace
