/*
 * Runs the settings page: a grouped table whose rows hold switches, sliders, segmented controls or
 * links to sub-pages. A row's tag, made from its section and row, decides which cell is built,
 * which setting it shows and which action a control calls. Actions store their value at once
 * through keep, and some also update the running app or post a notification. Sub-pages are held
 * while they are open and released when this page appears again, which also reloads the table.
 * Closing the page tells the modules to refresh and moves the recorded output mode on to the
 * current one.
 */
#include "app/settings_controller.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>

#include "app/app_delegate.h"
#include "app/module_order_controller.h"
#include "app/sound_skin_pages.h"
#include "foundation/notification_center.h"
#include "shell/app_notifications.h"
#include "shell/language_manager.h"
#include "shell/language_names.h"
#include "shell/settings_store.h"
#include "shell_ui/language_view_controller.h"
#include "ui/label.h"
#include "ui/screen.h"
#include "ui/window.h"

namespace {

// A control's tag names its row: section * 10 + row.
constexpr int tagOf(int section, int row) { return section * 10 + row; }

// Tags stay unique only while a section has at most ten rows: section 1, row 3 gives 13, but a row
// 10 there would give 20, the tag of section 2, row 0.
constexpr int kDecimalsRow = tagOf(ZRSettingsController::kSectionGeneral, 1);
constexpr int kMaxLengthRow = tagOf(ZRSettingsController::kSectionGeneral, 2);
constexpr int kOutputModeRow = tagOf(ZRSettingsController::kSectionGeneral, 3);
constexpr int kFractionRow = tagOf(ZRSettingsController::kSectionGeneral, 4);
// Tags of the labels inside a row (row tags are 1 to 41, so these stand apart).
constexpr int kTitleLabelTag = 101;
constexpr int kValueLabelTag = 102;
// Where every row's own title starts, and the margin its controls keep from
// the right edge: the inset of the rows that show the table's own text.
constexpr double kRowInset = 10;

// The range serves twice: as the slider's ends and as the limits a stored value is clamped to
// before it is shown.
struct SliderRow {
    int tag;
    LanguageText title;
    const char* setting;
    double minimum, maximum;
};
// sliderCell picks these by position, the decimals row first, so the order must not change.
const SliderRow kSliderRows[] = {
    {kDecimalsRow, LanguageText{"kZR_Setting_Decimal", "Settings"}, kSetting_DecimalDigitsInFix, 0, 32},
    {kMaxLengthRow, LanguageText{"kMax", "Settings"}, kSetting_MaxLengthOfScientificResult, 8, 32},
};

// For both rows the index of the chosen segment is the number stored under the setting.
struct SegmentRow {
    int tag;
    LanguageText title;
    const char* setting;
    std::vector<std::string> segments;
};
// The rows are built on the first call and live until the process ends, so the returned reference
// stays valid. A tag other than the output mode's gets the fraction row.
const SegmentRow& segmentRow(int tag) {
    static const SegmentRow rows[] = {
        {kOutputModeRow, LanguageText{"kZR_Setting_Output", "Settings"}, kSetting_OutputMode, {"Europa", "USA", "France"}},
        {kFractionRow, LanguageText{"kZR_Setting_Fraction_deno", "Settings"}, kSetting_FractionDenominator,
         {"1/10^3", "1/10^6", "1/10^9"}},
    };
    return tag == kOutputModeRow ? rows[0] : rows[1];
}

struct SwitchRow {
    int tag;
    LanguageText title;
};
// These give the titles only. A new switch row also needs a case in the switch handler and a line
// reading its state, both in switchCell.
const SwitchRow kSwitchRows[] = {
    {tagOf(ZRSettingsController::kSectionOrder, 1), LanguageText{"kZR_Setting_Function", "Settings"}},
    {tagOf(ZRSettingsController::kSectionGeneral, 0), LanguageText{"kZR_Setting_Enablefunction", "Settings"}},
    {tagOf(ZRSettingsController::kSectionSound, 0), LanguageText{"kZR_Setting_EnableKeySound", "Settings"}},
};

// Indexed directly by section number, so the order here must follow the order of the sections.
const LanguageText kSectionTitles[] = {
    LanguageText{"kOrder", "Settings"},
    LanguageText{"kGeneral", "Settings"},
    LanguageText{"kScientificCalculatorSkin", "Settings"},
    LanguageText{"kKeyboardSound", "Settings"},
    LanguageText{"kLanguage", "Settings"},
};

std::shared_ptr<ui::Label> makeLabel(const ui::Rect& frame) {
    auto label = std::make_shared<ui::Label>(frame);
    label->setBackgroundColor(std::nullopt);
    label->setOpaque(false);
    label->setFont(InterfaceFont.withSize(16));
    return label;
}

// Creates an empty dictionary on first use if none exists, so callers can hold a reference without
// checking.
foundation::Dictionary& settings() {
    if (!SettingsDictionary) SettingsDictionary = foundation::Dictionary();
    return *SettingsDictionary;
}

// A control's change is on disk as it is made: a process that ends without
// a quit keeps it.
void keep(const char* key, foundation::Value value) {
    // Called for its side effect: the dictionary must exist before the value is kept.
    settings();
    KeepSetting(key, std::move(value));
}

// The sound switch shows on only for a stored text whose integer value (its
// leading digits, as a text's integer value reads) is 1.
bool keySoundSwitchOn() {
    // A value that isn't text counts as on only if it is the integer 1. For text, "1", " +1" and
    // "01" are on, while "12", "-1" and blank text are off.
    const foundation::Value& v = settings().get(kSetting_EnablePlaySound);
    const std::string* text = v.asString();
    if (!text) return v.asInt() && *v.asInt() == 1;
    size_t i = text->find_first_not_of(" \t");
    if (i == std::string::npos) return false;
    if ((*text)[i] == '+') ++i;
    long long value = 0;
    // Stopping once the value reaches 10 keeps a long run of digits from overflowing; by then it
    // can't be 1 any more.
    for (; i < text->size() && std::isdigit(static_cast<unsigned char>((*text)[i])) && value < 10; ++i)
        value = value * 10 + ((*text)[i] - '0');
    return value == 1 && (i == text->size() || !std::isdigit(static_cast<unsigned char>((*text)[i])));
}

}  // namespace

