// The long run of the base conversion and bit operations class test: random
// cases from tests/app/base_bits_check.py (every word size, radix and bit
// operation, and plain conversions), typed on the real page as a user types
// them, and what the page shows checked against Python's integers by the same
// script. Prints the cases checked, the disagreements (each one named by the
// checker) and the time taken.
//
//   base_bits_bench [--seed N] [--count N]      (defaults 1 and 2000)
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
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
#include "modules/module_controllers.h"
#include "shell/module_catalogue.h"
#include "shell/settings_store.h"
#include "shell/shell_services.h"
#include "shell/sound_backend.h"
#include "source_tree.h"
#include "ui/application.h"

namespace {

// The application on the headless host with the base conversion page alone,
// started with a word size saved (0: the first start's).
struct App : BenchApp {
    explicit App(int wordSizeCode)
        : BenchApp("zorvex-base-bits",
                   {.modules = {kModuleBaseConversion},
                    .settings = wordSizeCode == 0 ? std::function<void()>()
                                                  : [wordSizeCode] { SettingsDictionary->set(kSetting_BitWidth, wordSizeCode); },
                    .shown = kModuleBaseConversion}) {}
    ZRBaseConversionController& page() { return *delegate->mainViewController()->baseConversionController(); }
};

}  // namespace

int main(int argc, char** argv) {
    const RunOptions options(argc, argv);
    const long seed = options.number("--seed", 1);
    const long count = options.number("--count", 2000);
    const std::string script =
        std::string("/usr/bin/python3 ") + testing_support::SourcePath(ZORVEX_BASE_BITS_CHECKER);
    const std::vector<BaseBitsCase> cases = ParseBaseBitsCases(
        CheckerOutput(script + " generate " + std::to_string(seed) + " " + std::to_string(count)));
    if (cases.size() != static_cast<size_t>(count)) {
        std::cerr << "the generator gave " << cases.size() << " cases\n";
        return 2;
    }
    const auto start = std::chrono::steady_clock::now();
    foundation::TemporaryFolder folder("zorvex-base-bits-shown");
    const std::string shownFile = folder.str() + "/shown.txt";
    {
        std::ofstream out(shownFile);
        std::unique_ptr<App> app = std::make_unique<App>(0);
        bool started64 = false;
        for (const BaseBitsCase& c : cases) {
            if (c.word == 64 && !started64) {
                app.reset();
                app = std::make_unique<App>(143);
                started64 = true;
            }
            BaseBitsDriver driver(*app->host, app->page());
            out << c.line << '\t' << (driver.canRun(c) ? driver.shown(c) : "(word size not reached)") << '\n';
        }
    }
    const std::string report = CheckerOutput(script + " check < " + shownFile);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::cout << report << "seed " << seed << ", " << seconds << " s\n";
    return report.find(" disagreed 0") != std::string::npos ? 0 : 1;
}
