/*
 * Shows one element in full: its name, its tile and a scrolling list of property rows, either as a
 * tab or as a modal page. loadView sets the bar buttons for the screen mode and initViews builds
 * the rows from the kProperties table. A change of element goes through writeValues, a change of
 * orientation through updateInterfaceOrientation, and both end in fitValueFonts, since either can
 * make a title and its value collide. Opening the menu, the table or the copyable properties is
 * left to whoever observes the posted notifications.
 */
#include "periodic/element_detail_page.h"

#include "foundation/notification_center.h"
#include "graphics/text_layout.h"
#include "graphics/text_metrics.h"
#include "periodic/element_web_page.h"
#include "periodic/periodic_words.h"
#include "shell/language_manager.h"
#include "ui/bar_button_item.h"
#include "ui/gesture_recognizer.h"
#include "ui/label.h"
#include "ui/navigation_bar.h"
#include "ui/navigation_controller.h"
#include "ui/screen.h"
#include "shell/settings_store.h"

namespace {

// The key is the name under which the element's dictionary holds the value; the English title is
// also handed to the language manager as the text to fall back on.
struct PropertyRow {
    const char* title;  // in English
    const char* key;    // empty: made from several keys
    LanguageText text;  // the title in the current language
};
// The order here is the order on the page, and the index is the row number in propertyTitle,
// propertyValue and both label arrays. A new row needs kPropertyCount raised along with it: an
// array left short would end in rows with null titles.
constexpr std::array<PropertyRow, ZRPTElementDetailInfoViewController::kPropertyCount> kProperties{{
    {"Discovered", "yearOfDiscovery", {"kTextPT_Discovered", "Periodic Table"}},
    {"Category", "category", {"kTextPT_Category", "Periodic Table"}},
    {"Group, period, block", "", {"kTextPT_GroupPeriodBlock", "Periodic Table"}},
    {"Atomic weight", "atomicWeight", {"kTextPT_AtomicWeight", "Periodic Table"}},
    {"E configuration", "electronConfiguration", {"kTextPT_EConfiguration", "Periodic Table"}},
    {"E shells", "electronsPerShell", {"kTextPT_EShells", "Periodic Table"}},
    {"Phase", "phase", {"kTextPT_Phase", "Periodic Table"}},
    {"Density", "density", {"kTextPT_Density", "Periodic Table"}},
    {"Melting point", "meltingPointC", {"kTextPT_MeltingPoint", "Periodic Table"}},
    {"Boiling point", "boilingPointC", {"kTextPT_BoilingPoint", "Periodic Table"}},
    {"Molar heat capacity", "molarHeatCapacity", {"kTextPT_MolarHeatCapacity", "Periodic Table"}},
    {"Ionic charge", "ionicCharge", {"kTextPT_IonicCharge", "Periodic Table"}},
    {"Oxidation states", "oxidationStates", {"kTextPT_OxidationStates", "Periodic Table"}},
    {"Electronegativity(Pauling scale)", "electronegativity", {"kTextPT_ElectronegativityPauling", "Periodic Table"}},
    {"1st ionization energies", "1stIonizationEnergies", {"kTextPT_FirstIonizationEnergies", "Periodic Table"}},
    {"Crystal structure", "crystalStructure", {"kTextPT_CrystalStructure", "Periodic Table"}},
}};

std::shared_ptr<ui::Label> rowLabel(const ui::Rect& frame, const ui::Font& font, ui::TextAlignment alignment) {
    auto label = std::make_shared<ui::Label>(frame);
    label->setTextColor(ui::Color::black());
    label->setBackgroundColor(ui::Color::clear());
    label->setFont(font);
    label->setTextAlignment(alignment);
    return label;
}

}  // namespace

ZRPTElementDetailInfoViewController::ZRPTElementDetailInfoViewController(ElementDictionary element, int screenMode)
    : dictElementInfo_(std::move(element)), screenMode_(screenMode) {}

// The row is not checked and must lie between 0 and kPropertyCount - 1. The title is the English
// one, whatever the current language.
const char* ZRPTElementDetailInfoViewController::propertyTitle(int row) {
    return kProperties[static_cast<std::size_t>(row)].title;
}