// Cuts at the last dot only: "a.b.wav" gives "a.b". A name without a dot, or whose only dot comes
// first, as in ".wav", is returned whole.
std::string SoundDisplayName(const std::string& fileName) {
    const size_t dot = fileName.rfind('.');
    return dot == std::string::npos || dot == 0 ? fileName : fileName.substr(0, dot);
}

// The skin's stored name is itself the key of its translated text.
std::string SkinDisplayName(const std::string& skinName) {
    return LanguageManager::shared().getText(skinName, "Settings", skinName);
}

ZRSettingsController::ZRSettingsController() = default;
ZRSettingsController::~ZRSettingsController() = default;

void ZRSettingsController::loadView() {
    const ui::Rect screen = ui::Screen::main().bounds();
    setTitle(LanguageManager::shared().getText("kSettings", "Settings"));
    auto page = std::make_shared<ui::View>(ui::Rect(0, 0, screen.width(), screen.height() - 44));
    setView(page);
    // The back button's handler holds the controller weakly, since the controller owns the
    // navigation item and a strong reference would keep both alive. weak_from_this works only if a
    // shared_ptr owns the controller; otherwise the lock fails and the button does nothing.
    std::weak_ptr<ui::ViewController> weak = weak_from_this();
    navigationItem().setLeftBarButtonItem(MakeBackBarButtonItem([weak] {
        if (auto self = weak.lock()) static_cast<ZRSettingsController*>(self.get())->close();
    }));
    tableView_ = std::make_shared<ui::TableView>(page->bounds(), ui::TableViewStyle::Grouped);
    tableView_->setAutoresizingMask(ui::kAutoresizingFlexibleWidth | ui::kAutoresizingFlexibleHeight);
    tableView_->setDataSource(this);
    tableView_->setDelegate(this);
    page->addSubview(tableView_);
    // The modules' numbers are grouped in the mode in force now.
    RecordedOutputMode = static_cast<int>(settings().getInt(kSetting_OutputMode));
}

// Also runs on return from a sub-page. Releasing the page here makes didSelectRowAtIndexPath build
// a new one on the next tap, and the reload picks up what was chosen there.
void ZRSettingsController::viewDidAppear(bool animated) {
    NavigatedPage::viewDidAppear(animated);
    // A sub-page is made afresh at every visit, and its choice shows here.
    if (m_pSoundSettingViewCtrl_) {
        m_pSoundSettingViewCtrl_.reset();
    } else if (m_pSkinSettingViewCtrl_) {
        m_pSkinSettingViewCtrl_.reset();
    } else if (m_pQuickLaunchSettingViewCtrl_) {
        m_pQuickLaunchSettingViewCtrl_.reset();
    } else if (m_pLanguageViewCtrl_) {
        m_pLanguageViewCtrl_.reset();
    } else if (m_pModulerOrder_) {
        m_pModulerOrder_.reset();
    }
    if (tableView_) tableView_->reloadData();
}

