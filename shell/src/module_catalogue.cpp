/*
 * Describes the calculator modules and menu entries, and loads, completes and saves the user's
 * order of them. getMenuItems yields an array of dictionaries, each with an id and a shown flag,
 * from the user file or from the defaults. modulePages, statusStripItems and menuTiles turn that
 * array into plain id lists, and a page index is a position in such a list, so it means nothing
 * for another list. Labels and images are looked up by id in kCatalogue, while kModules decides
 * which ids count as modules.
 */
#include "shell/module_catalogue.h"

#include <algorithm>

#include "foundation/file_system.h"
#include "foundation/folders.h"
#include "foundation/property_list.h"
#include "foundation/user_file.h"
#include "shell/language_manager.h"
#include "shell/user_files.h"

namespace {

using foundation::Array;
using foundation::Dictionary;

// The label is stored as a text key and module, not as a finished text, so getTextandImage looks
// it up on each call and follows a change of language.
struct CatalogueItem {
    int id;
    LanguageText label;
    const char* defaultLabel;  // nullptr: a missing text shows empty
    const char* normalImage;
    const char* pressedImage;  // nullptr: no pressed look
    bool release;              // back to the normal look after a touch
};

// Rows are found by id, so their order here has no effect on the order of the menu. Module rows
// leave `release` false and the other menu entries set it to true.
const CatalogueItem kCatalogue[] = {
    {kModuleScientific, LanguageText{"kScientific", "Scientific"}, nullptr,
     "images/menu/menu_scientific.png", "images/menu/menu_scientific_press.png", false},
    {kModuleBaseConversion, LanguageText{"kBaseConversion", "BaseConversion"}, nullptr,
     "images/menu/menu_baseconversion.png", "images/menu/menu_baseconversion_press.png", false},
    {kModuleEquationSolver, LanguageText{"kEquationSolver", "EquationSolver"}, nullptr,
     "images/menu/menu_equation_solver.png", "images/menu/menu_equation_solver_press.png", false},
    {kModuleStatistics, LanguageText{"kStatistics", "Statistics"}, nullptr,
     "images/menu/menu_statistics.png", "images/menu/menu_statistics_press.png", false},
    {kModuleFinance, LanguageText{"kZR_Finance", "Finance"}, nullptr,
     "images/menu/menu_finance.png", "images/menu/menu_finance_press.png", false},
    {kModuleGraph, LanguageText{"kGraph", "Graph"}, nullptr, "images/menu/menu_graph.png",
     "images/menu/menu_graph_press.png", false},
    {kModuleUnitConverter, LanguageText{"kUnitConverter", "UnitConverter"}, nullptr,
     "images/menu/menu_unitconverter.png", "images/menu/menu_unitconverter_press.png", false},
    {kModuleDateTime, LanguageText{"kDateTime", "DateCal"}, nullptr,
     "images/menu/menu_date_time.png", "images/menu/menu_date_time_press.png", false},
    {kModuleTip, LanguageText{"kTip", "Tip"}, nullptr, "images/menu/menu_tip.png",
     "images/menu/menu_tip_press.png", false},
    {kModuleBasic, LanguageText{"kBasic", "Basic"}, nullptr, "images/menu/menu_basic_calc.png",
     "images/menu/menu_basic_calc_press.png", false},
    {kModuleFormula, LanguageText{"kFormula", "Formula"}, nullptr, "images/menu/menu_formula.png",
     "images/menu/menu_formula_press.png", false},
    {kModulePeriodicTable, LanguageText{"kTextPT_PeriodicTable", "Periodic Table"},
     "Periodic Table", "images/menu/menu_periodic.png", "images/menu/menu_periodic_press.png",
     false},
    {kModuleBiorhythm, LanguageText{"kBiorhythm", "Biorhythm"}, "Biorhythm",
     "images/menu/menu_biorhythm.png", "images/menu/menu_biorhythm_press.png", false},
    {kMenuSettings, LanguageText{"kSettings", "Settings"}, nullptr,
     "images/menu/menu_settings.png", nullptr, true},
    {kMenuFunctionReference, LanguageText{"kFunctionReference", "HelpAndFeedback"}, nullptr,
     "images/menu/menu_function_reference.png", "images/menu/menu_function_reference_press.png",
     true},
    {kMenuAbout, LanguageText{"kAbout", "About"}, nullptr, "images/menu/menu_about.png",
     "images/menu/menu_about_press.png", true},
    {kMenuFeedback, LanguageText{"kFeedback", "HelpAndFeedback"}, nullptr,
     "images/menu/menu_feedback.png", "images/menu/menu_feedback_press.png", true},
    {kMenuTellFriends, LanguageText{"kHep_TellFriends", "HelpAndFeedback"}, nullptr,
     "images/menu/Tell_fiends.png", nullptr, true},
    {kMenuRate, LanguageText{"kRateZorvex", "Menu"}, nullptr, "images/menu/menu_rate.png",
     "images/menu/menu_rate_press.png", true},
    {kMenuQuickHelp, LanguageText{"kQuickHelp", "Settings"}, nullptr, "images/menu/menu_help.png",
     "images/menu/menu_help_press.png", true},
    {kMenuShare, LanguageText{"kShare", "Menu"}, nullptr, "images/menu/menu_share.png",
     "images/menu/menu_share_press.png", true},
};

const CatalogueItem* findItem(int id) {
    auto it = std::find_if(std::begin(kCatalogue), std::end(kCatalogue),
                           [id](const CatalogueItem& item) { return item.id == id; });
    // The iterators of a plain array are pointers, so `it` can be returned as it is. Null means
    // that the id has no row.
    return it == std::end(kCatalogue) ? nullptr : it;
}

// Per module: quick help, and the name used for placeholder pages.
struct ModuleInfo {
    int id;
    bool quickHelp;
    const char* name;
};

// An id is a module only if it has a row here, so a new module needs one in this table as well as
// in kCatalogue. The names are fixed texts and do not go through LanguageManager.
const ModuleInfo kModules[] = {
    {kModuleScientific, true, "Scientific"},
    {kModuleBaseConversion, true, "Base Conversion"},
    {kModuleEquationSolver, false, "Equation Solver"},
    {kModuleStatistics, true, "Statistics"},
    {kModuleFinance, true, "Finance"},
    {kModuleGraph, true, "Graph"},
    {kModuleUnitConverter, true, "Unit Converter"},
    {kModuleDateTime, true, "Date & Time"},
    {kModuleTip, false, "Tip Calculator"},
    {kModuleBasic, true, "Basic"},
    {kModuleFormula, true, "Formula"},
    {kModulePeriodicTable, false, "Periodic Table"},
    {kModuleBiorhythm, false, "Biorhythm"},
};

const ModuleInfo* findModule(int id) {
    auto it = std::find_if(std::begin(kModules), std::end(kModules),
                           [id](const ModuleInfo& m) { return m.id == id; });
    return it == std::end(kModules) ? nullptr : it;
}

// Every entry that getMenuItems returns is built here, so each has both keys and no others, even
// when the stored entry had more.
Dictionary element(int id, bool shown) {
    return Dictionary{{kMenuItemIdKey, id}, {kMenuItemStatesKey, shown}};
}

// Looks at the id only, so a hidden entry counts as present. Each entry must be a dictionary,
// which holds for arrays built with element().
bool hasId(const Array& items, int id) {
    return std::any_of(items.begin(), items.end(), [id](const foundation::Value& v) {
        return v.asDictionary()->getInt(kMenuItemIdKey) == id;
    });
}

// Shown ids up to `maxId`, in list order.
std::vector<int> shownIds(const Array& items, long long maxId) {
    std::vector<int> ids;
    for (const auto& v : items) {
        const Dictionary* d = v.asDictionary();
        if (!d || !d->getBool(kMenuItemStatesKey)) continue;
        const long long id = d->getInt(kMenuItemIdKey);
        // Compared before the cast to int, so an id too large for an int is dropped instead of
        // being cut down to some other id.
        if (id <= maxId) ids.push_back(static_cast<int>(id));
    }
    return ids;
}

}  // namespace

