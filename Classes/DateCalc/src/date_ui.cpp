/*
 * Builds the labels, pictures and menu button of the date screens, and gathers the counter's unit
 * words in the current language. The builders keep no hold on the views they return, so the caller
 * must attach or store them. Pictures are loaded by resource path and may come back empty, so they
 * are tested before being stretched or measured. Words are read at the moment of the call, so a
 * caller has to ask again after a language change.
 */
#include "datecalc/date_ui.h"

#include "foundation/image.h"
#include "modules/module_controller.h"
#include "shell/language_manager.h"
#include "ui/accessibility_name.h"
#include "ui/image_loading.h"
#include "ui/screen.h"

std::shared_ptr<ui::Label> MakeLabel(double x, double y, double width, double height, const std::string& text,
                                     ui::Color textColor, std::optional<ui::Color> backgroundColor, ui::Font font) {
    auto label = std::make_shared<ui::Label>(ui::Rect(x, y, width, height));
    label->setText(text);
    label->setTextColor(textColor);
    label->setBackgroundColor(backgroundColor);
    // Opaque only with a background of full alpha; a see-through label marked opaque could leave
    // the ground behind it undrawn.
    label->setOpaque(backgroundColor.has_value() && backgroundColor->a >= 1);
    label->setFont(font);
    label->setMinimumFontSize(11);
    return label;
}

std::shared_ptr<ui::Label> EmptyListHint(const ui::Rect& over) {
    // Light grey on the pages' dark ground, a few lines at most; it takes
    // no touches, so the list under it still does.
    auto hint = MakeLabel(over.x() + 20, over.y() + 16, over.width() - 40, 64, "", ui::Color::rgb255(200, 200, 205),
                          std::nullopt, ui::Font::system(15));
    hint->setTextAlignment(ui::TextAlignment::Center);
    hint->setNumberOfLines(0);
    hint->setUserInteractionEnabled(false);
    // Starts hidden and without text; ShowEmptyListHint supplies the words and decides when they
    // show.
    hint->setHidden(true);
    return hint;
}

void ShowEmptyListHint(ui::Label& hint, const std::string& text, bool listEmpty) {
    hint.setText(text);
    hint.setHidden(!listEmpty);
}

std::shared_ptr<ui::Label> WheelRowLabel(double width, double height, double fontSize) {
    auto label = std::make_shared<ui::Label>(ui::Rect(0, 0, width, height));
    label->setBackgroundColor(std::nullopt);
    label->setOpaque(false);
    label->setFont(ui::Font::boldSystem(fontSize));
    label->setTextAlignment(ui::TextAlignment::Center);
    return label;
}

ui::Image DateCalcImage(const std::string& relativePath) {
    return ui::imageFrom(foundation::Image::resourceImageNamed(relativePath));
}

ui::Image SelectAreaImage() {
    ui::Image area = DateCalcImage("images/DateCalc/AddSubtrack/select_area.png");
    return area ? area.stretchable(8, 8) : area;
}

ui::Image ValueBoxImage() {
    ui::Image box = DateCalcImage("images/DateCalc/date_box.png");
    // Caps at the sides only: the box is meant to widen, while its height stays that of the
    // picture.
    return box ? box.stretchable(5, 0) : box;
}

std::shared_ptr<ui::Button> DateCalcMenuButton(double x) {
    ui::Image picture = DateCalcImage("images/DateCalc/btn_Menu.png");
    // Without the picture the button falls back to 52 by 30 and a written title, so it still has
    // an area to touch.
    const ui::Size size = picture ? picture.size() : ui::Size(52, 30);
    auto button = ui::Button::create(ui::ButtonType::Custom, ui::Rect(x, 8, size.width, size.height));
    if (picture) {
        button->setBackgroundImage(picture, ui::kControlStateNormal);
    } else {
        button->setTitle(std::string("Menu"), ui::kControlStateNormal);
        button->titleLabel()->setFont(ui::Font::boldSystem(14));
    }
    button->addAction(kPressMenuAction, ui::kControlEventTouchUpInside);
    // The menu's picture, named as the calculators' menu key reads.
    ui::SetAccessibilityName(*button, "\u2630");
    return button;
}

void SetDateCalcMenuButton(ui::NavigationItem& item, double x) {
    item.setLeftBarButtonItem(std::make_shared<ui::BarButtonItem>(DateCalcMenuButton(x)));
    item.setLeftButtonLeadsBack(false);
}

double DateCalcScreenHeight() { return ui::Screen::main().bounds().height(); }

// The origin moves back by `by` and the size gains twice that, so the centre stays put: (10, 10,
// 100, 20) grown by 4 is (6, 6, 108, 28).
ui::Rect Grown(const ui::Rect& r, double by) { return ui::Rect(r.x() - by, r.y() - by, r.width() + 2 * by, r.height() + 2 * by); }

CounterUnitWords CounterWordsInLanguage() {
    static const LanguageText kWords[8] = {
        {"kUnitDay", "DateCal"},    {"kUnitDays", "DateCal"},    {"kUnitHour", "DateCal"},   {"kUnitHours", "DateCal"},
        {"kUnitMinute", "DateCal"}, {"kUnitMinutes", "DateCal"}, {"kUnitSecond", "DateCal"}, {"kUnitSeconds", "DateCal"}};
    CounterUnitWords words;
    // Runs parallel to kWords: entry i there fills fields[i], so the two lists must keep the same
    // order.
    std::string* fields[8] = {&words.day,    &words.days,    &words.hour,   &words.hours,
                              &words.minute, &words.minutes, &words.second, &words.seconds};
    // Each word keeps its leading blank; a pack that lacks one keeps English.
    for (int i = 0; i < 8; ++i)
        if (const std::string text = LanguageManager::shared().getText(kWords[i]); !text.empty()) *fields[i] = " " + text;
    words.zeroTakesPlural = ZeroTakesPluralInLanguage();
    return words;
}
