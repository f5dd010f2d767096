#include "calculators/statistic_data_editor.h"

#include <algorithm>

#include "calculators/led_page_layout.h"
#include "engine/zorvex_core.h"
#include "foundation/file_system.h"
#include "foundation/image.h"
#include "foundation/user_file.h"
#include "graphics/text_metrics.h"
#include "keyboard/key_codes.h"
#include "keyboard/key_faces.h"
#include "keyboard/keyboard_info.h"
#include "shell/language_manager.h"
#include "shell/settings_store.h"
#include "ui/accessibility_name.h"
#include "ui/alert_view.h"
#include "ui/bar_button_item.h"
#include "ui/event.h"
#include "ui/navigation_bar.h"
#include "keyboard/led/clipboard_text.h"
#include "ui/pasteboard.h"
#include "ui/table_view_cell.h"

using namespace KeyCode;

namespace {

constexpr int kEditorKeyboardRecord = 14;
constexpr double kPadHeight = 190;

int outputMode() {
    return SettingsDictionary ? static_cast<int>(SettingsDictionary->getInt(kSetting_OutputMode, 1)) : 1;
}

void showLimitAlert() {
    auto alert = std::make_shared<ui::AlertView>(
        LanguageManager::shared().getText("kStatisticData", "Statistics", "Data Set"),
        LanguageManager::shared().getText("kStatisticDataLimit", "Statistics",
                                          "A data set holds at most 65535 values. The values after them were left out."),
        nullptr, std::string("OK"));
    alert->show();
}

// Names the pasted words left out (the first few of them).
std::string leftOutWords(const std::vector<std::string>& refused) {
    constexpr size_t kShown = 5;
    std::string words;
    for (size_t i = 0; i < refused.size() && i < kShown; ++i) {
        if (i) words += ", ";
        std::string word = refused[i];
        // A long word is named by its start.
        if (word.size() > 24) {
            size_t cut = 24;
            while (cut > 0 && (static_cast<unsigned char>(word[cut]) & 0xC0) == 0x80) --cut;
            word = word.substr(0, cut) + "\u2026";
        }
        words += "\u201C" + word + "\u201D";
    }
    if (refused.size() > kShown) words += ", \u2026";
    return words;
}

// Names the pasted words that are not numbers, and those past the range
// the calculator holds, in one alert.
void showRefusedAlert(const std::vector<std::string>& refused, const std::vector<std::string>& outOfRange) {
    LanguageManager& texts = LanguageManager::shared();
    std::string message;
    if (!refused.empty())
        message = texts.getText("kStatisticDataNotNumbers", "Statistics", "Not numbers, so left out of the data set:") +
                  " " + leftOutWords(refused);
    if (!outOfRange.empty())
        message += (message.empty() ? "" : "\n") +
                   texts.getText("kStatisticDataOutOfRange", "Statistics",
                                 "Past the range the calculator holds, so left out of the data set:") +
                   " " + leftOutWords(outOfRange);
    auto alert = std::make_shared<ui::AlertView>(texts.getText("kStatisticData", "Statistics", "Data Set"), message,
                                                 nullptr, std::string("OK"));
    alert->show();
}

}  // namespace

// ---------------------------------------------------------------- names on screen

std::string SeparatorShownName(char separator) {
    // By row, as the chooser lists them; ";" is the same in every language.
    static constexpr LanguageText kNames[4] = {{"kStatisticSeparatorEnter", "Statistics"},
                                               {"kStatisticSeparatorTab", "Statistics"},
                                               {nullptr, nullptr},
                                               {"kStatisticSeparatorSpace", "Statistics"}};
    const std::string english = StatisticTextModel::separatorName(separator);
    const int row = StatisticTextModel::rowForSeparator(separator);
    if (row < 0 || !kNames[row].key) return english;
    return LanguageManager::shared().getText(kNames[row].key, kNames[row].module, english);
}

std::string NextKeyWord() { return KeyFaceWord(KeyStatNext); }

// ---------------------------------------------------------------- text view

void MyUITextView::paste() {
    foundation::NotificationCenter::defaultCenter().post(
        kNotifyStatisticPaste, this, {{"string", ui::Pasteboard::general().string().value_or(std::string())}});
}

