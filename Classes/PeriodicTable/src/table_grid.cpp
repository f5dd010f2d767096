/*
 * Draws the periodic table as a grid of element tiles with a colour legend, and hosts it in a full
 * screen with back and options buttons. The table view places its tiles once, from each element's
 * position, group and period; later setting changes only recolour or relabel them. The screen
 * listens for the two option notifications and forwards them to the table, which reads the current
 * setting again and refreshes legend and tiles. A tap on a tile opens an information bubble, while
 * a long press posts a notification with the atomic number.
 */
#include "periodic/table_grid.h"

#include "foundation/identifiers.h"
#include "periodic/element_images.h"
#include "periodic/element_info_card.h"
#include "periodic/periodic_words.h"
#include "periodic/table_options.h"
#include "shell/language_manager.h"
#include "ui/accessibility_name.h"
#include "ui/button.h"
#include "ui/gesture_recognizer.h"
#include "ui/image_view.h"
#include "ui/label.h"
#include "ui/navigation_bar.h"
#include "ui/navigation_controller.h"
#include "ui/screen.h"

namespace {

// The tall screen's extra offsets, by group 1 to 18 and by position in the
// lanthanide and actinide rows, so the wider table fills its width evenly.
constexpr std::array<double, 18> kTallGroupOffset{0, 1, 1.5, 2, 3, 3.5, 4, 5, 5.5, 6, 6.5, 7.5, 8, 8.5, 9, 10, 10.5, 11};
// Column 0 has the same 1.5 as group 3 above, so the two detached rows start exactly under group
// 3.
constexpr std::array<double, 15> kTallRowOffset{1.5, 2, 3, 3.5, 4, 5, 5.5, 6, 6.5, 7.5, 8, 8.5, 9.5, 10, 10.5};

// Positions count from 0 and are one less than the atomic number: 56 to 70 stand for 57 to 71, and
// 88 to 102 for 89 to 103. Each range holds 15 tiles, the length of kTallRowOffset, which is
// indexed by the distance from the start.
constexpr int kLanthanideStart = 56, kLanthanideEnd = 70, kActinideStart = 88, kActinideEnd = 102;

ui::Color legendGrey() { return ui::Color::white(247.0 / 255); }

// "0.7 to 1": the word between the bounds is the language's ("bis").
std::string legendRange(float low, float high, const std::string& suffix = {}) {
    // The suffix follows the upper bound only, so a unit appears once per range, as in "1273.15 to
    // 1773.15 K".
    const std::string to = LanguageManager::shared().getText("kTextPT_RangeTo", "Periodic Table", "to");
    return DecimalText(low) + " " + to + " " + DecimalText(high) + suffix;
}

}  // namespace

// ---------------------------------------------------------------- the table

ZRPTTableView::ZRPTTableView(const ui::Rect& frame, ElementArray elements)
    : ui::View(frame), hcElements_(std::move(elements)) {
    // The order matters: updateLegend writes into the heading, labels and swatches that initViews
    // creates.
    initViews();
    updateLegend();
}

ZRPTTableView::~ZRPTTableView() {
    // The delegate is cleared first so that the dismissal cannot call back into a view that is
    // being destroyed.
    if (bubble_) bubble_->setDelegate(nullptr);
    closeBubble(false);
}

