// The formula books inside the application, driven as a user drives them:
// rows tapped where they show, the item sheet's and alerts' buttons tapped
// by the words they show, text typed one key at a time, the explorer's rows
// and "Choose" tapped. Shared by the book tests of the formula page.
#pragma once


#include <algorithm>
#include <cstdlib>
#include <functional>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "app/main_view_controller.h"
#include "graphics/text_layout.h"
#include "graphics/text_metrics.h"
#include "shell/settings_store.h"
#include "app_test_support.h"
#include "editors/context_help.h"
#include "editors/form_pages.h"
#include "editors/formula_editors.h"
#include "explorer/item_content_view.h"
#include "services/web_view.h"
#include "editors/new_formula_view_controller.h"
#include "explorer/path_bar.h"
#include "explorer/tree_view.h"
#include "explorer/tree_view_controller.h"
#include "foundation/file_system.h"
#include "foundation/folders.h"
#include "library/formula_engine.h"
#include "library/module_state.h"
#include "screens/favorites_history_list.h"
#include "screens/formula_content_view.h"
#include "screens/formula_controller.h"
#include "screens/formula_view_controller.h"
#include "store/book_sources.h"
#include "ui/action_sheet.h"
#include "ui/button.h"
#include "ui/image_view.h"
#include "keyboard/latex/latex_views.h"
#include "screens/detail_view.h"
#include <cmath>
#include "ui/alert_view.h"
#include "ui/label.h"
#include "ui/navigation_bar.h"
#include "ui/navigation_controller.h"
#include "ui/scroll_view.h"
#include "ui/segmented_control.h"
#include "ui/search_bar.h"
#include "ui/table_view.h"
#include "ui/table_view_cell.h"
#include "ui/toolbar.h"
#include "ui/window.h"


class FormulaBooksAppTest : public FormulaListAppTest {
protected:
    ZRFormulaController& formula() { return *pager().formulaController(); }
    // The visible view whose accessibility label is `text`, the last one in
    // drawing order (the one on top), searched from the window.
    ui::View* labelled(const std::string& text) {
        ui::View* found = nullptr;
        std::function<void(ui::View&)> walk = [&](ui::View& view) {
            if (view.isHidden() || view.alpha() <= 0) return;
            if (view.accessibilityLabel() == text && !view.bounds().isEmpty()) found = &view;
            for (const auto& sub : view.subviews()) walk(*sub);
        };
        walk(host->window());
        return found;
    }
    bool tapLabel(const std::string& text) {
        host->snapshot();  // laid out as the frame the user sees
        ui::View* view = labelled(text);
        EXPECT_NE(view, nullptr) << "nothing shows \"" << text << "\"";
        if (!view) return false;
        const ui::Rect r = view->convertRect(view->bounds(), nullptr);
        EXPECT_TRUE(host->tap(view)) << text << " at " << r.x() << "," << r.y() << " " << r.width() << "x" << r.height();
        calm();
        return true;
    }
    // Every label shown, for messages.
    std::string shownLabels() {
        std::string out;
        std::function<void(ui::View&)> walk = [&](ui::View& view) {
            if (view.isHidden()) return;
            if (!view.accessibilityLabel().empty()) out += "[" + view.accessibilityLabel() + "] ";
            for (const auto& sub : view.subviews()) walk(*sub);
        };
        walk(host->window());
        return out;
    }
    // Taps the type icon of the row of that name: its item sheet shows.
    void tapIcon(const std::string& name) {
        const int row = rowOf(name);
        ASSERT_GE(row, 0) << name;
        ui::TableViewCell* cell = shownCell(*list().tableView(), row);
        ASSERT_NE(cell, nullptr);
        ASSERT_NE(cell->accessoryView(), nullptr);
        ASSERT_TRUE(host->tap(cell->accessoryView()));
        calm();
    }
    void search(const std::string& text) {
        ASSERT_TRUE(host->tap(list().searchBar()));
        // What an earlier search left is selected and typed over.
        host->pressKey(ui::Key::SelectAll);
        host->pressKey(ui::Key::Backspace);
        host->typeText(text);
        host->pressKey(ui::Key::Return);
        host->advance(0.2);
        list().searchBar()->resignFirstResponder();
        calm();
    }
    // Back at the books: Escape goes up one category at a time.
    void upToTheBooks() {
        for (int i = 0; i < 6 && rowOf("Math") < 0; ++i) {
            host->pressKey(ui::Key::Escape);
            calm();
        }
        ASSERT_GE(rowOf("Math"), 0);
    }

