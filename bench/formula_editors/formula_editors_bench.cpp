// The wizard's two costs a user feels: a keystroke in the TeX box until the
// preview is drawn again (a 60-character formula), and Done on a
// 26-parameter formula (the check with its trial evaluations and the save,
// commit included) into a user book of 500 formulas.
#include <benchmark/benchmark.h>

#include <string>

#include "editors/form_pages.h"
#include "editors/formula_check.h"
#include "editors/formula_saves.h"
#include "foundation/file_system.h"
#include "foundation/folders.h"
#include "graphics/bitmap.h"
#include "graphics/context.h"
#include "keyboard/latex/latex_views.h"
#include "library/module_state.h"
#include "library/start_up.h"
#include "store/book_rewriters.h"
#include "tree/formula_tree.h"

namespace {

// The members build in order: the temporary folder first, since the scoped home root takes its
// path. Teardown runs the other way, so the destructor body clears the module state while the
// private folder still exists. The reset ahead of InitFormulaModule keeps state left by an earlier
// benchmark in the same process out of this one.
struct Home {
    foundation::TemporaryFolder home{"formula-editors-bench"};
    foundation::ScopedHomeRoot useHome{home.path()};
    Home() {
        resetFormulaModuleState();
        InitFormulaModule();
    }
    ~Home() { resetFormulaModuleState(); }
};

void BM_TexKeystrokeToPreview(benchmark::State& state) {
    Home home;
    Form2 page(ui::Rect(0, 0, 320, 377));
    const std::string base = "E = \\frac{1}{2} m v^2 + m g h + \\frac{k x^2}{2} - \\int_0^1 F";  // 60 bytes
    gfx::Bitmap bitmap(gfx::Size(300, 100), 2);
    std::size_t i = 0;
    for (auto _ : state) {
        // Passes alternate between the whole 60 bytes and the first 59, which drop the final F.
        // Consecutive passes therefore never carry the same text, and each one stands for a real
        // edit.
        const std::string text = base.substr(0, base.size() - (i++ % 2));
        page.m_pTxtView()->setText(text);
        page.textViewDidChange(*page.m_pTxtView());
        gfx::Context ctx(bitmap);
        page.m_pMimeView()->draw(ctx, page.m_pMimeView()->bounds());
        // A zero width means the preview holds no picture, so the time would be that of drawing
        // nothing; the run is reported as an error instead.
        if (page.m_pMimeView()->m_bmWidth() == 0) state.SkipWithError("nothing was typeset");
    }
    benchmark::DoNotOptimize(bitmap);
}
BENCHMARK(BM_TexKeystrokeToPreview)->Unit(benchmark::kMillisecond);

// Every parameter is calculable and refers to two others, so the check has a formula to work
// through for each one. The fixed count of 26 has to agree with the number of records the loop
// appends.
WizardRecords twentySixParameters(const std::string& name) {
    WizardRecords r;
    r.m_pFormInfo1.m_strName = name;
    r.m_pFormInfo1.m_nType = 1;
    r.m_pFormInfo2.m_strMime = "z = a + b + c";
    r.m_pFormInfo3.m_nParamCount = 26;
    for (int k = 0; k < 26; ++k) {
        FORM4_INFO p;
        p.m_strName = std::string(1, static_cast<char>('A' + k));
        p.m_strAlias = std::string(1, static_cast<char>('a' + k));
        p.m_bCalculable = true;
        // Each formula uses the next two aliases, wrapping at the end of the alphabet: k = 0 gives
        // "b*2+c", k = 24 gives "z*2+a" and k = 25 gives "a*2+b".
        p.m_strFormula = std::string(1, static_cast<char>('a' + (k + 1) % 26)) + "*2+" +
                         std::string(1, static_cast<char>('a' + (k + 2) % 26));
        r.m_arrFormInfo4.push_back(p);
    }
    return r;
}

// Builds ten categories of fifty formulas, 500 in all, and saves them as the user book. The inner
// block destroys the tree before the caller starts its timed loop.
void writeFiveHundred(benchmark::State& state) {
    {
        CTreeDataFormula tree;
        tree.m_strBookName = kUserDefineBook;
        for (int c = 0; c < 10; ++c) {
            _fornode category{};
            CopyTextToField(category.m_szNodeName, kNodeNameSize, "Category " + std::to_string(c));
            category.m_uiNodeType = kFormulaNodeCategory;
            category.m_nLevelNode = 1;
            // The returned node becomes the parent of the fifty formulas below. The level fields
            // are set by hand and have to match this nesting: 1 under the root, 2 under a
            // category.
            CTreeNode* parent = tree.InsertNode(tree.m_pRoot, category);
            for (int f = 0; f < 50; ++f) {
                _fornode formula{};
                CopyTextToField(formula.m_szNodeName, kNodeNameSize, "Formula " + std::to_string(f));
                formula.m_uiNodeType = kFormulaNodeCalculable;
                formula.m_nLevelNode = 2;
                _tag_formula_des des;
                _tag_formula_detail det;
                FillFormulaRecords(twentySixParameters("x"), "Formula " + std::to_string(f), des, det);
                // Both records are locals of this pass, so the pointers in the node are good only
                // until the pass ends, while the book is saved after all the passes.
                formula.pFormulasDes = &des;
                formula.pFormulasDet = &det;
                tree.InsertNode(parent, formula);
            }
        }
        if (!SaveBookTree(tree, kUserDefineBook)) state.SkipWithError("the book was not written");
    }
}

void BM_DoneForTwentySixParametersIntoFiveHundred(benchmark::State& state) {
    Home home;
    writeFiveHundred(state);
    int n = 0;
    for (auto _ : state) {
        // The counter gives each pass a name not yet in the book, "Category 3/New 0", then
        // "Category 3/New 1". The part before the slash is one of the categories written above.
        const WizardRecords records = twentySixParameters("Category 3/New " + std::to_string(n++));
        std::string message;
        if (!checkFormulaInfo(records, FormulaNameKind::Path, message)) state.SkipWithError(message.c_str());
        if (!saveNewFormula2(records).ok) state.SkipWithError("the save failed");
    }
}
// Each pass adds a formula, so the count is fixed: ten passes take the book from 500 to 510
// formulas, and the last save still meets nearly the same book as the first.
BENCHMARK(BM_DoneForTwentySixParametersIntoFiveHundred)->Unit(benchmark::kMillisecond)->Iterations(10);

// Its two parts: the check alone, and the save alone.
void BM_CheckOfTwentySixParameters(benchmark::State& state) {
    Home home;
    // Nothing is saved here, so one set of records serves every pass and no book has to be written
    // first.
    const WizardRecords records = twentySixParameters("Category 3/New");
    for (auto _ : state) {
        std::string message;
        if (!checkFormulaInfo(records, FormulaNameKind::Path, message)) state.SkipWithError(message.c_str());
    }
}
BENCHMARK(BM_CheckOfTwentySixParameters)->Unit(benchmark::kMillisecond);

void BM_SaveOfTwentySixParametersIntoFiveHundred(benchmark::State& state) {
    Home home;
    writeFiveHundred(state);
    int n = 0;
    for (auto _ : state)
        if (!saveNewFormula2(twentySixParameters("Category 3/New " + std::to_string(n++))).ok) state.SkipWithError("the save failed");
}
BENCHMARK(BM_SaveOfTwentySixParametersIntoFiveHundred)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
