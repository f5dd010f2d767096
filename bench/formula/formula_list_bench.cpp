// The formula list, headless at 2x on the 320 x 480 phone, over libraries
// the generator builds into a private bundle (the real resources otherwise):
//  - RemoveFromOpenBook / RemoveSearchHit: removeFormulaWithIndex of one
//    formula in a 150-formula book, through the open tree and through a
//    search across the books, the commit included, on the temporary folder.
//  - EditFormula: editFormulaWithIndex until the editor page is laid out.
//  - SearchKeystroke/N: onSearch for the first N letters of "resistance" from
//    the root over the bundled books plus a generated 350-formula "User
//    Define" (500 formulas), with the reload and the visible cells laid out.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "foundation/file_system.h"
#include "foundation/folders.h"
#include "host/headless_host.h"
#include "library/formula_engine.h"
#include "library/module_state.h"
#include "library_writer.h"
#include "screens/formula_controller.h"
#include "screens/formula_view_controller.h"
#include "shell/audio_fx.h"
#include "shell/settings_store.h"
#include "shell/sound_backend.h"
#include "source_reader.h"
#include "ui/table_view.h"
#include "ui/view_controller.h"

namespace fs = std::filesystem;

namespace {

// Four digits for the book and eight for n fill the last group: uuid(1, 70) ends in 000100000070.
// The text is 36 characters and a terminator, which fits the 40 bytes while both numbers keep to
// their digits.
std::string uuid(int book, int n) {
    char text[40];
    std::snprintf(text, sizeof text, "BE4C0000-0000-4000-8000-%04d%08d", book, n);
    return text;
}

// A book of `formulas` formulas in categories of 15, as generator YAML.
std::string bookYaml(const std::string& name, int bookNumber, int formulas) {
    // Number 0 is the book's own UUID, formulas count from 1 and categories from 100000, so the
    // three do not collide within a book. 150 formulas fill Group 0 to Group 9; 350 make 24
    // groups, the last with 5.
    std::string out = "book: " + name + "\nuuid: " + uuid(bookNumber, 0) + "\nitems:\n";
    int n = 1;
    for (int category = 0; n <= formulas; ++category) {
        out += "  - category: Group " + std::to_string(category) + "\n    uuid: " + uuid(bookNumber, 100000 + category) +
               "\n    items:\n";
        for (int i = 0; i < 15 && n <= formulas; ++i, ++n) {
            out += "      - {formula: 'Resistance rule " + std::to_string(n) + "', uuid: " + uuid(bookNumber, n) +
                   ", description: A rule.,\n         forms: [{mime: 'a = 2 b', parameters: [{alias: a, name: 'A', "
                   "description: First, unit: 'm', formula: '2*b'}, {alias: b, name: 'B', description: Second, unit: "
                   "'m', formula: 'a/2'}]}]}\n";
        }
    }
    return out;
}

// The temporary stream is closed at the end of the statement, so the text is written out before
// the generator reads the folder.
void writeText(const fs::path& path, const std::string& text) { std::ofstream(path) << text; }

class ListBench {
public:
    // kind 0: one "Math" book of 150 formulas; kind 1: the bundled books and
    // a 350-formula "User Define".
    explicit ListBench(int kind) {
        // Taken before the override further down; after it, resourcePath() names the private
        // bundle instead of the real resources.
        const fs::path resources = foundation::resourcePath();
        fs::create_directories(bundle_.path() / "Formulas");
        // Formulas is a real directory in the bundle and the rest are links, so the generated
        // library can be placed in it without writing to the real resources.
        for (const auto& entry : fs::directory_iterator(resources))
            if (entry.path().filename() != "Formulas") fs::create_symlink(entry.path(), bundle_.path() / entry.path().filename());
        // The library file and the compiled books are left out because they are generated below;
        // writing through a link would change the originals.
        for (const auto& entry : fs::directory_iterator(resources / "Formulas"))
            if (entry.path().filename() != "formulas.data" && entry.path().filename() != "Books" &&
                entry.path().filename() != "source")
                fs::create_symlink(entry.path(), bundle_.path() / "Formulas" / entry.path().filename());
        const fs::path source = source_.path();
        if (kind == 0) {
            writeText(source / "library.yaml", "name: Formulas\nuuid: " + uuid(0, 1) + "\nbooks:\n  - math.yaml\n");
            writeText(source / "math.yaml", bookYaml("Math", 1, 150));
        } else {
            // These are copies, not links, because library.yaml is extended on the next line. The
            // appended entry counts as a book only while the list of books is the last thing in
            // that file.
            for (const auto& entry : fs::directory_iterator(resources / "Formulas" / "source"))
                fs::copy_file(entry.path(), source / entry.path().filename());
            std::ofstream(source / "library.yaml", std::ios::app) << "  - user.yaml\n";
            writeText(source / "user.yaml", bookYaml(kUserDefineBook, 8, 350));
        }
        FormulaSource read = ReadFormulaSource(source.string());
        // The steps stop at the first failure. The constructor carries on regardless and ok()
        // reports the result, so a benchmark has to ask it before using the list.
        ok_ = read.problems.empty() && WriteLibraryFile(read, bundle_.str() + "/Formulas/formulas.data") &&
              WriteCompiledBooks(read, bundle_.str() + "/Formulas/Books");
        // The override comes after the library is written and before the settings and the page are
        // set up, so that both find the finished bundle.
        foundation::setResourcePathOverride(bundle_.path());
        ResetSettingsForTesting();
        ResourcePath = foundation::resourcePath();
        setSoundBackend(std::make_shared<NullSoundBackend>(true));
        ResetSoundEffectsForTesting();
        LoadSettings();
        host::HeadlessOptions options;
        options.height = ui::ScreenHeight::Phone480;
        options.scale = 2;
        host = std::make_unique<host::HeadlessHost>(options);
        host->window().setRootViewController(root);
        start();
    }
    // The page, the root and the host are taken down here by hand: they are declared before the
    // folders and would otherwise outlive them. Lifting the resource override lets the next
    // ListBench start from the real resources.
    ~ListBench() {
        stop();
        host->window().setRootViewController(nullptr);
        root.reset();
        host.reset();
        setSoundBackend(nullptr);
        ResetSettingsForTesting();
        foundation::setResourcePathOverride(std::nullopt);
    }
    bool ok() const { return ok_ && page && list(); }

