#include "keyboard/lists/constant_list_controller.h"

#include <algorithm>
#include <cmath>
#include <strings.h>

#include "graphics/text_layout.h"
#include "keyboard/lists/constant_cell_text.h"

#include "shell/language_manager.h"
#include "keyboard/lists/constant_reader.h"
#include "shell/settings_store.h"
#include "ui/bar_button_item.h"
#include "ui/label.h"
#include "ui/table_view_cell.h"

namespace {

bool constantValidUtf8(const std::string& s) {
    for (size_t i = 0; i < s.size();) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        const int n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        if (n == 0 || i + n > s.size()) return false;
        for (int k = 1; k < n; ++k)
            if ((static_cast<unsigned char>(s[i + k]) >> 6) != 2) return false;
        i += n;
    }
    return true;
}

}  // namespace

std::string ConstantShownName(const std::string& name) {
    // The data file names groups and constants in English; the language
    // pack's "Constants" table gives them in its language, keyed by that name.
    return LanguageManager::shared().getText(name, "Constants", name);
}

ConstantListController::ConstantListController(int mode) : constMode_(mode) {
    setPaths();
    setTitle(LanguageManager::shared().getText("kConstants", "UILED", "Constants"));
    // The pop-up is narrow: a back button named after this level
    // ("Physical Constants") would leave the next level's title too little
    // room ("Atomic and Nuclear" was cut).
    navigationItem().setBackBarButtonItem(std::make_shared<ui::BarButtonItem>(
        LanguageManager::shared().getText("kBack", "Menu", "Back"), ui::BarButtonItemStyle::Bordered));
    if (constMode_ == 0) initRootData();
}

void ConstantListController::setPaths() {
    constDataPath_ = ResourcePath + "/data/const.dat";
    constGroupPath_ = ResourcePath + "/data/groupconst.dat";
}

void ConstantListController::setConstMode(int mode) {
    constMode_ = mode;
    if (constMode_ == 0) initRootData();
}

void ConstantListController::initRootData() {
    if (constMode_ != 0) return;
    _arrData.clear();
    CConstant reader;
    reader.SetPaths(constDataPath_, constGroupPath_);
    std::vector<ConstantGroupEntry> groups;
    // A malformed line ends the level there; what was read before it shows.
    reader.ReadRootGroups(groups);
    for (auto& g : groups) _arrData.push_back({g.name, g.hasSubGroups ? "1" : "0", {}});
    reloadList();
}

void ConstantListController::loadSubGroupDataOfGroup(const std::string& name) {
    if (constMode_ != 1) return;
    groupName_ = name;
    setTitle(ConstantShownName(name));
    _arrData.clear();
    CConstant reader;
    reader.SetPaths(constDataPath_, constGroupPath_);
    std::vector<ConstantGroupEntry> groups;
    reader.ReadSubGroups(name, groups);
    for (auto& g : groups) _arrData.push_back({g.name, g.hasSubGroups ? "1" : "0", {}});
    reloadList();
}

void ConstantListController::loadConstDataOfGroup(const std::string& name) {
    if (constMode_ != 2) return;
    groupName_ = name;
    setTitle(ConstantShownName(name));
    _arrData.clear();
    CConstant reader;
    reader.SetPaths(constDataPath_, constGroupPath_);
    std::vector<ConstantPair> pairs;
    reader.ReadConstants(name, pairs);
    for (auto& p : pairs)
        if (constantValidUtf8(p.name) && constantValidUtf8(p.value)) _arrData.push_back({p.name, "2", p.value});
    reloadList();
}

void ConstantListController::reloadList() {
    if (_tableView) _tableView->reloadData();
}

ui::NavigationController& ConstantListController::navController() {
    if (!navController_) {
        view();
        // The stack refers to this list without owning it: the list owns the
        // stack, and an owning link back would keep both alive for ever.
        navController_ = std::make_shared<ui::NavigationController>(
            std::shared_ptr<ConstantListController>(std::shared_ptr<void>(), this));
        navController_->navigationBar().setTintColor(ui::Color::black());
    }
    return *navController_;
}

std::shared_ptr<ui::PopoverController> ConstantListController::popoverController() {
    if (!popoverController_) {
        navController();
        popoverController_ = std::make_shared<ui::PopoverController>(navController_);
        popoverController_->setPopoverContentSize(kPopoverSize);
    }
    return popoverController_;
}

void ConstantListController::viewDidAppear(bool animated) {
    ui::ViewController::viewDidAppear(animated);
    // The keyboard keeps the list: each showing says its words in the
    // language in force, as a start in it would, should one have been
    // chosen since (the title and back button of this level and the ones
    // under it, this level's rows).
    for (ConstantListController* level = this; level; level = level->parent_) {
        level->setTitle(level->constMode_ == 0 || level->groupName_.empty()
                            ? LanguageManager::shared().getText("kConstants", "UILED", "Constants")
                            : ConstantShownName(level->groupName_));
        level->navigationItem().setBackBarButtonItem(std::make_shared<ui::BarButtonItem>(
            LanguageManager::shared().getText("kBack", "Menu", "Back"), ui::BarButtonItemStyle::Bordered));
    }
    reloadList();
    fitWholeRows();
}