// Works out a tile's place in the table's own coordinates, or nothing when the element has no
// place. The two detached rows are recognised by position alone, before group and period are read,
// so those fields don't matter there. On the narrow screen group 18 starts at 6.5 + 26 * 17 =
// 448.5 and ends at 474.5, inside the 480 points of the table.
std::optional<ui::Rect> ZRPTTableView::tileFrame(const ElementDictionary& element, int position, bool tall) {
    const double w = tall ? 30 : 26, left = tall ? 8.5 : 6.5;
    double x = 0, y = 0;
    bool outsideGroupOne = true;
    if (position >= kLanthanideStart && position <= kLanthanideEnd) {
        // Rows start two tile widths in, below group 3. Position 56 gives column 0 and x = 6.5 +
        // 52 = 58.5 on the narrow screen, or 8.5 + 60 + 1.5 = 70 on the tall one.
        const int column = position - kLanthanideStart;
        x = left + 2 * w + w * column + (tall ? kTallRowOffset[static_cast<std::size_t>(column)] : 0);
        y = 263;
    } else if (position >= kActinideStart && position <= kActinideEnd) {
        const int column = position - kActinideStart;
        x = left + 2 * w + w * column + (tall ? kTallRowOffset[static_cast<std::size_t>(column)] : 0);
        y = 289;
    } else {
        const std::int64_t group = element.getInt("group"), period = element.getInt("period");
        // Only the table's 18 groups and 7 periods have a place.
        if (group < 1 || group > 18 || period < 1 || period > 7) return std::nullopt;
        // The range check above also protects this index: group - 1 lies between 0 and 17, the
        // bounds of kTallGroupOffset.
        x = left + w * static_cast<double>(group - 1) + (tall ? kTallGroupOffset[static_cast<std::size_t>(group - 1)] : 0);
        y = 74 + kTileHeight * static_cast<double>(period - 1);
        outsideGroupOne = group != 1;
    }
    // On the tall screen tiles are 29.5 wide except in group 1, which keeps the full 30. The
    // detached rows count as outside group 1 because the flag starts as true.
    const double width = tall && outsideGroupOne ? w - 0.5 : w;
    return ui::Rect(x, y, width, kTileHeight);
}

void ZRPTTableView::initViews() {
    const bool tall = ui::IsTallPhoneScreen();
    for (std::size_t i = 0; i < hcElements_.size(); ++i) {
        const foundation::Dictionary* element = hcElements_.at(i).asDictionary();
        // An entry that is not a dictionary gets no tile, so an index into btnElementCells_ need
        // not equal the element's position. The tag set below is what ties a tile to its element.
        if (!element) continue;
        const int position = static_cast<int>(i);
        const auto frame = tileFrame(*element, position, tall);
        auto tile = std::make_shared<ZRPTElementCellButton>(frame.value_or(ui::Rect(0, 0, tall ? 30 : 26, kTileHeight)),
                                                            *element);
        tile->setMode(kElementCellModeGrid);
        tile->setTag(position);
        // An element without a place keeps its tile (tile i is element i) but hidden.
        tile->setHidden(!frame);
        // The handlers are handed to the tile itself, so they capture a plain pointer: a shared
        // one stored there would make the tile own itself and never be freed.
        ZRPTElementCellButton* raw = tile.get();
        tile->addTarget(this, [this, raw](ui::Control&, const ui::Event*) { pressElementCellButton(*raw); },
                        ui::kControlEventTouchUpInside);
        auto hold = std::make_shared<ui::LongPressGestureRecognizer>(
            this, [this, raw](ui::GestureRecognizer& recognizer) {
                // Once per press: act when the press is recognised, whatever follows.
                if (recognizer.state() == ui::GestureRecognizer::State::Began) tapAndHoldElementCellButton(*raw);
            });
        tile->addGestureRecognizer(hold);
        addSubview(tile);
        btnElementCells_.push_back(tile);
    }

    // The focus marker is added after the tiles so that it lies above them, and it takes no
    // touches, so the marked tile can still be pressed. It starts on the first tile and is moved
    // by each tap or long press.
    imgViewFocusCell_ = std::make_shared<ui::ImageView>(ui::Rect());
    imgViewFocusCell_->setImage(PeriodicImage("focus_elementcell.png"));
    imgViewFocusCell_->setUserInteractionEnabled(false);
    if (!btnElementCells_.empty() && !btnElementCells_.front()->isHidden()) {
        imgViewFocusCell_->setFrame(btnElementCells_.front()->frame());
    } else {
        // Nothing to mark yet (no tiles, or the first has no place).
        imgViewFocusCell_->setHidden(true);
    }
    addSubview(imgViewFocusCell_);

    if (btnElementCells_.empty()) {
        emptyLabel_ = std::make_shared<ui::Label>(bounds());
        emptyLabel_->setText(LanguageManager::shared().getText("kTextPT_NoElementData", "Periodic Table", "No element data"));
        emptyLabel_->setTextAlignment(ui::TextAlignment::Center);
        emptyLabel_->setFont(ui::Font::boldSystem(17));
        emptyLabel_->setTextColor(legendGrey());
        emptyLabel_->setBackgroundColor(ui::Color::clear());
        addSubview(emptyLabel_);
    }

    // As wide as the legend's two columns; a long heading
    // ("Electronegativity(Pauling scale)", German ones) shrinks to stay whole.
    lbCurCategoryColorTitle_ = std::make_shared<ui::Label>(ui::Rect(76, 2, 290, 25));
    lbCurCategoryColorTitle_->setAdjustsFontSizeToFitWidth(true);
    lbCurCategoryColorTitle_->setMinimumFontSize(9);
    lbCurCategoryColorTitle_->setTextColor(ui::Color::whiteColor());
    lbCurCategoryColorTitle_->setFont(ui::Font::boldSystem(12));
    lbCurCategoryColorTitle_->setTextAlignment(ui::TextAlignment::Left);
    lbCurCategoryColorTitle_->setBackgroundColor(ui::Color::clear());
    addSubview(lbCurCategoryColorTitle_);
    for (int k = 0; k < kLegendEntries; ++k) {
        // Entries run down a column of five before starting the next. Both divisions are done on
        // integers before the result becomes a double: k = 7 gives column 1 and row 2, so its
        // swatch sits at x = 218, y = 67. The label begins where the 29.6 wide swatch ends.
        const double column = k / 5, row = k % 5;
        auto swatch = ui::Button::create(ui::ButtonType::Custom, {70 + 148 * column, 23 + 22 * row, 29.6, 22});
        swatch->setUserInteractionEnabled(false);
        auto label = std::make_shared<ui::Label>(ui::Rect(99.6 + 148 * column, 23 + 22 * row, 118.4, 22));
        label->setFont(ui::Font::system(12));
        // Kelvin and Fahrenheit ranges ("1273.15 to 1773.15 K") shrink to fit.
        label->setAdjustsFontSizeToFitWidth(true);
        label->setMinimumFontSize(8);
        label->setTextColor(legendGrey());
        label->setTextAlignment(ui::TextAlignment::Left);
        label->setBackgroundColor(ui::Color::clear());
        addSubview(swatch);
        addSubview(label);
        // All entries are created once and reused; updateLegend fills the ones it needs and hides
        // the rest.
        colorLegends_[static_cast<std::size_t>(k)] = swatch;
        titleLegends_[static_cast<std::size_t>(k)] = label;
    }
}

