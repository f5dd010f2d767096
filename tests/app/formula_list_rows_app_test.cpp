// The formula list's rows inside the application, over the real books: a
// name, browsed or found by a search, never reaches into its row's type
// icon.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "app/main_view_controller.h"
#include "app_test_support.h"
#include "editors/form_pages.h"
#include "editors/new_formula_view_controller.h"
#include "graphics/text_metrics.h"
#include "library/module_state.h"
#include "shell/settings_store.h"
#include "screens/formula_content_view.h"
#include "screens/formula_controller.h"
#include "screens/formula_view_controller.h"
#include "ui/navigation_bar.h"
#include "ui/navigation_controller.h"
#include "ui/scroll_view.h"
#include "ui/search_bar.h"
#include "ui/segmented_control.h"
#include "ui/table_view.h"
#include "ui/table_view_cell.h"

namespace {

class FormulaListRowsAppTest : public FormulaListAppTest {
protected:
    // The right end, in the cell's points, of the ink of the name drawn in
    // the row of `name`, and the left edge of the row's icon.
    struct RowEnds {
        double inkRight = -1;
        double iconLeft = -1;
        bool textInsideRow = false;  // above the separator, below the top
    };
    RowEnds endsOfRow(const std::string& name) {
        RowEnds ends;
        const int row = rowOf(name);
        EXPECT_GE(row, 0) << name;
        if (row < 0) return ends;
        ui::TableViewCell* cell = shownCell(*list().tableView(), row);
        if (!cell || !cell->accessoryView()) return ends;
        auto* text = dynamic_cast<FormulaContentView*>(cell->contentView()->viewWithTag(FormulaContentView::kTag));
        if (!text) return ends;
        const gfx::Image picture = host->snapshot(*text);
        int rightmost = -1, lowest = -1, highest = picture.pixelHeight();
        for (int y = 0; y < picture.pixelHeight(); ++y)
            for (int x = 0; x < picture.pixelWidth(); ++x) {
                const std::uint32_t p = picture.pixel(x, y);
                const int alpha = int(p >> 24), red = int(p >> 16 & 0xFF);
                // Dark ink on a clear or white ground.
                if (alpha <= 128 || red >= 128) continue;
                rightmost = std::max(rightmost, x);
                lowest = std::max(lowest, y);
                highest = std::min(highest, y);
            }
        const ui::Rect box = text->convertRect(ui::Rect(0, 0, 1, 1), cell);
        ends.inkRight = box.x() + (rightmost + 1) / picture.scale();
        ends.iconLeft = cell->accessoryView()->frame().x();
        const double inkTop = box.y() + highest / picture.scale();
        const double inkBottom = box.y() + (lowest + 1) / picture.scale();
        ends.textInsideRow = inkTop >= 0 && inkBottom <= cell->bounds().size.height - 1;
        return ends;
    }
};

// The icon is 32 points wide, 10 points in from the right edge of the
// 320-point row: it starts at 278. "Equations of uniform acceleration" used
// to run under it on one line; it wraps now, in a row high enough for both
// lines.
TEST_F(FormulaListRowsAppTest, ALongNameStopsBeforeTheTypeIconInTheListAndInSearchResults) {
    launch();
    showPage();
    browse({"Dynamics and Mechanics", "Kinematics"});
    const std::string name = "Equations of uniform acceleration";
    RowEnds browsed = endsOfRow(name);
    EXPECT_EQ(browsed.iconLeft, 278);
    EXPECT_LT(browsed.inkRight, 278);
    EXPECT_TRUE(browsed.textInsideRow);
    writeSnapshotFile("formula-list-long-name.png");

    ASSERT_TRUE(host->tap(list().searchBar()));
    host->typeText("uniform");
    host->pressKey(ui::Key::Return);
    host->advance(0.2);
    list().searchBar()->resignFirstResponder();
    host->runPending();
    RowEnds found = endsOfRow(name);
    EXPECT_EQ(found.iconLeft, 278);
    EXPECT_LT(found.inkRight, 278);
    EXPECT_TRUE(found.textInsideRow);
    writeSnapshotFile("formula-search-long-name.png");
}

// German chosen, a theory named by one German word too long for a line,
// made through the wizard in the user's book: the word breaks inside, and
// every line of it stops short of the type icon, with the 2 points the row
// keeps beside it (the icon starts at 278), in rows that hold both lines.
class FormulaListRowsGermanAppTest : public FormulaListRowsAppTest {
protected:
    void SetUp() override {
        FormulaListRowsAppTest::SetUp();
        chooseLanguageBeforeLaunch("German");
    }
};

TEST_F(FormulaListRowsGermanAppTest, AnUnbrokenLongNameBreaksBeforeTheTypeIcon) {
    launch();
    showPage();
    // Made through the wizard's first step, the save tapped on the last.
    auto makeTheory = [&](const std::string& name) {
        ASSERT_NO_FATAL_FAILURE(beginTheory(name));
        ASSERT_NO_FATAL_FAILURE(tapDone("Fertig"));
        ASSERT_EQ(list().editorPage(), nullptr);
    };
    // A long German word, and words of the widest and of rarely used letters.
    const std::vector<std::string> names{"Donaudampfschifffahrtsgesellschaftskapit\u00E4nsm\u00FCtzenformel",
                                         std::string(40, 'W'), std::string(40, 'm'),
                                         "\u00C4\u00D6\u00DC\u00C4\u00D6\u00DC\u00C4\u00D6\u00DC\u00C4\u00D6\u00DC"
                                         "\u00C4\u00D6\u00DC\u00C4\u00D6\u00DC\u00C4\u00D6\u00DC\u00C4\u00D6\u00DC",
                                         "\u03A9\u03A9\u03A9\u03A9\u03A9\u03A9\u03A9\u03A9\u03A9\u03A9\u03A9\u03A9"
                                         "\u03A9\u03A9\u03A9\u03A9\u03A9\u03A9\u03A9\u03A9\u03A9\u03A9\u03A9\u03A9"};
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        makeTheory(name);
        // The list shows the user's book after the save.
        if (rowOf(name) < 0) browse({"User Define"});
        ASSERT_GE(rowOf(name), 0);
        const RowEnds ends = endsOfRow(name);
        EXPECT_EQ(ends.iconLeft, 278);
        EXPECT_LE(ends.inkRight, 276);
        EXPECT_TRUE(ends.textInsideRow);
    }
    writeSnapshotFile("formula-list-unbroken-name-de.png");
}