// Ends the visit in a fixed order: leave the page, let the modules react to the changed settings,
// and only then move the recorded mode forward.
void ZRSettingsController::close() {
    if (hasNavController()) CloseWindowPage(*navController());
    auto& centre = foundation::NotificationCenter::defaultCenter();
    // Posted before RecordedOutputMode is overwritten, so that handlers can still tell which mode
    // the shown numbers were grouped in.
    centre.post(kNotifyUpdateLEDSettingChanged);
    // The modules have now regrouped their numbers for the current mode; a
    // later change in this session must start from this one, not from the
    // mode the page was built with.
    RecordedOutputMode = static_cast<int>(settings().getInt(kSetting_OutputMode));
    // The flag is cleared after the post, so a later visit that leaves the order alone doesn't
    // refresh the status bar again.
    if (ModuleOrderChanged) centre.post(kUpdateStatusBar);
    ModuleOrderChanged = false;
    if (ui::Window* window = ui::Window::keyWindow())
        ui::AnimateTransition(*window, ui::TransitionType::Reveal, ui::TransitionSubtype::FromBottom);
}

// Titles and cell texts are looked up when they are set, so a new language appears only once they
// are set again. Whichever sub-page is held gets the call too, and the reload rebuilds the rows.
void ZRSettingsController::updateLanguage() {
    setTitle(LanguageManager::shared().getText("kSettings", "Settings"));
    if (m_pLanguageViewCtrl_) m_pLanguageViewCtrl_->updateLanguage();
    if (m_pSkinSettingViewCtrl_) m_pSkinSettingViewCtrl_->updateLanguage();
    if (m_pModulerOrder_) m_pModulerOrder_->updateLanguage();
    if (m_pSoundSettingViewCtrl_) m_pSoundSettingViewCtrl_->updateLanguage();
    if (tableView_) tableView_->reloadData();
}

// ---------------------------------------------------------------- control actions

void ZRSettingsController::switchOnOffShowQuickBtn(const ui::Switch& sender) {
    // Stored first, then applied to the main view if there is one, so the change shows without a
    // restart.
    keep(kSetting_OnOffQuickSelFuntion, sender.isOn());
    if (ZorvexAppDelegate* app = TheAppDelegate())
        if (app->mainViewController()) app->mainViewController()->showQuickSelFnc(sender.isOn());
}

void ZRSettingsController::switchOnOffHelp(const ui::Switch& sender) {
    keep(kSetting_EnableVisualFunctionHelp, sender.isOn());
}

namespace {

void storeSliderValue(const ui::Slider& slider, const char* setting) {
    const int value = static_cast<int>(std::floor(slider.value()));
    keep(setting, value);
    // The value label sits beside the slider in the same row.
    if (ui::View* row = slider.superview())
        if (auto* label = dynamic_cast<ui::Label*>(row->viewWithTag(kValueLabelTag))) label->setText(std::to_string(value));
}

}  // namespace

void ZRSettingsController::sliderAction(const ui::Slider& sender) { storeSliderValue(sender, kSetting_DecimalDigitsInFix); }

void ZRSettingsController::sliderAction2(const ui::Slider& sender) {
    storeSliderValue(sender, kSetting_MaxLengthOfScientificResult);
}

void ZRSettingsController::changeOutputMode(const ui::SegmentedControl& sender) {
    const int index = sender.selectedSegmentIndex();
    // Segments 0 and 1 are stored as they are, and any other index as 2.
    keep(kSetting_OutputMode, index == 0 ? 0 : index == 1 ? 1 : 2);
    // The notification must follow the store, as listeners that read the setting would otherwise
    // get the old format.
    foundation::NotificationCenter::defaultCenter().post(kNumberFormatDidChangeNotification);
}

void ZRSettingsController::changeFraction(const ui::SegmentedControl& sender) {
    keep(kSetting_FractionDenominator, sender.selectedSegmentIndex());
}

