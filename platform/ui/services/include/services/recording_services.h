// Headless runs (zorvex --headless, tools) open nothing on the desktop and
// make no sound: URLs, desktop notices and sounds are recorded instead.
// Runs on a virtual clock get this on their own; a headless run on the real
// clock installs it once at start.
#pragma once

namespace services {

void installRecordingServices();

}  // namespace services