    // The module state is reset before the controller is made, so the page does not start on the
    // state of the one before.
    void start() {
        resetFormulaModuleState();
        page = std::make_shared<ZRFormulaController>();
        root->addChildViewController(page);
        root->view()->addSubview(page->view());
        page->view()->setFrame(ui::Rect(0, 20, 320, 460));
        settle();
    }
    // Does nothing without a page, so it can be called again. The module state is reset only once
    // the page is gone.
    void stop() {
        if (!page) return;
        page->view()->removeFromSuperview();
        page->removeFromParentViewController();
        page.reset();
        resetFormulaModuleState();
    }
    // Back to the bundle's books: no documents, a fresh module.
    void restart() {
        // The documents are deleted between the two calls, while no page is open. They lie in the
        // temporary home, so a removal saved by the previous iteration is undone and the bundle's
        // books count again.
        stop();
        for (const std::string& name : foundation::listDirectory(foundation::applicationDocumentsPath()))
            foundation::removeItem(foundation::applicationDocumentsPath() + "/" + name);
        start();
    }
    FormulaViewController* list() const { return page ? page->formulaViewController() : nullptr; }
    void settle() {
        host->advance(1.0);
        host->finishAnimations();
        host->window().renderFrame();
    }
    // The row is valid only for the list as it stands and has to be looked up again after a
    // restart or a browse. Without a match the result is -1.
    int rowOf(const std::string& name) const {
        const int count = list()->numberOfRowsInSection(*list()->tableView(), 0);
        for (int row = 0; row < count; ++row)
            if (auto item = list()->itemAtRow(row); item && item->formulaName() == name) return row;
        return -1;
    }
    // Enters the rows of these names.
    void browse(std::initializer_list<const char*> names) {
        // Each name is looked up in the list that the name before it opened, so the order is the
        // path from the root. A name that is not found is passed over.
        for (const char* name : names) {
            const int row = rowOf(name);
            if (row >= 0) list()->didSelectRowAtIndexPath(*list()->tableView(), ui::IndexPath::forRow(row, 0));
        }
    }

