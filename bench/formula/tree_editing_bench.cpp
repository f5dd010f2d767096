// Editing a book's tree: a lookup that misses over a 10,000-node book, the
// name check followed by an insertion four categories down, and a deletion
// saved through the commit in a 500-formula book, with its split into the
// tree work and the commit.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "foundation/file_system.h"
#include "foundation/folders.h"
#include "library/module_state.h"
#include "store/book_rewriters.h"
#include "store/book_sources.h"
#include "store/formula_records.h"
#include "tree/formula_tree.h"

namespace {

_fornode record(std::int32_t level, const std::string& name, std::uint32_t type, const std::string& trace) {
    _fornode r{};
    r.m_nLevelNode = level;
    CopyTextToField(r.m_szNodeName, kNodeNameSize, name);
    CopyTextToField(r.m_szTrace, kTraceSize, trace);
    r.m_uiNodeType = type;
    return r;
}

CTreeNode* add(CTreeDataFormula& tree, CTreeNode* parent, const std::string& name, std::uint32_t type,
               _tag_formula_des* des = nullptr, _tag_formula_detail* det = nullptr) {
    const std::int32_t level = parent == tree.m_pRoot ? 1 : parent->m_nLevelNode + 1;
    _fornode r = record(level, name, type, CTreeDataFormula::GetNodePath(parent));
    r.pFormulasDes = des;
    r.pFormulasDet = det;
    return tree.InsertNode(parent, r);
}

// 10,000 nodes on 5 levels: 4 categories, 5 below each, 5 below those, 4
// below those, and formulas under the 400 lowest categories, the first of
// which holds 200.
struct Book10k {
    CTreeDataFormula tree;
    Book10k() {
        std::size_t count = 0;
        std::vector<CTreeNode*> level4;
        for (int a = 0; a < 4; ++a) {
            CTreeNode* na = add(tree, tree.m_pRoot, "c" + std::to_string(a), kFormulaNodeCategory);
            for (int b = 0; b < 5; ++b) {
                CTreeNode* nb = add(tree, na, "c" + std::to_string(a) + "_" + std::to_string(b), kFormulaNodeCategory);
                for (int c = 0; c < 5; ++c) {
                    CTreeNode* nc = add(tree, nb, nb->m_strNodeName + "_" + std::to_string(c), kFormulaNodeCategory);
                    for (int d = 0; d < 4; ++d)
                        level4.push_back(add(tree, nc, nc->m_strNodeName + "_" + std::to_string(d), kFormulaNodeCategory));
                    count += 5;
                }
                ++count;
            }
            ++count;
        }
        for (std::size_t i = 0; i < level4.size() && count < 10000; ++i) {
            const int formulas = i == 0 ? 200 : 24;
            for (int f = 0; f < formulas && count < 10000; ++f, ++count)
                add(tree, level4[i], "Formula " + std::to_string(f), kFormulaNodeCalculable);
        }
    }
};

Book10k& book10k() {
    static Book10k book;
    return book;
}

void BM_FindNodeMiss10k(benchmark::State& state) {
    const CTreeDataFormula& tree = book10k().tree;
    // With a trace (as every caller that knows the place passes one) and
    // without.
    const _fornode withTrace = record(5, "Formula 9999", kFormulaNodeCalculable, "/c0/c0_0/c0_0_0/c0_0_0_0/");
    const _fornode withoutTrace = record(5, "Formula 9999", kFormulaNodeCalculable, "");
    const _fornode& key = state.range(0) ? withTrace : withoutTrace;
    for (auto _ : state) benchmark::DoNotOptimize(tree.FindNode(key));
}
BENCHMARK(BM_FindNodeMiss10k)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

void BM_CheckThenInsertDepth4(benchmark::State& state) {
    CTreeDataFormula& tree = book10k().tree;
    // The categories first added stand last among their siblings, so every
    // lookup on the way walks the subtrees before them: the slowest path.
    const std::vector<std::string> path{"c0", "c0_0", "c0_0_0", "c0_0_0_0", "New"};
    const _fornode item = record(5, "New", kFormulaNodeCalculable, "");
    for (auto _ : state) {
        if (tree.CheckNameInCategory(item, path)) state.SkipWithError("already there");
        CTreeNode* node = tree.InsertNodeAtPath(item, path, {});
        state.PauseTiming();
        tree.RemoveNode(node);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_CheckThenInsertDepth4)->Unit(benchmark::kMicrosecond);

// ---- Delete with save in a 500-formula book -------------------------------

struct Home {
    foundation::TemporaryFolder home{"tree-edit-bench"};
    foundation::TemporaryFolder bundle{"tree-edit-bench-bundle"};
    Home() {
        foundation::setHomeRootOverride(home.path());
        foundation::setResourcePathOverride(bundle.path());
        foundation::createDirectories(foundation::applicationDocumentsPath());
    }
};

// 25 categories of 20 formulas, each with a description of 120 bytes and 3
// to 5 parameters.
std::unique_ptr<CTreeDataFormula> book500() {
    static Home home;
    resetFormulaModuleState();
    auto tree = std::make_unique<CTreeDataFormula>();
    tree->m_strBookName = "Bench500";
    int n = 0;
    for (int c = 1; c <= 25; ++c) {
        CTreeNode* category = add(*tree, tree->m_pRoot, "Category " + std::to_string(c), kFormulaNodeCategory);
        for (int k = 1; k <= 20; ++k, ++n) {
            _tag_formula_des des;
            des.m_nID = static_cast<std::uint32_t>(n + 1);
            des.m_strName = "Formula " + std::to_string(n);
            des.m_strDescription = std::string(120, 'd');
            des.m_strMime = "y = a b + c";
            des.m_vecImages = {"figure0.png"};
            _tag_formula_detail det;
            det.m_nID = des.m_nID;
            det.m_nParamCount = static_cast<std::uint32_t>(3 + n % 3);
            for (std::uint32_t p = 0; p < det.m_nParamCount; ++p) {
                det.m_arrParameters[p].m_strName = "P" + std::to_string(p);
                det.m_arrParameters[p].m_strAlias = std::string(1, static_cast<char>('a' + p));
                det.m_arrParameters[p].m_strUnit = "m";
            }
            det.m_vecFormulas = {"a*b+c", "a*b+c"};
            add(*tree, category, des.m_strName, kFormulaNodeCalculable, &des, &det);
        }
    }
    return tree;
}

const _fornode& victim() {
    static const _fornode key = record(2, "Formula 250", kFormulaNodeCalculable, "/Category 13/");
    return key;
}

void BM_DeleteNodeWithSave500(benchmark::State& state) {
    auto tree = book500();
    if (!SaveBookTree(*tree, "Bench500")) state.SkipWithError("first save failed");
    CTreeNode* category = tree->FindNode(record(1, "Category 13", kFormulaNodeCategory, "/"));
    _fornode saved{};
    TreeNodeToRecord(&saved, tree->FindNode(victim()));
    for (auto _ : state) {
        if (tree->DeleteNode(victim(), true) != DeleteResult::Removed) state.SkipWithError("delete failed");
        state.PauseTiming();
        tree->InsertNode(category, saved);
        state.ResumeTiming();
    }
    DeleteFormulaDes(&saved.pFormulasDes);
    DeleteFormulaDetail(&saved.pFormulasDet);
}
BENCHMARK(BM_DeleteNodeWithSave500)->Unit(benchmark::kMillisecond);

// The tree work of the deletion: the lookup, the copy and the removal.
void BM_DeleteNodeTreeWork500(benchmark::State& state) {
    auto tree = book500();
    for (auto _ : state) {
        auto copy = tree->CloneTree();
        benchmark::DoNotOptimize(copy->DeleteNode(victim(), false));
    }
}
BENCHMARK(BM_DeleteNodeTreeWork500)->Unit(benchmark::kMillisecond);

// The commit of the deletion: the book without the node.
void BM_DeleteNodeCommit500(benchmark::State& state) {
    auto tree = book500();
    if (!SaveBookTree(*tree, "Bench500")) state.SkipWithError("first save failed");
    tree->DeleteNode(victim(), false);
    for (auto _ : state)
        if (!SaveBookTree(*tree, "Bench500")) state.SkipWithError("commit failed");
}
BENCHMARK(BM_DeleteNodeCommit500)->Unit(benchmark::kMillisecond);

}  // namespace
