// The book store on synthetic books the bench writes itself: opening a
// 150-formula compiled book, compiling a 500-formula raw text, committing a
// changed 500-formula book (and its parts: staging, the library rebuild and
// the replacement), and loading a book file.
#include <benchmark/benchmark.h>

#include <string>

#include "foundation/file_system.h"
#include "foundation/folders.h"
#include "foundation/replace_files.h"
#include "library/module_state.h"
#include "store/book_commit.h"
#include "store/book_file.h"
#include "store/book_rewriters.h"
#include "store/book_sources.h"
#include "store/raw_book_compiler.h"
#include "testing/compiled_only_book_fixture.h"
#include "tree/formula_tree.h"

namespace {

// The folders are members, so they exist before the constructor body points the home and resource
// roots at them. The documents path is asked for only after the override, so the folder is created
// inside the temporary home.
struct Home {
    foundation::TemporaryFolder home{"book-bench"};
    foundation::TemporaryFolder bundle{"book-bench-bundle"};
    Home() {
        foundation::setHomeRootOverride(home.path());
        foundation::setResourcePathOverride(bundle.path());
        foundation::createDirectories(foundation::applicationDocumentsPath());
    }
};

// Built on the first call and shared by all the benchmarks in the process, so files written by one
// are still there for the next.
Home& home() {
    static Home h;
    return h;
}

// The record's size depends only on n, so each run builds the same text. n = 0 gives 3 parameters,
// 2 formulas and 1 image; n = 5 gives 5, 4 and 2; the pattern repeats every six records.
std::string formulaRecord(const std::string& id, int n) {
    const int parameters = 3 + n % 3, formulas = 2 + n % 3, images = 1 + n % 2;
    std::string text = "***\r\nForId=" + id + "\r\nForType= 1\r\nForName= Formula " + std::to_string(n) +
                       "\r\nForDes= " + std::string(120, 'd') + "\r\nForMime= y = a b + c\r\n";
    for (int p = 0; p < parameters; ++p) {
        // With 3 to 5 parameters the aliases run from a to at most e, so the a, b and c used by
        // the formulas below are always declared.
        const char alias = static_cast<char>('a' + p);
        text += "Para= \"P" + std::to_string(p) + "\" \"parameter\" \"" + alias + "\" \"m\" \"0\"\r\n";
    }
    text += "For= ";
    for (int f = 0; f < formulas; ++f) text += "\"a*b+c\" ";
    text += "\r\nImage= ";
    for (int i = 0; i < images; ++i) text += "\"figure" + std::to_string(i) + ".png\" ";
    return text + "\r\n";
}

// 150 formulas: 8 categories, each with a sub-category.
std::string book150() {
    std::string text;
    int n = 0;
    for (int c = 1; c <= 8; ++c) {
        const std::string id = std::to_string(c);
        text += "*\r\nForId=" + id + "\r\nForName= Category " + id + "\r\n";
        text += "*\r\nForId=" + id + ".1\r\nForName= Sub " + id + "\r\n";
        // Six categories of 19 and two of 18 make 114 + 36 = 150.
        const int count = c <= 6 ? 19 : 18;
        for (int k = 0; k < count; ++k, ++n) {
            // Odd k goes under the sub-category and even k directly under the category: in
            // category 1, k = 0 gives 1.2, k = 1 gives 1.1.2 and k = 2 gives 1.4. Direct numbers
            // start at 2 because 1.1 is the sub-category itself.
            const std::string fid = k % 2 ? id + ".1." + std::to_string(k + 1) : id + "." + std::to_string(k + 2);
            text += formulaRecord(fid, n);
        }
    }
    return text;
}

// 500 formulas: 25 categories of 20.
std::string book500() {
    std::string text;
    int n = 0;
    for (int c = 1; c <= 25; ++c) {
        const std::string id = std::to_string(c);
        text += "*\r\nForId=" + id + "\r\nForName= Category " + id + "\r\n";
        // n runs on across the categories, so names go from Formula 0 to Formula 499 while the ids
        // restart at 1 in each category.
        for (int k = 1; k <= 20; ++k, ++n) text += formulaRecord(id + "." + std::to_string(k), n);
    }
    return text;
}

// The order matters: the folders are redirected before any book is touched, and the name is set
// after the reset, on the fresh state.
void useBook(const char* book) {
    home();
    resetFormulaModuleState();
    formulaModuleState().m_strCurrentBook = book;
}

void BM_OpenCompiledBook150(benchmark::State& state) {
    useBook("Bench150");
    // The book is compiled before the loop, so only opening is timed. After a skip here the loop
    // body does not run.
    if (!WriteCompiledOnlyBookFixtureText(book150(), 0)) state.SkipWithError("compile failed");
    for (auto _ : state) benchmark::DoNotOptimize(OpenCurrentBook());
}
BENCHMARK(BM_OpenCompiledBook150)->Unit(benchmark::kMillisecond);

void BM_LoadBookFile500(benchmark::State& state) {
    useBook("Bench500");
    WriteCompiledOnlyBookFixtureText(book500(), 0);
    if (!EnsureBookFile("Bench500")) state.SkipWithError("no book file");
    for (auto _ : state) {
        // A new tree for each pass means every read starts from an empty one; its destruction is
        // part of the measured time.
        CTreeDataFormula tree;
        benchmark::DoNotOptimize(ReadBookTree("Bench500", tree).ok());
    }
}
BENCHMARK(BM_LoadBookFile500)->Unit(benchmark::kMillisecond);

// The whole commit of one changed 500-formula book.
void BM_Commit500(benchmark::State& state) {
    useBook("Bench500");
    WriteCompiledOnlyBookFixtureText(book500(), 0);
    EnsureBookFile("Bench500");
    CTreeDataFormula tree;
    ReadBookTree("Bench500", tree);
    // Root, first category, first formula: the node of Formula 0. The pointer is taken once and
    // used on every pass, so it relies on the commit leaving this tree's nodes in place.
    CTreeNode* first = tree.m_pRoot->m_pChild->m_pChild;
    for (auto _ : state) {
        // The name flips between two values, so each commit has a real difference from the one
        // before it.
        first->m_strNodeName = first->m_strNodeName == "Edited" ? "Formula 0" : "Edited";
        if (!CommitBookChanges({{"Bench500", &tree}}).ok()) state.SkipWithError("commit failed");
    }
}
BENCHMARK(BM_Commit500)->Unit(benchmark::kMillisecond);

// Its parts: staging the book file, and replacing five files together.
void BM_Commit500StageBook(benchmark::State& state) {
    useBook("Bench500");
    WriteCompiledOnlyBookFixtureText(book500(), 0);
    CTreeDataFormula tree;
    ReadBookTree("Bench500", tree);
    for (auto _ : state) {
        // A fresh writer for each pass keeps the output from growing with the iterations.
        BookWriter out;
        benchmark::DoNotOptimize(WriteTree(tree, out));
    }
}
BENCHMARK(BM_Commit500StageBook)->Unit(benchmark::kMillisecond);

void BM_Commit500ReplaceFiles(benchmark::State& state) {
    useBook("Bench500");
    WriteCompiledOnlyBookFixtureText(book500(), 0);
    EnsureBookFile("Bench500");
    const std::string docs = foundation::applicationDocumentsPath();
    std::vector<foundation::FileReplacement> files;
    // The contents are read once, before the loop, so the timed part is the replacement alone and
    // each pass writes the same bytes. A file that cannot be read contributes an empty one.
    for (const char* name : {"Bench500_formula.dat", "formulas.data", "FormulasVersion.ver"})
        files.push_back({docs + "/" + name, foundation::readFileBytes(docs + "/" + name).value_or(std::vector<std::uint8_t>{})});
    // The two history files get 200 bytes of filler each, which brings the set to five.
    files.push_back({docs + "/FavoritesHistory.data", std::vector<std::uint8_t>(200, 1)});
    files.push_back({docs + "/FormulaHistory.data", std::vector<std::uint8_t>(200, 2)});
    for (auto _ : state) benchmark::DoNotOptimize(foundation::replaceFilesTogether(files).ok());
}
BENCHMARK(BM_Commit500ReplaceFiles)->Unit(benchmark::kMillisecond);

}  // namespace