void MyUITextView::cut() {
    if (selectedRange().length == 0) return;
    ui::TextView::cut();
    foundation::NotificationCenter::defaultCenter().post(kNotifyStatisticCut, this, {{"removed", cutText_}});
}

void MyUITextView::copy() {
    ui::TextView::copy();
    // What left the display, for the model to follow a cut.
    cutText_ = ui::Pasteboard::general().string().value_or(std::string());
    const int mode = outputMode();
    if (mode != 0 && mode != 2) return;
    std::string written = cutText_;
    std::replace(written.begin(), written.end(), '.', ',');
    ui::Pasteboard::general().setString(written);
}

void MyUITextView::insertText(std::string_view text) {
    if (pad) pad->insertText(text);
}

void MyUITextView::deleteBackward() {
    if (pad) pad->deleteBackward();
}

bool MyUITextView::keyDown(const ui::KeyPress& key) {
    if (key.key == ui::Key::Delete && key.modifiers == 0) return true;  // the pad has no forward delete
    // Backspace is the pad's delete also with no text: the pad says that
    // it has nothing to take back.
    if (key.key == ui::Key::Backspace && key.modifiers == 0) {
        deleteBackward();
        return true;
    }
    if (key.key == ui::Key::Tab && (key.modifiers & ~ui::kModShift) == 0) {
        if (pad) pad->insertText(" ");
        return true;
    }
    return ui::TextView::keyDown(key);
}

// ---------------------------------------------------------------- text area

StatisticLedView::StatisticLedView(const ui::Rect& frame) : ui::View(frame) {
    m_pTextView = std::make_shared<MyUITextView>(ui::Rect(0, 0, frame.width(), frame.height()));
    m_pTextView->setBackgroundColor(ui::Color::rgb255(207, 207, 207));
    m_pTextView->setAutoresizingMask(ui::kAutoresizingFlexibleWidth | ui::kAutoresizingFlexibleHeight);
    m_pTextView->setFont(ui::Font::system(18));
    // Only the editor's pad types: the system keyboard never shows.
    m_pTextView->setInputView(std::make_shared<ui::View>());
    m_pTextView->setDelegate(this);
    addSubview(m_pTextView);
    auto& centre = foundation::NotificationCenter::defaultCenter();
    pasteObserver_ = centre.addObserver(
        this, kNotifyStatisticPaste,
        [this](const foundation::Notification& n) { pastedString(n.userInfo.getString("string")); },
        m_pTextView.get());
    cutObserver_ = centre.addObserver(
        this, kNotifyStatisticCut,
        [this](const foundation::Notification& n) { cutString(n.userInfo.getString("removed")); }, m_pTextView.get());
}

StatisticLedView::~StatisticLedView() { foundation::NotificationCenter::defaultCenter().removeObserver(this); }

void StatisticLedView::setForcus() { m_pTextView->becomeFirstResponder(); }

void StatisticLedView::readSelection() {
    const ui::TextRange range = m_pTextView->selectedRange();
    model_.setSelection({range.location, range.length});
}

void StatisticLedView::showModel() {
    const std::string& shown = m_pTextView->text();
    const std::string& text = model_.text();
    // Only what changed goes to the display, so that a key in a long data
    // set lays out its own line, not the whole text again. After a key the
    // model says what it changed; otherwise the two texts are compared.
    const auto edit = model_.takeLastEdit();
    const bool followsKey = edit && shown.size() + edit->newLength == text.size() + edit->oldLength &&
                            edit->from + edit->oldLength <= shown.size();
    if (followsKey || shown != text) {
        size_t prefix = 0, suffix = 0;
        if (followsKey) {
            prefix = edit->from;
            suffix = shown.size() - edit->from - edit->oldLength;
        } else {
            const size_t common = std::min(shown.size(), text.size());
            while (prefix < common && shown[prefix] == text[prefix]) ++prefix;
            while (suffix < common - prefix && shown[shown.size() - 1 - suffix] == text[text.size() - 1 - suffix])
                ++suffix;
        }
        // Whole characters only.
        while (prefix > 0 && prefix < text.size() && (static_cast<unsigned char>(text[prefix]) & 0xC0) == 0x80) --prefix;
        while (suffix > 0 && (static_cast<unsigned char>(text[text.size() - suffix]) & 0xC0) == 0x80) --suffix;
        const std::string_view before(shown.data() + prefix, shown.size() - prefix - suffix);
        const std::string_view after(text.data() + prefix, text.size() - prefix - suffix);
        const size_t location = gfx::utf8Length(std::string_view(text.data(), prefix));
        m_pTextView->replaceText({location, gfx::utf8Length(before)}, std::string(after));
    }
    const auto selection = model_.selection();
    m_pTextView->setSelectedRange({selection.location, selection.length});
    m_pTextView->scrollRangeToVisible({selection.location, 0});
}

