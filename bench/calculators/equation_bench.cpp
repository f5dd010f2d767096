// "=" on the equation solver through to its pictures: a quartic with its
// equation picture, and a 10-unknown system with one picture per result.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "equation/equation_solver_model.h"
#include "graphics/bitmap.h"
#include "graphics/context.h"
#include "keyboard/latex/latex_views.h"

namespace {

// Each benchmark solves from text in every pass, turns the solution into LaTeX and hands that to
// DrawPicture, which lays it out in a view and paints it on a new bitmap. The models and views are
// made once before the timed loop and reused, while the bitmap's allocation is part of the
// measured time.
void DrawPicture(MIMEView& picture, const std::string& latex, const char* size) {
    picture.renderExpression(latex.c_str(), size);
    gfx::Bitmap bitmap({320, 200}, 2);
    gfx::Context ctx(bitmap);
    picture.draw(ctx, picture.bounds());
}

void BM_QuarticToPicture(benchmark::State& state) {
    EquationSolverModel model;
    MIMEView picture(ui::Rect(0, 0, 310, 183));
    for (auto _ : state) {
        // Read from the highest power down, the coefficients give (x+1)(x-2)(x+3)(x-4), so the
        // roots are -3, -1, 2 and 4.
        PolynomialSolution s = model.SolvePolynomial("1 -2 -13 14 24");
        DrawPicture(picture, model.EquationLatex(s.equation, s.lines, 1), "\\Large");
    }
}
BENCHMARK(BM_QuarticToPicture)->Unit(benchmark::kMillisecond);

// Rows with a strong diagonal, so the system always has one solution.
std::vector<std::string> TenRows() {
    std::vector<std::string> rows;
    for (int i = 0; i < 10; ++i) {
        std::string row;
        // Off the diagonal the value stays within -5 to 5: row 1, column 2 gives 13 % 11 - 5 = -3.
        for (int j = 0; j < 10; ++j) row += std::to_string(i == j ? 25 : (i * 7 + j * 3) % 11 - 5) + " ";
        rows.push_back(row + std::to_string(i * 3 - 7) + "/" + std::to_string(i + 2));
    }
    return rows;
}

void BM_TenUnknownSystemToPictures(benchmark::State& state) {
    EquationSolverModel model;
    std::vector<std::string> rows = TenRows();
    std::vector<std::unique_ptr<MIMEView>> pictures;
    for (int i = 0; i < 10; ++i) pictures.push_back(std::make_unique<MIMEView>(ui::Rect(0, 0, 320, 38), 0));
    for (auto _ : state) {
        SystemSolution s = model.SolveSystem(rows);
        // The line number picks the view unchecked, so a larger system needs more than the ten
        // made above.
        for (size_t k = 0; k < s.lines.size(); ++k) DrawPicture(*pictures[k], model.ResultLatex(s.lines[k], 1), "\\large");
        state.counters["results"] = static_cast<double>(s.values.size());
    }
}
BENCHMARK(BM_TenUnknownSystemToPictures)->Unit(benchmark::kMillisecond);

}  // namespace