    TreeView* explorer() {
        std::function<TreeView*(ui::View&)> walk = [&](ui::View& view) -> TreeView* {
            if (auto* tree = dynamic_cast<TreeView*>(&view); tree && !tree->released()) return tree;
            for (const auto& sub : view.subviews())
                if (TreeView* found = walk(*sub)) return found;
            return nullptr;
        };
        return walk(host->window());
    }
    // Taps the explorer's row of that name ("..": the way up).
    void tapExplorerRow(const std::string& name) {
        TreeView* tree = explorer();
        ASSERT_NE(tree, nullptr);
        int index = -1;
        for (std::size_t i = 0; i < tree->rows().size(); ++i)
            if (tree->rows()[i].m_szItemName == name) index = static_cast<int>(i);
        if (name == ".." && index < 0 && !tree->rows().empty()) index = 0;
        ASSERT_GE(index, 0) << name;
        ui::TableViewCell* cell = shownCell(*tree->table(), index);
        ASSERT_NE(cell, nullptr);
        const ui::Rect r = cell->convertRect(ui::Rect(10, 5, 10, 10), nullptr);
        host->tap(ui::Point{r.x() + 5, r.y() + 5});
        calm();
    }
    std::vector<std::string> explorerRowNames() {
        std::vector<std::string> names;
        if (TreeView* tree = explorer())
            for (const auto& row : tree->rows()) names.push_back(row.m_szItemName);
        return names;
    }

    ui::AlertView* alert() { return ui::AlertView::visibleAlert(); }

    // Whether the formula page shows the formula open as a favourite: its
    // star button's picture.
    bool shownStarred() { return formula().favoriteImageName() == "fImages/Favorite.png"; }
    // The names the favourites tab lists, read from its rows' labels, sorted;
    // the formula list's tab shown again after.
    std::vector<std::string> favouriteNames() {
        std::vector<std::string> names;
        EXPECT_TRUE(host->tap(formula().tabButton(kFormulaTabFavorites)));
        calm();
        FavoriteCtrl* favourites = formula().favoritesViewController();
        EXPECT_NE(favourites, nullptr);
        if (favourites)
            for (int row = 0; row < favourites->tableView()->numberOfRowsInSection(0); ++row) {
                ui::TableViewCell* cell = shownCell(*favourites->tableView(), row);
                ui::View* name = cell ? findShownView(*cell, [](ui::View& v) {
                    auto* label = dynamic_cast<ui::Label*>(&v);
                    return label && !label->text().empty();
                })
                                      : nullptr;
                names.push_back(name ? static_cast<ui::Label*>(name)->text() : "?");
            }
        EXPECT_TRUE(host->tap(formula().tabButton(kFormulaTabFormulas)));
        calm();
        std::sort(names.begin(), names.end());
        return names;
    }

    // The library item at these names from the root, book first.
    static std::optional<QMFormulaDictionary> libraryItem(const std::vector<std::string>& path) {
        std::optional<QMFormulaDictionary> current = formulaModuleState().m_pFormulaEngine->root();
        for (const std::string& name : path) {
            std::optional<QMFormulaDictionary> next;
            for (const foundation::Value& value : current->formulaChildArray().value_or(foundation::Array()))
                if (auto item = FormulaItemFromValue(value); item && item->formulaName() == name) next = item;
            if (!next) return std::nullopt;
            current = next;
        }
        return current;
    }
    static std::string documents(const std::string& name) {
        return foundation::applicationDocumentsPath() + "/" + name;
    }
    static std::string fileText(const std::string& path) { return foundation::readFileText(path).value_or(""); }