// The row with the empty key joins three values, giving for example "8, 4, d". Melting and boiling
// points take their own path because their text depends on the chosen unit; the other values are
// shown as stored, apart from what ShownDataWord does to them.
std::string ZRPTElementDetailInfoViewController::propertyValue(const ElementDictionary& element, int row) {
    const PropertyRow& property = kProperties[static_cast<std::size_t>(row)];
    const std::string key = property.key;
    if (key.empty())
        return element.get("group").toString() + ", " + element.get("period").toString() + ", " + element.getString("block");
    if (IsTemperatureCategory(key)) return ShownPhaseChangePoint(element, key);
    return ShownDataWord(element.getString(key));
}

// The tab stays in portrait, so the landscape width matters for the modal page.
unsigned ZRPTElementDetailInfoViewController::supportedInterfaceOrientations() const {
    if (screenMode_ == kDetailScreenTab)
        return ui::kInterfaceOrientationMaskPortrait | ui::kInterfaceOrientationMaskPortraitUpsideDown;
    return ui::kInterfaceOrientationMaskAll;
}

void ZRPTElementDetailInfoViewController::loadView() {
    auto view = std::make_shared<ui::View>(ui::Screen::main().applicationFrame());
    view->setBackgroundColor(ui::Color::white(222.0 / 255));
    view->addGestureRecognizer(std::make_shared<ui::LongPressGestureRecognizer>(this, [this](ui::GestureRecognizer& recognizer) {
        // Once per press: act when the press is recognised.
        if (recognizer.state() == ui::GestureRecognizer::State::Began) tapAndHoldElementCellButton();
    }));
    setTitle(LanguageManager::shared().getText("kTextPT_Element", "Periodic Table", "Element"));
    navigationItem().setTitle(ElementName(dictElementInfo_));
    // The modal page can be closed and leads on to the web page; the tab has nothing to close and
    // offers the module's menu and the table instead.
    if (screenMode_ == kDetailScreenModal) {
        navigationItem().setLeftBarButtonItem(
            std::make_shared<ui::BarButtonItem>(LanguageManager::shared().getText("kDone", "More", "Done"), ui::BarButtonItemStyle::Bordered, [this](ui::BarButtonItem&) { onDone(); }));
        navigationItem().setRightBarButtonItem(std::make_shared<ui::BarButtonItem>(
            LanguageManager::shared().getText("kTextPT_More", "Periodic Table", "More"), ui::BarButtonItemStyle::Bordered,
            [this](ui::BarButtonItem&) { onShowMoreElementInfoOnWeb(); }));
    } else if (screenMode_ == kDetailScreenTab) {
        navigationItem().setLeftBarButtonItem(
            std::make_shared<ui::BarButtonItem>(LanguageManager::shared().getText("kMenu", "Menu", "Menu"),
                                                ui::BarButtonItemStyle::Bordered, [this](ui::BarButtonItem&) { onMenu(); }));
        navigationItem().setLeftButtonLeadsBack(false);  // the module's menu, not a way back
        navigationItem().setRightBarButtonItem(
            std::make_shared<ui::BarButtonItem>(LanguageManager::shared().getText("kTextPT_Table", "Periodic Table"), ui::BarButtonItemStyle::Bordered, [this](ui::BarButtonItem&) { onTable(); }));
    }
    // The view has to be set before initViews, which takes its bounds and adds the scroll view to
    // it.
    setView(view);
    initViews();
}