// Fills one legend line. `index` is the line and `swatch` the colour number; they differ for
// "n/a", which follows the last used line but has its own colour. The index is not checked, so it
// must stay below kLegendEntries.
void ZRPTTableView::setLegendEntry(int index, const std::string& text, int swatch) {
    titleLegends_[static_cast<std::size_t>(index)]->setText(text);
    colorLegends_[static_cast<std::size_t>(index)]->setBackgroundImage(
        PeriodicImage("Color-Legend_" + std::to_string(swatch) + ".png"), ui::kControlStateNormal);
    // The test reads back what the button now holds: if the numbered picture gave no image, a flat
    // one for the same colour number takes its place.
    if (colorLegends_[static_cast<std::size_t>(index)]->currentBackgroundImage().isNull())
        colorLegends_[static_cast<std::size_t>(index)]->setBackgroundImage(FlatPaletteImage(swatch), ui::kControlStateNormal);
}

// Rebuilds heading and lines for the colour category now in force. `shown` counts the lines used
// so far, and `add` puts each text on the next free one, so the order of the calls is the order on
// screen. A key that none of the branches recognises gets the category legend.
void ZRPTTableView::updateLegend() {
    const std::string key = CurrentColorCategory();
    const LanguageManager& texts = LanguageManager::shared();
    int shown = 0;
    // Words of the data (categories, phases, "n/a") in the current language.
    auto add = [&](const std::string& text, int swatch) { setLegendEntry(shown++, DataWord(text), swatch); };
    if (key == "phase") {
        lbCurCategoryColorTitle_->setText(texts.getText("kTextPT_Phase", "Periodic Table", "Phase"));
        for (int i = 0; i < 3; ++i) add(kPhaseNames[static_cast<std::size_t>(i)], i);
        add(kNotAvailable, kNotAvailableColorIndex);
    } else if (key == "block") {
        lbCurCategoryColorTitle_->setText(texts.getText("kTextPT_Block", "Periodic Table", "Block"));
        // The suffix is added so that DataWord recognises the text as a block name and translates
        // its ending.
        for (int i = 0; i < 4; ++i) add(std::string(kBlockNames[static_cast<std::size_t>(i)]) + "-block", i);
        add(kNotAvailable, kNotAvailableColorIndex);
    } else if (key == "electronegativity") {
        lbCurCategoryColorTitle_->setText(
            texts.getText("kTextPT_ElectronegativityPauling", "Periodic Table", "Electronegativity(Pauling scale)"));
        // Six bins need seven bounds, so the first line takes its lower one from
        // kElectronegativityLegendStart. Line i then runs from bin i - 1 to bin i, and
        // neighbouring lines share a bound.
        for (int i = 0; i < 6; ++i)
            add(legendRange(i == 0 ? kElectronegativityLegendStart : kElectronegativityBins[static_cast<std::size_t>(i - 1)],
                            kElectronegativityBins[static_cast<std::size_t>(i)]),
                i);
        add(kNotAvailable, kNotAvailableColorIndex);
    } else if (IsTemperatureCategory(key)) {
        const bool melting = key == "meltingPointC";
        lbCurCategoryColorTitle_->setText(melting ? texts.getText("kTextPT_MeltingPoint", "Periodic Table", "Melting Point")
                                                  : texts.getText("kTextPT_BoilingPoint", "Periodic Table", "Boiling Point"));
        int unit = CurrentTemperatureUnit();
        // An unknown unit is treated as Celsius, which also keeps the index into kTemperatureUnits
        // valid.
        if (unit != kTemperatureKelvin && unit != kTemperatureFahrenheit) unit = kTemperatureCelsius;
        const std::string suffix = kTemperatureUnits[static_cast<std::size_t>(unit)].suffix;
        // Copying into vectors gives both lists one type, so the loop below can serve either
        // whatever its length.
        const std::vector<float> bounds = melting ? std::vector<float>(kMeltingPointBins.begin(), kMeltingPointBins.end())
                                                  : std::vector<float>(kBoilingPointBins.begin(), kBoilingPointBins.end());
        for (std::size_t i = 0; i < bounds.size(); ++i) {
            // The bins are kept in Celsius and converted only for display, so a change of unit
            // alters the numbers but not which colour a line has: 1000 to 1500 degrees Celsius
            // reads "1273.15 to 1773.15 K". The first bin has no lower bound and is written with
            // "Below".
            const float high = ConvertCelsius(bounds[i], unit);
            add(i == 0 ? texts.getText("kTextPT_Below", "Periodic Table", "Below ") + DecimalText(high) + suffix
                       : legendRange(ConvertCelsius(bounds[i - 1], unit), high, suffix),
                static_cast<int>(i));
        }
        add(kNotAvailable, kNotAvailableColorIndex);
    } else {
        lbCurCategoryColorTitle_->setText(texts.getText("kTextPT_Category", "Periodic Table", "Category"));
        for (int i = 0; i < 10; ++i) add(kCategoryNames[static_cast<std::size_t>(i)], i);
    }
    for (int k = 0; k < kLegendEntries; ++k) {
        titleLegends_[static_cast<std::size_t>(k)]->setHidden(k >= shown);
        colorLegends_[static_cast<std::size_t>(k)]->setHidden(k >= shown);
    }
}

