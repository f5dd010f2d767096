/*
 * Runs two settings pages, one for choosing a key click sound and one for choosing a skin, each a
 * single list with a checkmark on the current choice. Both build their table and cells through the
 * same helpers, and neither keeps a selection of its own: a row is checked when its name equals
 * the one in the shared settings dictionary. A tap is applied 0.1 seconds later on the main run
 * loop. The choice is stored first and the table reloaded last, so that the rebuilt cells compare
 * against the new value.
 */
#include "app/sound_skin_pages.h"

#include <cstdio>

#include "app/app_delegate.h"
#include "app/settings_controller.h"
#include "foundation/folders.h"
#include "foundation/property_list.h"
#include "foundation/run_loop.h"
#include "shell/audio_fx.h"
#include "shell/language_manager.h"
#include "shell/settings_store.h"
#include "ui/screen.h"

namespace {

std::shared_ptr<ui::TableView> makeChoiceTable(ui::ViewController& page, ui::TableViewDataSource* source,
                                               ui::TableViewDelegate* delegate) {
    const ui::Rect screen = ui::Screen::main().bounds();
    auto view = std::make_shared<ui::View>(ui::Rect(0, 0, screen.width(), screen.height() - 44));
    page.setView(view);
    auto table = std::make_shared<ui::TableView>(view->bounds(), ui::TableViewStyle::Grouped);
    table->setAutoresizingMask(ui::kAutoresizingFlexibleWidth | ui::kAutoresizingFlexibleHeight);
    table->setDataSource(source);
    table->setDelegate(delegate);
    view->addSubview(table);
    return table;
}

// A dequeued cell still carries the text and checkmark of the row it showed before, so both are
// set on every call, including an explicit None for unchecked rows.
std::shared_ptr<ui::TableViewCell> choiceCell(ui::TableView& table, const std::string& text, bool checked) {
    auto cell = table.dequeueReusableCellWithIdentifier("choice");
    if (!cell) cell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Default, "choice");
    cell->textLabel()->setFont(InterfaceFont.withSize(16));
    cell->textLabel()->setText(text);
    cell->setBackgroundColor(ui::Color::whiteColor());
    cell->setAccessoryType(checked ? ui::TableViewCellAccessoryType::Checkmark : ui::TableViewCellAccessoryType::None);
    return cell;
}

// With no settings dictionary the result is the fallback. The cell methods pass none, so they get
// an empty name and no row is checked.
std::string storedSetting(const char* key, std::string_view fallback = {}) {
    return SettingsDictionary ? SettingsDictionary->getString(key, fallback) : std::string(fallback);
}

}  // namespace

// ---------------------------------------------------------------- sound page

std::string ZRSoundSettingViewController::soundFileName(int row) {
    // Rows count from 0 and files from 1, padded to two digits: row 0 gives "Sound 01.wav", row 9
    // gives "Sound 10.wav". Even the longest int needs only 22 bytes here, terminator included.
    char name[32];
    std::snprintf(name, sizeof name, "Sound %02d.wav", row + 1);
    return name;
}

void ZRSoundSettingViewController::loadView() { tableView_ = makeChoiceTable(*this, this, this); }

void ZRSoundSettingViewController::viewDidLoad() { updateLanguage(); }

void ZRSoundSettingViewController::updateLanguage() {
    setTitle(LanguageManager::shared().getText("kZR_SoundSetting_SelectSound", "Settings"));
}

int ZRSoundSettingViewController::numberOfRowsInSection(ui::TableView&, int) { return kSoundCount; }

std::optional<double> ZRSoundSettingViewController::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) {
    return 44;
}

std::shared_ptr<ui::TableViewCell> ZRSoundSettingViewController::cellForRowAtIndexPath(ui::TableView& table,
                                                                                       const ui::IndexPath& path) {
    const std::string name = soundFileName(path.row);
    // The stored value is the file name, so the comparison uses that and not the display name
    // shown in the cell.
    return choiceCell(table, SoundDisplayName(name), name == storedSetting(kSetting_SoundFileName));
}

void ZRSoundSettingViewController::didSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath& path) {
    // The delayed call holds the page weakly: if the page is destroyed within the 0.1 seconds,
    // lock() returns null and the tap is dropped without storing anything.
    std::weak_ptr<ui::ViewController> weak = weak_from_this();
    foundation::RunLoop::main().performAfterDelay(0.1, [weak, path] {
        if (auto self = weak.lock()) static_cast<ZRSoundSettingViewController*>(self.get())->didSelectItemTableView(path);
    });
}

