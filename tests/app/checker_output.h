// What a checker script prints, for the class tests that hand what a page
// shows to a Python checker.
#pragma once

#include <cstdio>
#include <memory>
#include <string>

// What a command prints, standard error with it.
inline std::string CheckerOutput(const std::string& command) {
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen((command + " 2>&1").c_str(), "r"), pclose);
    if (!pipe) return "could not start: " + command;
    std::string out;
    char buffer[4096];
    while (std::fgets(buffer, sizeof buffer, pipe.get()) != nullptr) out += buffer;
    return out;
}
