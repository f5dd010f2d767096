// Snapshots of the detail page at both screen heights: a formula with its
// described parameters, description and a picture, and a cheat sheet. The
// picture is a small circuit drawn here, so the test needs no generated
// resources.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "formula_screens_test_support.h"
#include "foundation/image.h"
#include "graphics/bitmap.h"
#include "graphics/context.h"
#include "host/headless_host.h"
#include "library/module_state.h"
#include "screens/detail_view.h"

namespace {

// A battery, a resistor and the current's arrow, labelled V, R and I.
void drawCircuit(gfx::Context& ctx) {
    const gfx::Color ink = gfx::Color::rgb255(40, 60, 90);
    ctx.setStrokeColor(ink);
    ctx.setLineWidth(2);
    ctx.setLineCap(gfx::LineCap::Round);
    // Wires round the loop, with gaps for the battery (left) and the resistor (top).
    ctx.beginPath();
    ctx.moveTo({20, 42});
    ctx.lineTo({20, 15});
    ctx.lineTo({45, 15});
    ctx.moveTo({95, 15});
    ctx.lineTo({120, 15});
    ctx.lineTo({120, 85});
    ctx.lineTo({20, 85});
    ctx.lineTo({20, 58});
    ctx.strokePath();
    // Resistor zigzag.
    ctx.beginPath();
    ctx.moveTo({45, 15});
    for (int i = 0; i < 6; ++i) ctx.lineTo({50 + i * 8.0, i % 2 ? 21.0 : 9.0});
    ctx.lineTo({95, 15});
    ctx.strokePath();
    // Battery plates: long positive, short negative.
    ctx.beginPath();
    ctx.moveTo({8, 42});
    ctx.lineTo({32, 42});
    ctx.moveTo({14, 58});
    ctx.lineTo({26, 58});
    ctx.strokePath();
    // Current arrow on the right wire.
    ctx.setFillColor(gfx::Color::rgb255(200, 70, 40));
    ctx.beginPath();
    ctx.moveTo({120, 58});
    ctx.lineTo({114, 46});
    ctx.lineTo({126, 46});
    ctx.closePath();
    ctx.fillPath();
    ctx.setFillColor(ink);
    const gfx::Font font = gfx::Font::italicSystem(14);
    ctx.drawText("V", {36, 40}, font);
    ctx.drawText("R", {64, 24}, font);
    ctx.drawText("I", {106, 44}, font);
}

void writeCircuit(const std::filesystem::path& path) {
    std::filesystem::create_directories(path.parent_path());
    for (double scale : {1.0, 2.0}) {
        gfx::Bitmap bitmap({140, 100}, scale);
        bitmap.clear(gfx::Color::white(1));
        gfx::Context ctx(bitmap);
        drawCircuit(ctx);
        const std::string file = scale == 1 ? path.string() : foundation::insertBeforeExtension(path.string(), "@2x");
        ASSERT_TRUE(bitmap.writePng(file));
    }
}

QMFormulaDictionary ohmsLaw() {
    QMFormulaDictionary item;
    item.setFormulaName("Ohm's law");
    item.setFormulaType(kFormulaTypeCalculableLeaf);
    item.setFormulaMime("V = I \\cdot R");
    item.setFormulaDescription(
        "The voltage across a resistor is the current through it times its resistance.");
    foundation::Array parameters;
    for (auto [name, description] : {std::pair{"V", "voltage (V)"}, std::pair{"I", "current (A)"},
                                     std::pair{"R", "resistance (\\Omega)"}}) {
        FormulaParameterDictionary parameter;
        parameter.setParameterName(name);
        parameter.setParameterDescription(description);
        parameters.append(parameter.dictionary());
    }
    item.setFormulaParameterArray(parameters);
    item.setFormulaImageArray(foundation::Array{"circuit.png"});
    return item;
}

QMFormulaDictionary identities() {
    QMFormulaDictionary item;
    item.setFormulaName("Trigonometric identities");
    item.setFormulaType(kFormulaTypeCheatsheetLeaf);
    item.setFormulaMime(
        "\"\\sin^2 x + \\cos^2 x = 1\" \"\\tan x = \\frac{\\sin x}{\\cos x}\" "
        "\"\\sin 2x = 2 \\sin x \\cos x\" \"\\cos 2x = \\cos^2 x - \\sin^2 x\"");
    item.setFormulaDescription("Identities that hold for every angle x.");
    return item;
}

struct DetailSnapshots : formula_screens_test::ScreensTest,
                         ::testing::WithParamInterface<ui::ScreenHeight> {
    // Real fonts for pictures that show what the reader sees.
    gfx::ScopedTextMetrics realMetrics{gfx::PangoTextMetrics::shared()};
    host::HeadlessHost host{host::HeadlessOptions{.height = GetParam()}};

    DetailSnapshots() {
        FormulaModuleState& state = formulaModuleState();
        state.m_strResourcePath = (home.path() / "Resources").string();
        state.m_strCurrentBook = "Electric Engineering";
        writeCircuit(home.path() / "Resources" / "Formulas" / "Electric Engineering" / "Image" / "circuit.png");
    }

    // The module's content page: the screen less the status strip and the
    // 44-point bottom bar.
    double pageHeight() const { return GetParam() == ui::ScreenHeight::Phone568 ? 457 : 369; }
    std::string suffix() const { return GetParam() == ui::ScreenHeight::Phone568 ? "_568" : "_480"; }

    void snapshot(const QMFormulaDictionary& item, const std::string& name) {
        auto view = std::make_shared<DetailView>(ui::Rect(0, 0, 320, pageHeight()));
        view->setFormula(item, 0);
        host.window().addSubview(view);
        host.runPending();
        EXPECT_GT(view->getPages(), 0);
        ASSERT_TRUE(host.writeSnapshot(*view, formula_screens_test::SnapshotFolder() + "/" + name + suffix() + ".png"));
        view->removeFromSuperview();
    }
};

TEST_P(DetailSnapshots, FormulaWithPictureAndCheatSheet) {
    snapshot(ohmsLaw(), "formula_detail_picture");
    snapshot(identities(), "formula_detail_cheat_sheet");
}

INSTANTIATE_TEST_SUITE_P(BothHeights, DetailSnapshots,
                         ::testing::Values(ui::ScreenHeight::Phone480, ui::ScreenHeight::Phone568));

}  // namespace
