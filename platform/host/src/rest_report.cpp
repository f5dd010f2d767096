/*
 * Writes the window's state at rest as text to a file, remembering the last report written so that
 * an unchanged one is not repeated too soon.
 */
#include "rest_report.h"

#include <cstdio>
#include <cstdlib>

#include "foundation/file_system.h"
#include "host/script_runner.h"
#include "ui/window.h"

namespace host {

namespace {

// Clock time between two writes of an unchanged rest.
constexpr double kRestedClockStep = 0.1;

}  // namespace

std::optional<RestReport> RestReport::FromEnvironment() {
    const char* path = std::getenv("ZORVEX_WINDOW_STATE");
    // An empty variable counts as unset.
    if (!path || !*path) return std::nullopt;
    return RestReport(path);
}

void RestReport::rested(double turn, const PointerState& pointer, const PhoneInWindow& phone,
                        const ui::Window& window) {
    char head[240];
    std::snprintf(head, sizeof head, "pointer %d %d %s %s\npresses %d releases %d right %d\nphone %g %g %g\n",
                  pointer.x, pointer.y, pointer.leftDown ? "down" : "up",
                  pointer.focused ? "focused" : "unfocused", pointer.presses, pointer.releases,
                  pointer.rightClicks, phone.x, phone.y, phone.scale);
    std::string body = head + DescribeViewTree(window);
    // The turn is left out of the comparison, or each rest would look changed. After a write at
    // 12.60, an unchanged rest at 12.65 is skipped and one at 12.75 is written.
    if (body == lastBody_ && turn < lastTurn_ + kRestedClockStep) return;
    char clock[64];
    std::snprintf(clock, sizeof clock, "turn %.6f\n", turn);
    // A failed write leaves the remembered report alone, so the next rest is compared with what
    // was last written.
    if (!foundation::writeFileAtomically(path_, clock + body)) return;
    lastBody_ = std::move(body);
    lastTurn_ = turn;
}

}  // namespace host