void StatisticLedView::setDataToLed(const std::vector<std::string>& items, const std::string& separator,
                                    std::string_view typing) {
    model_.setItems(items, separator.empty() ? '\n' : separator[0], typing);
    showModel();
}

void StatisticLedView::parserString(const std::string&, const std::string& newSeparator) {
    if (newSeparator.empty()) return;
    model_.changeSeparator(newSeparator[0]);
    showModel();
}

bool StatisticLedView::InputCommand(int code) {
    readSelection();
    const bool taken = model_.InputCommand(code);
    showModel();
    return taken;
}

bool StatisticLedView::limitValues(int limit) {
    if (!model_.limitValues(limit)) return false;
    showModel();
    return true;
}

void StatisticLedView::pastedString(const std::string& pasted) {
    readSelection();
    // Each value's marks are read as every page reads a paste ("1.234" in
    // Europa is 1234); the separators part values, never digits.
    const auto outcome = model_.paste(PastedWordsText(pasted, outputMode(), " \t\r\n;"), outputMode());
    showModel();
    auto& centre = foundation::NotificationCenter::defaultCenter();
    centre.post(kNotifyStatisticChangeSpace, this, {{"separator", m_pStrSpace()}});
    centre.post(kNotifyStatisticUpdateCount, this);
    if (outcome.truncated) showLimitAlert();
    if (!outcome.refused.empty() || !outcome.outOfRange.empty()) showRefusedAlert(outcome.refused, outcome.outOfRange);
}

void StatisticLedView::cutString(const std::string& removed) {
    const size_t location = m_pTextView->selectedRange().location;
    // The display has already lost the text; when the model cannot follow
    // exactly, it takes the display's text so the two never differ.
    if (!model_.cut(location, removed)) {
        model_.setText(m_pTextView->text());
        model_.setSelection({location, 0});
    }
    showModel();
    foundation::NotificationCenter::defaultCenter().post(kNotifyStatisticUpdateCount, this);
}

// ---------------------------------------------------------------- separator chooser

SpaceViewController::SpaceViewController() = default;

void SpaceViewController::loadView() {
    table_ = std::make_shared<ui::TableView>(ui::Rect(53, 0, 150, 180));
    table_->setDataSource(this);
    table_->setDelegate(this);
    table_->setRowHeight(44);
    table_->setScrollEnabled(false);
    setView(table_);
}

std::shared_ptr<ui::TableViewCell> SpaceViewController::cellForRowAtIndexPath(ui::TableView& table,
                                                                              const ui::IndexPath& path) {
    auto cell = table.dequeueReusableCellWithIdentifier("Cell");
    if (!cell) cell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Default, "Cell");
    cell->textLabel()->setFont(ui::Font::boldSystem(17));
    cell->textLabel()->setText(SeparatorShownName(StatisticTextModel::separatorForRow(path.row)));
    cell->textLabel()->setAdjustsFontSizeToFitWidth(true);
    cell->textLabel()->setMinimumFontSize(11);
    cell->setAccessoryType(path.row == selected_ ? ui::TableViewCellAccessoryType::Checkmark
                                                 : ui::TableViewCellAccessoryType::None);
    return cell;
}

void SpaceViewController::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) {
    table.deselectRowAtIndexPath(path, true);
    selectRow(path.row);
}

void SpaceViewController::selectRow(int row) {
    if (row < 0 || row > 3) return;
    selected_ = row;
    foundation::NotificationCenter::defaultCenter().post(kNotifyStatisticSpace, this, {{"row", row}});
    if (table_) table_->reloadData();
}

