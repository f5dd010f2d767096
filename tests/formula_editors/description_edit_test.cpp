// An edit of nothing but a formula's description, over every formula of the
// bundled books: the description is typed into the editor's field one key
// at a time and Done is tapped on the editor's bar. Afterwards the book's
// library entry differs from before in that one description only: no
// parameter changes its kind, gains a formula entry or loses its value list,
// no form or key goes, and no other item of the book changes.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "editors/formula_editors.h"
#include "editors/formula_saves.h"
#include "editors_test_support.h"
#include "library/formula_engine.h"
#include "library/item_to_record.h"
#include "library/module_state.h"
#include "ui/alert_view.h"
#include "ui/navigation_bar.h"
#include "ui/navigation_controller.h"
#include "ui/scroll_view.h"

namespace {

struct Leaf {
    std::string book;
    std::string trace;  // "/A/B/"
    std::vector<std::string> path;  // book first, the name last
    std::uint32_t type = 0;
};

void collectLeaves(const QMFormulaDictionary& category, const std::string& book, const std::string& trace,
                   std::vector<std::string> path, std::vector<Leaf>& out) {
    for (const foundation::Value& value : category.formulaChildArray().value_or(foundation::Array())) {
        auto item = FormulaItemFromValue(value);
        if (!item) continue;
        const std::string name = item->formulaName().value_or("");
        std::vector<std::string> here = path;
        here.push_back(name);
        const std::uint32_t type = FormulaNodeTypeForType(item->formulaType());
        if (type == kFormulaNodeCategory) collectLeaves(*item, book, trace + name + "/", here, out);
        else out.push_back({book, trace, here, type});
    }
}

// The visible view under `root` whose accessibility label satisfies `test`.
ui::View* findLabelled(ui::View& root, const std::function<bool(const std::string&)>& test) {
    if (root.isHidden()) return nullptr;
    if (test(root.accessibilityLabel()) && !root.bounds().isEmpty()) return &root;
    for (const auto& sub : root.subviews())
        if (ui::View* found = findLabelled(*sub, test)) return found;
    return nullptr;
}

class DescriptionEdit : public EditorsTest {
protected:
    void TearDown() override {
        if (editor) editor->releaseNavController();
        editor.reset();
        ClearEditedItemInfo();
        EditorsTest::TearDown();
    }
    std::shared_ptr<EditFormulaViewController> editor;
};

TEST_F(DescriptionEdit, EveryBuiltInFormulaChangesOnlyItsDescription) {
    const QMFormulaDictionary root = formulaModuleState().m_pFormulaEngine->root();
    std::vector<Leaf> leaves;
    for (const foundation::Value& value : root.formulaChildArray().value_or(foundation::Array())) {
        auto book = FormulaItemFromValue(value);
        if (!book || book->formulaName() == std::string(kUserDefineBook)) continue;
        const std::string name = book->formulaName().value_or("");
        collectLeaves(*book, name, "/", {name}, leaves);
    }
    // The seven bundled books hold over 150 formulas.
    ASSERT_GT(leaves.size(), 150u);
    const std::string added = " (seen)";
    for (const Leaf& leaf : leaves) {
        SCOPED_TRACE(leaf.book + leaf.trace + leaf.path.back());
        const auto bookBefore = LibraryItem({leaf.book});
        const auto itemBefore = LibraryItem(leaf.path);
        ASSERT_TRUE(bookBefore && itemBefore);
        const foundation::Dictionary before = bookBefore->dictionary().deepCopy();
        const std::string description = itemBefore->formulaDescription().value_or("");

        FORMULA_NODE_INFO record = ItemOf(leaf.book, leaf.trace, leaf.path.back(), leaf.type);
        editor = std::dynamic_pointer_cast<EditFormulaViewController>(ShowItemEditor(record));
        FreeItem(record);
        ASSERT_NE(editor, nullptr);
        settle();
        // The caret goes to the end of the field, one key at a time.
        ASSERT_TRUE(host->tap(editor->m_pForm1()->m_pEditDescription()));
        host->pressKey(ui::Key::End);
        host->typeText(added);
        host->advance(0.05);
        // " Done " is enabled on the last step.
        ui::ScrollView& pages = *editor->m_pScrollView();
        pages.setContentOffset(ui::Point{(editor->m_nPageCount() - 1) * pages.bounds().width(), 0}, false);
        settle();
        ui::View* done = findLabelled(editor->navController()->navigationBar(),
                                      [](const std::string& label) { return label.find("Done") != std::string::npos; });
        ASSERT_NE(done, nullptr);
        ASSERT_TRUE(host->tap(done));
        settle();
        ui::AlertView* alert = ui::AlertView::visibleAlert();
        EXPECT_EQ(alert, nullptr) << alert->message();
        if (alert) alert->dismissWithClickedButtonIndex(0, false);
        const bool stayed = editor->view()->window() != nullptr;
        EXPECT_FALSE(stayed) << "the editor stayed open";
        editor->releaseNavController();
        editor.reset();
        ClearEditedItemInfo();
        if (stayed) continue;

        // The expected book: the one before with that description longer.
        foundation::Dictionary expected = before.deepCopy();
        QMFormulaDictionary category(expected);
        for (std::size_t level = 1; level < leaf.path.size(); ++level) {
            bool found = false;
            for (const foundation::Value& value : category.formulaChildArray().value_or(foundation::Array())) {
                auto child = FormulaItemFromValue(value);
                if (!child || child->formulaName() != leaf.path[level]) continue;
                if (level + 1 < leaf.path.size() && FormulaNodeTypeForType(child->formulaType()) != kFormulaNodeCategory)
                    continue;
                category = *child;
                found = true;
                break;
            }
            ASSERT_TRUE(found);
        }
        category.setFormulaDescription(description + added);
        const auto bookAfter = LibraryItem({leaf.book});
        ASSERT_TRUE(bookAfter);
        EXPECT_TRUE(bookAfter->dictionary() == expected) << "the book changed beyond the description";
    }
}

}  // namespace
