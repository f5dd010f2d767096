// Every journey of the tour as a `--script` file, so a test outside the tour
// can reach any screen in a real process: the taps, drags, keys, typed text
// and waits the journey sends to the host, recorded as it takes them on the
// 480-point upright English screen of a fresh home.
#pragma once

#include <string>
#include <vector>

namespace tour {

// Writes, for every journey named in `screens` (empty: every journey),
// `folder`/<screen>.zs when the recorded steps reach its screen, and
// `folder`/<screen>.zs.txt, the screen's dump at the journey's end; and
// `folder`/journeys.txt, one line a journey: its file, its traits as words
// ("page", "popup", "numbers", "comesback") and "reached" or why not. False when the
// folder cannot be written.
bool WriteJourneyScripts(const std::string& folder, const std::vector<std::string>& screens);

// The journeys' screens, one a line, for a test to choose from.
std::string JourneyList();

}  // namespace tour