// Stored as the text "1" or "0", where the other switches store a boolean; keySoundSwitchOn reads
// this form back. KeySoundOn is set as well, so the running flag agrees with the stored one.
void ZRSettingsController::changeSoundState(const ui::Switch& sender) {
    keep(kSetting_EnablePlaySound, sender.isOn() ? "1" : "0");
    KeySoundOn = sender.isOn();
    if (tableView_) tableView_->reloadData();
}

// ---------------------------------------------------------------- table

int ZRSettingsController::numberOfSectionsInTableView(ui::TableView&) { return 5; }

int ZRSettingsController::numberOfRowsInSection(ui::TableView&, int section) {
    // Row counts in the order of kSectionTitles, 11 rows in all. A change here needs matching
    // cases in cellForRowAtIndexPath and, for a row that opens a page, in didSelectRowAtIndexPath.
    static const int rows[] = {2, 5, 1, 2, 1};
    return section >= 0 && section < 5 ? rows[section] : 0;
}

std::optional<std::string> ZRSettingsController::titleForHeaderInSection(ui::TableView&, int section) {
    if (section < 0 || section >= 5) return std::nullopt;
    return LanguageManager::shared().getText(kSectionTitles[section]);
}

std::optional<double> ZRSettingsController::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath& path) {
    // The slider and segment rows are taller because their title sits above the control instead of
    // beside it.
    return path.section == kSectionGeneral && path.row >= 1 ? 60 : 44;
}

std::shared_ptr<ui::TableViewCell> ZRSettingsController::cellForRowAtIndexPath(ui::TableView& table,
                                                                               const ui::IndexPath& path) {
    const foundation::Dictionary& s = settings();
    const LanguageManager& texts = LanguageManager::shared();
    switch (tagOf(path.section, path.row)) {
        case tagOf(kSectionOrder, 0): return textCell(table, texts.getText("kModulOrder", "Settings"));
        case tagOf(kSectionGeneral, 1):
        case tagOf(kSectionGeneral, 2): return sliderCell(table, path);
        case tagOf(kSectionGeneral, 3):
        case tagOf(kSectionGeneral, 4): return segmentCell(table, path);
        case tagOf(kSectionSkin, 0): return textCell(table, SkinDisplayName(s.getString(kSetting_Skin, kDefaultSkinName)));
        case tagOf(kSectionSound, 1): return textCell(table, SoundDisplayName(s.getString(kSetting_SoundFileName)));
        case tagOf(kSectionLanguage, 0):
            return textCell(table, LanguageOwnName(s.getString(kSetting_Language, "English")));
        // Eight of the 11 rows have a case above; the three left over are those of kSwitchRows. A
        // new row without its own case would also land here and get a switch.
        default: return switchCell(table, path);
    }
}

// Used for the rows that open a sub-page, hence the disclosure arrow. Cells are shared between
// these rows, so the text is set on each call.
std::shared_ptr<ui::TableViewCell> ZRSettingsController::textCell(ui::TableView& table, const std::string& text) {
    auto cell = table.dequeueReusableCellWithIdentifier("text");
    if (!cell) cell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Default, "text");
    cell->textLabel()->setFont(InterfaceFont.withSize(16));
    cell->textLabel()->setText(text);
    cell->setAccessoryType(ui::TableViewCellAccessoryType::DisclosureIndicator);
    return cell;
}

