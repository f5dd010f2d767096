// The equation solver's pictures as the dump shows them (their LaTeX): the
// polynomial's equation and a system row's picture show each coefficient as
// it was typed, in English and in German, on both screen heights.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "app_test_support.h"
#include "dumped_views.h"
#include "equation_solver_driver.h"
#include "keyboard/latex/latex_views.h"
#include "shell/settings_store.h"
#include "ui/label.h"
#include "ui/scroll_view.h"
#include "ui/table_view.h"
#include "ui/table_view_cell.h"

namespace {

// The first line of a picture's LaTeX (the equation; root lines follow
// after "\\").
std::string FirstLine(const std::string& latex) { return latex.substr(0, latex.find("\\\\")); }

class EquationPicturesAppTest : public EquationSolverAppTest {
protected:
    // The row pictures the list shows, top to bottom.
    std::vector<std::string> shownRows() {
        std::vector<std::string> shown;
        ui::TableView& table = *page().table();
        table.layoutIfNeeded();
        const int rows = table.numberOfRowsInSection(0);
        for (int row = 0; row < rows; ++row) {
            wheelRowIntoSight(row);
            ui::TableViewCell* cell = table.cellForRowAtIndexPath(ui::IndexPath::forRow(row, 0));
            if (!cell) continue;
            if (MIMEView* picture = rowPicture(*cell)) shown.push_back(picture->accessibilityValue());
        }
        return shown;
    }
    // The picture a row of the list shows, wherever in the row it lies.
    static MIMEView* rowPicture(ui::TableViewCell& cell) {
        return static_cast<MIMEView*>(
            findShownView(*cell.contentView(), [](ui::View& v) { return dynamic_cast<MIMEView*>(&v) != nullptr; }));
    }
};

// Mended: a denominator typed with its sign ("-1/-2") lost it to a term of
// its own, "{-\frac{1}{}-2X}^{2}", read as −¹ − 2X². The fraction keeps its
// typed parts (worked by hand: numerator 1, denominator −2, the sign of the
// whole in front), and the equation has its three terms and one "=".
TEST_F(EquationPicturesAppTest, ATypedNegativeDenominatorStaysInItsFraction) {
    inEnglishShortAndGermanTall([&] {
        start();

        solve("-1/-2 3 1");
        const std::string equation = FirstLine(shownEquation());
        EXPECT_EQ(equation, "{-\\frac{1}{-2}X}^{2}+3X+1=0") << shownEquation();

        solve("1/-2 -3/4 -5/-6");
        EXPECT_EQ(FirstLine(shownEquation()), "{\\frac{1}{-2}X}^{2}-\\frac{3}{4}X-\\frac{5}{-6}=0")
            << shownEquation();

        // System rows: a coefficient and a right side typed over a signed
        // denominator.
        solveSystem({"1/-2 3 1", "2 1 -1/-4"});
        const std::vector<std::string> rows = shownRows();
        ASSERT_GE(rows.size(), 2u);
        EXPECT_EQ(rows[0], "\\frac{1}{-2}X_1+3X_2=1") << rows[0];
        EXPECT_EQ(rows[1], "2X_1+X_2=-\\frac{1}{-4}") << rows[1];
        host->snapshot();
    });
}

// Mended: a system of ten unknowns drew each row's picture past the row's
// right edge (cut there) and under its delete button, and a sideways drag
// over the rows turned the page to the next module. Each row shows its
// picture up to the delete button and no further, holds the whole picture
// to scroll through, and a sideways drag over a row scrolls that row while
// the page stays.
TEST_F(EquationPicturesAppTest, ATenUnknownSystemsRowsScrollSidewaysClearOfTheirDeleteButtons) {
    inEnglishShortAndGermanTall([&] {
        start();
        // Row i: ten coefficients of 2-digit numbers and a right side.
        std::vector<std::string> rows;
        for (int i = 0; i < 10; ++i) {
            std::string row;
            for (int j = 0; j < 11; ++j) row += (j ? " " : "") + std::to_string(10 + (i * 7 + j * 3) % 89);
            rows.push_back(row);
        }
        solveSystem(rows);
        ASSERT_EQ(page().input().rows().size(), 10u);
        ui::TableView& table = *page().table();
        wheelRowIntoSight(0);
        host->snapshot();
        ui::TableViewCell* cell = table.cellForRowAtIndexPath(ui::IndexPath::forRow(0, 0));
        ASSERT_NE(cell, nullptr);
        MIMEView* picture = rowPicture(*cell);
        ASSERT_NE(picture, nullptr);
        ASSERT_NE(cell->accessoryView(), nullptr);
        const ui::Rect remove = cell->accessoryView()->convertRect(cell->accessoryView()->bounds(), cell);
        // What of the picture shows: its frame, clipped by the views it lies in.
        ui::Rect shown = picture->convertRect(picture->bounds(), cell);
        auto* scroller = static_cast<ui::ScrollView*>(nullptr);
        for (ui::View* up = picture->superview(); up && up != cell; up = up->superview()) {
            if (up->clipsToBounds()) shown = shown.intersection(up->convertRect(up->bounds(), cell));
            if (auto* s = dynamic_cast<ui::ScrollView*>(up); s && !scroller) scroller = s;
        }
        const double ink = picture->m_bmWidth();
        EXPECT_GT(ink, remove.x()) << "ten unknowns make a picture wider than the row";
        EXPECT_LE(shown.maxX(), remove.x() + 0.5) << "the picture shows under the delete button";
        ASSERT_NE(scroller, nullptr) << "nothing scrolls the row's picture";
        EXPECT_GE(scroller->contentSize().width, picture->frame().maxX());
        // A drag from right to left over the row.
        const int module = pager().currentPageIndex();
        const ui::Rect row = cell->convertRect(cell->bounds(), nullptr);
        host->drag({row.x() + 200, row.midY()}, {row.x() + 60, row.midY()});
        host->finishAnimations();
        host->advance(0.3);
        EXPECT_EQ(pager().currentPageIndex(), module) << "the drag turned the page";
        EXPECT_GT(scroller->contentOffset().x, 20) << "the drag did not scroll the row";
        // A tap on the next row's picture still picks that row for typing.
        ui::TableViewCell* next = table.cellForRowAtIndexPath(ui::IndexPath::forRow(1, 0));
        ASSERT_NE(next, nullptr);
        MIMEView* nextPicture = rowPicture(*next);
        ASSERT_NE(nextPicture, nullptr);
        ASSERT_TRUE(host->tap(nextPicture));
        host->advance(0.2);
        EXPECT_EQ(page().input().focusedRow(), 1);
    });
}

// Mended: a system of ten unknowns drew its rows at \tiny, 5 to 7 pixels
// high, their right-hand sides out of sight with no mark that more followed;
// after solving, the first result lay under the pinned "Results" header; a
// sideways wheel turn past a row's end turned the page to the next module.
// Every row is typed no smaller than the 9-point floor of the screen tour:
// its picture at least as tall as its own LaTeX set at \scriptsize, the
// smallest size whose em (10 points) is not below 9. A row wider than its
// strip shows a mark at its right edge, the wheel turned sideways brings its
// right-hand side into sight (the mark moves to the left edge), and turned
// on past the end it leaves the page where it is. The first result shows
// whole below the header.
TEST_F(EquationPicturesAppTest, ATenUnknownSystemReadsWholeRowByRowWithItsResultsInSight) {
    inEnglishShortAndGermanTall([&] {
        // Statistics after the solver, as in the default order: a page the
        // wheel could turn to.
        writeOrder({{kModuleEquationSolver, true}, {kModuleStatistics, true}});
        launch();
        showPage();
        ASSERT_GE(pager().pages().size(), 2u);
        // A system with one solution (sympy: the determinant is not 0), so
        // that ten results follow the header.
        std::vector<std::string> rows;
        for (int i = 0; i < 10; ++i) {
            std::string row;
            for (int j = 0; j < 11; ++j)
                row += (j ? " " : "") + std::to_string(10 + (i * i * 7 + j * j * 3 + i * j * 5 + 11) % 89);
            rows.push_back(row);
        }
        solveSystem(rows);
        ASSERT_EQ(page().input().rows().size(), 10u);
        ui::TableView& table = *page().table();
        host->finishAnimations();
        host->snapshot();

        // The first result below the header, whole, in the list's sight.
        ASSERT_EQ(table.numberOfSections(), 2);
        ui::View* header = table.headerViewForSection(1);
        ASSERT_NE(header, nullptr) << "the results' header is out of sight";
        const ui::Rect headerShown = header->convertRect(header->bounds(), nullptr);
        const ui::Rect first = table.convertRect(table.rectForRowAtIndexPath(ui::IndexPath::forRow(0, 1)), nullptr);
        const ui::Rect list = table.convertRect(table.bounds(), nullptr);
        ASSERT_GE(table.numberOfRowsInSection(1), 4) << "the results fill more than the list shows";
        EXPECT_GE(first.y(), headerShown.maxY() - 0.5) << "the first result lies under the header";
        EXPECT_LE(first.maxY(), list.maxY() + 0.5) << "the first result is below the list's foot";

        for (int row = 0; row < 10; ++row) {
            SCOPED_TRACE("row " + std::to_string(row + 1));
            wheelRowIntoSight(row);
            host->snapshot();
            ui::TableViewCell* cell = table.cellForRowAtIndexPath(ui::IndexPath::forRow(row, 0));
            ASSERT_NE(cell, nullptr);
            MIMEView* picture = rowPicture(*cell);
            ASSERT_NE(picture, nullptr);
            MIMEView floor(ui::Rect(0, 0, 320, 38), 0);
            floor.renderExpression(picture->accessibilityValue().c_str(), "\\scriptsize");
            EXPECT_GE(picture->m_bmHeight(), floor.m_bmHeight()) << picture->accessibilityValue();
            ui::ScrollView* strip = nullptr;
            for (ui::View* up = picture->superview(); up && !strip; up = up->superview())
                strip = dynamic_cast<ui::ScrollView*>(up);
            ASSERT_NE(strip, nullptr);
            ASSERT_GT(strip->contentSize().width, strip->bounds().width()) << "ten unknowns fit the row";
            // The marks at the strip's edges: "…" labels over the picture.
            std::vector<ui::Label*> marks;
            for (const auto& sub : strip->subviews())
                if (auto* mark = dynamic_cast<ui::Label*>(sub.get()); mark && mark->text() == "\u2026")
                    marks.push_back(mark);
            ASSERT_EQ(marks.size(), 2u);
            auto shownMarks = [&] {
                int left = 0, right = 0;
                const ui::Rect shown = strip->bounds();
                for (ui::Label* mark : marks) {
                    if (mark->isHidden()) continue;
                    const ui::Rect at = mark->frame();
                    if (at.x() <= shown.x() + 0.5) ++left;
                    if (at.maxX() >= shown.maxX() - 0.5) ++right;
                }
                return std::make_pair(left, right);
            };
            EXPECT_EQ(shownMarks(), std::make_pair(0, 1)) << "at rest the row's end is out of sight";

            // The wheel turned sideways over the row, as the window host
            // sends a touchpad's or a tilted wheel's turn, till it moves no
            // more, and twice more.
            const int module = pager().currentPageIndex();
            const ui::Rect stripShown = strip->convertRect(strip->bounds(), nullptr);
            const ui::Point over{stripShown.midX(), stripShown.midY()};
            double before = -1;
            for (int turn = 0; turn < 100 && strip->contentOffset().x != before; ++turn) {
                before = strip->contentOffset().x;
                host->window().sendScrollWheel(over, {ui::ScrollView::kWheelStep, 0});
                host->runPending();
                host->finishAnimations();
            }
            for (int turn = 0; turn < 2; ++turn) {
                host->window().sendScrollWheel(over, {ui::ScrollView::kWheelStep, 0});
                host->runPending();
                host->finishAnimations();
                host->advance(0.3);
            }
            EXPECT_EQ(pager().currentPageIndex(), module) << "the wheel turned the page";
            EXPECT_EQ(CurrentModuleId, kModuleEquationSolver);
            // The picture's ink (its frame less the 10 points it is drawn in
            // and the 5 after) ends in the strip's sight: the right-hand side shows.
            const double inkEnd = picture->frame().x() + 10 + picture->m_bmWidth();
            EXPECT_LE(inkEnd, strip->contentOffset().x + strip->bounds().width() + 0.5);
            EXPECT_EQ(shownMarks(), std::make_pair(1, 0)) << "at the end the row's start is out of sight";
            host->snapshot();
        }
    });
}

// Mended: a root off the real axis was drawn as the calculator's code,
// "X₁ = ((−1)+(−2)∗i)", and a quartic's such roots ran off the right edge
// behind "…". Each is drawn as on paper, "−1 − 2i" (a unit imaginary part
// as i alone), and the picture shows whole in its area: a root too wide
// for one line takes two, its imaginary part on the second. Roots by hand
// (x² + 2x + 5: −1 ± 2i; x² + 1: ±i; x³ − 1: 1 and −1/2 ± (√3/2)i) and from
// mpmath.polyroots at 50 digits, twelve significant digits below 1
// (x⁴ + 2x³ + 3x² + 4x + 5: −1.28781547955764799 ± 0.857896758328490286i,
// 0.287815479557647989 ± 1.41609308017190794i; x⁴ + 1E-11:
// ±0.0012574334296829354 ± 0.0012574334296829354i).
TEST_F(EquationPicturesAppTest, RootsOffTheRealAxisAreWrittenAsOnPaperAndShowWhole) {
    struct Case {
        const char* coefficients;
        std::vector<std::string> roots;
    };
    const Case cases[] = {
        {"1 2 5", {"X_1=-1-2i", "X_2=-1+2i"}},
        {"1 0 1", {"X_1=-i", "X_2=i"}},
        {"1 0 0 -1", {"X_1=1", "X_2=-0.5-0.866025403784i", "X_3=-0.5+0.866025403784i"}},
        {"1 2 3 4 5",
         {"X_1=-1.287815479558-0.857896758328i", "X_2=-1.287815479558+0.857896758328i",
          "X_3=0.287815479558-1.416093080172i", "X_4=0.287815479558+1.416093080172i"}},
        {"1 0 0 0 0.00000000001",
         {"X_1=-0.00125743342968-0.00125743342968i", "X_2=-0.00125743342968+0.00125743342968i",
          "X_3=0.00125743342968-0.00125743342968i", "X_4=0.00125743342968+0.00125743342968i"}},
    };
    inEnglishShortAndGermanTall([&] {
        start();
        for (const Case& c : cases) {
            SCOPED_TRACE(c.coefficients);
            solve(c.coefficients);
            host->snapshot();
            EXPECT_EQ(rootLines(shownEquation()), c.roots) << shownEquation();
            // The picture lies whole in its area, and no mark says that
            // more lies beyond an edge.
            MIMEView& picture = *page().equationView();
            const ui::Rect area = picture.superview()->bounds();
            const ui::Rect at = picture.frame();
            EXPECT_GE(at.x(), area.x() - 0.5);
            EXPECT_LE(at.maxX(), area.maxX() + 0.5) << "wider than its area";
            EXPECT_LE(at.maxY(), area.maxY() + 0.5) << "taller than its area";
            EXPECT_EQ(findShownView(*page().view(), [](ui::View& v) {
                          auto* mark = dynamic_cast<ui::Label*>(&v);
                          return mark && mark->text() == "\u2026";
                      }),
                      nullptr)
                << "a mark says the picture goes on";
        }
    });
}

// Mended: a system row of one number, "5", was drawn "5X₁ = ?" and solved as
// 0 = 5, so the system of it and "1 1 2" said only "Cannot be solved!". The
// row is drawn as it is solved, "0 = 5", and the failure names the row that
// has no unknown, in the language shown; a row typed with zero
// coefficients ("0 0 7") is named alike.
TEST_F(EquationPicturesAppTest, ARowOfOneNumberIsDrawnAsSolvedAndTheRowWithoutAnUnknownIsNamed) {
    inEnglishShortAndGermanTall([&] {
        start();
        const bool german = SettingsDictionary->getString(kSetting_Language) == "German";
        const std::string row = german ? "Zeile" : "Row", hasNone = german ? "hat keine Unbekannte!" : "has no unknown!";
        solveSystem({"5", "1 1 2"});
        EXPECT_EQ(shownRows(), (std::vector<std::string>{"0=5", "X_1+X_2=2"}));
        EXPECT_EQ(shownResults(), std::vector<std::string>{"\\rightarrow\\text{" + row + " 1 " + hasNone + "}"});
        solveSystem({"1 1 2", "0 0 7"});
        EXPECT_EQ(shownRows(), (std::vector<std::string>{"X_1+X_2=2", "0=7"}));
        EXPECT_EQ(shownResults(), std::vector<std::string>{"\\rightarrow\\text{" + row + " 2 " + hasNone + "}"});
        // Its unknowns typed in, the same row solves: 2X₁ + X₂ = 5 and
        // X₁ + X₂ = 2 have X₁ = 3, X₂ = −1 (by hand; each exact value, then
        // its decimal).
        solveSystem({"1 1 2", "2 1 5"});
        EXPECT_EQ(shownResults(), (std::vector<std::string>{"X_1=3=3", "X_2=-1=-1"}));
    });
}

// Mended: the real roots of x² + 1000x + 0.001, each written exactly and as
// a decimal, ran off the right edge at the smallest size, and the "…" mark
// that says the picture goes on was drawn over X₁'s value; scrolled, the
// other mark covered the start of the lines. A root too wide for one line
// takes two (its decimal under its exact form), as a root off the real axis
// does, so the picture shows whole and no mark shows. Decimals from mpmath
// at 50 digits, to twelve significant digits: (-1000 ∓ √(10⁶ − 0.004)) / 2.
TEST_F(EquationPicturesAppTest, LongRealRootsShowWholeWithNoMarkOverThem) {
    inEnglishShortAndGermanTall([&] {
        start();
        solve("1 1000 0.001");
        writeSnapshotFile(std::string("solver-long-real-roots-") + (screen == ui::ScreenHeight::Phone480 ? "480" : "568") + ".png");
        const std::vector<std::string> roots = rootLines(shownEquation());
        ASSERT_EQ(roots.size(), 2u) << shownEquation();
        const auto value = [](const std::string& line) { return line.substr(line.rfind('=') + 1); };
        EXPECT_EQ(value(roots[0]), "-999.999999") << roots[0];
        EXPECT_EQ(value(roots[1]), "-0.000001000000001") << roots[1];
        // From the dump: the picture lies inside the area that shows it, and
        // no mark shows.
        const std::vector<DumpedView> views = ReadDump(dumpText());
        int pictures = 0;
        for (const DumpedView& v : views) {
            if (!v.shown) continue;
            if (v.viewClass == "MIMEView" && v.value == shownEquation()) {
                ++pictures;
                EXPECT_EQ(v.inSight.width(), v.frame.width()) << "the picture runs past its area";
                EXPECT_EQ(v.inSight.height(), v.frame.height()) << "the picture runs past its area";
            }
            EXPECT_NE(v.label, "\u2026") << "a mark at " << v.frame.x() << "," << v.frame.y();
        }
        EXPECT_EQ(pictures, 1);
    });
}

// Mended: a picture too wide for the area even with each root on two lines
// (a coefficient of sixty digits) scrolls sideways, and its marks lay over
// its lines: the right one over the first lines' ends, the left one, once
// scrolled, over their starts. They stand beside the picture now, in
// margins of their own, at rest and scrolled to the end.
TEST_F(EquationPicturesAppTest, TheMarksOfAPictureThatScrollsSidewaysStandBesideIt) {
    inEnglishShortAndGermanTall([&] {
        start();
        solve("1 " + std::string(60, '7') + " 1");
        writeSnapshotFile(std::string("solver-marks-beside-") + (screen == ui::ScreenHeight::Phone480 ? "480" : "568") + ".png");
        const auto marksBesideThePicture = [&](const char* when) {
            SCOPED_TRACE(when);
            const std::vector<DumpedView> views = ReadDump(dumpText());
            const DumpedView* area = nullptr;
            for (const DumpedView& v : views)
                if (v.shown && v.viewClass == "MIMEView" && v.value == shownEquation()) area = &views[static_cast<size_t>(v.parent)];
            ASSERT_NE(area, nullptr);
            int marks = 0;
            for (const DumpedView& v : views)
                if (v.shown && v.label == "\u2026" && v.viewClass == "ui::Label" && v.frame.y() < area->frame.maxY()) {
                    ++marks;
                    EXPECT_FALSE(CoverEachOther(v.frame, area->frame))
                        << "a mark at " << v.frame.x() << " over the picture's area " << area->frame.x() << "-"
                        << area->frame.maxX();
                }
            EXPECT_EQ(marks, 1) << "one edge says the picture goes on";
        };
        marksBesideThePicture("at rest");
        // A finger drags the picture to its end.
        const ui::View& shown = *page().equationView()->superview();
        const ui::Rect area = shown.convertRect(shown.bounds(), nullptr);
        for (int drag = 0; drag < 12; ++drag) {
            host->drag({area.maxX() - 10, area.y() + 20}, {area.x() + 10, area.y() + 20}, 0.3);
            host->finishAnimations();
            host->advance(1);
        }
        marksBesideThePicture("scrolled to its end");
    });
}

}  // namespace