// Builds the subviews once, at the width for the orientation at hand; updateInterfaceOrientation
// repeats the same positions later, so a number changed here must be changed there too.
void ZRPTElementDetailInfoViewController::initViews() {
    const double w = screenMode_ == kDetailScreenModal && ui::Screen::main().orientation() == ui::InterfaceOrientation::Landscape
                         ? 480
                         : 320;
    scrollViewElement_ = std::make_shared<ui::ScrollView>(view()->bounds());
    scrollViewElement_->setBackgroundColor(ui::Color::clear());
    scrollViewElement_->setShowsHorizontalScrollIndicator(false);
    scrollViewElement_->setIndicatorStyle(ui::ScrollIndicatorStyle::White);
    scrollViewElement_->setScrollsToTop(true);
    scrollViewElement_->setAutoresizingMask(ui::kAutoresizingFlexibleWidth | ui::kAutoresizingFlexibleHeight);
    scrollViewElement_->setCanCancelContentTouches(false);
    // The height holds the rows: row 15 starts at 75 + 30 * 15 = 525 and ends at 548, within 560.
    // Another row would start at 555 and need more height.
    scrollViewElement_->setContentSize({w, 560});
    scrollViewElement_->setClipsToBounds(true);
    scrollViewElement_->setScrollEnabled(true);
    scrollViewElement_->setDelegate(this);
    view()->addSubview(scrollViewElement_);

    lbElementName_ = rowLabel({10, 10, 240, 40}, ui::Font::boldSystem(24), ui::TextAlignment::Left);
    lbElementName_->setAdjustsFontSizeToFitWidth(true);
    lbElementName_->setMinimumFontSize(16);
    lbElementName_->setText(ElementName(dictElementInfo_));
    scrollViewElement_->addSubview(lbElementName_);

    // The tile is 66 wide and starts at w - 76, which leaves a margin of 10 on the right: 244 to
    // 310 in portrait.
    elementCell_ = std::make_shared<ZRPTElementCellButton>(ui::Rect(w - 76, 4, 66, 66), dictElementInfo_);
    // The mode is set after construction because it moves labels that the tile's constructor
    // makes.
    elementCell_->setMode(kElementCellModeDetail);
    // The tile is for display here, so it should not react to a touch as a button.
    elementCell_->setUserInteractionEnabled(false);
    scrollViewElement_->addSubview(elementCell_);

    for (int i = 0; i < kPropertyCount; ++i) {
        // Title and value get the same frame, one aligned left and the other right, so nothing but
        // their type size keeps them apart.
        const ui::Rect frame(10, 75 + 30.0 * i, w - 20, 23);
        auto title = rowLabel(frame, ui::Font::boldSystem(16), ui::TextAlignment::Left);
        const PropertyRow& row = kProperties[static_cast<std::size_t>(i)];
        title->setText(LanguageManager::shared().getText(row.text.key, row.text.module, row.title));
        auto value = rowLabel(frame, ui::Font::system(16), ui::TextAlignment::Right);
        scrollViewElement_->addSubview(title);
        scrollViewElement_->addSubview(value);
        elementPropertyTitles_[static_cast<std::size_t>(i)] = title;
        elementPropertyValues_[static_cast<std::size_t>(i)] = value;
    }
    // Comes last because it writes to the value labels stored by the loop.
    writeValues();
}

// The texts must be in place before the fonts are fitted, since fitting measures them.
void ZRPTElementDetailInfoViewController::writeValues() {
    for (int i = 0; i < kPropertyCount; ++i)
        elementPropertyValues_[static_cast<std::size_t>(i)]->setText(propertyValue(dictElementInfo_, i));
    fitValueFonts();
}

void ZRPTElementDetailInfoViewController::fitValueFonts() {
    // A row's title and value share its width: when they would run into
    // each other ("Electronegativity(Pauling scale)" beside "1.83" in
    // portrait), the value takes smaller type first (down to 13 points),
    // then the title (down to 11).
    auto width = [](const std::string& text, const ui::Font& font) {
        // The box is far larger than any row, so the result is the natural width of the text on
        // one line, neither wrapped nor cut.
        return gfx::measureText(gfx::defaultTextMetrics(), text, font, {1e6, 1e6}, gfx::LineBreakMode::Clip).width;
    };
    for (int i = 0; i < kPropertyCount; ++i) {
        ui::Label& title = *elementPropertyTitles_[static_cast<std::size_t>(i)];
        ui::Label& value = *elementPropertyValues_[static_cast<std::size_t>(i)];
        // The width is taken from the value's frame, as that is the one updated on rotation; the
        // title keeps the frame it was made with.
        const double rowWidth = value.frame().width(), gap = 8;
        // Both sizes start at 16 on each call, so type that was reduced for a long value grows
        // back for a shorter one or a wider row.
        double valueSize = 16, titleSize = 16;
        // In portrait the row is 300 wide, so title and value may take 292 together beside the gap
        // of 8. The value can shrink in six steps of half a point.
        while (valueSize > 13 && width(title.text(), ui::Font::boldSystem(titleSize)) +
                                         width(value.text(), ui::Font::system(valueSize)) + gap > rowWidth)
            valueSize -= 0.5;
        // Runs on only if the value has already reached 13. If the texts still do not fit with the
        // title at 11, the loop ends and those sizes are used.
        while (titleSize > 11 && width(title.text(), ui::Font::boldSystem(titleSize)) +
                                         width(value.text(), ui::Font::system(valueSize)) + gap > rowWidth)
            titleSize -= 0.5;
        value.setFont(ui::Font::system(valueSize));
        title.setFont(ui::Font::boldSystem(titleSize));
    }
}