std::shared_ptr<ui::TableViewCell> ZRSettingsController::switchCell(ui::TableView& table, const ui::IndexPath& path) {
    auto cell = table.dequeueReusableCellWithIdentifier("switch");
    std::shared_ptr<ui::Switch> toggle;
    // A reused cell already carries its switch. It is recovered with shared ownership so that new
    // and reused switches take the same path below.
    if (cell && cell->accessoryView())
        toggle = std::dynamic_pointer_cast<ui::Switch>(cell->accessoryView()->shared_from_this());
    if (!cell) cell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Default, "switch");
    if (!toggle) {
        toggle = std::make_shared<ui::Switch>();
        // Attached once, when the switch is made. The handler reads the tag at the time of the
        // change, so it follows the cell to whatever row it is reused for.
        toggle->addTarget(this, [this](ui::Control& sender, const ui::Event*) {
            const auto& s = static_cast<const ui::Switch&>(sender);
            switch (sender.tag()) {
                case tagOf(kSectionOrder, 1): switchOnOffShowQuickBtn(s); break;
                case tagOf(kSectionGeneral, 0): switchOnOffHelp(s); break;
                case tagOf(kSectionSound, 0): changeSoundState(s); break;
                default: break;
            }
        }, ui::kControlEventValueChanged);
        cell->setAccessoryView(toggle);
        cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    }
    toggle->setWords(SwitchOnWord(), SwitchOffWord());  // the language may have changed since
    const int tag = tagOf(path.section, path.row);
    // Must be set on each reuse; with a stale tag the switch would change the setting of the row
    // it served before.
    toggle->setTag(tag);
    for (const SwitchRow& row : kSwitchRows)
        if (row.tag == tag) cell->textLabel()->setText(LanguageManager::shared().getText(row.title));
    cell->textLabel()->setFont(InterfaceFont.withSize(16));
    cell->textLabel()->setNumberOfLines(0);
    const foundation::Dictionary& s = settings();
    bool on = false;
    // The tag selects one of three sources; the sound row needs its own reader because its value
    // is stored as text.
    if (tag == tagOf(kSectionOrder, 1)) on = s.getBool(kSetting_OnOffQuickSelFuntion);
    if (tag == tagOf(kSectionGeneral, 0)) on = s.getBool(kSetting_EnableVisualFunctionHelp);
    if (tag == tagOf(kSectionSound, 0)) on = keySoundSwitchOn();
    toggle->setOn(on, false);
    return cell;
}

// Both slider rows share one kind of cell. The subviews are made once, and everything that differs
// between the rows (title, tag, range and value) is filled in afterwards on each call.
std::shared_ptr<ui::TableViewCell> ZRSettingsController::sliderCell(ui::TableView& table, const ui::IndexPath& path) {
    const int tag = tagOf(path.section, path.row);
    const SliderRow& row = tag == kDecimalsRow ? kSliderRows[0] : kSliderRows[1];
    auto cell = table.dequeueReusableCellWithIdentifier("slider");
    if (!cell) {
        cell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Default, "slider");
        cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
        auto title = makeLabel({kRowInset, 0, 280, 45});
        title->setAdjustsFontSizeToFitWidth(true);
        title->setTag(kTitleLabelTag);
        cell->contentView()->addSubview(title);
        auto slider = std::make_shared<ui::Slider>(ui::Rect(50, 28, 220, 35));
        slider->setContinuous(true);
        slider->addTarget(this, [this](ui::Control& sender, const ui::Event*) {
            const auto& s = static_cast<const ui::Slider&>(sender);
            // The slider's current tag decides which setting is written, as the same cell may
            // serve either row.
            s.tag() == kDecimalsRow ? sliderAction(s) : sliderAction2(s);
        }, ui::kControlEventValueChanged);
        cell->contentView()->addSubview(slider);
        // Starts where the slider ends, 50 + 220 = 270, and is 30 - 10 / 2 = 25 points wide.
        auto value = makeLabel({270, 25, 30 - kRowInset / 2, 35});
        value->setTextAlignment(ui::TextAlignment::Center);
        value->setTag(kValueLabelTag);
        cell->contentView()->addSubview(value);
    }
    auto* title = dynamic_cast<ui::Label*>(cell->contentView()->viewWithTag(kTitleLabelTag));
    auto* value = dynamic_cast<ui::Label*>(cell->contentView()->viewWithTag(kValueLabelTag));
    ui::Slider* slider = nullptr;
    // The slider is found by its type because its tag changes with the row, while the two labels
    // keep fixed tags.
    for (const auto& sub : cell->contentView()->subviews())
        if (auto* found = dynamic_cast<ui::Slider*>(sub.get())) slider = found;
    // A value stored out of range (a damaged or hand-edited file) shows as
    // the nearest one the slider can take.
    const int stored = static_cast<int>(std::clamp<long long>(settings().getInt(row.setting),
                                                              static_cast<long long>(row.minimum),
                                                              static_cast<long long>(row.maximum)));
    if (title) title->setText(LanguageManager::shared().getText(row.title));
    if (slider) {
        slider->setTag(tag);
        // The range goes in before the value, as a reused slider may still have the other row's
        // limits. In the row from 8 to 32 a stored 3 shows as 8 and a stored 40 as 32; the stored
        // number itself is not corrected here.
        slider->setMinimumValue(row.minimum);
        slider->setMaximumValue(row.maximum);
        slider->setValue(stored);
    }
    if (value) value->setText(std::to_string(stored));
    return cell;
}

