// The modules and menu items, and the stored order of pages and tiles.
//
//   foundation::Array items = getMenuItems();          // AppData/menuOptions.dat or the defaults
//   std::vector<int> pages = modulePages(items);        // 12, 13, 11, 9, 0, 8, 6, 7 on a first start
//   foundation::Dictionary tile = getTextandImage(kModuleFormula);
//   std::string label = tile.getString(MenuNameKey);
//
// Each element of the order file is {"id": item id, "states": shown}; the
// array order is the order of the pages and of the menu tiles.
#pragma once

#include <climits>
#include <string>
#include <vector>

#include "foundation/value.h"

// Module ids (ModuleId). 10 names no module.
enum ModuleId : int {
    kModuleScientific = 0,
    kModuleBaseConversion = 1,
    kModuleEquationSolver = 2,
    kModuleStatistics = 3,
    kModuleFinance = 4,
    kModuleGraph = 5,
    kModuleUnitConverter = 6,
    kModuleDateTime = 7,
    kModuleTip = 8,
    kModuleBasic = 9,
    kModuleNone = 10,
    kModuleFormula = 11,
    kModulePeriodicTable = 12,
    kModuleBiorhythm = 13,
};
inline constexpr int kLastModuleId = kModuleBiorhythm;

// Utility items of the menu.
enum MenuItemId : int {
    kMenuSettings = 100,
    kMenuFunctionReference = 101,
    kMenuAbout = 102,
    kMenuFeedback = 104,
    kMenuTellFriends = 105,
    kMenuHide = 106,  // the menu's fixed hide tile; never stored
    kMenuRate = 107,
    kMenuQuickHelp = 109,
    kMenuShare = 200,
};

// The page index of a module without a page, and the module of a page
// index outside the list.
inline constexpr int kNoPage = INT_MAX;

// True for 0..13 except 10.
bool IsModuleId(int id);
// Whether the module has a quick-help overlay; false for any other id.
bool ModuleHasQuickHelp(int id);
// The module's name in English, for logs and placeholder pages ("" for
// other ids).
std::string ModuleName(int id);

// Keys of an item dictionary of the catalogue.
inline constexpr const char* MenuNameKey = "MenuNameKey";
inline constexpr const char* MenuImgStateNormal = "MenuImgStateNormal";
inline constexpr const char* MenuImgStatePress = "MenuImgStatePress";
inline constexpr const char* MenuStateRelease = "MenuStateRelease";

// The label (in the current language) and icons of an item. An unknown id
// gets an empty label and no icons; "no pressed icon" is a single blank.
foundation::Dictionary getTextandImage(int itemId);

// The order file and its element keys.
inline constexpr const char* kMenuOptionsFileName = "menuOptions.dat";
inline constexpr const char* kMenuItemIdKey = "id";
inline constexpr const char* kMenuItemStatesKey = "states";
std::string MenuOptionsPath();

// The list of a first start.
foundation::Array DefaultMenuItems();
// The stored list (or the defaults), with modules 11, 13 and 12 inserted
// switched on at the front when absent. Elements that are not {id, states}
// dictionaries are dropped. The file is not written.
foundation::Array getMenuItems();
// Writes the whole list atomically; false when it could not be written.
bool writeMenuItems(const foundation::Array& items);
// The list as the user just changed it (a row moved, an item switched),
// handed to the disk worker at once: a run that ends without a quit starts
// with it. False when the file may not be written.
bool keepMenuItems(const foundation::Array& items);

// Lists derived from the menu list, in its order.
std::vector<int> modulePages(const foundation::Array& items);       // shown ids <= 13
std::vector<int> statusStripItems(const foundation::Array& items);  // shown ids <= 99
std::vector<int> menuTiles(const foundation::Array& items);         // every shown id

// Page of a module (first match) or kNoPage; module of a page or kNoPage.
int pageIndexOfModule(const std::vector<int>& pages, int moduleId);
int moduleOfPage(const std::vector<int>& pages, int pageIndex);