void ZRSoundSettingViewController::didSelectItemTableView(const ui::IndexPath& path) {
    if (path.row < 0 || path.row >= kSoundCount) return;
    const std::string name = soundFileName(path.row);
    KeepSetting(kSetting_SoundFileName, name);
    KeyClickSound = AudioFX::initWithPath(ResourcePath + "/Sounds/" + name);
    // Played whether or not key sounds are on: the user is choosing it.
    if (KeyClickSound) KeyClickSound->play();
    if (tableView_) {
        tableView_->deselectRowAtIndexPath(path, true);
        tableView_->reloadData();
    }
}

// ---------------------------------------------------------------- skin page

std::vector<std::string> ZRSkinSettingViewController::builtInSkins() { return {"Default", "Black", "Leather", "Wood"}; }

ZRSkinSettingViewController::ZRSkinSettingViewController() {
    auto installed = foundation::readArray(foundation::applicationCachesPath() + "/" + kCachedSkinListFileName);
    // Entries that are not strings, or are empty, are skipped; the rest keep their order. A list
    // of "", 5 and "Wood" leaves only "Wood". The built-in names step in when the file can't be
    // read or nothing usable remains.
    if (installed)
        for (const foundation::Value& name : *installed)
            if (const std::string* text = name.asString(); text && !text->empty()) arrSkins_.push_back(*text);
    if (arrSkins_.empty()) arrSkins_ = builtInSkins();
}

ZRSkinSettingViewController::~ZRSkinSettingViewController() = default;

void ZRSkinSettingViewController::loadView() {
    tableView_ = makeChoiceTable(*this, this, this);
    updateLanguage();
}

void ZRSkinSettingViewController::updateLanguage() {
    setTitle(LanguageManager::shared().getText("kSelectSkin", "Settings", "Select Skin"));
    // The table exists only once loadView has run, hence the test. Reloading asks for every row's
    // display name again.
    if (tableView_) tableView_->reloadData();
}

int ZRSkinSettingViewController::numberOfRowsInSection(ui::TableView&, int) {
    return static_cast<int>(arrSkins_.size());
}

std::optional<double> ZRSkinSettingViewController::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) {
    return 44;
}

std::shared_ptr<ui::TableViewCell> ZRSkinSettingViewController::cellForRowAtIndexPath(ui::TableView& table,
                                                                                      const ui::IndexPath& path) {
    // A row outside the list makes at() throw; a negative one does too, since the cast turns it
    // into a huge index.
    const std::string& name = arrSkins_.at(static_cast<size_t>(path.row));
    return choiceCell(table, SkinDisplayName(name), name == storedSetting(kSetting_Skin));
}

void ZRSkinSettingViewController::didSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath& path) {
    if (path.section != 0) return;
    std::weak_ptr<ui::ViewController> weak = weak_from_this();
    foundation::RunLoop::main().performAfterDelay(0.1, [weak, path] {
        if (auto self = weak.lock()) static_cast<ZRSkinSettingViewController*>(self.get())->didSelectItemTableView(path);
    });
}

void ZRSkinSettingViewController::didSelectItemTableView(const ui::IndexPath& path) {
    if (path.row < 0 || path.row >= static_cast<int>(arrSkins_.size())) return;
    const std::string name = arrSkins_[static_cast<size_t>(path.row)];
    // Must be worked out before SKIN_KEY is overwritten below, or the old name is lost. If
    // GetSkinName returns "Black", picking "Wood" gives true and picking "Black" gives false.
    const bool changed = name != GetSkinName(SkinDictionary);
    if (!SkinDictionary) SkinDictionary = foundation::Dictionary();
    SkinDictionary->set(SKIN_KEY, name);
    if (SettingsDictionary) SettingsDictionary->set(kSetting_Skin, name);
    // LoadSkin takes no argument, so the chosen name is put into the shared dictionaries before it
    // is called.
    LoadSkin();
    SaveSettings();
    if (ZorvexAppDelegate* app = TheAppDelegate())
        if (app->mainViewController()) app->mainViewController()->setNeedUpdateSkin(changed);
    if (tableView_) {
        tableView_->deselectRowAtIndexPath(path, true);
        tableView_->reloadData();
    }
}
