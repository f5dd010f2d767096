/*
 * Small helpers for the clock and timer screens: a font, pictures by name, dark table rows, and
 * opening and stopping an alarm sound whose player the caller owns.
 */
#include "datecalc/clock_timer_ui.h"

#include "datecalc/date_ui.h"
#include "datecalc/local_notification_scheduler.h"
#include "foundation/folders.h"
#include "shell/settings_store.h"

ui::Font SansFont(double size) { return ui::Font::named("Liberation Sans", size); }

ui::Image ClockTimerImage(const std::string& name) { return DateCalcImage(kClockImageFolder + name); }

void PrepareDarkRow(ui::TableViewCell& cell, double y, double width) {
    cell.setBackgroundColor(std::nullopt);
    cell.contentView()->setBackgroundColor(std::nullopt);
    cell.setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    // A darker line at y and a lighter one just below it make the row's edge look engraved. Each
    // call adds two new views to the cell.
    const double greys[2] = {22.0 / 255, 66.0 / 255};
    for (int i = 0; i < 2; ++i) {
        auto line = std::make_shared<ui::View>(ui::Rect(1, y + i, width - 2, 1));
        line->setBackgroundColor(ui::Color::white(greys[i]));
        cell.contentView()->addSubview(line);
    }
}

std::unique_ptr<audio::AudioPlayer> OpenAlarmSound(const std::string& sound) {
    if (sound.empty()) return nullptr;
    const std::string cached = foundation::applicationCachesPath() + "/Sound/DateCalc/ClockTimer/alarmSound/" + sound;
    const std::string bundled =
        (ResourcePath.empty() ? foundation::resourcePath() : ResourcePath) + "/" + kAlarmSoundFolder + "/" + sound;
    // A sound in the caches folder wins over the bundled one of the same name. The result is null
    // when neither opens.
    auto player = audio::AudioPlayer::withContentsOfFile(cached);
    if (!player) player = audio::AudioPlayer::withContentsOfFile(bundled);
    if (player) player->setNumberOfLoops(1);
    return player;
}

// Leaves the caller's pointer null, so a second call does nothing.
void StopSound(std::unique_ptr<audio::AudioPlayer>& player) {
    if (!player) return;
    player->stop();
    player.reset();
}
