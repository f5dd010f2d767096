/*
 * Shows one element as a button: the symbol is its title, with the atomic number above, a second
 * property below and a palette picture behind. The constructor builds the labels and takes a first
 * colour, and the update methods later repaint from the same stored dictionary. Colour and second
 * line come from one ColorRuleForElement result, so both describe the same property. setMode
 * arranges the labels for a list, a detail page or a grid.
 */
#include "periodic/element_cell.h"

#include "periodic/element_images.h"
#include "periodic/periodic_words.h"
#include "ui/label.h"

namespace {

std::string numberText(const ElementDictionary& element) {
    return std::to_string(element.getInt("atomicNumber"));
}

}  // namespace

ZRPTElementCellButton::ZRPTElementCellButton(const ui::Rect& frame, ElementDictionary element)
    : ui::Button(frame, ui::ButtonType::Custom), dictElementInfo_(std::move(element)) {
    initViews();
}

// The colour is set before the labels exist, which is why updateColorCategoryOption tests the
// second label before writing to it.
void ZRPTElementCellButton::initViews() {
    updateColorCategoryOption();
    const ui::Rect b = bounds();
    titleLabel()->setFont(ui::Font::boldSystem(16));
    setTitleColor(ui::Color::black(), ui::kControlStateNormal);
    setTitle(dictElementInfo_.getString("symbol"), ui::kControlStateNormal);

    lbAtomicNumber_ = std::make_shared<ui::Label>(ui::Rect(5, 5, b.width() - 10, b.height() / 5));
    lbAtomicNumber_->setTextAlignment(ui::TextAlignment::Left);
    lbAtomicNumber_->setTextColor(ui::Color::black());
    lbAtomicNumber_->setBackgroundColor(ui::Color::clear());
    lbAtomicNumber_->setText(numberText(dictElementInfo_));
    addSubview(lbAtomicNumber_);

    // A new tile shows the atomic weight until its first update.
    lbSecondElementProperty_ =
        std::make_shared<ui::Label>(ui::Rect(2, b.height() / 5 * 4 - 4, b.width() - 4, b.height() / 5));
    lbSecondElementProperty_->setTextAlignment(ui::TextAlignment::Center);
    lbSecondElementProperty_->setFont(ui::Font::system(11));
    lbSecondElementProperty_->setAdjustsFontSizeToFitWidth(true);
    // An atomic weight of eleven characters ("22.98976928") stays whole.
    lbSecondElementProperty_->setMinimumFontSize(6.5);
    lbSecondElementProperty_->setTextColor(ui::Color::black());
    lbSecondElementProperty_->setBackgroundColor(ui::Color::clear());
    lbSecondElementProperty_->setText(ShownDataWord(dictElementInfo_.getString("atomicWeight")));
    addSubview(lbSecondElementProperty_);
}

// Frames are worked out from the bounds at the time of the call, so a tile that is resized later
// needs its mode set again. List and grid hide the second line, but its text is still updated.
void ZRPTElementCellButton::setMode(int mode) {
    const ui::Rect b = bounds();
    switch (mode) {
    case kElementCellModeList:
        titleLabel()->setFont(ui::Font::boldSystem(14));
        setContentEdgeInsets({12, 12, 0, 0});
        lbAtomicNumber_->setFrame({5, 5, b.width() - 10, b.height() / 5 + 4});
        lbAtomicNumber_->setFont(ui::Font::system(12));
        lbSecondElementProperty_->setHidden(true);
        break;
    case kElementCellModeDetail:
        titleLabel()->setFont(ui::Font::boldSystem(20));
        lbAtomicNumber_->setFrame({5, 5, b.width() - 10, b.height() / 5});
        lbAtomicNumber_->setFont(ui::Font::system(13));
        lbSecondElementProperty_->setHidden(false);
        break;
    case kElementCellModeGrid:
        titleLabel()->setFont(ui::Font::boldSystem(10));
        setContentEdgeInsets({9, 4, 0, 0});
        lbAtomicNumber_->setFrame({3, 3, b.width() - 6, b.height() / 5 + 4});
        lbAtomicNumber_->setFont(ui::Font::system(8));
        lbSecondElementProperty_->setHidden(true);
        break;
    default:
        break;
    }
}

// Without an element the tile keeps the one it has and is refreshed from the settings in force.
void ZRPTElementCellButton::setElementInfo(const std::optional<ElementDictionary>& element) {
    if (element) dictElementInfo_ = *element;
    updateColorCategoryOption();
    setTitle(dictElementInfo_.getString("symbol"), ui::kControlStateNormal);
    lbAtomicNumber_->setText(numberText(dictElementInfo_));
}

// No index gives an empty picture, which takes the colour off the tile. The picture is fetched for
// the present size of the tile.
void ZRPTElementCellButton::setColorIndex(std::optional<int> index) {
    colorIndex_ = index;
    setBackgroundImage(index ? ColorCategoryImage(*index, bounds().size) : ui::Image(), ui::kControlStateNormal);
}

// An empty key stands for the property chosen in the settings.
void ZRPTElementCellButton::updateColorCategoryOption(std::string_view colorCategoryKey) {
    const PropertyLine rule = ColorRuleForElement(dictElementInfo_, colorCategoryKey);
    if (rule.colorIndex) setColorIndex(rule.colorIndex);
    if (lbSecondElementProperty_) lbSecondElementProperty_->setText(ShownDataWord(rule.line));
}

// The argument is not read: the unit comes from the settings, so they must hold the new unit
// before this call. The key of a temperature colouring is also the element's data key, which gives
// the Celsius text directly.
void ZRPTElementCellButton::updateTemperatureOption(int) {
    const std::string key = CurrentColorCategory();
    if (!IsTemperatureCategory(key)) return;
    lbSecondElementProperty_->setText(TemperatureText(dictElementInfo_.getString(key)));
}

void ZRPTElementCellButton::filterElementCellWithValue(std::string_view categoryName) {
    if (CurrentColorCategory() != "category") return;
    if (dictElementInfo_.getString("category") == categoryName)
        updateColorCategoryOption("category");
    else
        setColorIndex(std::nullopt);
}
