// The equation solver's pictures as the dump shows them (their LaTeX): the
// polynomial's equation and a system row's picture show each coefficient as
// it was typed, in English and in German, on both screen heights.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app_test_support.h"
#include "equation_solver_driver.h"
#include "keyboard/latex/latex_views.h"
#include "ui/table_view.h"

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
            for (const auto& view : cell->contentView()->subviews())
                if (auto* picture = dynamic_cast<MIMEView*>(view.get())) shown.push_back(picture->accessibilityValue());
        }
        return shown;
    }
};

// Mended: a denominator typed with its sign ("-1/-2") lost it to a term of
// its own, "{-\frac{1}{}-2X}^{2}", read as −¹ − 2X². The fraction keeps its
// typed parts (worked by hand: numerator 1, denominator −2, the sign of the
// whole in front), and the equation has its three terms and one "=".
TEST_F(EquationPicturesAppTest, ATypedNegativeDenominatorStaysInItsFraction) {
    struct Case {
        const char* language;
        ui::ScreenHeight height;
    };
    const Case cases[] = {{"English", ui::ScreenHeight::Phone480},
                          {"German", ui::ScreenHeight::Phone568}};
    bool first = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        if (!first) startOverInAnEmptyHome();
        first = false;
        screen = c.height;
        chooseLanguageBeforeLaunch(c.language);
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
    }
}

}  // namespace
