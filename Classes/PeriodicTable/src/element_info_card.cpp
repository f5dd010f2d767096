/*
 * Shows a small card for one element: number, symbol, name, one line for the property that colours
 * the tiles, and a button leading to the details. The card listens for changes of colouring and
 * temperature unit from its construction on, and rewrites that line from the settings in force.
 * The button only posts a notification carrying the element. A set of live cards lets other code
 * ask whether an address belongs to one.
 */
#include "periodic/element_info_card.h"

#include <set>

#include "periodic/element_images.h"
#include "periodic/periodic_words.h"
#include "shell/settings_store.h"
#include "ui/button.h"
#include "ui/label.h"

namespace {

// The constructor adds an address and the destructor removes it, so the set holds just the cards
// that exist.
std::set<const void*>& liveCards() {
    static std::set<const void*> cards;
    return cards;
}

std::shared_ptr<ui::Label> cardLabel(const ui::Rect& frame, const ui::Font& font) {
    auto label = std::make_shared<ui::Label>(frame);
    label->setTextAlignment(ui::TextAlignment::Center);
    label->setBackgroundColor(ui::Color::clear());
    label->setTextColor(ui::Color::black());
    label->setFont(font);
    label->setAdjustsFontSizeToFitWidth(true);
    label->setMinimumFontSize(9);
    return label;
}

}  // namespace

// The observers are registered before the view is loaded, which is why both update methods test
// lbOption_ before using it.
ZRPTElementInfoPopoverController::ZRPTElementInfoPopoverController(ElementDictionary element)
    : dictElement_(std::move(element)) {
    liveCards().insert(this);
    auto& centre = foundation::NotificationCenter::defaultCenter();
    colorObserver_ = centre.addObserver(this, kNotifyUpdateOptionColorCategoryChanged,
                                        [this](const foundation::Notification&) { updateOptionColorCategoryChanged(); });
    temperatureObserver_ = centre.addObserver(this, kNotifyUpdateOptionTemperatureChanged,
                                              [this](const foundation::Notification&) { updateOptionTemperatureChanged(); });
}

ZRPTElementInfoPopoverController::~ZRPTElementInfoPopoverController() { liveCards().erase(this); }

// Compares the address without following it, so a pointer to an object that is gone or of another
// type can be asked about. Null gives false.
bool ZRPTElementInfoPopoverController::isCard(const void* object) { return object && liveCards().count(object); }

void ZRPTElementInfoPopoverController::loadView() {
    auto view = std::make_shared<ui::View>(ui::Rect(0, 0, kWidth, kHeight));
    view->setBackgroundColor(ui::Color::whiteColor());
    // The height is split into six equal rows: the number takes one, the symbol two, and the name,
    // the property line and the button one each.
    const double w = kWidth, r = kHeight / 6;
    // The card's texts take the sans role (Arial maps to Liberation Sans).
    lbNumber_ = cardLabel({0, 0, w, r}, ui::Font::named("Arial", 13));
    lbSymbol_ = cardLabel({0, r, w, 2 * r}, ui::Font::boldSystem(20));
    lbName_ = cardLabel({0, 3 * r, w, r}, ui::Font::named("Arial", 13));
    lbOption_ = cardLabel({0, 4 * r, w, r}, ui::Font::named("Arial", 12));
    // An atomic weight of eleven characters ("22.98976928") stays whole.
    lbOption_->setMinimumFontSize(6.5);
    for (const auto& label : {lbNumber_, lbSymbol_, lbName_, lbOption_}) view->addSubview(label);
    lbNumber_->setText(std::to_string(dictElement_.getInt("atomicNumber")));
    lbSymbol_->setText(dictElement_.getString("symbol"));
    lbName_->setText(ElementName(dictElement_));
    lbOption_->setText(ShownDataWord(dictElement_.getString("atomicWeight")));

    btnMore_ = ui::Button::create(ui::ButtonType::Custom, {0, 5 * r, w, r});
    btnMore_->setImage(PeriodicImage("detail_btn.png"), ui::kControlStateNormal);
    btnMore_->setShowsTouchWhenHighlighted(true);
    btnMore_->addTarget(this, [this](ui::Control&, const ui::Event*) { showElementDetailInfo(); },
                        ui::kControlEventTouchUpInside);
    view->addSubview(btnMore_);
    setView(view);
    // Replaces the atomic weight written above with the line for the property in force, so a card
    // opened under another colouring starts with the right text.
    updateOptionColorCategoryChanged();
}

// Without an element the card keeps its own and is refreshed. Before the view is loaded the
// element is just stored, and loadView shows it.
void ZRPTElementInfoPopoverController::setElementInfo(const std::optional<ElementDictionary>& element) {
    if (element) dictElement_ = *element;
    if (!isViewLoaded()) return;
    lbNumber_->setText(std::to_string(dictElement_.getInt("atomicNumber")));
    lbSymbol_->setText(dictElement_.getString("symbol"));
    lbName_->setText(ElementName(dictElement_));
    updateOptionColorCategoryChanged();
}

void ZRPTElementInfoPopoverController::updateOptionColorCategoryChanged() {
    // The line may be a number (the weight under the category colours): it
    // takes the decimal mark in force, as the detail page's values do.
    if (lbOption_) lbOption_->setText(ShownDataWord(ColorRuleForElement(dictElement_).line));
}

// A change of unit matters only while the tiles are coloured by melting or boiling point;
// otherwise the line shows no temperature and stays as it is.
void ZRPTElementInfoPopoverController::updateOptionTemperatureChanged() {
    const std::string key = CurrentColorCategory();
    if (lbOption_ && IsTemperatureCategory(key)) lbOption_->setText(TemperatureText(dictElement_.getString(key)));
}

// Sends the whole dictionary, so the observer need not look the element up, and names the card as
// the sender.
void ZRPTElementInfoPopoverController::showElementDetailInfo() {
    foundation::NotificationCenter::defaultCenter().post(kNotifyShowElementDetailInfo, this, dictElement_);
}
