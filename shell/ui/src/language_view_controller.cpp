/*
 * Lists the installed languages in a grouped table, each with its flag and own name, and a
 * checkmark on the one in the settings. Two parallel lists, filled when the view is loaded, feed
 * the table callbacks by row number. A tap is queued on the main run loop; when its delay is over,
 * the choice is stored, the texts and font are renewed, and the table is drawn again so that the
 * checkmark moves.
 */
#include "shell_ui/language_view_controller.h"

#include <algorithm>

#include "foundation/image.h"
#include "foundation/run_loop.h"
#include "shell/language_manager.h"
#include "shell/language_names.h"
#include "shell/server_config.h"
#include "shell/settings_store.h"
#include "ui/image_loading.h"
#include "ui/screen.h"

namespace {

// The page's ground, behind the table.
const ui::Color kPageColor(0.816, 0.824, 0.851);
// The note below the list: a grouped table's footer text, in the page's font.
const ui::Color kNoteColor = ui::Color::rgb255(76, 86, 108);
constexpr double kNoteInset = 10;
constexpr double kNoteWidth = 300;
constexpr double kNoteFontSize = 17;
constexpr const char* kChoicePerform = "didSelectItemTableView";

// The note says what this copy does with its packs: with no address to
// fetch newer ones from (as it ships), it keeps the packs it came with.
std::string packsNote() {
    const LanguageManager& texts = LanguageManager::shared();
    return ServerConfig::current().languagePackBaseURL.empty() ? texts.getText("kNoteNoPackUpdates", "More")
                                                               : texts.getText("kNote", "More");
}

std::string currentLanguage() {
    // A null SettingsDictionary is allowed here and counts as the default language.
    return SettingsDictionary ? SettingsDictionary->getString(kSetting_Language, kDefaultLanguage)
                              : std::string(kDefaultLanguage);
}

}  // namespace

ZRLanguageViewController::ZRLanguageViewController(std::function<void()> languageChanged)
    : languageChanged_(std::move(languageChanged)) {}

ZRLanguageViewController::~ZRLanguageViewController() {
    // The queued choice captures a bare this, so it must not fire after the controller is gone. It
    // is found by the owner pointer passed in didSelectRowAtIndexPath.
    foundation::RunLoop::main().cancelPerforms(this);
    if (tableView_) {
        // The page view also owns the table, which can therefore outlive this controller; its
        // pointers back are cleared so that it does not call into a destroyed object.
        tableView_->setDataSource(nullptr);
        tableView_->setDelegate(nullptr);
    }
}

std::string ZRLanguageViewController::flagImagePath(const std::string& language) {
    return ResourcePath + "/images_Ipad/CountryLanguage/" + language + ".png";
}

// Keeps flags_ and languages_ the same length and in the same order: a skipped name enters neither
// list, so one row number is good for both.
void ZRLanguageViewController::readLanguages() {
    languages_.clear();
    flags_.clear();
    for (std::string& name : InstalledLanguageNames()) {
        if (name.empty()) continue;  // a damaged entry would be a blank row
        // The flag goes first because the path is built from name, which the next line moves from.
        flags_.push_back(ui::imageFrom(foundation::Image::imageWithPath(flagImagePath(name))));
        languages_.push_back(std::move(name));
    }
}

void ZRLanguageViewController::loadView() {
    readLanguages();
    const ui::Rect screen = ui::Screen::main().bounds();
    // On a screen 480 high the page is 320 by 436. The table starts with the same bounds and
    // follows later size changes through its autoresizing mask.
    auto page = std::make_shared<ui::View>(ui::Rect(0, 0, 320, screen.height() - 44));
    page->setBackgroundColor(kPageColor);
    page->setOpaque(true);
    tableView_ = std::make_shared<ui::TableView>(page->bounds(), ui::TableViewStyle::Grouped);
    tableView_->setAutoresizingMask(ui::kAutoresizingFlexibleWidth | ui::kAutoresizingFlexibleHeight);
    tableView_->setRowHeight(kRowHeight);
    tableView_->setDataSource(this);
    tableView_->setDelegate(this);
    page->addSubview(tableView_);
    setView(page);
}

void ZRLanguageViewController::viewDidLoad() { updateLanguage(); }

void ZRLanguageViewController::updateLanguage() {
    // The title is set here and not in loadView, so that the same call can renew it after a
    // language change.
    setTitle(LanguageManager::shared().getText("kLanguage", "Settings"));
    // The note and the rows' font follow the language too.
    if (tableView_) tableView_->reloadData();
}

int ZRLanguageViewController::numberOfRowsInSection(ui::TableView&, int) {
    return static_cast<int>(languages_.size());
}