void SpaceViewController::setChoseSpace(const std::string& separator) {
    const int row = separator.size() == 1 ? StatisticTextModel::rowForSeparator(separator[0]) : -1;
    if (row >= 0) selected_ = row;
    if (table_) table_->reloadData();
}

// ---------------------------------------------------------------- the editor

ZRStatisticDataViewController::ZRStatisticDataViewController() = default;

ZRStatisticDataViewController::~ZRStatisticDataViewController() {
    foundation::NotificationCenter::defaultCenter().removeObserver(this);
    // The register goes with the engine, which may already be gone.
    m_data.Detach();
}

void ZRStatisticDataViewController::initZorvexCore(ZorvexCore* core) {
    m_calcCore = core;
    initData();
}

void ZRStatisticDataViewController::initData() {
    m_data.Detach();
    m_data.SetCore(m_calcCore);
    arrItemStr.clear();
    loadData(StatisticDataFilePath());
    addDataToItemsList();
    keptValues_ = arrItemStr;
}

bool ZRStatisticDataViewController::loadData(const std::string& path) {
    std::optional<std::vector<std::string>> values;
    // A damaged file (cut short, or holding what is not a number) is moved
    // aside as ".damaged" by the reader and the user is told; it is never
    // read as data, so the next entry cannot save its zeros over it.
    const auto file = foundation::readUserFile(path, [&](std::span<const std::uint8_t> bytes) {
        values = ParseStatisticDataFile(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
        return values.has_value();
    });
    fileItems_.clear();
    if (file.status != foundation::UserFileStatus::Read) {
        // No data set yet (or one set aside as damaged) is an empty one: the
        // page answers as it does once its last value is deleted ("The data
        // set is empty"), never with the engine's word for a register that
        // holds no list.
        m_data.SetDecimals({});
        m_nDataSize = 0;
        return false;
    }
    for (const std::string& value : *values) fileItems_.push_back(StatisticItemOfFileValue(value));
    std::vector<QNumber> decimals;
    decimals.reserve(fileItems_.size());
    for (const std::string& text : fileItems_) decimals.push_back(StatisticDecimalOfText(text));
    m_data.SetDecimals(decimals);
    m_nDataSize = m_data.GetRowCount();
    fileItems_.resize(static_cast<size_t>(m_nDataSize));
    return true;
}

bool ZRStatisticDataViewController::saveData(const std::string& path) {
    // The texts as typed, so that every digit comes back after a restart.
    const size_t count = std::min(arrItemStr.size(), static_cast<size_t>(std::max(m_data.GetRowCount(), 0)));
    std::vector<std::string> values(arrItemStr.begin(), arrItemStr.begin() + static_cast<long>(count));
    if (values == keptValues_) return true;
    const std::string text = StatisticDataFileText(values);
    if (!foundation::keepUserFile(path, std::vector<std::uint8_t>(text.begin(), text.end()))) return false;
    keptValues_ = std::move(values);
    return true;
}

void ZRStatisticDataViewController::keepEdits() {
    if (!_statisticLed) return;
    std::vector<std::string> values = _statisticLed->model().values();
    // The data set holds at most that many; going back cuts the rest and says so.
    if (values.size() > static_cast<size_t>(kMaxStatisticValues)) values.resize(static_cast<size_t>(kMaxStatisticValues));
    if (values != keptValues_) {
        const std::string text = StatisticDataFileText(values);
        if (foundation::keepUserFile(StatisticDataFilePath(), std::vector<std::uint8_t>(text.begin(), text.end())))
            keptValues_ = std::move(values);
    }
    keepSeparatorAndTyping();
}

void ZRStatisticDataViewController::keepSeparatorAndTyping() {
    // A key the settings lack reads as its default (a new line, nothing
    // typed): the editor left as it opened writes nothing.
    const auto keep = [](const char* key, const std::string& value, const char* unset) {
        if (SettingsDictionary && !SettingsDictionary->contains(key) && value == unset) return;
        KeepSetting(key, value);
    };
    keep(kSetting_SpaceSatistics, _strSpalce, "\n");
    // The value being typed at the end, as typed: the data file keeps only
    // values ("1e-" is 1 there), and a start must show the text as it was
    // left, the next key going on with that value.
    if (_statisticLed) keep(kSetting_StatisticsTyping, _statisticLed->model().typingAtEnd(), "");
}

void ZRStatisticDataViewController::addDataToItemsList() {
    arrItemStr.insert(arrItemStr.end(), fileItems_.begin(), fileItems_.end());
    fileItems_.clear();
}

void ZRStatisticDataViewController::getItemData() {
    if (_statisticLed) arrItemStr = _statisticLed->model().values();
}

void ZRStatisticDataViewController::updateStatisticData() {
    m_data.Clear();
    m_nDataSize = std::min(getItemCount(), kMaxStatisticValues);
    // The values as the decimals typed, so that the statistics are exact
    // decimals (1 and 0.2 have the mean 0.6).
    std::vector<QNumber> decimals;
    decimals.reserve(static_cast<size_t>(m_nDataSize));
    for (int i = 0; i < m_nDataSize; ++i) decimals.push_back(StatisticDecimalOfText(arrItemStr[static_cast<size_t>(i)]));
    m_data.SetDecimals(decimals);
}

void ZRStatisticDataViewController::commit() {
    if (_statisticLed && _statisticLed->limitValues(kMaxStatisticValues)) {
        updateCount();
        showLimitAlert();
    }
    getItemData();
    updateStatisticData();
    saveData(StatisticDataFilePath());
    keepSeparatorAndTyping();
}

void ZRStatisticDataViewController::done() {
    commit();
    foundation::NotificationCenter::defaultCenter().post(kNotifyStatisticDone, this);
}

void ZRStatisticDataViewController::loadView() {
    const double screenHeight = foundation::screenMetrics().heightPoints;
    const double h = screenHeight - ui::NavigationBar::kHeight;
    auto root = std::make_shared<ui::View>(ui::Rect(0, 0, 320, h));
    root->setBackgroundColor(ui::Color::black());
    updateLanguage();
    navigationItem().setLeftBarButtonItem(MakeBackBarButtonItem([this] { done(); }));

    m_pKeyboard = std::make_shared<ZRKeyboard>(ui::Rect(3, h - kPadHeight, 320, kPadHeight));
    m_pKeyboard->setAutoresizingMask(ui::kAutoresizingFlexibleTopMargin);
    m_pKeyboard->setBackgroundColor(ui::Color::black());
    m_pKeyboard->setDelegate(this);
    refreshKeyboard();
    root->addSubview(m_pKeyboard);

    _statisticLed = std::make_shared<StatisticLedView>(ui::Rect(0, 0, 320, h - kPadHeight - 2));
    _statisticLed->setAutoresizingMask(ui::kAutoresizingFlexibleHeight);
    _statisticLed->textView()->pad = m_pKeyboard.get();
    root->addSubview(_statisticLed);
    if (SettingsDictionary && SettingsDictionary->contains(kSetting_SpaceSatistics)) {
        const std::string stored = SettingsDictionary->getString(kSetting_SpaceSatistics);
        if (stored.size() == 1 && StatisticTextModel::rowForSeparator(stored[0]) >= 0) _strSpalce = stored;
    }
    _statisticLed->setDataToLed(arrItemStr, _strSpalce,
                                SettingsDictionary ? SettingsDictionary->getString(kSetting_StatisticsTyping) : "");

    // The count stands on the face of the pad's second key, clear of the
    // face's rounded ends: a long count ("n: 130") shrinks to the face, not
    // to the key's whole cell, whose edges the face does not reach.
    constexpr double kFaceInset = 6;
    ui::Rect countFrame(64, h - kPadHeight, 63, 46);
    if (const ui::View* key = m_pKeyboard->keyViewAtIndex(1))
        countFrame = ui::Rect(m_pKeyboard->frame().x() + key->frame().x() + kFaceInset, h - kPadHeight,
                              key->frame().width() - 2 * kFaceInset, 46);
    m_pLblNumber = std::make_shared<ui::Label>(countFrame);
    m_pLblNumber->setAutoresizingMask(ui::kAutoresizingFlexibleTopMargin);
    m_pLblNumber->setTextAlignment(ui::TextAlignment::Center);
    m_pLblNumber->setAdjustsFontSizeToFitWidth(true);
    m_pLblNumber->setMinimumFontSize(5);
    m_pLblNumber->setFont(ui::Font::system(20));
    m_pLblNumber->setTextColor(ui::Color::whiteColor());
    m_pLblNumber->setBackgroundColor(std::nullopt);
    m_pLblNumber->setUserInteractionEnabled(true);
    root->addSubview(m_pLblNumber);

    // Inside the key's plate as a worded face is, with paper on either side:
    // a name of two words ("Neue Zeile") takes two lines, a longer word
    // (German's "Leerzeichen") shrinks to the plate.
    m_pLblSpace = std::make_shared<ui::Label>(ui::Rect(3, h - kPadHeight, 61, 46).insetBy(6, 3));
    m_pLblSpace->setAutoresizingMask(ui::kAutoresizingFlexibleTopMargin);
    m_pLblSpace->setTextAlignment(ui::TextAlignment::Center);
    m_pLblSpace->setFont(ui::Font::system(15));
    m_pLblSpace->setNumberOfLines(2);
    m_pLblSpace->setLineBreakMode(ui::LineBreakMode::WordWrap);
    m_pLblSpace->setAdjustsFontSizeToFitWidth(true);
    m_pLblSpace->setMinimumFontSize(9);
    m_pLblSpace->setTextColor(ui::Color::whiteColor());
    m_pLblSpace->setBackgroundColor(std::nullopt);
    // Taps fall through to the separator key beneath.
    m_pLblSpace->setUserInteractionEnabled(false);
    root->addSubview(m_pLblSpace);
    setSpace(_strSpalce);
    updateCount();

    auto& centre = foundation::NotificationCenter::defaultCenter();
    spaceObserver_ = centre.addObserver(this, kNotifyStatisticSpace, [this](const foundation::Notification& n) {
        changeMoodSpace(static_cast<int>(n.userInfo.getInt("row", 0)));
    });
    changeSpaceObserver_ = centre.addObserver(
        this, kNotifyStatisticChangeSpace,
        [this](const foundation::Notification& n) { changeSpace(n.userInfo.getString("separator")); },
        _statisticLed.get());
    countObserver_ = centre.addObserver(
        this, kNotifyStatisticUpdateCount,
        [this](const foundation::Notification&) {
            updateCount();
            keepEdits();
        },
        _statisticLed.get());
    setView(root);
}

void ZRStatisticDataViewController::updateLanguage() {
    setTitle(LanguageManager::shared().getText("kStatisticData", "Statistics", "Data Set"));
    // The separator key's name is the pack's word: a kept editor says it
    // again in the language chosen meanwhile.
    if (m_pLblSpace) setSpace(_strSpalce);
}

void ZRStatisticDataViewController::refreshKeyboard() {
    if (!m_pKeyboard) return;
    m_pKeyboard->setKeys(&KeyboardTable[kEditorKeyboardRecord]);
    m_pKeyboard->clearCachedImages();
    m_pKeyboard->layoutUI();
}

std::string ZRStatisticDataViewController::countText() const {
    return "n: " + std::to_string(_statisticLed ? _statisticLed->m_iCount() : 0);
}

std::string ZRStatisticDataViewController::separatorLabelText() const {
    return m_pLblSpace ? m_pLblSpace->text() : std::string();
}

void ZRStatisticDataViewController::updateCount() {
    if (m_pLblNumber) m_pLblNumber->setText(countText());
}

void ZRStatisticDataViewController::setSpace(const std::string& separator) {
    const std::string name = separator.size() == 1 ? SeparatorShownName(separator[0]) : std::string();
    if (m_pLblSpace && !name.empty()) m_pLblSpace->setText(name);
    if (_statisticSpaceCtrl) _statisticSpaceCtrl->setChoseSpace(separator);
}

void ZRStatisticDataViewController::changeSpace(const std::string& separator) {
    setSpace(separator);
    _strSpalce = separator;
}

void ZRStatisticDataViewController::changeMoodSpace(int row) {
    const char separator = StatisticTextModel::separatorForRow(row);
    if (separator && _statisticLed) {
        const std::string next(1, separator);
        _statisticLed->parserString(_strSpalce, next);
        _strSpalce = next;
        setSpace(next);
    }
    if (spacePopover_) spacePopover_->dismissPopoverAnimated(true);
    updateCount();
    keepEdits();
}

void ZRStatisticDataViewController::showSpaceChooser() {
    if (!m_pKeyboard || !isViewLoaded()) return;
    if (!_statisticSpaceCtrl) {
        _statisticSpaceCtrl = std::make_shared<SpaceViewController>();
        spacePopover_ = std::make_shared<ui::PopoverController>(_statisticSpaceCtrl);
    }
    _statisticSpaceCtrl->setChoseSpace(_strSpalce);
    auto& popover = spacePopover_;
    popover->setPopoverContentSize({150, 175});
    const ui::Point origin = m_pKeyboard->frame().origin;
    popover->presentPopoverFromRect(ui::Rect(origin.x + 54, origin.y + 48, 0, 0), view().get(),
                                    ui::kPopoverArrowDirectionLeft, true);
}

std::optional<ui::Image> ZRStatisticDataViewController::imageForKeyAtIndex(ZRKeyboard* keyboard, int index) {
    if (!keyboard || index < 0 || index >= keyboard->keyboardInfo().count) return std::nullopt;
    const int code = keyboard->keyboardInfo().keys[index].normalCode;
    if (code == KeySpace || code == KeyHidePad) return ui::Image();
    return std::nullopt;
}


bool StatisticLedView::valueBeforeCaret() {
    readSelection();
    const size_t caret = std::min(model_.selection().location, model_.text().size());
    return caret > 0 && model_.text()[caret - 1] != model_.separator();
}

bool ZRStatisticDataViewController::takesTypedCode(ZRKeyboard* keyboard, int code) {
    return code == KeyMinus || code == KeySemicolon || code == KeyEquals || ZRKeyboardDelegate::takesTypedCode(keyboard, code);
}

bool ZRStatisticDataViewController::didTypeBlank(ZRKeyboard* keyboard) {
    typedSeparator(keyboard);
    return true;
}

bool ZRStatisticDataViewController::didTypeLetters(ZRKeyboard* keyboard, const std::string& letters) {
    if (letters != "e" && letters != "E") return false;
    typedKey(keyboard, KeyExponent);
    return true;
}

void ZRStatisticDataViewController::typedSeparator(ZRKeyboard* keyboard) {
    if (!_statisticLed) return;
    if (!_statisticLed->valueBeforeCaret()) {
        // Nothing to end: said, and the keys after it go on (2, two blanks, 4 is 2 and 4).
        if (keyboard)
            keyboard->noteTyped(LanguageManager::shared().getText(
                "kStatisticNothingToEnd", "Statistics", "No value to end here: the NEXT key repeats a value"));
        return;
    }
    typedKey(keyboard, KeyStatNext);
}

bool ZRStatisticDataViewController::keyTakenInRange(ZRKeyboard* keyboard, int code) {
    if (_statisticLed->InputCommand(code)) return true;
    if (keyboard)
        keyboard->refuseTyped(LanguageManager::shared().getText(
            "kStatisticValueOutOfRange", "Statistics",
            "The calculator holds no value that large or that close to 0: the key is not taken"));
    return false;
}

void ZRStatisticDataViewController::typedKey(ZRKeyboard* keyboard, int code) {
    if (!_statisticLed) return;
    const std::string before = _statisticLed->getStringInLed();
    if (!keyTakenInRange(keyboard, code)) return;
    updateCount();
    keepEdits();
    if (keyboard && _statisticLed->getStringInLed() == before)
        keyboard->refuseTyped(LanguageManager::shared().getText(
            "kStatisticKeyChangesNothing", "Statistics", "That key makes no value where the caret is"));
}

void ZRStatisticDataViewController::didPressKey(ZRKeyboard* keyboard, int code) {
    // Typed keys: the minus is the sign key, Return and ";" end the value.
    if (code == KeyMinus) return typedKey(keyboard, KeyNegative);
    if (code == KeyEquals || code == KeySemicolon) return typedSeparator(keyboard);
    if ((code >= KeyDigit0 && code <= KeyDigit9) || code == KeyPoint) return typedKey(keyboard, code);
    if (code == KeyHidePad) return;
    if (_statisticLed && !keyTakenInRange(keyboard, code)) return;
    if (code == KeySpace) showSpaceChooser();
    updateCount();
    keepEdits();
}
