// The unit converter's SQLite database: categories, units, currencies,
// favourite categories, favourite units per category and recent categories.
//
//   auto db = std::make_shared<UnitConverterDB>(appDataPath() + "/unitConverter.db",
//                                               resourcePath() + "/data/unitConverter.db");
//   setSharedUnitDatabase(db.get());           // for the converter view and pickers
//   for (const auto& c : db->getCategories()) ...   // dictionaries: id, name, baseunit, type
//
// The working connection always holds an open "BEGIN EXCLUSIVE TRANSACTION;":
// every update commits at once and begins the next one, so a change is on disk
// when its operation returns. Only the main thread uses the connection; the
// content update's worker reads downloaded files through its own connections
// into plain rows (UnitDatabaseContent) that the main thread then applies.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/value.h"
#include "unitconverter/sqlite_db.h"

// Categories and units of a database, as plain rows.
struct UnitCategoryRow {
    std::int64_t id = 0;
    std::string name;
    std::int64_t type = 0;
    std::string baseunit;
};

struct UnitRow {
    std::int64_t id = 0;
    std::string name, symbol, factor, offset, vals;
    std::int64_t cateid = 0;
};

struct UnitDatabaseContent {
    std::vector<UnitCategoryRow> categories;
    std::vector<UnitRow> units;
};

// Opens the database at `path` read-only and reads its categories and units,
// after checking that it is sound: quick_check passes, both tables have every
// column read here, there is at least one category and one unit, and every
// unit's category exists, and its values pass FirstUnitDatabaseValueProblem.
// Safe on any thread. nullopt (with `why`) otherwise.
std::optional<UnitDatabaseContent> ReadUnitDatabaseContent(const std::string& path,
                                                           std::string* why = nullptr);
// What is wrong with the values of a database's rows, or nullptr when every
// category and unit is named, no id or name is taken twice, and every factor
// (and offset) is a finite number, the factor not 0, and each unit converts
// soundly as the page will use it (FirstUnitConversionProblem).
const char* FirstUnitDatabaseValueProblem(const UnitDatabaseContent& content);

class UnitConverterDB : public std::enable_shared_from_this<UnitConverterDB> {
public:
    // The content version of the categories and units the bundle ships.
    // 7: the gram, the decade, century and millennium mended, squares and
    // cubes of prefixed metres named as said.
    static constexpr int kContentVersion = 7;
    static constexpr const char* kVersionDefaultsKey = "UnitConverterDBVersion";
    static constexpr const char* kCurrencyCategoryName = "Currency Converter - Default";
    static constexpr std::int64_t kFirstUnitId = 1000;

    // Opens the working database at `path`, copying `bundlePath` there first
    // when it is missing or damaged (whatever stood there, a dangling link
    // too, is kept aside as foundation::moveAsideAsDamaged keeps it, and the
    // user told). An empty `bundlePath` only opens `path` (the
    // generator seeds a fresh file this way).
    UnitConverterDB(const std::string& path, const std::string& bundlePath);
    ~UnitConverterDB();

    // Where the application keeps them: Library/AppData/unitConverter.db,
    // and the bundle's data/unitConverter.db.
    static std::string workingPath();
    static std::string bundlePath();
    UnitConverterDB(const UnitConverterDB&) = delete;
    UnitConverterDB& operator=(const UnitConverterDB&) = delete;

    SqliteDatabase& db() { return db_; }
    const std::string& dbPath() const { return dbPath_; }
    bool isOpen() const { return db_.isOpen(); }

    // --- Queries (arrays of dictionaries; empty when nothing matches) ----
    foundation::Array getCategories();
    foundation::Array getFavoriteCategories();
    foundation::Array getRecentCategories();
    foundation::Array getUnitsInCategoryHasID(std::int64_t categoryId);
    foundation::Array getFavoritesUnitInCategory(std::int64_t categoryId);
    // Categories whose name, or one of whose units' names or symbols, holds
    // the text (literally: ', %, _ and \ match themselves). Each adds
    // "numunitsfound", the count of its matching units.
    foundation::Array searchCategories(const std::string& text);
    foundation::Array searchUnits(const std::string& text, std::int64_t categoryId);
    // Every unit and currency (id, name, symbol, cateid): what a search by
    // the names shown in another language looks through.
    foundation::Array getAllUnitNames();
    std::optional<std::string> baseUnitForCategory(std::int64_t categoryId);
    bool isFavoriteCategory(std::int64_t categoryId);
    bool isFavoriteUnit(std::int64_t unitId, std::int64_t categoryId);
    std::int64_t maxFavoriteCategoryIndex();
    std::int64_t maxFavoriteUnitIndexInCategory(std::int64_t categoryId);
    std::int64_t maxRecentCategoryIndex();