// The category is read afresh rather than passed in, so the new setting must be stored before this
// is called.
void ZRPTTableView::updateColorCategoryOption() {
    updateLegend();
    const std::string key = CurrentColorCategory();
    for (const auto& tile : btnElementCells_) tile->updateColorCategoryOption(key);
}

// The legend is refreshed too, since its temperature ranges are written in the chosen unit.
void ZRPTTableView::updateTemperatureOption() {
    updateLegend();
    const int unit = CurrentTemperatureUnit();
    for (const auto& tile : btnElementCells_) tile->updateTemperatureOption(unit);
}

// Passes the filter on to the tiles only; legend, focus marker and an open bubble stay as they
// are.
void ZRPTTableView::filterElementCellWithValue(std::string_view categoryName) {
    for (const auto& tile : btnElementCells_) tile->filterElementCellWithValue(categoryName);
}

// May be called with no bubble open. Dropping the pointer makes a second call harmless and leaves
// room for the next bubble.
void ZRPTTableView::closeBubble(bool animated) {
    if (!bubble_) return;
    bubble_->dismissAnimated(animated);
    bubble_.reset();
}

// Closes the previous bubble before opening another, so bubble_ holds one at most. The focus
// marker moves before the lookup, so a position without an element is still marked but opens
// nothing.
void ZRPTTableView::pressElementCellButton(ZRPTElementCellButton& tile) {
    closeBubble(true);
    imgViewFocusCell_->setFrame(tile.frame());
    imgViewFocusCell_->setHidden(false);
    const auto element = ElementAtPosition(hcElements_, tile.tag());
    if (!element) return;
    // The information card is created on the first tap and refilled afterwards; only the bubble
    // around its view is new each time.
    if (!elementInfo_) {
        elementInfo_ = std::make_shared<ZRPTElementInfoPopoverController>(*element);
    } else {
        elementInfo_->setElementInfo(element);
    }
    elementInfo_->view()->setFrame({0, 0, ZRPTElementInfoPopoverController::kWidth, ZRPTElementInfoPopoverController::kHeight});
    bubble_ = std::make_shared<ui::BubbleView>(elementInfo_->view());
    bubble_->setDelegate(this);
    bubble_->setBackgroundColor(ui::Color::whiteColor());
    bubble_->setTextColor(ui::Color::black());
    // The animation is drawn at random, so two taps on the same tile may look different.
    bubble_->setAnimation(foundation::sharedRandom().uniformInt(2) == 0 ? ui::BubbleAnimation::Slide
                                                                         : ui::BubbleAnimation::Pop);
    bubble_->presentPointingAtView(&tile, this, true);
}