// German chosen, a theory named by one long German word: its list row
// breaks the word as a German dictionary does, with a hyphen at the break,
// as the screens' other texts break it, and stops short of the type icon.
// The lines are read from the dump; the break points are the Duden's
// (Wi|der|stands|tem|pe|ra|tur|ko|ef|fi|zi|ent, Do|nau|dampf|schiff|fahrts|
// ge|sell|schafts|ka|pi|täns|müt|zen|for|mel, Aus|deh|nungs|ko|ef|fi|zi|en|
// ten|be|stim|mung), written here by hand.
TEST_F(FormulaListRowsGermanAppTest, ALongWordBreaksWithAHyphenWhereTheDictionaryBreaksIt) {
    launch();
    showPage();
    const std::vector<std::string> words{
        "Wi|der|stands|tem|pe|ra|tur|ko|ef|fi|zi|ent",
        "Do|nau|dampf|schiff|fahrts|ge|sell|schafts|ka|pi|t\u00E4ns|m\u00FCt|zen|for|mel",
        // "Ausdehnungskoeffizientenbestim" fits the line, but not with its
        // hyphen: the word breaks at the Duden's point before.
        "Aus|deh|nungs|ko|ef|fi|zi|en|ten|be|stim|mung",
    };
    // The lines the dump gives the list row showing `name`.
    const auto dumpedLines = [&](const std::string& name) {
        host->snapshot();  // laid out as the frame the user sees
        const std::string dump = dumpText();
        std::vector<std::string> lines;
        std::istringstream in(dump);
        for (std::string line; std::getline(in, line);) {
            if (line.find("FormulaContentView ") == std::string::npos || !line.ends_with(" = \"" + name + "\"")) continue;
            const std::size_t open = line.find(" lines \"");
            if (open == std::string::npos) return std::vector<std::string>{name};
            const std::string joined = line.substr(open + 8, line.find("\" = \"", open) - open - 8);
            for (std::size_t at = 0;;) {
                const std::size_t next = joined.find("\\n", at);
                lines.push_back(joined.substr(at, next - at));
                if (next == std::string::npos) break;
                at = next + 2;
            }
            return lines;
        }
        ADD_FAILURE() << "no row shows " << name << " in\n" << dump;
        return lines;
    };
    for (const std::string& hyphenated : words) {
        std::string name;
        std::vector<std::size_t> breaks;  // the Duden's, as lengths of the part before
        for (char c : hyphenated) {
            if (c == '|')
                breaks.push_back(name.size());
            else
                name += c;
        }
        SCOPED_TRACE(name);
        ASSERT_NO_FATAL_FAILURE(beginTheory(name));
        ASSERT_NO_FATAL_FAILURE(tapDone("Fertig"));
        ASSERT_EQ(list().editorPage(), nullptr);
        if (rowOf(name) < 0) browse({"User Define"});
        ASSERT_GE(rowOf(name), 0);
        const std::vector<std::string> lines = dumpedLines(name);
        ASSERT_GE(lines.size(), 2u) << "the word is wider than a row";
        // Every line but the last ends with the hyphen of a Duden break; the
        // lines without their hyphens spell the name.
        std::string spelled;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const bool last = i + 1 == lines.size();
            ASSERT_FALSE(lines[i].empty());
            // Each line, its hyphen too, fits the row's 266 points, measured
            // as one string in the list's font (a point given for the row's
            // measure of whole points a character).
            EXPECT_LE(gfx::defaultTextMetrics().measureLine(lines[i], formulaModuleState().m_pListFont).width,
                      FormulaContentView::kFormulaWrapWidth + 1)
                << lines[i];
            if (!last) {
                EXPECT_EQ(lines[i].back(), '-') << lines[i];
                spelled += lines[i].substr(0, lines[i].size() - 1);
                EXPECT_TRUE(std::find(breaks.begin(), breaks.end(), spelled.size()) != breaks.end())
                    << "breaks after \"" << spelled << "\", the Duden writes " << hyphenated;
            } else {
                spelled += lines[i];
            }
        }
        EXPECT_EQ(spelled, name);
        const RowEnds ends = endsOfRow(name);
        EXPECT_EQ(ends.iconLeft, 278);
        EXPECT_LE(ends.inkRight, 276);
        EXPECT_TRUE(ends.textInsideRow);
    }
    writeSnapshotFile("formula-list-hyphenated-name-de.png");
}

}  // namespace