bool IsModuleId(int id) { return findModule(id) != nullptr; }

bool ModuleHasQuickHelp(int id) {
    const ModuleInfo* m = findModule(id);
    // An id that is not a module has no quick help.
    return m && m->quickHelp;
}

std::string ModuleName(int id) {
    const ModuleInfo* m = findModule(id);
    return m ? m->name : "";
}

Dictionary getTextandImage(int itemId) {
    Dictionary info;
    const CatalogueItem* item = findItem(itemId);
    if (!item) {
        // An unknown id still gets all four keys, so a caller can read the result the same way in
        // both cases.
        info.set(MenuNameKey, "");
        info.set(MenuImgStateNormal, "");
        info.set(MenuImgStatePress, " ");
        info.set(MenuStateRelease, true);
        return info;
    }
    const LanguageManager& texts = LanguageManager::shared();
    info.set(MenuNameKey, item->defaultLabel ? texts.getText(item->label.key, item->label.module,
                                                             item->defaultLabel)
                                             : texts.getText(item->label));
    info.set(MenuImgStateNormal, item->normalImage);
    // The absence of a pressed image is written as a single space, not as an empty string, here
    // and for unknown ids.
    info.set(MenuImgStatePress, item->pressedImage ? item->pressedImage : " ");
    info.set(MenuStateRelease, item->release);
    return info;
}