void ZRPTTableView::tapAndHoldElementCellButton(ZRPTElementCellButton& tile) {
    imgViewFocusCell_->setFrame(tile.frame());
    imgViewFocusCell_->setHidden(false);
    foundation::Dictionary info;
    // Tags count from 0 and atomic numbers from 1: tile 0 reports 1. This holds only while the
    // element array is ordered by atomic number without gaps.
    info.set("atomicNumber", tile.tag() + 1);
    foundation::NotificationCenter::defaultCenter().post(kNotifyShowCopyableElementProperties, this, info);
}

// A touch that reaches the table itself closes the bubble; it is then passed on for the usual
// handling.
void ZRPTTableView::touchesBegan(const ui::TouchList& touches, const ui::Event& event) {
    closeBubble(true);
    ui::View::touchesBegan(touches, event);
}

// bubble_ is left set because releasing it here could destroy the bubble while its own call is
// still running. The next closeBubble dismisses it again and lets go of it.
void ZRPTTableView::bubbleViewWasDismissedByUser(ui::BubbleView& bubble) {
    // The bubble closed itself; it stays ours until the next tap or touch.
    bubble.dismissAnimated(true);
}

// ---------------------------------------------------------------- the screen

ZRPTTableViewController::ZRPTTableViewController(ElementArray elements) : hcElements_(std::move(elements)) {
    // The observers exist from construction on, so a notification can arrive before loadView has
    // made the table; both handlers test periodicTableView_ for that reason.
    auto& centre = foundation::NotificationCenter::defaultCenter();
    colorObserver_ = centre.addObserver(this, kNotifyUpdateOptionColorCategoryChanged,
                                        [this](const foundation::Notification&) { updateOptionColorCategoryChanged(); });
    temperatureObserver_ = centre.addObserver(this, kNotifyUpdateOptionTemperatureChanged,
                                              [this](const foundation::Notification&) { updateOptionTemperatureChanged(); });
}