void ConstantListController::fitWholeRows() {
    ConstantListController* root = rootController();
    const auto& popover = root->popoverController_;
    if (!popover || !popover->isPopoverVisible() || !_tableView) return;
    // The room the screen leaves, as the pop-up takes its full size first.
    popover->setPopoverContentSize(kPopoverSize);
    _tableView->layoutIfNeeded();
    const double room = _tableView->bounds().height();
    double whole = 0;
    for (int row = 0; row < numberOfRowsInSection(*_tableView, 0); ++row) {
        const double h = heightForRowAtIndexPath(*_tableView, ui::IndexPath::forRow(row, 0)).value_or(kRowHeight);
        if (whole + h > room + 0.5) break;
        whole += h;
    }
    if (whole <= 0 || whole >= room - 0.5) return;
    popover->setPopoverContentSize({kPopoverSize.width, popover->contentFrame().height() - (room - whole)});
}

void ConstantListController::loadView() {
    _tableView = std::make_shared<ui::TableView>(ui::Rect(0, 0, 250, 400), ui::TableViewStyle::Plain);
    _tableView->setAutoresizingMask(ui::kAutoresizingFlexibleWidth | ui::kAutoresizingFlexibleHeight);
    _tableView->setDataSource(this);
    _tableView->setDelegate(this);
    _tableView->setRowHeight(kRowHeight);
    setView(_tableView);
}

std::shared_ptr<ui::TableViewCell> ConstantListController::cellForRowAtIndexPath(ui::TableView& table,
                                                                                const ui::IndexPath& path) {
    const Row& row = _arrData[static_cast<size_t>(path.row)];
    const bool constant = row.type == "2";
    const char* id = constant ? "const" : "group";
    auto cell = table.dequeueReusableCellWithIdentifier(id);
    if (!cell)
        cell = std::make_shared<ui::TableViewCell>(
            constant ? ui::TableViewCellStyle::Subtitle : ui::TableViewCellStyle::Default, id);
    cell->setIndentationLevel(1);
    ui::Label* name = cell->textLabel();
    if (constant) {
        // A long name or value takes a second line rather than losing its
        // end: the row is as tall as its lines (heightForRowAtIndexPath).
        const ConstantCellText text = ConstantCellTextFor(ConstantShownName(row.name), row.value, table.bounds().width());
        name->setText(text.name);
        name->setFont(text.nameFont);
        name->setAdjustsFontSizeToFitWidth(false);
        name->setNumberOfLines(2);
        name->setLineBreakMode(ui::LineBreakMode::WordWrap);
        ui::Label* value = cell->detailTextLabel();
        // With the number format's decimal mark, as the display shows the
        // constant once it is picked.
        value->setText(WithDecimalMarkInForce(text.value));
        value->setFont(text.valueFont);
        value->setNumberOfLines(2);
        value->setLineBreakMode(ui::LineBreakMode::WordWrap);
        value->setTextColor(ui::Color::darkGray());
        cell->setAccessoryType(ui::TableViewCellAccessoryType::None);
    } else {
        name->setText(ConstantShownName(row.name));
        name->setAdjustsFontSizeToFitWidth(true);
        name->setFont(ui::Font::system(18));
        name->setMinimumFontSize(14);
        cell->setAccessoryType(ui::TableViewCellAccessoryType::DisclosureIndicator);
    }
    return cell;
}

std::optional<double> ConstantListController::heightForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) {
    const Row& row = _arrData[static_cast<size_t>(path.row)];
    if (row.type != "2") return kRowHeight;
    return std::max(kRowHeight,
                    ConstantCellTextFor(ConstantShownName(row.name), row.value, table.bounds().width()).height);
}

void ConstantListController::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) {
    selectRow(path.row);
    table.deselectRowAtIndexPath(path, true);
}

std::string ConstantListController::deliveredValue(const Row& row) const {
    std::string value = row.value;
    const auto first = value.find_first_not_of(" \t\n\v\f\r");
    const auto last = value.find_last_not_of(" \t\n\v\f\r");
    value = first == std::string::npos ? std::string() : value.substr(first, last - first + 1);
    // The unit after the number is for reading only.
    if (const auto blank = value.find(' '); blank != std::string::npos) value.erase(blank);
    const bool formula = strcasecmp(groupName_.c_str(), "Area Formula") == 0 || strcasecmp(groupName_.c_str(), "Volume Formula") == 0;
    if (!formula && value.find('e') != std::string::npos) {
        std::replace(value.begin(), value.end(), 'e', 'E');
        value.erase(std::remove(value.begin(), value.end(), '+'), value.end());
    }
    return value;
}

ConstantListController* ConstantListController::rootController() {
    ConstantListController* c = this;
    while (c->parent_) c = c->parent_;
    return c;
}

void ConstantListController::selectRow(int index) {
    if (index < 0 || index >= static_cast<int>(_arrData.size())) return;
    const Row row = _arrData[static_cast<size_t>(index)];
    if (row.type == "0" || row.type == "1") {
        if (!childController_) {
            childController_ = std::make_shared<ConstantListController>(1);
            childController_->parent_ = this;
        }
        childController_->setDelegate(delegate_);
        childController_->setConstMode(row.type == "0" ? 2 : 1);
        if (row.type == "0") childController_->loadConstDataOfGroup(row.name);
        else childController_->loadSubGroupDataOfGroup(row.name);
        childController_->reloadList();
        ConstantListController* root = rootController();
        ui::NavigationController& nav = root->navController();
        // The child may still be on the stack from an earlier visit.
        const auto& stack = nav.viewControllers();
        if (std::find(stack.begin(), stack.end(), childController_) == stack.end())
            nav.pushViewController(childController_, true);
        return;
    }
    if (!delegate_) return;
    delegate_->constantListController(*this, deliveredValue(row));
    ConstantListController* root = rootController();
    if (root->popoverController_) root->popoverController_->dismissPopoverAnimated(true);
}
