// Starting desktop helper programs (xdg-open, notify-send, xdg-mime) without
// a shell, so that nothing in a URL or a message text is ever interpreted.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace services::detail {

// The program's full path when it is an executable on $PATH.
std::optional<std::string> findProgram(std::string_view name);

// Starts argv[0] (looked up on $PATH) with the rest as its arguments, with
// its input and output on /dev/null. False when it could not be started.
// `exited`, when given, later runs on the main thread with whether the
// program exited with status 0.
bool spawnProgram(const std::vector<std::string>& argv, std::function<void(bool ok)> exited = {});

// Runs the program to its end and returns what it wrote on its standard
// output (at most 64 KiB), or nullopt when it could not run or failed.
std::optional<std::string> captureOutput(const std::vector<std::string>& argv);

}  // namespace services::detail