// Can be called before the view is loaded: the element is then just kept, and loadView reads it
// when it builds the labels.
void ZRPTElementDetailInfoViewController::updateDisplayDetailElement(const ElementDictionary& element) {
    dictElementInfo_ = element;
    navigationItem().setTitle(ElementName(element));
    if (!isViewLoaded()) return;
    lbElementName_->setText(ElementName(element));
    elementCell_->setElementInfo(element);
    writeValues();
}

// The screen may have turned while the page was hidden, so the layout is brought up to date before
// it shows.
void ZRPTElementDetailInfoViewController::viewWillAppear(bool animated) {
    updateInterfaceOrientation(ui::Screen::main().orientation());
    ui::ViewController::viewWillAppear(animated);
}

// The orientation passed in is the one being turned to, so it is used in place of the screen's
// own.
void ZRPTElementDetailInfoViewController::willRotateToInterfaceOrientation(ui::InterfaceOrientation orientation) {
    updateInterfaceOrientation(orientation);
}

// Places the parts whose position depends on the width, 480 in landscape and 320 in portrait. The
// titles start at the left edge in both and are not moved.
void ZRPTElementDetailInfoViewController::updateInterfaceOrientation(ui::InterfaceOrientation orientation) {
    if (!isViewLoaded()) return;
    const double w = orientation == ui::InterfaceOrientation::Landscape ? 480 : 320;
    scrollViewElement_->setFrame(view()->bounds());
    scrollViewElement_->setContentSize({w, 560});
    elementCell_->setFrame({w - 76, 4, 66, 66});
    for (int i = 0; i < kPropertyCount; ++i)
        elementPropertyValues_[static_cast<std::size_t>(i)]->setFrame({10, 75 + 30.0 * i, w - 20, 23});
    // A wider row may allow larger type and a narrower one may need smaller.
    fitValueFonts();
}

// Inside a navigation controller it is that controller which was presented, so it does the
// dismissing. The cast gives both branches of the conditional the common base type.
void ZRPTElementDetailInfoViewController::onDone() {
    ui::ViewController* presented = navigationController() ? static_cast<ui::ViewController*>(navigationController()) : this;
    presented->dismissModalViewController(false);
}

// The web page and its navigation controller are made on first use and kept for later visits.
void ZRPTElementDetailInfoViewController::onShowMoreElementInfoOnWeb() {
    if (!eiWebViewController_) {
        eiWebViewController_ = std::make_shared<ZRPTElementInfoWebViewController>();
        auto navigation = std::make_shared<ui::NavigationController>(eiWebViewController_);
        navigation->navigationBar().setBarStyle(ui::BarStyle::Black);
        webNavigation_ = navigation;
    }
    // Set on each visit, because the page may have moved to another element since the last one.
    eiWebViewController_->setElementInfo(dictElementInfo_);
    ui::ViewController* presenter = navigationController() ? static_cast<ui::ViewController*>(navigationController()) : this;
    presenter->presentModalViewController(webNavigation_, true);
}

void ZRPTElementDetailInfoViewController::onMenu() {
    foundation::NotificationCenter::defaultCenter().post(kNotifyOpenZorvexMenu, this);
}

void ZRPTElementDetailInfoViewController::onTable() {
    foundation::NotificationCenter::defaultCenter().post(kNotifyOpenPeriodicTable, this);
}

// Sends just the atomic number, with the page's view as the notification's object; the observer
// has to look the element up by that number.
void ZRPTElementDetailInfoViewController::tapAndHoldElementCellButton() {
    foundation::Dictionary info;
    info.set("atomicNumber", dictElementInfo_.getInt("atomicNumber"));
    foundation::NotificationCenter::defaultCenter().post(kNotifyShowCopyableElementProperties, view().get(), info);
}
