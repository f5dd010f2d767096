// What the differential tests and their long runs share: running a Python
// checker, and reading a long run's "--name value" options.
//
//   const std::string cases = CheckerOutput(script + " generate 1 60");
//   const RunOptions options(argc, argv);
//   const long count = options.number("--count", 2000);
#pragma once

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <string>

// What a command prints, standard error with it (a generator's branch
// counts, a checker's report).
inline std::string CheckerOutput(const std::string& command) {
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen((command + " 2>&1").c_str(), "r"), pclose);
    if (!pipe) return "could not start: " + command;
    std::string out;
    char buffer[4096];
    while (std::fgets(buffer, sizeof buffer, pipe.get()) != nullptr) out += buffer;
    return out;
}

// A long run of `cases` (`noun` names them in the printout): the checker's
// report printed with the run's wall time, and whether it found every case
// agreeing and no branch of the generator empty.
inline bool LongRunAgreed(int cases, const std::string& noun, const std::function<std::string()>& run) {
    const auto begin = std::chrono::steady_clock::now();
    const std::string report = run();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    std::cout << report << cases << " " << noun << " in " << seconds << " s\n";
    return report.find("checked " + std::to_string(cases) + " disagreed 0") != std::string::npos &&
           report.find("EMPTY") == std::string::npos;
}

// A long run's options, each "--name value"; an option not given takes the
// run's default. Words that are not such a pair (gtest's own) are left alone.
class RunOptions {
public:
    RunOptions(int argc, char** argv) {
        for (int k = 1; k + 1 < argc; ++k) {
            const std::string name = argv[k];
            if (name.rfind("--", 0) == 0 && name.find('=') == std::string::npos) values_[name] = argv[++k];
        }
    }
    long number(const std::string& name, long fallback) const {
        auto it = values_.find(name);
        return it == values_.end() ? fallback : std::atol(it->second.c_str());
    }
    std::string text(const std::string& name, const std::string& fallback) const {
        auto it = values_.find(name);
        return it == values_.end() ? fallback : it->second;
    }

private:
    std::map<std::string, std::string> values_;
};
