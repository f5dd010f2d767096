#include "fake_programs.h"

#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "hang_limit.h"

namespace services_test {

FakePrograms::FakePrograms() : folder_("fake-programs") {
    const char* path = std::getenv("PATH");
    savedPath_ = path ? path : "";
    // Only the fakes and the basic tools the scripts need.
    setenv("PATH", (folder_.str() + ":/usr/bin:/bin").c_str(), 1);
}

FakePrograms::~FakePrograms() { setenv("PATH", savedPath_.c_str(), 1); }

void FakePrograms::add(const std::string& name, int status, const std::string& output) {
    const auto log = folder_.path() / (name + ".log");
    std::string script = "#!/bin/sh\n";
    // One call per block: its arguments one per line, then a separator.
    script += "for a in \"$@\"; do printf '%s\\n' \"$a\" >> '" + log.string() + "'; done\n";
    script += "echo --end-- >> '" + log.string() + "'\n";
    if (!output.empty()) script += "printf '%s\\n' '" + output + "'\n";
    script += "exit " + std::to_string(status) + "\n";
    const auto file = folder_.path() / name;
    foundation::writeFileAtomically(file, script);
    chmod(file.c_str(), 0755);
}

std::vector<std::vector<std::string>> FakePrograms::calls(const std::string& name) const {
    std::vector<std::vector<std::string>> result;
    auto text = foundation::readFileText(folder_.path() / (name + ".log"));
    if (!text) return result;
    std::vector<std::string> current;
    std::size_t start = 0;
    while (start < text->size()) {
        auto end = text->find('\n', start);
        if (end == std::string::npos) end = text->size();
        std::string line = text->substr(start, end - start);
        start = end + 1;
        if (line == "--end--") {
            result.push_back(std::move(current));
            current.clear();
        } else {
            current.push_back(std::move(line));
        }
    }
    return result;
}

bool FakePrograms::waitForCalls(const std::string& name, std::size_t count) const {
    // The fake is a shell script started by another process: under load it
    // may take long to run, so only a hang ends the wait.
    const auto hung = std::chrono::steady_clock::now() +
                      std::chrono::duration<double>(testing_support::kHangSeconds);
    while (std::chrono::steady_clock::now() < hung) {
        if (calls(name).size() >= count) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return calls(name).size() >= count;
}

}  // namespace services_test