std::shared_ptr<ui::TableViewCell> ZRSettingsController::segmentCell(ui::TableView& table, const ui::IndexPath& path) {
    const SegmentRow& row = segmentRow(tagOf(path.section, path.row));
    // The two rows have different segments, so each has its own reuse identifier. A reused cell
    // therefore already has the right segments and tag, and only the title and the selection need
    // refreshing.
    const std::string identifier = row.tag == kOutputModeRow ? "output" : "fraction";
    auto cell = table.dequeueReusableCellWithIdentifier(identifier);
    std::shared_ptr<ui::SegmentedControl> segments;
    if (!cell) {
        cell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Default, identifier);
        cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
        auto title = makeLabel({kRowInset, 0, 250, 25});
        title->setTag(kTitleLabelTag);
        cell->contentView()->addSubview(title);
        segments = std::make_shared<ui::SegmentedControl>(row.segments);
        // Runs from 100 to 100 + 190 = 290, which leaves the row inset free in a row 300 points
        // wide.
        segments->setFrame({100, 25, 200 - kRowInset, 32});
        segments->setTag(row.tag);
        segments->addTarget(this, [this](ui::Control& sender, const ui::Event*) {
            const auto& s = static_cast<const ui::SegmentedControl&>(sender);
            s.tag() == kOutputModeRow ? changeOutputMode(s) : changeFraction(s);
        }, ui::kControlEventValueChanged);
        cell->contentView()->addSubview(segments);
    }
    // Set for reused cells too, since the language may have changed since the cell was made.
    if (auto* title = dynamic_cast<ui::Label*>(cell->contentView()->viewWithTag(kTitleLabelTag)))
        title->setText(LanguageManager::shared().getText(row.title));
    if (auto* control = dynamic_cast<ui::SegmentedControl*>(cell->contentView()->viewWithTag(row.tag))) {
        int stored = static_cast<int>(settings().getInt(row.setting));
        // Output modes other than 1 and 2 show as the first segment. The check on the next line
        // does the same for the fraction row: with three segments, a stored 7 selects segment 0.
        if (row.tag == kOutputModeRow) stored = stored == 1 ? 1 : stored == 2 ? 2 : 0;
        if (stored < 0 || stored >= control->numberOfSegments()) stored = 0;
        control->setSelectedSegmentIndex(stored);
    }
    return cell;
}

// ---------------------------------------------------------------- navigation

void ZRSettingsController::push(std::shared_ptr<ui::ViewController> page) {
    // Does nothing without a page or a navigation controller. The move empties only this
    // parameter; the caller's member keeps its reference, which updateLanguage and viewDidAppear
    // rely on.
    if (page && hasNavController()) navController()->pushViewController(std::move(page), true);
}

// Opens the sub-page behind a text row. A page still held is pushed again rather than replaced, so
// there is at most one of each kind.
void ZRSettingsController::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) {
    switch (tagOf(path.section, path.row)) {
        case tagOf(kSectionOrder, 0):
            if (!m_pModulerOrder_) m_pModulerOrder_ = std::make_shared<ModuleOrderController>();
            push(m_pModulerOrder_);
            break;
        case tagOf(kSectionSkin, 0):
            if (!m_pSkinSettingViewCtrl_) m_pSkinSettingViewCtrl_ = std::make_shared<ZRSkinSettingViewController>();
            push(m_pSkinSettingViewCtrl_);
            break;
        case tagOf(kSectionSound, 1):
            if (!m_pSoundSettingViewCtrl_) m_pSoundSettingViewCtrl_ = std::make_shared<ZRSoundSettingViewController>();
            push(m_pSoundSettingViewCtrl_);
            break;
        case tagOf(kSectionLanguage, 0):
            // The language page gets a callback that passes the change on to the whole app. It
            // looks up the delegate when called and captures nothing, so it doesn't depend on this
            // controller's lifetime.
            if (!m_pLanguageViewCtrl_)
                m_pLanguageViewCtrl_ = std::make_shared<ZRLanguageViewController>([] {
                    if (ZorvexAppDelegate* app = TheAppDelegate()) app->updateLanguage();
                });
            push(m_pLanguageViewCtrl_);
            break;
        // Rows with controls have no selection style, so there is no highlight to remove.
        default: return;
    }
    table.deselectRowAtIndexPath(path, true);
}
