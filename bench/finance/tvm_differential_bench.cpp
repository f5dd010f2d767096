// The long run of the TVM form's random problems: loans and mortgages made by
// tests/app/tvm_problems_check.py, each typed on the form's pad on the
// headless host (the target's tick and the timing tapped, CALC pressed), and
// what the form shows checked by the same script against mpmath and
// numpy-financial's formulas; then the expressions "rate", "nper" and "IRR"
// printed by zorvex-calc at 20 digits, checked digit by digit against mpmath
// (tests/engine/finance_rates_check.py).
//
//   finance_tvm_differential [--count N] [--expressions E] [--seed S] [--out FILE]
//
// N defaults to 5000 and E to 3000; the form's answers go to FILE (default
// tvm-shown.txt in the current folder) and both checkers' reports,
// disagreements and the counts, to standard output.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "checker_run.h"
#include "finance/finance_controller.h"
#include "finance/tvm_view.h"
#include "foundation/file_system.h"
#include "foundation/folders.h"
#include "foundation/run_loop.h"
#include "host/headless_host.h"
#include "shell/language_manager.h"
#include "shell/module_catalogue.h"
#include "shell/settings_store.h"
#include "shell/shell_services.h"
#include "shell/sound_backend.h"
#include "source_tree.h"

namespace {

constexpr int kOpenTvmKey = 167;
constexpr int kClearBoxKey = 17;
constexpr int kPointKey = 22;
constexpr int kSignKey = 23;
constexpr int kCalcKey = 231;

class Form {
public:
    Form() {
        ResetSettingsForTesting();
        ResourcePath = foundation::resourcePath();
        setSoundBackend(std::make_shared<NullSoundBackend>(false));
        LoadSettings();
        SettingsDictionary->set(kSetting_OutputMode, 1);
        RecordedOutputMode = 1;
        LanguageManager::shared().loadLanguage(BundleLanguageFolder() + "/English.plist");
        alerts_ = std::make_shared<RecordingAlertPresenter>();
        setAlertPresenter(alerts_);
        std::filesystem::create_directories(foundation::applicationDocumentsPath());
        host_ = std::make_unique<host::HeadlessHost>();
        CurrentModuleId = kModuleFinance;
        finance_ = std::make_shared<ZRFinanceController>();
        host_->window().setRootViewController(finance_);
        run(0.2);
        press(finance_->keyboard(), kOpenTvmKey);
        run(0.5);
        tvm_ = finance_->tvmView();
    }
    ~Form() {
        host_->finishAnimations();
        finance_.reset();
        host_->window().setRootViewController(nullptr);
        host_.reset();
        setAlertPresenter(nullptr);
        foundation::RunLoop::main().clear();
        setSoundBackend(nullptr);
    }
    bool ready() const { return tvm_ != nullptr && tvm_->window() != nullptr; }
    size_t alertCount() const { return alerts_->shown().size(); }

    // One generated problem typed and solved; the target's box as shown.
    std::string solve(const std::string& problem) {
        std::istringstream in(problem);
        std::string target, timing;
        std::string values[6];
        in >> target >> timing;
        for (auto& v : values) in >> v;
        const char* names[] = {"NPER", "RATE", "PV", "PMT", "FV"};
        int targetBox = 0;
        for (int k = 0; k < 5; ++k)
            if (target == names[k]) targetBox = k;
        for (int box = 0; box < TVMView::kBoxCount; ++box) {
            if (box == targetBox) continue;
            host_->tap(tvm_->box(box));
            press(tvm_->keyboard(), kClearBoxKey);
            for (char c : values[box])
                press(tvm_->keyboard(), c == '-' ? kSignKey : c == '.' ? kPointKey : c - '0');
        }
        host_->tap(timing == "begin" ? tvm_->beginButton() : tvm_->endButton());
        host_->tap(tvm_->checkButton(targetBox));
        press(tvm_->keyboard(), kCalcKey);
        return tvm_->box(targetBox)->getText();
    }

private:
    void run(double seconds) {
        for (double left = seconds; left > 1e-9; left -= 0.05) host_->advance(std::min(0.05, left));
    }
    void press(ZRKeyboard* keyboard, int code) {
        const auto views = keyboard->keyViewHasKeyCode(code);
        if (!views.empty()) host_->tap(views.front());
        run(0.05);
    }

    foundation::TemporaryFolder home_{"zorvex-tvm-bench"};
    foundation::ScopedHomeRoot useHome_{home_.path()};
    std::shared_ptr<RecordingAlertPresenter> alerts_;
    std::unique_ptr<host::HeadlessHost> host_;
    std::shared_ptr<ZRFinanceController> finance_;
    TVMView* tvm_ = nullptr;
};

}  // namespace

int main(int argc, char** argv) {
    const RunOptions options(argc, argv);
    const long count = options.number("--count", 5000);
    const long expressions = options.number("--expressions", 3000);
    const std::string seed = options.text("--seed", "20261214");
    const std::string out = options.text("--out", "tvm-shown.txt");
    const std::string script =
        std::string("/usr/bin/python3 ") + testing_support::SourcePath(ZORVEX_TVM_CHECKER);
    std::istringstream made(CheckerOutput(script + " generate " + seed + " " + std::to_string(count)));
    Form form;
    if (!form.ready()) {
        std::fprintf(stderr, "the TVM form did not open\n");
        return 2;
    }
    {
        std::ofstream shown(out);
        for (std::string line; std::getline(made, line);)
            if (!line.empty()) shown << line << '\t' << form.solve(line) << '\n';
    }
    std::printf("alerts shown: %zu\n", form.alertCount());
    const std::string report = CheckerOutput(script + " check < " + out);
    std::fputs(report.c_str(), stdout);
    const std::string rates =
        CheckerOutput(std::string("/usr/bin/python3 ") +
                      testing_support::SourcePath(ZORVEX_FINANCE_RATES_CHECKER) + " " +
                      ZORVEX_CALC + " " + seed + " " + std::to_string(expressions));
    std::fputs(rates.c_str(), stdout);
    return report.find(" disagreed 0") == std::string::npos || rates.find(" disagreed 0") == std::string::npos ? 1 : 0;
}
