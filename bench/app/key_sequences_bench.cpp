// The long run of the calculator pages' key-sequence differential: key
// sequences from tests/app/key_sequences_check.py (string, standard and RPN
// input on the basic and scientific pages), typed on the real pages as a user types
// them, and what the display shows checked by the same script against its
// model of the input modes, worked out by mpmath; then the lines of the base
// conversion, statistics and finance pages (base_keys_check.py,
// statistics_keys_check.py, finance_keys_check.py, each drawing its cases
// from the labels the page's pad shows). Prints the disagreements (each one
// named by its checker), the cases of each branch, the count checked and
// the time taken, for each line.
//
//   key_sequences_bench [--seed N] [--count N] [--line-count N]
//       (defaults 1, 2000 on the basic and scientific pages and 500 a line
//       on the other three; a count of 0 leaves its line out)
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "app/app_delegate.h"
#include "app/main_view_controller.h"
#include "base_bits_driver.h"
#include "bench_app.h"
#include "checker_run.h"
#include "foundation/file_system.h"
#include "foundation/folders.h"
#include "foundation/property_list.h"
#include "host/headless_host.h"
#include "key_sequences_driver.h"
#include "modules/module_controllers.h"
#include "shell/module_catalogue.h"
#include "shell/settings_store.h"
#include "shell/shell_services.h"
#include "shell/sound_backend.h"
#include "source_tree.h"
#include "ui/application.h"

namespace {

// The application on the headless host with the pages the lines type on,
// in the USA output mode.
struct App : BenchApp {
    App()
        : BenchApp("zorvex-key-sequences",
                   {.modules = {kModuleBasic, kModuleScientific, kModuleBaseConversion, kModuleStatistics,
                                kModuleFinance},
                    .settings = [] { SettingsDictionary->set(kSetting_OutputMode, 1); }}) {}
};

bool Clean(const std::string& report) {
    return report.find(" disagreed 0") != std::string::npos && report.find(" EMPTY") == std::string::npos;
}

// One line of another page: its pad's labels handed to the checker, its
// cases typed by `shown`; the checker's report.
template <typename Case>
std::string RunLine(App& app, const std::string& checker, const std::string& page, long seed, long count,
                    std::vector<Case> (*parse)(const std::string&), const std::function<std::string(const Case&)>& shown) {
    const std::string script = "/usr/bin/python3 " + checker;
    foundation::TemporaryFolder folder("zorvex-key-sequences-line");
    const std::string labelsFile = folder.str() + "/labels.txt";
    KeySequenceDriver(*app.host, *app.delegate->mainViewController()).writePadLabels(page, labelsFile);
    const std::vector<Case> cases = parse(CheckerOutput(script + " generate " + std::to_string(seed) + " " +
                                                        std::to_string(count) + " " + labelsFile));
    if (cases.size() != static_cast<size_t>(count)) return "the generator gave " + std::to_string(cases.size()) + " cases\n";
    const std::string shownFile = folder.str() + "/shown.txt";
    {
        std::ofstream out(shownFile);
        for (const Case& c : cases) out << c.line << '\t' << shown(c) << '\n';
    }
    return CheckerOutput(script + " check < " + shownFile);
}

}  // namespace

int main(int argc, char** argv) {
    long seed = 1, count = 2000, lineCount = 500;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--seed") == 0) seed = std::atol(argv[i + 1]);
        else if (std::strcmp(argv[i], "--count") == 0) count = std::atol(argv[i + 1]);
        else if (std::strcmp(argv[i], "--line-count") == 0) lineCount = std::atol(argv[i + 1]);
    }
    bool clean = true;
    App app;
    if (count > 0) {
        const auto start = std::chrono::steady_clock::now();
        foundation::TemporaryFolder folder("zorvex-key-sequences-shown");
        KeySequenceDriver driver(*app.host, *app.delegate->mainViewController());
        const KeySequenceRun run = driver.runCalculatorCases(testing_support::SourcePath(ZORVEX_KEY_SEQUENCES_CHECKER),
                                                             seed, count, folder.str());
        if (!run.problem.empty()) {
            std::cerr << run.problem << "\n";
            return 2;
        }
        const std::string& report = run.report;
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::cout << "basic and scientific pages\n" << report << "seed " << seed << ", " << seconds << " s\n";
        clean = clean && Clean(report);
    }
    if (lineCount > 0) {
        auto& pager = *app.delegate->mainViewController();
        KeySequenceDriver keys(*app.host, pager);
        struct Line {
            const char* title;
            std::string checker;
            const char* page;
        };
        const Line lines[] = {
            {"statistics page", testing_support::SourcePath(ZORVEX_STATISTICS_KEYS_CHECKER),
             "statistics"},
            {"finance page", testing_support::SourcePath(ZORVEX_FINANCE_KEYS_CHECKER), "finance"}};
        for (const Line& line : lines) {
            const auto start = std::chrono::steady_clock::now();
            const std::string report = RunLine<KeySequenceCase>(
                app, line.checker, line.page, seed, lineCount, ParseKeySequenceCases,
                [&](const KeySequenceCase& c) { return keys.shown(c); });
            const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            std::cout << line.title << "\n" << report << "seed " << seed << ", " << seconds << " s\n";
            clean = clean && Clean(report);
        }
        const auto start = std::chrono::steady_clock::now();
        pager.displayModule(kModuleBaseConversion);
        app.host->advance(0.5);
        ZRBaseConversionController* page = pager.baseConversionController();
        if (!page) {
            std::cerr << "no base conversion page\n";
            return 2;
        }
        BaseBitsDriver driver(*app.host, *page);
        const std::string report = RunLine<BaseKeysCase>(
            app, testing_support::SourcePath(ZORVEX_BASE_KEYS_CHECKER), "base", seed, lineCount,
            ParseBaseKeysCases, [&](const BaseKeysCase& c) { return driver.shown(c); });
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::cout << "base conversion page\n" << report << "seed " << seed << ", " << seconds << " s\n";
        clean = clean && Clean(report);
    }
    return clean ? 0 : 1;
}
