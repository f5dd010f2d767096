// What the timers, the stopwatch and the More list share on screen: the
// sans face of their digits, their pictures under ClockImage/, the two-tone
// rule under each row, and the alarm sound player.
#pragma once

#include <memory>
#include <string>

#include "audio/audio_player.h"
#include "ui/image_view.h"
#include "ui/table_view_cell.h"

inline constexpr const char* kClockImageFolder = "images/DateCalc/ClockImage/";

// Liberation Sans at `size` points.
ui::Font SansFont(double size);
// A picture of images/DateCalc/ClockImage/; the null image when missing.
ui::Image ClockTimerImage(const std::string& name);
// A new row of the dark lists: clear, without a selection highlight, with
// its bottom rule, a dark line at `ruleY` and a lighter one under it, from
// x 1 to the width minus 1.
void PrepareDarkRow(ui::TableViewCell& cell, double ruleY, double width);
// The alarm `sound` (a file name of the sound folder) ready to play twice:
// the downloaded alarm sounds first, then the bundle's. Null when neither
// folder holds it.
std::unique_ptr<audio::AudioPlayer> OpenAlarmSound(const std::string& sound);
// Stops the sound, if any, and lets it go.
void StopSound(std::unique_ptr<audio::AudioPlayer>& player);
