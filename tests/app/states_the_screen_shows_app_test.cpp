// States the user acts on are drawn, not only kept: a finance box whose value
// the next digit replaces looks unlike one being typed; the unit converter
// shows the value it converts, the words its category list is filtered by,
// and each of its tabs with its own state; in English and in German, on
// both screen heights.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "app_test_support.h"
#include "finance/finance_controller.h"
#include "finance/tvm_view.h"
#include "finance/ui_text_box.h"
#include "graphics/image.h"
#include "ui/table_view.h"
#include "ui/text_field.h"
#include "unitconverter/add_favorites_view.h"
#include "unitconverter/uc_table_view_cell.h"
#include "unitconverter/unit_converter_controller.h"
#include "unitconverter/unit_converter_view.h"

namespace {

class StatesTheScreenShowsAppTest : public RealPagesAppTest {
protected:
    // How many pixels of the box's picture differ between two frames.
    static int differingPixels(const gfx::Image& a, const gfx::Image& b) {
        if (a.pixelWidth() != b.pixelWidth() || a.pixelHeight() != b.pixelHeight()) return -1;
        int n = 0;
        for (int y = 0; y < a.pixelHeight(); ++y)
            for (int x = 0; x < a.pixelWidth(); ++x)
                if ((a.pixel(x, y) & 0xFFFFFFu) != (b.pixel(x, y) & 0xFFFFFFu)) ++n;
        return n;
    }
    void typeKeys(const std::string& text) {
        for (char c : text) host->typeText(std::string(1, c));
        host->advance(0.1);
    }
};

// The unit converter as a user meets it, in the two languages and heights.
class ConverterStatesAppTest : public RealPagesAppTest {
protected:
    struct Variant {
        const char* language;
        ui::ScreenHeight height;
        const char* categoriesTab;
        const char* favouritesTab;
        const char* historyTab;
        const char* edit;
        const char* done;
        const char* emptyHistory;  // the hint in the empty History list
    };
    static constexpr Variant kVariants[] = {
        {"English", ui::ScreenHeight::Phone480, "Cate", "Fav", "His", "Edit", "Done",
         "The history is empty: the categories you open are listed here."},
        {"German", ui::ScreenHeight::Phone568, "Kat.", "Fav.", "Verl.", "Bearbeiten", "Fertig",
         "Der Verlauf ist leer: Hier erscheinen die Kategorien, die Sie öffnen."}};