void ZRPTTableViewController::loadView() {
    const bool tall = ui::IsTallPhoneScreen();
    const ui::Rect screen = ui::Screen::main().bounds();
    // The longer side is taken as the width whichever way the screen reports its bounds, because
    // the table is laid out for landscape.
    const double longSide = std::max(screen.width(), screen.height());
    const double tableWidth = tall ? 568 : 480;
    auto view = std::make_shared<ui::View>(ui::Rect(0, 0, longSide, 320));
    view->setBackgroundColor(ui::Color(0.24, 0.24, 0.24, 1));
    // Centres the table on wider screens: 568 points on a width of 667 start at x = 49.5.
    // Background and table share this frame, so tile coordinates fit the picture without any
    // further offset.
    const double x0 = (view->bounds().width() - tableWidth) / 2;

    auto background = std::make_shared<ui::ImageView>(ui::Rect(x0, 0, tableWidth, 320));
    background->setImage(PeriodicImage("periodictable_bg.png"));
    background->setUserInteractionEnabled(true);
    view->addSubview(background);

    periodicTableView_ = std::make_shared<ZRPTTableView>(ui::Rect(x0, 0, tableWidth, 320), hcElements_);
    view->addSubview(periodicTableView_);

    btnBack_ = ui::Button::create(ui::ButtonType::Custom, {0, 0, 36, 51});
    btnBack_->setImage(PeriodicImage("back_btn.png"), ui::kControlStateNormal);
    btnBack_->setShowsTouchWhenHighlighted(true);
    btnBack_->addTarget(this, [this](ui::Control&, const ui::Event*) { onTouchBtnBack(); }, ui::kControlEventTouchUpInside);
    // The two buttons show arrows and gears only: named, a screen reader
    // (and anything that finds controls by name) can tell them.
    ui::SetAccessibilityName(*btnBack_, LanguageManager::shared().getText("kBack", "Menu", "Back"));
    btnBack_->setLeadsBack(true);
    // Both buttons are children of the table, not of the outer view, so they move with it when it
    // is centred.
    periodicTableView_->addSubview(btnBack_);

    // The x values put the button flush with the table's right edge: 532 + 36 = 568 and 444 + 36 =
    // 480.
    btnOption_ = ui::Button::create(ui::ButtonType::Custom, {tall ? 532.0 : 444.0, 0, 36, 51});
    btnOption_->setImage(PeriodicImage("option_btn.png"), ui::kControlStateNormal);
    btnOption_->setShowsTouchWhenHighlighted(true);
    btnOption_->addTarget(this, [this](ui::Control&, const ui::Event*) { onTouchBtnOption(); },
                          ui::kControlEventTouchUpInside);
    ui::SetAccessibilityName(*btnOption_, LanguageManager::shared().getText("kTextPT_Options", "Periodic Table", "Options"));
    periodicTableView_->addSubview(btnOption_);
    setView(view);
}

void ZRPTTableViewController::onTouchBtnBack() { dismissModalViewController(true); }

// Plain Escape acts as the back button. While another screen is presented over this one the key is
// still reported as handled, but nothing closes. Escape with a modifier, like other keys, goes to
// the base class.
bool ZRPTTableViewController::keyDown(const ui::KeyPress& key) {
    if (key.key != ui::Key::Escape || key.modifiers != 0) return ui::ViewController::keyDown(key);
    if (!modalViewController()) onTouchBtnBack();
    return true;
}

void ZRPTTableViewController::onTouchBtnOption() {
    // The options page and its navigation controller are built on first use and then presented
    // again. Reuse works because the page reads the settings anew whenever it appears.
    if (!optionViewController_) {
        optionViewController_ = std::make_shared<ZRPTOptionViewController>(kOptionScreenModal);
        auto navigation = std::make_shared<ui::NavigationController>(optionViewController_);
        navigation->navigationBar().setBarStyle(ui::BarStyle::Black);
        optionNavigation_ = navigation;
    }
    presentModalViewController(optionNavigation_, false);
}

void ZRPTTableViewController::updateOptionColorCategoryChanged() {
    if (periodicTableView_) periodicTableView_->updateColorCategoryOption();
}

void ZRPTTableViewController::updateOptionTemperatureChanged() {
    if (periodicTableView_) periodicTableView_->updateTemperatureOption();
}
