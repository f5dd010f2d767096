// The long run of the calculator pages' key-sequence differential: key
// sequences from tests/app/key_sequences_check.py (string, standard and RPN
// input on the basic and scientific pages), typed on the real pages as a user types
// them, and what the display shows checked by the same script against its
// model of the input modes, worked out by mpmath. Prints the disagreements
// (each one named by the checker), the cases of each branch, the count
// checked and the time taken.
//
//   key_sequences_bench [--seed N] [--count N]      (defaults 1 and 2000)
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
#include "key_sequences_driver.h"
#include "foundation/file_system.h"
#include "foundation/folders.h"
#include "foundation/property_list.h"
#include "host/headless_host.h"
#include "modules/module_controllers.h"
#include "shell/module_catalogue.h"
#include "shell/settings_store.h"
#include "shell/shell_services.h"
#include "shell/sound_backend.h"
#include "ui/application.h"

namespace {

// The application on the headless host with the basic and scientific pages,
// in the USA output mode.
struct App : BenchApp {
    App()
        : BenchApp("zorvex-key-sequences", {.modules = {kModuleBasic, kModuleScientific},
                                            .settings = [] { SettingsDictionary->set(kSetting_OutputMode, 1); }}) {}
};

}  // namespace

int main(int argc, char** argv) {
    long seed = 1, count = 2000;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--seed") == 0) seed = std::atol(argv[i + 1]);
        else if (std::strcmp(argv[i], "--count") == 0) count = std::atol(argv[i + 1]);
    }
    const std::string script = std::string("/usr/bin/python3 ") + ZORVEX_KEY_SEQUENCES_CHECKER;
    const std::vector<KeySequenceCase> cases = ParseKeySequenceCases(
        CheckerOutput(script + " generate " + std::to_string(seed) + " " + std::to_string(count)));
    if (cases.size() != static_cast<size_t>(count)) {
        std::cerr << "the generator gave " << cases.size() << " cases\n";
        return 2;
    }
    const auto start = std::chrono::steady_clock::now();
    foundation::TemporaryFolder folder("zorvex-key-sequences-shown");
    const std::string shownFile = folder.str() + "/shown.txt";
    {
        std::ofstream out(shownFile);
        App app;
        KeySequenceDriver driver(*app.host, *app.delegate->mainViewController());
        for (const KeySequenceCase& c : cases) out << c.line << '\t' << driver.shown(c) << '\n';
    }
    const std::string report = CheckerOutput(script + " check < " + shownFile);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::cout << report << "seed " << seed << ", " << seconds << " s\n";
    return report.find(" disagreed 0") != std::string::npos && report.find(" EMPTY") == std::string::npos ? 0 : 1;
}