    // The editor page the list shows, if any.
    EditFormulaViewController* editor() {
        ui::NavigationController* page = list().editorPage();
        if (!page || page->viewControllers().empty()) return nullptr;
        return dynamic_cast<EditFormulaViewController*>(page->viewControllers().front().get());
    }
    // Moves the formula of that row, in the list shown, to the book and
    // categories named, through the item sheet and the explorer.
    // (`move` and `choose`: the words the buttons show in the chosen language.)
    void moveThroughTheExplorer(const std::string& name, const std::vector<std::string>& destination,
                                const std::string& move = "Move", const std::string& choose = "Choose") {
        tapIcon(name);
        ASSERT_NE(ui::ActionSheet::visibleSheet(), nullptr);
        ASSERT_TRUE(tapLabel(move));
        ASSERT_NE(explorer(), nullptr) << shownLabels() << " sheet " << (ui::ActionSheet::visibleSheet() != nullptr)
                                       << " pending " << formulaModuleState().m_nPendingMove;
        for (const std::string& level : destination) tapExplorerRow(level);
        ASSERT_TRUE(tapLabel(choose));
        calm();
    }

    // The editor of the formula of that row, opened from its item sheet
    // (`edit`: the sheet's word); null (and a failure) when it did not open.
    EditFormulaViewController* openEditorOf(const std::string& name, const std::string& edit = "Edit") {
        tapIcon(name);
        if (HasFatalFailure() || !tapLabel(edit)) return nullptr;
        EditFormulaViewController* page = editor();
        EXPECT_NE(page, nullptr) << "no editor of " << name;
        return page;
    }
    // The category editor of the icon `name` (`edit`: the sheet's word),
    // its name field focused as a tap focuses it and its text selected, so
    // what is typed next replaces the name; null (and a failure) when it did
    // not open.
    EditDirFormulaViewController* openCategoryNameOf(const std::string& name, const std::string& edit = "Edit") {
        tapIcon(name);
        if (HasFatalFailure() || !tapLabel(edit)) return nullptr;
        auto* category = dynamic_cast<EditDirFormulaViewController*>(list().editorPage()->viewControllers().front().get());
        EXPECT_NE(category, nullptr) << "no category editor of " << name;
        if (!category) return nullptr;
        host->snapshot();  // laid out as the frame the user sees
        if (!category->m_pEditFormulaName()->isFirstResponder()) {
            EXPECT_TRUE(host->tap(category->m_pEditFormulaName()));
        }
        host->pressKey(ui::Key::SelectAll);
        return category;
    }
    // Text typed as the window sends it: one event a character (a UTF-8
    // character whole).
    void typeByKeys(const std::string& text) {
        for (std::size_t at = 0; at < text.size();) {
            std::size_t end = at + 1;
            while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) ++end;
            host->typeText(text.substr(at, end - at));
            at = end;
        }
    }
    // One parameter page of the wizard as the user fills it: "name -
    // description", the alias, and the formula that calculates it.
    struct TypedParameter {
        std::string nameAndDescription;
        std::string alias;
        std::string formula;
    };
    // The wizard opened on a calculable formula of that name, its parameters
    // typed page by page (the formula box reached by Return from the alias,
    // as the keyboard user reaches it); nothing saved yet.
    void beginCalculable(const std::string& name, const std::vector<TypedParameter>& parameters) {
        NewFormulaViewController* wizard = openNewFormulaWizard();
        ASSERT_NE(wizard, nullptr);
        showWizardPage(*wizard, 0);
        ui::SegmentedControl* type = wizard->m_pForm1()->m_pSegCtrl();
        const ui::Rect box = type->convertRect(type->bounds(), nullptr);
        host->tap({box.x() + box.width() / 6, box.midY()});
        calm();
        ASSERT_EQ(type->selectedSegmentIndex(), 0);
        ASSERT_TRUE(host->tap(wizard->m_pForm1()->m_pEditFormulaName()));
        typeByKeys(name);
        showWizardPage(*wizard, 2);
        ASSERT_TRUE(host->tap(wizard->m_pForm3()->m_pEditNumberParameter()));
        typeByKeys(std::to_string(parameters.size()));
        host->pressKey(ui::Key::Return);
        calm();
        for (std::size_t i = 0; i < parameters.size(); ++i) {
            showWizardPage(*wizard, 3 + static_cast<int>(i));
            Form4* page = wizard->parameterPage(static_cast<int>(i));
            ASSERT_NE(page, nullptr);
            ASSERT_TRUE(host->tap(page->m_pEditName_Description()));
            typeByKeys(parameters[i].nameAndDescription);
            calm();
            ASSERT_TRUE(host->tap(page->m_pEditAlias()));
            typeByKeys(parameters[i].alias);
            host->pressKey(ui::Key::Return);
            calm();
            ASSERT_TRUE(page->m_pCalcFormulaTxtView()->isFirstResponder());
            typeByKeys(parameters[i].formula);
            calm();
        }
    }
    // The aliases the editor's parameter pages show, in order.
    static std::vector<std::string> shownAliases(EditFormulaViewController& page, int count) {
        std::vector<std::string> aliases;
        for (int i = 0; i < count; ++i)
            if (Form4* parameter = page.parameterPage(i)) aliases.push_back(parameter->m_pEditAlias()->text());
        return aliases;
    }

    // Launched, the formula page shown and the item sheet of Heron's formula
    // (Math/Geometry: math.yaml) opened by its row's icon.
    void launchOnHeronsItemSheet() {
        launch();
        showPage();
        browse({"Math", "Geometry"});
        tapIcon("Heron's formula");
    }
    // "Resistance of a wire" (electric.yaml, ρ with a material list) moved
    // from DC circuits into the user's book through the explorer.
    void moveTheWireIntoTheUserBook(const std::string& move = "Move", const std::string& choose = "Choose") {
        browse({"Electric Engineering", "DC circuits"});
        moveThroughTheExplorer("Resistance of a wire", {"User Define"}, move, choose);
        ASSERT_TRUE(libraryItem({"User Define", "Resistance of a wire"})) << shownLabels();
    }
    // The moved formula opened in the editor from the user's book (`edit`:
    // the sheet's word), a category put in front of its name and a unit
    // changed, nothing saved yet.
    void changeTheMovedWiresPathAndUnit(const std::string& edit = "Edit") {
        upToTheBooks();
        browse({"User Define"});
        EditFormulaViewController* page = openEditorOf("Resistance of a wire", edit);
        ASSERT_NE(page, nullptr);
        // Step 1: "Metal/" in front of the name.
        ASSERT_TRUE(host->tap(page->m_pForm1()->m_pEditFormulaName()));
        host->pressKey(ui::Key::Home);
        host->typeText("Metal/");
        host->pressKey(ui::Key::Return);
        calm();
        // Step 4, parameter 2 (ρ): "\,x" after its unit.
        showWizardPage(*page, 4);
        Form4* rho = page->parameterPage(1);
        ASSERT_NE(rho, nullptr);
        ASSERT_TRUE(host->tap(rho->m_pEditUnit()));
        host->pressKey(ui::Key::End);
        host->typeText("\\,x");
        host->advance(0.2);
    }
};

// The same with German chosen before the start.
class FormulaBooksGermanAppTest : public FormulaBooksAppTest {
protected:
    void SetUp() override {
        FormulaBooksAppTest::SetUp();
        chooseLanguageBeforeLaunch("German");
    }
};
