// What the LED calculator asks of the application: one hook object, filled
// by the application at start-up and by recorders in tests. A hook left
// empty does nothing.
#pragma once

#include <functional>

struct LEDHostHooks {
    // The pager re-skins every page, so keyboards follow a new input mode.
    std::function<void()> refreshPages;

    static LEDHostHooks& shared();
};