    // --- Updates (each committed at once) --------------------------------
    bool setBaseunit(const std::string& symbol, std::int64_t categoryId);
    bool addFavoriteCategory(std::int64_t categoryId);
    bool removeFavoriteCategory(std::int64_t categoryId);
    bool removeAllFavoriteCategories();
    bool setIndexForFavoriteCategory(std::int64_t index, std::int64_t categoryId);
    bool addRecentCategory(std::int64_t categoryId);
    bool removeRecentCategory(std::int64_t categoryId);
    bool removeAllRecentCategories();
    bool setIndexForRecentCategory(std::int64_t index, std::int64_t categoryId);
    bool addFavoriteUnit(std::int64_t unitId, std::int64_t categoryId);
    // Pairs unitIds[i] with categoryIds[i]; refused when the lengths differ.
    bool addFavoriteUnits(const std::vector<std::int64_t>& unitIds,
                          const std::vector<std::int64_t>& categoryIds);
    bool removeFavoriteUnit(std::int64_t unitId, std::int64_t categoryId);
    bool removeAllFavoriteUnitsInCategory(std::int64_t categoryId);
    bool removeAllFavoriteUnits();
    bool setIndexForFavoriteUnit(std::int64_t index, std::int64_t unitId, std::int64_t categoryId);

    // --- Bulk operations ---------------------------------------------------
    // Replaces categories and units with those of the database at `path`, in
    // one transaction; false with nothing changed when the source is bad.
    bool updateCategoriesAndUnitsFromDatabase(const std::string& path);
    // The same from rows already read and checked.
    bool replaceCategoriesAndUnits(const UnitDatabaseContent& content);
    // Imports the "Currency" section of a rate file. Currencies keep their
    // ids by symbol; a new symbol gets the next free id below 1000. The whole
    // file is refused when any rate is not a positive finite number.
    bool updateCurrencyFromFilePath(const std::string& path);
    // Seeds an empty database from the text tables in `dataFolder`, after
    // checking them; `error` names the file and line of the first fault.
    struct SeedSummary {
        int categories = 0, units = 0, currencies = 0, clothingCategories = 0;
    };
    bool createDatabase(const std::string& dataFolder, std::string* error = nullptr,
                        SeedSummary* summary = nullptr);
    // Brings the temperature category to its eight rows, keyed by the
    // category name and the unit symbols: rows present are updated, missing
    // ones appended after MAX(id). A no-op on a database seeded from our tables.
    bool updateDatabase();

    // --- Content update (see unit_database_update.h) ---------------------
    // Reads categories (table 1) or units (any other) of the downloaded
    // Documents/update.db with `statement`, as dictionaries.
    static foundation::Array getUpdateCategoriesAndUnits(const std::string& statement, int table);
    // Records the version a finished check found (main thread).
    void setPendingVersion(std::optional<std::string> version) { arrStringVersionNew_ = std::move(version); }
    const std::optional<std::string>& pendingVersion() const { return arrStringVersionNew_; }

    // Records that the working database holds the current content version
    // (after its first copy and after every installed update), so no start
    // reloads the bundle's content over it.
    void recordContentVersion();

    // Starts or finishes the open transaction: after commitTransaction()
    // the next exclusive transaction is already open.
    bool commitTransaction();
    bool rollbackTransaction();

private:
    bool openWorkingDatabase(const std::string& bundlePath);
    bool runUpdate(SqliteStatement& statement);
    foundation::Array categoryRows(SqliteStatement& statement);
    foundation::Array unitRows(SqliteStatement& statement);
    std::int64_t nextIndex(SqliteStatement& statement);
    SqliteStatement& cached(const char* sql);

    SqliteDatabase db_;
    std::string dbPath_;
    std::optional<std::string> arrStringVersionNew_;
    std::vector<std::pair<const char*, std::unique_ptr<SqliteStatement>>> statements_;
};

// The process-wide database of the converter view and the pickers: set by the
// object's owner, and cleared when that database is destroyed.
UnitConverterDB* sharedUnitDatabase();
void setSharedUnitDatabase(UnitConverterDB* database);
