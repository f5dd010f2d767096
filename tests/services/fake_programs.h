// Stand-ins for desktop helpers (xdg-open, notify-send, xdg-mime): shell
// scripts in a private folder put first on $PATH, which write the arguments
// they were given to a file, one per line, and exit with a chosen status.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "foundation/file_system.h"

namespace services_test {

class FakePrograms {
public:
    FakePrograms();
    ~FakePrograms();
    FakePrograms(const FakePrograms&) = delete;
    FakePrograms& operator=(const FakePrograms&) = delete;

    // Installs `name`, which records its arguments, prints `output` and
    // exits with `status`.
    void add(const std::string& name, int status = 0, const std::string& output = {});
    // The arguments of every call of `name` so far, in order.
    std::vector<std::vector<std::string>> calls(const std::string& name) const;
    // Waits (in real time, at most 5 s) until `name` was called `count` times.
    bool waitForCalls(const std::string& name, std::size_t count) const;

private:
    foundation::TemporaryFolder folder_;
    std::string savedPath_;
};

}  // namespace services_test
