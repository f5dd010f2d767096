// What the biorhythm pages share: the module's notification names, its
// resource folder and pictures, its colours and label style.
#pragma once

#include <memory>
#include <string>

#include <array>

#include "biorhythm/bio_comment.h"
#include "biorhythm/bio_cycles.h"
#include "foundation/value.h"
#include "ui/label.h"
#include "ui/types.h"

namespace biorhythm {

// ---- notifications of the module (object: what the poster attaches) ----
// A "Go to date" button was pressed (the viewed date).
inline constexpr const char* kOpenGotoDateNotification = "pulvaneOpenGotodataViewNotif";
// Done in the go-to-date screen (the picked date).
inline constexpr const char* kCloseGotoDateNotification = "pulvaneCloseGotoDateView";
// Back to the details page (none).
inline constexpr const char* kCloseSubviewNotification = "pulvaneCloseSubviewNotif";
// The chart drew for the first time, or a drag changed its day (none).
inline constexpr const char* kReloadCommentNotification = "RELOAD_COMMENT";
// The chart drew after a requested reload (none).
inline constexpr const char* kReloadComment2Notification = "ReloadComment2";
// A report day was chosen (the day's date).
inline constexpr const char* kReloadComment3Notification = "ReloadComment3";
// The key of the date a notification carries in its user information.
inline constexpr const char* kDateKey = "date";

// The dates the notifications above carry.
foundation::Dictionary dateInfo(foundation::Date date);
std::optional<foundation::Date> dateFromInfo(const foundation::Dictionary& info);

// "Resources/BiorhythmRes" in the caches folder.
std::string resourceFolder();
// The resource folder's picture at `relative` ("images/Pulvane/line.png"),
// or the null image.
ui::Image bioImage(const std::string& relative);
// "images/Pulvane/" + name.
ui::Image pulvaneImage(const std::string& name);

// ---- colours ----
inline constexpr ui::Color kScreenColor = ui::Color(0.14, 0.14, 0.15, 1);
inline constexpr ui::Color kGreyText = ui::Color::rgb255(186, 186, 186);
// The go-to-date picture's plate leaves this much room at each side for its
// rounded ends: a title inside it reads on the plate.
inline constexpr double kGotoDateInset = 6;
inline constexpr ui::Color kActiveTitle = ui::Color::rgb255(0, 200, 221);
ui::Color cycleColor(int cycleIndex);
// The colour a cycle's legend text is written in on the dark screen: its
// curve's colour, lightened where that reads too faintly as text (the
// physical pink and the intellectual purple).
ui::Color cycleTextColor(int cycleIndex);

// A label on a clear background.
std::shared_ptr<ui::Label> makeLabel(const ui::Rect& frame, const ui::Font& font, const ui::Color& color,
                                     ui::TextAlignment alignment = ui::TextAlignment::Left);
// A cycle's name (0-3) in the current language.
std::string cycleName(int cycleIndex);
std::array<std::string, 4> cycleNames();
// The comment page's words in the current language.
BioCommentWords commentWords();
// "Physical: 87.3%" and the like.
std::string percentageText(int cycleIndex, float percentage);
// Medium date style without time, in the locale whose month names the
// current language reads (see DateWordsLocale).
std::string mediumDateText(foundation::Date date);
// "Done" / "Cancel" in the current language.
std::string doneTitle();
std::string cancelTitle();
// A profile's name as shown: the default profile's "No name" in the
// current language (the files keep the stored name).
std::string shownProfileName(const foundation::Dictionary& profile);

// The screen's height in points (480 or 568).
double screenHeight();

}  // namespace biorhythm
