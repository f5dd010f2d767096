// The screen tour's table of journeys: one row a screen, each the steps a
// user takes from the main screen to reach it. A screen added to the
// application gets its row here.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "tour_app.h"

namespace tour {

// What varies a screen beyond size, orientation and language.
enum JourneyTraits : unsigned {
    kPlain = 0,
    kSkinned = 1,     // colours come from the skin: visited in every skin
    kShowsNumbers = 2,  // shows numbers: visited in every output mode
    kTurns = 4,       // allows landscape: visited turned as well
    // Every screen over a page or over another screen is left after the
    // visit as a user leaves it, by its back or close control and by
    // Escape, the screen it came from in front again each time; except:
    kPage = 8,        // a module's page, or the page in a state (keys typed,
                      // a tab of its own chosen): left by swiping, not checked
    kPopup = 16,      // a list, pop-over, panel or prompt with no back control: by Escape only
    // Gestures, tried once the screen is checked:
    kReorders = 32,   // a drag on a row's reorder grip moves the row
    kPans = 64,       // a slow drag across the middle moves what it shows
    // A page whose state a start brings back by itself (the module shown
    // and its mode are kept) where the steps switch a mode to and fro: a
    // test that starts again on the journey's home takes the screen as the
    // start shows it, not the steps (which would switch the mode back).
    kComesBack = 128,
};

struct Journey {
    std::string screen;
    unsigned traits = kPlain;
    // The steps; false when the screen could not be reached.
    std::function<bool(TourApp&)> open;
    // Launch with the first start's reminder alert left up.
    bool reminder = false;
};

// Every journey: the shell's and the module pages' first, then the
// sub-screens by area.
const std::vector<Journey>& Journeys();

std::vector<Journey> CalculatorJourneys();
std::vector<Journey> ToolJourneys();
std::vector<Journey> BookJourneys();
std::vector<Journey> TextJourneys();
// The number formats' run visits these beside Journeys(): screens that show
// numbers and copies the tour's own screens do not (journeys_numbers.cpp).
std::vector<Journey> NumberJourneys();

}  // namespace tour