std::string MenuOptionsPath() { return foundation::appDataPath() + "/" + kMenuOptionsFileName; }

Array DefaultMenuItems() {
    // The order here is the order of the menu when no stored one can be used. Formula, Biorhythm
    // and Periodic Table are not listed because getMenuItems adds them to whichever list it starts
    // from.
    static const std::pair<int, bool> kDefaults[] = {
        {kModuleBasic, true},         {kModuleScientific, true},      {kModuleTip, true},
        {kModuleUnitConverter, true}, {kModuleDateTime, true},        {kModuleBaseConversion, false},
        {kModuleGraph, false},        {kModuleEquationSolver, false}, {kModuleStatistics, false},
        {kModuleFinance, false},      {kMenuQuickHelp, true},         {kMenuFunctionReference, true},
        {kMenuRate, true},            {kMenuShare, true},             {kMenuFeedback, true},
        {kMenuAbout, true},
    };
    Array items;
    for (auto [id, shown] : kDefaults) items.append(element(id, shown));
    return items;
}

Array getMenuItems() {
    Array items;
    // Each page by its id, and whether it is on: an order holding anything
    // else cannot be used whole, and is kept aside and told.
    using Shape = foundation::PlistShape;
    static const Shape kOrder = Shape::arrayOf(Shape::dictionary(
        {{kMenuItemIdKey, Shape::number(), Shape::kRequired}, {kMenuItemStatesKey, Shape::flag()}}));
    UserFile stored = LoadUserFile(MenuOptionsPath(), kOrder);
    if (stored.status == UserFileStatus::Read) {
        // Relies on kOrder: once the status is Read, the value is taken to be an array and each
        // entry a dictionary, without further checks. Loosening the shape means adding checks
        // here.
        for (const auto& v : *stored.value.asArray()) {
            const Dictionary* d = v.asDictionary();
            items.append(element(static_cast<int>(d->getInt(kMenuItemIdKey)), d->getBool(kMenuItemStatesKey)));
        }
    } else {
        items = DefaultMenuItems();
    }
    // Adds the modules that the list does not have yet. Each goes to the front, so when all three
    // are missing the list starts with Periodic Table, Biorhythm, Formula. One that the user has
    // hidden is already present and stays hidden. The completed list is only returned, not saved.
    for (int id : {kModuleFormula, kModuleBiorhythm, kModulePeriodicTable})
        if (!hasId(items, id)) items.insert(0, element(id, true));
    return items;
}

bool writeMenuItems(const Array& items) {
    return SaveUserFile(MenuOptionsPath(), items);
}

// Writes to the same path as writeMenuItems, but calls the foundation layer directly and names the
// XML format.
bool keepMenuItems(const Array& items) {
    return foundation::keepUserPropertyList(MenuOptionsPath(), items, foundation::PlistFormat::Xml);
}

// The three lists differ only in their upper id limit; hidden entries are missing from all of
// them. A shown entry with id 120, for example, is in menuTiles but not in statusStripItems. A new
// id therefore has to be chosen with these limits in mind.
std::vector<int> modulePages(const Array& items) { return shownIds(items, kLastModuleId); }
std::vector<int> statusStripItems(const Array& items) { return shownIds(items, 99); }
std::vector<int> menuTiles(const Array& items) { return shownIds(items, INT_MAX); }

// With pages {5, 2, 9}, module 2 gives index 1 and module 7 gives kNoPage. If an id is listed
// twice, the first position counts.
int pageIndexOfModule(const std::vector<int>& pages, int moduleId) {
    auto it = std::find(pages.begin(), pages.end(), moduleId);
    return it == pages.end() ? kNoPage : static_cast<int>(it - pages.begin());
}

int moduleOfPage(const std::vector<int>& pages, int pageIndex) {
    // The size is cast to int so that the comparison stays signed. With three pages, both -1 and 3
    // give kNoPage.
    if (pageIndex < 0 || pageIndex >= static_cast<int>(pages.size())) return kNoPage;
    return pages[pageIndex];
}