    // Starts afresh (after the first variant) with the converter's page shown.
    void startOn(const Variant& v, bool first) {
        if (!first) startOverInAnEmptyHome();
        screen = v.height;
        chooseLanguageBeforeLaunch(v.language);
        writeOrder({{kModuleUnitConverter, true}});
        launch();
        showModule(kModuleUnitConverter);
        host->finishAnimations();
    }
    ZRUnitConverterController& page() { return *pager().unitConverterController(); }
    // The names (as stored) of the categories the list holds, in order.
    std::vector<std::string> listedNames() {
        std::vector<std::string> names;
        for (const foundation::Value& v : page().tableDataArray())
            names.push_back(v.asDictionary() ? v.asDictionary()->getString("name") : std::string());
        return names;
    }
    // Taps the row of the category stored as `stored`, scrolled into sight.
    void tapCategory(const std::string& stored) {
        const std::vector<std::string> names = listedNames();
        const auto at = std::find(names.begin(), names.end(), stored);
        ASSERT_NE(at, names.end()) << stored << " is not listed";
        const int row = static_cast<int>(at - names.begin());
        page().tableView()->scrollToRowAtIndexPath(ui::IndexPath::forRow(row, 0), ui::TableViewScrollPosition::Middle,
                                                   false);
        host->advance(0.1);
        tapTableRow(*page().tableView(), row);
        host->finishAnimations();
        host->advance(0.2);
    }
    // The value each unit row of the converter shows, top to bottom.
    std::vector<std::string> shownValues() {
        std::vector<std::string> values;
        UnitConverterView* view = page().converterView();
        if (!view) return values;
        host->snapshot();  // the rows laid out as drawn
        ui::TableView& table = *view->tableView();
        for (int row = 0; row < table.numberOfRowsInSection(0); ++row)
            if (auto* cell = dynamic_cast<UCTableViewCell*>(table.cellForRowAtIndexPath(ui::IndexPath::forRow(row, 0))))
                values.push_back(cell->valueTextLabel()->text());
        return values;
    }
    void typeKeys(const std::string& text) {
        for (char c : text) {
            host->typeText(std::string(1, c));
            host->advance(0.05);
        }
    }
};

// Mended: a box just focused (the next digit replaces its value) and a box
// being typed (the next digit is appended) were drawn alike, the lit box
// and blue digits in both. The same value "7" is drawn differently in the
// two states, and the rule behind them holds: over the highlight "7" stays
// "7", typed on it becomes "77".
TEST_F(StatesTheScreenShowsAppTest, AFinanceBoxShowsWhenTheNextDigitReplacesItsValue) {
    inEnglishShortAndGermanTall([&] {
        writeOrder({{kModuleFinance, true}});
        launch();
        showModule(kModuleFinance);
        ASSERT_TRUE(tapLabelled("TVM")) << dumpText();
        host->advance(0.5);
        TVMView& tvm = *pager().financeController()->tvmView();
        UITextBox& box = *tvm.box(TVMView::kPV);
        ASSERT_TRUE(host->tap(&box));
        typeKeys("7");
        ASSERT_EQ(box.getText(), "7");
        // Away with Tab and back with Shift+Tab: the value is highlighted.
        host->pressKey(ui::Key::Tab);
        host->pressKey(ui::Key::Tab, ui::kModShift);
        host->advance(0.1);
        ASSERT_TRUE(box.isFocused());
        const gfx::Image highlighted = host->snapshot(box);
        typeKeys("7");
        EXPECT_EQ(box.getText(), "7");  // typed over the highlighted value
        const gfx::Image typing = host->snapshot(box);
        EXPECT_GT(differingPixels(highlighted, typing), 50);
        typeKeys("7");
        EXPECT_EQ(box.getText(), "77");  // appended while typing
        // Another box focused: this one is drawn as any box at rest.
        host->pressKey(ui::Key::Tab);
        host->advance(0.1);
        EXPECT_FALSE(box.selectionPlate() && !box.selectionPlate()->isHidden());
    });
}

// Mended: a category opened with its input row blank while the rows under
// it showed what 0 makes ("0"). The input row shows the 0 it converts, on
// the first visit (units just picked) and on the next. 0 of a length is 0
// in every unit of length.
TEST_F(ConverterStatesAppTest, ACategoryOpensShowingTheZeroItConverts) {
    bool first = true;
    for (const Variant& v : kVariants) {
        SCOPED_TRACE(v.language);
        startOn(v, first);
        first = false;
        tapCategory("Length");
        UnitConverterView* view = page().converterView();
        ASSERT_NE(view, nullptr);
        // The first visit opens the picker: two units starred, then closed.
        ASSERT_TRUE(view->addFavoritesView() && view->addFavoritesView()->window());
        view->addFavoritesView()->touchRow(0);
        view->addFavoritesView()->touchRow(1);
        host->pressKey(ui::Key::Escape);
        settle();
        EXPECT_EQ(shownValues(), (std::vector<std::string>{"0", "0"})) << dumpText();
        // Back to the categories and the same category again.
        host->pressKey(ui::Key::Escape);
        settle();
        ASSERT_NE(page().mode(), ZRUnitConverterController::kModeConvert);
        ASSERT_TRUE(tapLabelled(v.categoriesTab)) << dumpText();
        tapCategory("Length");
        EXPECT_EQ(shownValues(), (std::vector<std::string>{"0", "0"})) << dumpText();
        // What is typed replaces that 0.
        typeKeys("5");
        const std::vector<std::string> typed = shownValues();
        ASSERT_FALSE(typed.empty());
        EXPECT_EQ(typed.front(), "5");
    }
}

// Mended: after a search ended with Return and a found category was opened,
// the list of categories came back with every category while its search
// field still read "length". The field and the list agree: the words stay
// and the list is what they find.
TEST_F(ConverterStatesAppTest, TheCategorySearchsWordsAndItsListAgree) {
    bool first = true;
    for (const Variant& v : kVariants) {
        SCOPED_TRACE(v.language);
        startOn(v, first);
        first = false;
        const std::size_t all = page().tableDataArray().size();
        ASSERT_TRUE(host->tap(page().searchField()));
        host->advance(0.1);
        typeKeys("length");
        host->pressKey(ui::Key::Return);
        settle();
        const std::vector<std::string> found = listedNames();
        ASSERT_LT(found.size(), all);
        tapCategory("Length");
        UnitConverterView* view = page().converterView();
        ASSERT_NE(view, nullptr);
        if (view->addFavoritesView() && view->addFavoritesView()->window()) {
            view->addFavoritesView()->touchRow(0);
            host->pressKey(ui::Key::Escape);
            settle();
        }
        // Back to the list of categories by Escape, then by its tab.
        for (int way = 0; way < 2; ++way) {
            SCOPED_TRACE(way == 0 ? "Escape" : "tab");
            if (way == 0) {
                host->pressKey(ui::Key::Escape);
            } else {
                tapCategory("Length");
                ASSERT_TRUE(tapLabelled(v.categoriesTab)) << dumpText();
            }
            settle();
            ASSERT_EQ(page().mode(), ZRUnitConverterController::kModeAll);
            const std::string words = page().searchField()->text();
            if (words.empty()) EXPECT_EQ(page().tableDataArray().size(), all);
            else EXPECT_EQ(listedNames(), found) << "the field reads \"" << words << "\"";
        }
    }
}

// Mended: the History tab showed an empty white list and nothing else, and
// took over the Favourites' editing: its button read "Done" and its rows
// showed their delete marks. The empty history says so, and each tab
// starts with its own list at rest.
TEST_F(ConverterStatesAppTest, TheHistoryTabSaysWhenItIsEmptyAndHasItsOwnEditing) {
    bool first = true;
    for (const Variant& v : kVariants) {
        SCOPED_TRACE(v.language);
        startOn(v, first);
        first = false;
        ASSERT_TRUE(tapLabelled(v.historyTab)) << dumpText();
        ASSERT_EQ(page().mode(), ZRUnitConverterController::kModeRecent);
        ASSERT_TRUE(page().tableDataArray().empty());
        EXPECT_NE(viewLabelled(v.emptyHistory), nullptr) << dumpText();
        ASSERT_NE(viewLabelled(v.edit), nullptr) << dumpText();
        // The Favourites tab put into editing, then History chosen.
        ASSERT_TRUE(tapLabelled(v.favouritesTab)) << dumpText();
        ASSERT_TRUE(tapLabelled(v.edit)) << dumpText();
        ASSERT_TRUE(page().tableView()->isEditing());
        ASSERT_NE(viewLabelled(v.done), nullptr) << dumpText();
        ASSERT_TRUE(tapLabelled(v.historyTab)) << dumpText();
        EXPECT_FALSE(page().tableView()->isEditing());
        EXPECT_EQ(viewLabelled(v.done), nullptr) << dumpText();
        EXPECT_NE(viewLabelled(v.edit), nullptr) << dumpText();
        // A category opened is listed, and the hint goes.
        ASSERT_TRUE(tapLabelled(v.categoriesTab)) << dumpText();
        tapCategory("Length");
        UnitConverterView* view = page().converterView();
        ASSERT_TRUE(view && view->addFavoritesView() && view->addFavoritesView()->window());
        view->addFavoritesView()->touchRow(0);
        host->pressKey(ui::Key::Escape);
        settle();
        ASSERT_TRUE(tapLabelled(v.historyTab)) << dumpText();
        EXPECT_EQ(listedNames(), (std::vector<std::string>{"Length"}));
        EXPECT_EQ(viewLabelled(v.emptyHistory), nullptr) << dumpText();
    }
}

}  // namespace
