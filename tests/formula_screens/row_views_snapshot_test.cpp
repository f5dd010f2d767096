// A snapshot of list rows as the formula lists show them: names wrapped at
// the row's width with a search marked, each row as high as its text needs.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "formula_screens_test_support.h"
#include "host/headless_host.h"
#include "library/module_state.h"
#include "screens/formula_content_view.h"

namespace {

struct RowSnapshot : formula_screens_test::ScreensTest {
    gfx::ScopedTextMetrics realMetrics{gfx::PangoTextMetrics::shared()};
    // The size table measured again, with the real font.
    RowSnapshot() {
        formulaModuleState().m_vecCharSizes.clear();
        initApplication();
    }
    host::HeadlessHost host;
};

TEST_F(RowSnapshot, MarkedNamesInRows) {
    auto list = std::make_shared<ui::View>(ui::Rect(0, 0, 320, 300));
    list->setBackgroundColor(ui::Color(1, 1, 1, 1));
    double y = 0;
    for (const char* name : {"Ohm's law", "Coulomb's law", "Snell's law of refraction",
                             "Kepler's third law of planetary motion for two bodies orbiting each other",
                             "Law of cosines"}) {
        auto row = std::make_shared<FormulaContentView>(ui::Rect(10, y, FormulaContentView::kFormulaWrapWidth, 40));
        row->setContent(std::string_view(name), std::string_view("law"));
        y += row->frame().size.height;
        list->addSubview(row);
        auto separator = std::make_shared<ui::View>(ui::Rect(0, y - 1, 320, 1));
        separator->setBackgroundColor(ui::Color(0.85, 0.85, 0.85, 1));
        list->addSubview(separator);
    }
    host.window().addSubview(list);
    host.runPending();
    ASSERT_TRUE(host.writeSnapshot(*list, formula_screens_test::SnapshotFolder() + "/formula_rows_marked.png"));
}

}  // namespace