std::optional<double> ZRLanguageViewController::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) {
    return kRowHeight;
}

std::shared_ptr<ui::TableViewCell> ZRLanguageViewController::cellForRowAtIndexPath(ui::TableView& table,
                                                                                   const ui::IndexPath& path) {
    auto cell = table.dequeueReusableCellWithIdentifier(kCellIdentifier);
    // Only what is the same for each row is set at creation. Font, text, flag and checkmark depend
    // on the row or the language and are set below on each use.
    if (!cell) {
        cell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Default, kCellIdentifier);
        cell->setBackgroundColor(ui::Color::whiteColor());
    }
    const auto row = static_cast<size_t>(path.row);
    // at() throws on a row outside the list instead of reading past its end.
    const std::string& name = languages_.at(row);
    cell->textLabel()->setFont(InterfaceFont.withSize(16));
    cell->textLabel()->setText(LanguageOwnName(name));
    // Set on every use: a reused cell must not keep another language's flag.
    cell->imageView()->setImage(flags_.at(row));
    // The setting is read afresh for each cell, so a reload is enough to move the checkmark; no
    // selected row is stored that could go stale.
    cell->setAccessoryType(name == currentLanguage() ? ui::TableViewCellAccessoryType::Checkmark
                                                     : ui::TableViewCellAccessoryType::None);
    return cell;
}

std::optional<double> ZRLanguageViewController::heightForFooterInSection(ui::TableView&, int) {
    return kFooterHeight;
}

std::shared_ptr<ui::View> ZRLanguageViewController::viewForFooterInSection(ui::TableView&, int) {
    auto footer = std::make_shared<ui::View>(ui::Rect(0, 0, 320, kFooterHeight));
    footer->setBackgroundColor(ui::Color::clear());
    footer->setOpaque(false);
    // The height starts at 0 because it can only be measured once the font, wrapping and text are
    // set.
    noteLabel_ = std::make_shared<ui::Label>(ui::Rect(kNoteInset, kNoteInset, kNoteWidth, 0));
    noteLabel_->setFont(ui::Font::named("Arial", kNoteFontSize));
    noteLabel_->setTextColor(kNoteColor);
    noteLabel_->setShadowColor(ui::Color::whiteColor());
    noteLabel_->setShadowOffset({0, 1});
    noteLabel_->setTextAlignment(ui::TextAlignment::Left);
    noteLabel_->setBackgroundColor(ui::Color::clear());
    noteLabel_->setOpaque(false);
    noteLabel_->setNumberOfLines(0);
    noteLabel_->setLineBreakMode(ui::LineBreakMode::WordWrap);
    noteLabel_->setText(packsNote());
    const double room = kFooterHeight - kNoteInset;
    // The note gets the height its text needs, but no more than the footer has left under the top
    // inset. Were kFooterHeight 100, room would be 90: a text measuring 60 gets 60, one measuring
    // 120 is held to 90.
    const double height = std::min(room, noteLabel_->sizeThatFits({kNoteWidth, room}).height);
    noteLabel_->setFrame(ui::Rect(kNoteInset, kNoteInset, kNoteWidth, height));
    footer->addSubview(noteLabel_);
    return footer;
}

void ZRLanguageViewController::didSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath& path) {
    // The work waits for kChoiceDelay instead of running inside the table's own callback. Passing
    // this and kChoicePerform registers the call so that the destructor can cancel it.
    foundation::RunLoop::main().performAfterDelay(
        kChoiceDelay, [this, path] { didSelectItemTableView(path); }, this, kChoicePerform);
}

void ZRLanguageViewController::didSelectItemTableView(const ui::IndexPath& path) {
    // The path comes from before the delay, so it is checked against the list as it is now. With
    // three languages rows 0 to 2 pass; row 3 changes no setting and only goes through the
    // deselect and reload below.
    if (path.section == 0 && path.row >= 0 && path.row < static_cast<int>(languages_.size())) {
        const std::string& name = languages_[static_cast<size_t>(path.row)];
        // Stored before anything is reloaded, because currentLanguage() reads the choice back from
        // the settings, both for the font below and for the checkmark.
        KeepSetting(kSetting_Language, name);
        // A callback given to the constructor takes over the whole change, texts and font
        // included; the steps in the else branch run only when there is none.
        if (languageChanged_) {
            languageChanged_();
        } else {
            LoadCurrentLanguage();
            InterfaceFont = InterfaceFontForLanguage(currentLanguage());
        }
        setTitle(LanguageManager::shared().getText("kLanguage", "Settings"));
    }
    // Runs for a refused path too, so that the row does not stay highlighted.
    if (tableView_) {
        tableView_->deselectRowAtIndexPath(path, true);
        tableView_->reloadData();
    }
}
