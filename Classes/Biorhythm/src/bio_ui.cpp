/*
 * Shared helpers for the biorhythm pages: dates packed for notifications, pictures from the cache
 * folder, colours, labels and texts. A cycle index is a position in kBioCycles and means the same
 * cycle for its colours, name and percentage. Words are looked up at each call, so a page that
 * asks again after a change of language gets the new ones.
 */
#include "biorhythm/bio_ui.h"

#include <cstdio>
#include <iterator>

#include "biorhythm/bio_profiles.h"
#include "foundation/date_formatter.h"
#include "foundation/folders.h"
#include "foundation/image.h"
#include "shell/language_manager.h"
#include "ui/image_loading.h"
#include "ui/screen.h"
#include "shell/settings_store.h"

namespace biorhythm {

foundation::Dictionary dateInfo(foundation::Date date) { return foundation::Dictionary{{kDateKey, date}}; }

// Gives nothing when kDateKey holds no date; the controller's closeGotoDate then leaves the viewed
// day as it is.
std::optional<foundation::Date> dateFromInfo(const foundation::Dictionary& info) {
    if (const foundation::Date* d = info.get(kDateKey).asDate()) return *d;
    return std::nullopt;
}

// The copy that installBiorhythmResources fills from the bundle. Pictures are read from here, so
// the installation has to come first.
std::string resourceFolder() { return foundation::applicationCachesPath() + "/Resources/BiorhythmRes"; }

ui::Image bioImage(const std::string& relative) {
    return ui::imageFrom(foundation::Image::imageWithPath(resourceFolder() + "/" + relative));
}

ui::Image pulvaneImage(const std::string& name) { return bioImage("images/Pulvane/" + name); }

ui::Color cycleColor(int cycleIndex) {
    // The index wraps: with four cycles, 5 gives the colour of cycle 1.
    const BioCycle& c = kBioCycles[static_cast<std::size_t>(cycleIndex) % kBioCycles.size()];
    return ui::Color::rgb255(c.red, c.green, c.blue);
}

ui::Color cycleTextColor(int cycleIndex) {
    // Each reads at 4.5:1 or more on kScreenColor, in the hue of its curve.
    static constexpr ui::Color kTextColors[] = {ui::Color::rgb255(255, 100, 180), ui::Color::rgb255(0, 200, 221),
                                                ui::Color::rgb255(190, 140, 235), ui::Color::rgb255(108, 201, 0)};
    // A cycle added without a text colour stops the build, since the wrap below counts by
    // kBioCycles.
    static_assert(std::size(kTextColors) == kBioCycles.size());
    return kTextColors[static_cast<std::size_t>(cycleIndex) % kBioCycles.size()];
}

std::shared_ptr<ui::Label> makeLabel(const ui::Rect& frame, const ui::Font& font, const ui::Color& color,
                                     ui::TextAlignment alignment) {
    auto label = std::make_shared<ui::Label>(frame);
    // No background and not opaque, so whatever lies behind the label shows through.
    label->setBackgroundColor(std::nullopt);
    label->setOpaque(false);
    label->setFont(font);
    label->setTextColor(color);
    label->setTextAlignment(alignment);
    return label;
}

namespace {
// In the order of kBioCycles, which supplies the fallback name at the same index.
const LanguageText kCycleNames[4] = {{"kPhysical", "Biorhythm"},
                                     {"kEmotional", "Biorhythm"},
                                     {"kIntellectual", "Biorhythm"},
                                     {"kIntuitional", "Biorhythm"}};
}  // namespace

std::string cycleName(int cycleIndex) {
    // Unlike the colours, the index does not wrap here: it must be 0 to 3.
    const auto i = static_cast<std::size_t>(cycleIndex);
    return LanguageManager::shared().getText(kCycleNames[i].key, kCycleNames[i].module, kBioCycles[i].name);
}

std::array<std::string, 4> cycleNames() { return {cycleName(0), cycleName(1), cycleName(2), cycleName(3)}; }

BioCommentWords commentWords() {
    // In the order of words.kinds; the first two kinds share one text.
    static const LanguageText kKinds[kBioDayKindCount] = {
        {"kCritical", "Biorhythm"}, {"kCritical", "Biorhythm"}, {"kMedium", "Biorhythm"}, {"kHigh", "Biorhythm"},
        {"kLow", "Biorhythm"},      {"kMaximum", "Biorhythm"},  {"kMinimum", "Biorhythm"}};
    const LanguageManager& texts = LanguageManager::shared();
    BioCommentWords words;
    words.cycles = cycleNames();
    // The default already in each field is passed as the fallback, so it is read before the result
    // replaces it.
    words.trend = texts.getText("kTrend", "Biorhythm", words.trend);
    words.advice = texts.getText("kAdvice", "Biorhythm", words.advice);
    for (std::size_t i = 0; i < words.kinds.size(); ++i)
        words.kinds[i] = texts.getText(kKinds[i].key, kKinds[i].module, words.kinds[i]);
    words.increase = texts.getText("kIncrease", "Biorhythm", words.increase);
    words.decrease = texts.getText("kDecrease", "Biorhythm", words.decrease);
    words.beforeBirth = texts.getText("kBeforeBirth", "Biorhythm", words.beforeBirth);
    // The mark is the middle character of the written number: "0,0" gives the comma.
    words.decimalMark = WithDecimalMarkInForce("0.0")[1];
    return words;
}

// 12.34 becomes ": 12.3%", or ": 12,3%" where the comma is in force. The mark is changed before
// the name is joined on, so a point in a name stays.
std::string percentageText(int cycleIndex, float percentage) {
    char value[32];
    std::snprintf(value, sizeof value, ": %.1f%%", static_cast<double>(percentage));
    return cycleName(cycleIndex) + WithDecimalMarkInForce(value);
}

std::string mediumDateText(foundation::Date date) {
    // Month names in the pack's language, as the date wheels show them.
    return foundation::DateFormatter::withStyles(foundation::DateStyle::Medium, foundation::DateStyle::None,
                                                 DateWordsLocale())
        .format(date);
}

std::string doneTitle() { return LanguageManager::shared().getText("kDone", "More", "Done"); }
std::string cancelTitle() { return LanguageManager::shared().getText("kCancel", "More", "Cancel"); }

// kNoName is translated for display only; the profile keeps the stored marker, and other names
// pass through unchanged.
std::string shownProfileName(const foundation::Dictionary& profile) {
    const std::string name = profile.getString(kProfileName);
    return name == kNoName ? LanguageManager::shared().getText("kNoName", "Biorhythm", kNoName) : name;
}

double screenHeight() { return ui::Screen::main().bounds().height(); }

}  // namespace biorhythm
