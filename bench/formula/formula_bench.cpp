// Loading the formula library, solving its slowest parameter, and searching
// the whole library per keystroke.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>

#include "foundation/property_list.h"
#include "library/formula_calculation.h"
#include "library/formula_engine.h"
#include "library/module_state.h"
#include "source_tree.h"

using foundation::Array;
using foundation::Dictionary;
using foundation::Value;

namespace {

// A value field without a view: what is typed and what is calculated share one string, so a result
// shown in a row is also what parsedText returns for it afterwards.
class Field : public FormulaValueField {
public:
    std::string text;
    std::string parsedText() const override { return text; }
    void clear() override { text.clear(); }
    void showResult(const std::string& value) override { text = value; }
    void setSelected(bool) override {}
    bool isSelected() const override { return false; }
    void setTouchesEnabled(bool) override {}
};

// The path is found once outside the loop, while the engine is built and destroyed in each pass.
// DoNotOptimize keeps the loaded node in use.
void BM_LoadLibrary(benchmark::State& state) {
    const std::string path = FormulaLibraryResourcePath();
    for (auto _ : state) {
        auto engine = FormulaEngine::initWithContentOfFile(path, true);
        benchmark::DoNotOptimize(engine->curNode());
    }
}
BENCHMARK(BM_LoadLibrary)->Unit(benchmark::kMillisecond);

void BM_SearchWholeLibraryPerKeystroke(benchmark::State& state) {
    auto engine = FormulaEngine::initWithContentOfFile(FormulaLibraryResourcePath(), true);
    // Two words as they grow under typing. The 7 passed to SetItemsProcessed is the length of this
    // array, so the item rate counts keystrokes while the time covers a pass over all seven.
    const char* keystrokes[] = {"l", "la", "law", "e", "en", "ene", "energy"};
    std::size_t hits = 0;
    for (auto _ : state)
        for (const char* text : keystrokes) hits += engine->searchInRootWithText(text).size();
    benchmark::DoNotOptimize(hits);
    state.SetItemsProcessed(state.iterations() * 7);
}
BENCHMARK(BM_SearchWholeLibraryPerKeystroke)->Unit(benchmark::kMicrosecond);

// A formula opened with every other row typed from its check values and one
// parameter chosen; Run() is one explicit calculation.
struct Problem {
    // One parameter to solve for in one formula. target counts from 0, as the rows do.
    QMFormulaDictionary item;
    int target = 0;
    std::string name;
};

class Setup {
public:
    // The cells keep pointers into this object's own fields, so a copy would still point at the
    // fields of the original. The dictionary is held by reference and must outlive the Setup.
    explicit Setup(const Dictionary& checks) : checks_(checks) {
        for (int i = 0; i < kFormulaRowCount; ++i) calc.m_arrCellObjects[i].m_pLEDView = &fields[i];
    }
    // The page is filled first, then the rows. The check values are found by the formula's UUID
    // and then by parameter alias; a missing one gives an empty text, and a text that
    // displayCaculated has already put in a row is kept.
    void open(const Problem& p) {
        calc.setCurNode(p.item);
        calc.displayCaculated();
        const Array parameters = calc.currentParameters();
        const auto values = checks_.getDictionary(p.item.formulaUUID().value_or(""));
        for (std::size_t i = 0; i < parameters.size(); ++i) {
            FormulaParameterDictionary param(*parameters.at(i).asDictionary());
            const std::string text = values ? values->getString(param.parameterAlias().value_or("")) : "";
            const std::string type = param.parameterType().value_or("");
            if (static_cast<int>(i) == p.target) {
                fields[i].text.clear();
            } else if (type == kParameterTypeValueList || type == kParameterTypeCheckBox) {
                // The first entry serves for timing.
            } else if (fields[i].text.empty()) {
                fields[i].text = text;
            }
        }
        // The types work in pairs, 1 with 2 and 3 with 4, the odd one marking the chosen row. With
        // target 2, the types 1, 2, 2 become 2, 2, 1; a target of type 4 becomes 3.
        for (std::size_t i = 0; i < calc.m_arrBoxType.size(); ++i) {
            int& t = calc.m_arrBoxType[i];
            if (static_cast<int>(i) == p.target) t = t >= 3 ? 3 : 1;
            else if (t == 1) t = 2;
            else if (t == 3) t = 4;
        }
    }
    FormulaCalculation calc;
    Field fields[kFormulaRowCount];

private:
    const Dictionary& checks_;
};

// Walks the lists recursively and yields one problem for each parameter that has a formula of its
// own, so a leaf with three such parameters gives three problems.
std::vector<Problem> allProblems(const QMFormulaDictionary& category) {
    std::vector<Problem> out;
    for (const Value& v : category.formulaChildArray().value_or(Array())) {
        QMFormulaDictionary item(*v.asDictionary());
        if (item.formulaType() == std::string(kFormulaTypeList)) {
            auto inner = allProblems(item);
            out.insert(out.end(), inner.begin(), inner.end());
        } else if (item.formulaType() == std::string(kFormulaTypeCalculableLeaf)) {
            const Array parameters = item.formulaParameterArray().value_or(Array());
            for (std::size_t i = 0; i < parameters.size(); ++i)
                if (!FormulaParameterDictionary(*parameters.at(i).asDictionary()).parameterFormula().value_or("").empty())
                    out.push_back({item, static_cast<int>(i), item.formulaName().value_or("")});
        }
    }
    return out;
}

void BM_SolveSlowestParameter(benchmark::State& state) {
    auto engine = FormulaEngine::initWithContentOfFile(FormulaLibraryResourcePath(), true);
    const Dictionary checks =
        foundation::readDictionary(testing_support::BuildPath(ZORVEX_FORMULA_CHECKS)).value_or(Dictionary());
    Setup setup(checks);
    // Find the slowest parameter with a quick timing of each.
    Problem slowest;
    // Below any measured time, so the first problem is taken even if the clock shows zero.
    double worst = -1;
    for (const Problem& p : allProblems(engine->root())) {
        setup.open(p);
        const auto start = std::chrono::steady_clock::now();
        // Twenty calculations are timed together, since a single one may be too short for the
        // clock. The sum is only compared with the other sums.
        for (int k = 0; k < 20; ++k) setup.calc.calculateWithLive(false);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (seconds > worst) {
            worst = seconds;
            slowest = p;
        }
    }
    // The scan leaves the last problem open, so the slowest has to be opened again before the
    // timed loop.
    setup.open(slowest);
    state.SetLabel(slowest.name + " / row " + std::to_string(slowest.target + 1));
    for (auto _ : state) setup.calc.calculateWithLive(false);
}
BENCHMARK(BM_SolveSlowestParameter)->Unit(benchmark::kMicrosecond);

}  // namespace