    std::unique_ptr<host::HeadlessHost> host;
    std::shared_ptr<ui::ViewController> root = std::make_shared<ui::ViewController>();
    std::shared_ptr<ZRFormulaController> page;

private:
    foundation::TemporaryFolder home_{"zorvex-formula-list-bench"};
    // Declared after home_, whose path it needs. Both are ready before the constructor body runs.
    foundation::ScopedHomeRoot useHome_{home_.path()};
    foundation::TemporaryFolder bundle_{"zorvex-formula-list-bundle"};
    foundation::TemporaryFolder source_{"zorvex-formula-list-source"};
    bool ok_ = false;
};

void RemoveFromOpenBook(benchmark::State& state) {
    ListBench bench(0);
    if (!bench.ok()) return state.SkipWithError("the library was not built");
    for (auto _ : state) {
        state.PauseTiming();
        // The removal is saved, so each pass needs the book back. This is done with the timer
        // stopped.
        bench.restart();
        bench.browse({"Math", "Group 4"});
        bench.list()->rebuildLegacyRows();
        // Groups hold 15 formulas, so Group 4 has the rules 61 to 75 and rule 70 is among them.
        const int row = bench.rowOf("Resistance rule 70");
        state.ResumeTiming();
        if (bench.list()->removeFormulaWithIndex(row) != RemoveOutcome::Removed) state.SkipWithError("not removed");
    }
}
// The count is fixed because the library otherwise adds iterations until the timed part is long
// enough, and each one brings an untimed restart.
BENCHMARK(RemoveFromOpenBook)->Unit(benchmark::kMillisecond)->Iterations(20);

void RemoveSearchHit(benchmark::State& state) {
    ListBench bench(0);
    if (!bench.ok()) return state.SkipWithError("the library was not built");
    for (auto _ : state) {
        state.PauseTiming();
        bench.restart();
        // Of the rules 1 to 150 only one name contains "rule 70", so the hit is expected at row 0.
        bench.list()->onSearch("rule 70");
        bench.list()->rebuildLegacyRows();
        state.ResumeTiming();
        if (bench.list()->removeFormulaWithIndex(0) != RemoveOutcome::Removed) state.SkipWithError("not removed");
    }
}
BENCHMARK(RemoveSearchHit)->Unit(benchmark::kMillisecond)->Iterations(20);

void EditFormula(benchmark::State& state) {
    ListBench bench(0);
    if (!bench.ok()) return state.SkipWithError("the library was not built");
    bench.browse({"Math", "Group 4"});
    bench.list()->rebuildLegacyRows();
    const int row = bench.rowOf("Resistance rule 70");
    for (auto _ : state) {
        if (!bench.list()->editFormulaWithIndex(row)) state.SkipWithError("no editor");
        ui::NavigationController* editorPage = bench.list()->editorPage();
        // Layout is done lazily, so both views are laid out explicitly to bring that work into the
        // timed part. Closing the page is not timed and leaves the list ready for the same row.
        editorPage->view()->layoutIfNeeded();
        editorPage->topViewController()->view()->layoutIfNeeded();
        state.PauseTiming();
        bench.list()->closeEditorPage();
        state.ResumeTiming();
    }
}
BENCHMARK(EditFormula)->Unit(benchmark::kMillisecond);

void SearchKeystroke(benchmark::State& state) {
    static ListBench* bench = nullptr;  // the 500-formula library is built once
    if (!bench) bench = new ListBench(1);
    if (!bench->ok()) return state.SkipWithError("the library was not built");
    // The argument is the number of letters typed: 3 gives "res", and 10 the whole word.
    const std::string text = std::string("resistance").substr(0, static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        bench->list()->onSearch(text);
        bench->list()->tableView()->layoutIfNeeded();
    }
    state.counters["rows"] = bench->list()->numberOfRowsInSection(*bench->list()->tableView(), 0);
    // 10 is the last argument, so the shared bench is deleted here and its overrides are lifted
    // for whatever runs next. If the library calls the function again with 10, the null pointer
    // makes it build a new one.
    if (state.range(0) == 10) {
        delete bench;
        bench = nullptr;
    }
}
BENCHMARK(SearchKeystroke)->DenseRange(1, 10)->Unit(benchmark::kMillisecond);

}  // namespace
