/*
 * Keeps the categories, units, currencies, favourites and recents of a unit converter in one
 * SQLite file, and replaces the content tables from a bundled or downloaded database. On
 * construction the working file is checked, set aside if damaged, copied from the bundle if
 * absent, opened, given its schema and perhaps reloaded with newer content. From then on the
 * object keeps an exclusive transaction open: single edits commit and reopen it, while the bulk
 * imports either commit as a whole or roll back. Foreign content passes through
 * ReadUnitDatabaseContent and its value checks before a table is touched. Queries share prepared
 * statements through cached(), so each one is reset after use and its rows are handed out as
 * arrays of dictionaries.
 */
#include "unitconverter/unit_converter_db.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <set>
#include <map>

#include "foundation/file_system.h"
#include "foundation/folders.h"
#include "foundation/user_defaults.h"
#include "foundation/user_file.h"
#include "unitconverter/unit_database_update.h"
#include "unitconverter/unit_conversion_check.h"
#include "unitconverter/unit_tables.h"

namespace {

// Does not own the object. The destructor clears it when the shared instance goes away, so it is
// null before registration and after destruction.
UnitConverterDB* gSharedUnitDatabase = nullptr;

// Run at each open, hence IF NOT EXISTS: tables that came with a copied file stay as they are.
// currency and units declare the same columns in the same order, and that order must stay equal,
// because the SELECT * ... UNION queries pair columns by position, not by name. In favunits the
// key is the pair of unit and category; idx carries no uniqueness rule, so two rows may share a
// position for a while.
const char* const kSchema[] = {
    "CREATE TABLE IF NOT EXISTS categories (id INTEGER NOT NULL PRIMARY KEY, name TEXT, type INTEGER NOT NULL, baseunit TEXT);",
    "CREATE TABLE IF NOT EXISTS currency (id INTEGER NOT NULL PRIMARY KEY, symbol TEXT NOT NULL, name TEXT NOT NULL, factor TEXT, offset TEXT, vals TEXT, cateid INTEGER NOT NULL);",
    "CREATE TABLE IF NOT EXISTS units (id INTEGER NOT NULL PRIMARY KEY, symbol TEXT NOT NULL, name TEXT NOT NULL, factor TEXT, offset TEXT, vals TEXT, cateid INTEGER NOT NULL);",
    "CREATE TABLE IF NOT EXISTS favunits (unitid INTEGER NOT NULL, cateid INTEGER NOT NULL, idx INTEGER, PRIMARY KEY (unitid, cateid));",
    "CREATE TABLE IF NOT EXISTS favcategories (cateid INTEGER NOT NULL PRIMARY KEY, idx INTEGER);",
    "CREATE TABLE IF NOT EXISTS recentcategories (cateid INTEGER NOT NULL PRIMARY KEY, idx INTEGER);",
    "CREATE INDEX IF NOT EXISTS categories_name_indexes ON categories(name);",
    "CREATE INDEX IF NOT EXISTS categories_type_indexes ON categories(type);",
    "CREATE INDEX IF NOT EXISTS currency_symbol_indexes ON currency(symbol);",
    "CREATE INDEX IF NOT EXISTS currency_name_indexes ON currency(name);",
    "CREATE INDEX IF NOT EXISTS currency_cateid_indexes ON currency(cateid);",
    "CREATE INDEX IF NOT EXISTS units_symbol_indexes ON units(symbol);",
    "CREATE INDEX IF NOT EXISTS units_name_indexes ON units(name);",
    "CREATE INDEX IF NOT EXISTS units_cateid_indexes ON units(cateid);",
    "CREATE INDEX IF NOT EXISTS favunits_unitid_indexes ON favunits(unitid);",
    "CREATE INDEX IF NOT EXISTS favunits_cateid_indexes ON favunits(cateid);",
    "CREATE INDEX IF NOT EXISTS favcategories_cateid_indexes ON favcategories(cateid);",
    "CREATE INDEX IF NOT EXISTS recentcategories_cateid_indexes ON recentcategories(cateid);",
};

// A LIKE pattern that finds `text` anywhere, with its own %, _ and \ taken
// literally (the statements say ESCAPE '\').
std::string containsPattern(const std::string& text) {
    // Searching for "50%" gives the pattern "%50\%%": the outer signs match any text around it,
    // the escaped one matches a real percent sign. The backslash must be escaped as well, or it
    // would swallow the character after it. Empty text gives "%%", which matches any non-null
    // value.
    std::string pattern = "%";
    for (char c : text) {
        if (c == '%' || c == '_' || c == '\\') pattern += '\\';
        pattern += c;
    }
    pattern += '%';
    return pattern;
}

// False only when the file is not a sound database. A file another process
// holds locked cannot be checked, and is left alone.
bool isSoundDatabase(const std::string& path) {
    // SQLite takes an empty file for an empty database: it holds no units.
    std::error_code ec;
    // When the size cannot be read, as with a link that leads nowhere, ec is set and the file
    // counts as unsound.
    if (std::filesystem::file_size(path, ec) == 0 || ec) return false;
    SqliteDatabase probe;
    if (!probe.open(path, /*readOnly=*/true, /*create=*/false)) return false;
    if (probe.quickCheck() == "ok") return true;
    // The low byte is SQLite's primary result code; the higher bits hold the extended one.
    // SQLITE_BUSY_RECOVERY is 261, for instance, and 261 & 0xff is 5, which is SQLITE_BUSY.
    // Without the mask such variants of a lock would be taken for damage and the file would be
    // moved aside.
    const int code = probe.lastErrorCode() & 0xff;
    return code == SQLITE_BUSY || code == SQLITE_LOCKED;
}

// Removes the installed update's version file when it is the program's own
// (a regular file); anything else in its place is the user's and stays.
void forgetInstalledUpdateVersion() {
    const std::string file = foundation::applicationDocumentsPath() + "/version.txt";
    std::error_code ec;
    // symlink_status looks at the entry itself and does not follow a link, so a link to a regular
    // file is not removed here.
    if (std::filesystem::is_regular_file(std::filesystem::symlink_status(file, ec))) foundation::removeItem(file);
}

// Categories of this type list sizes ("vals") instead of a factor.
constexpr std::int64_t kValueListCategoryType = 2;

// Strips spaces, tabs and line ends from both ends; text made up of these alone gives an empty
// string. For " 12 " the first kept position is 1 and the last is 2, so two characters are taken
// from position 1.
std::string trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// The whole text as one finite number, in the C locale's notation.
std::optional<double> finiteNumber(const std::string& text) {
    const std::string t = trimmed(text);
    if (t.empty()) return std::nullopt;
    char* end = nullptr;
    const double value = std::strtod(t.c_str(), &end);
    // strtod stops at the first character it cannot use, so end must reach the end of the text:
    // "1.5x" stops at the x and is refused. The finite test catches "1e999", which overflows to
    // infinity, and the words "inf" and "nan", which strtod accepts.
    if (end != t.c_str() + t.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

// The columns that the two SELECT statements in ReadUnitDatabaseContent name. A currency table is
// not asked for, since that import leaves currencies alone.
const char* const kCategoryColumns[] = {"id", "name", "type", "baseunit"};
const char* const kUnitColumns[] = {"id", "name", "symbol", "factor", "offset", "vals", "cateid"};

template <std::size_t N>
bool tableHasColumns(SqliteDatabase& db, const char* table, const char* const (&columns)[N]) {
    auto st = db.prepare(std::string("PRAGMA table_info(") + table + ");");
    std::set<std::string> present;
    while (st.step()) present.insert(st.text("name"));
    if (st.failed()) return false;
    return std::all_of(std::begin(columns), std::end(columns),
                       [&](const char* c) { return present.count(c) > 0; });
}

}  // namespace

UnitConverterDB* sharedUnitDatabase() { return gSharedUnitDatabase; }
// Stores the pointer without taking ownership or deleting the one it replaces. The caller keeps
// the object alive for as long as it is shared.
void setSharedUnitDatabase(UnitConverterDB* database) { gSharedUnitDatabase = database; }

// Loads the complete content into memory or returns nothing, so a caller never works with half a
// database. The tests run from cheap to costly: the path, opening, SQLite's own check, the
// columns, the rows, then the values. On failure the reason goes to why, which may be null; on
// success why is left untouched.
std::optional<UnitDatabaseContent> ReadUnitDatabaseContent(const std::string& path, std::string* why) {
    auto fail = [&](const char* reason) -> std::optional<UnitDatabaseContent> {
        if (why) *why = reason;
        return std::nullopt;
    };
    if (path.empty() || !foundation::fileExists(path) || foundation::directoryExists(path))
        return fail("no such file");
    // Declared before the statements below, so it is destroyed after them; a SQLite connection
    // must outlive the statements prepared on it.
    SqliteDatabase source;
    if (!source.open(path, /*readOnly=*/true, /*create=*/false)) return fail("cannot be opened");
    if (source.quickCheck() != "ok") return fail("fails its integrity check");
    if (!tableHasColumns(source, "categories", kCategoryColumns) ||
        !tableHasColumns(source, "units", kUnitColumns))
        return fail("lacks the categories or units columns");

    UnitDatabaseContent content;
    auto categories = source.prepare("SELECT id, name, type, baseunit FROM categories;");
    while (categories.step())
        content.categories.push_back({categories.integer("id"), categories.text("name"),
                                      categories.integer("type"), categories.text("baseunit")});
    // The loop ends both at the last row and on an error. Without this test a read that broke off
    // midway would pass for a shorter but complete table.
    if (categories.failed()) return fail("categories unreadable");
    auto units = source.prepare("SELECT id, name, symbol, factor, offset, vals, cateid FROM units;");
    while (units.step())
        content.units.push_back({units.integer("id"), units.text("name"), units.text("symbol"),
                                 units.text("factor"), units.text("offset"), units.text("vals"),
                                 units.integer("cateid")});
    if (units.failed()) return fail("units unreadable");
    if (content.categories.empty() || content.units.empty()) return fail("has no categories or no units");
    if (const char* problem = FirstUnitDatabaseValueProblem(content)) return fail(problem);
    return content;
}

// Returns a text for the first problem found, or null when there is none. Categories are walked
// first because the unit loop needs typeOfCategory to resolve each cateid and to decide which
// value rules apply.
const char* FirstUnitDatabaseValueProblem(const UnitDatabaseContent& content) {
    // A downloaded database can have the right layout and still hold values
    // that would make every conversion in a category wrong (a factor of 0 or
    // "abc", 1e999 read as infinity), a category or unit with no name, or two
    // rows under one id or name: each is refused before it replaces anything.
    std::map<std::int64_t, std::int64_t> typeOfCategory;
    std::set<std::string> categoryNames;
    for (const auto& c : content.categories) {
        if (trimmed(c.name).empty()) return "a category has no name";
        // emplace does not overwrite; a false second member means the key was there already. The
        // same trick finds the other duplicates below.
        if (!typeOfCategory.emplace(c.id, c.type).second) return "two categories share an id";
        if (!categoryNames.insert(c.name).second) return "two categories share a name";
    }
    std::set<std::int64_t> unitIds;
    // Keyed by category and name together, so the same unit name may occur in two categories but
    // not twice in one.
    std::set<std::pair<std::int64_t, std::string>> unitNames;
    for (const auto& u : content.units) {
        const auto category = typeOfCategory.find(u.cateid);
        if (category == typeOfCategory.end()) return "a unit names a missing category";
        if (trimmed(u.name).empty()) return "a unit has no name";
        if (!unitIds.insert(u.id).second) return "two units share an id";
        if (!unitNames.emplace(u.cateid, u.name).second) return "two units of a category share a name";
        // Such a unit has no factor to test, so a non-blank list is enough and the numeric checks
        // are skipped.
        if (category->second == kValueListCategoryType) {
            if (trimmed(u.vals).empty()) return "a size unit has no values";
            continue;
        }
        // A blank factor fails here, since finiteNumber gives nothing for it, while a blank offset
        // is accepted on the next lines. A negative factor passes: "-1" is finite and not 0.
        const std::optional<double> factor = finiteNumber(u.factor);
        if (!factor || *factor == 0) return "a unit's factor is not a finite number other than 0";
        if (!trimmed(u.offset).empty() && !finiteNumber(u.offset)) return "a unit's offset is not a finite number";
    }
    // Runs last because by now ids are unique, each unit has its category, and factors and offsets
    // are known to parse.
    return FirstUnitConversionProblem(content);
}

std::string UnitConverterDB::workingPath() { return foundation::appDataPath() + "/unitConverter.db"; }

std::string UnitConverterDB::bundlePath() { return foundation::resourcePath() + "/data/unitConverter.db"; }

// Order matters here: the file in place is judged before SQLite opens it for writing, and the
// content is compared only after the schema exists. An empty bundlePath switches off the damage
// check, the copy and the reload, so the file at path is then simply opened or created.
UnitConverterDB::UnitConverterDB(const std::string& path, const std::string& bundlePath) : dbPath_(path) {
    bool reload = false;
    // Anything in the file's place counts, a dangling link too: SQLite would
    // make an empty database where the link leads.
    std::error_code ec;
    bool exists = std::filesystem::exists(std::filesystem::symlink_status(path, ec));
    if (exists && !bundlePath.empty() && !isSoundDatabase(path)) {
        // Keep the damaged file (or whatever stands in its place) for
        // inspection and start again from the bundle. The user hears of it,
        // and the installed update went with the file: its version is
        // forgotten, so the next check fetches the update again.
        const std::optional<std::filesystem::path> copy = foundation::moveAsideAsDamaged(path);
        // If the move failed, exists stays true, which keeps the bundle from being written over a
        // file that could not be preserved.
        exists = !copy;
        if (copy) {
            foundation::reportUserFileReset(path, *copy);
            forgetInstalledUpdateVersion();
        }
    }
    bool copied = false;
    if (!exists && !bundlePath.empty()) {
        // Copied through a temporary file. The copy holds the bundle's
        // content, so its version is recorded at once: a later start must
        // not reload over an update installed meanwhile.
        if (auto bytes = foundation::readFileBytes(bundlePath)) copied = foundation::writeFileAtomically(path, *bytes);
    } else if (exists && !bundlePath.empty()) {
        // With a recorded version of 2 and a kContentVersion of 3, the working file still holds
        // the older bundled content and is marked for reload. Once 3 is recorded the test is false
        // and later starts skip the work.
        reload = foundation::UserDefaults::standard().integer(kVersionDefaultsKey) < kContentVersion;
    }
    // The object still exists after a failed open, but without a usable database; the two bulk
    // imports test isOpen() for this case.
    if (!db_.open(path)) return;
    for (const char* statement : kSchema) db_.exec(statement);
    // Leaves behind the open exclusive transaction that the writing methods rely on. The import
    // further down needs it too, as its rollback has to undo the whole replacement.
    commitTransaction();
    if (copied) recordContentVersion();
    if (!reload) return;
    // An update newer than this bundle's content is kept; the bundle's own
    // newer content replaces older categories and units, favourites kept.
    const std::string bundleVersionFile = (std::filesystem::path(bundlePath).parent_path() / "version.txt").string();
    const std::string installedVersionFile = foundation::applicationDocumentsPath() + "/version.txt";
    const long long bundleVersion = readUnitDatabaseVersion(bundleVersionFile);
    const long long installedVersion = readUnitDatabaseVersion(installedVersionFile);
    // If version 5 is installed and the bundle carries 3, the tables are kept and the content
    // version is merely recorded, so the comparison is not repeated at each start. With equal
    // versions the bundle is loaded again but the version file is not rewritten.
    if (installedVersion > bundleVersion) {
        recordContentVersion();
    } else if (updateCategoriesAndUnitsFromDatabase(bundlePath)) {
        if (installedVersion < bundleVersion)
            if (auto text = foundation::readFileText(bundleVersionFile))
                foundation::writeFileAtomically(installedVersionFile, *text);
        recordContentVersion();
    }
}

// Marks the working file as holding this program's content version; the constructor reads the
// value back to decide on a reload.
void UnitConverterDB::recordContentVersion() {
    auto& defaults = foundation::UserDefaults::standard();
    defaults.setInteger(kVersionDefaultsKey, kContentVersion);
    defaults.synchronize();
}

// The cached statements go first, because SQLite does not fully close a connection while prepared
// statements exist. The standing transaction is then committed, as closing with it open would roll
// it back.
UnitConverterDB::~UnitConverterDB() {
    if (gSharedUnitDatabase == this) gSharedUnitDatabase = nullptr;
    statements_.clear();
    db_.exec("COMMIT TRANSACTION;");
    db_.close();
}

// Ends the standing transaction and starts the next one at once, so there is again something to
// roll back. EXCLUSIVE keeps other connections from writing to the file while this object is
// alive. The result tells whether the COMMIT worked.
bool UnitConverterDB::commitTransaction() {
    const bool ok = db_.exec("COMMIT TRANSACTION;");
    db_.exec("BEGIN EXCLUSIVE TRANSACTION;");
    return ok;
}

// Discards whatever was written since the last commit, then opens a new transaction as
// commitTransaction does. A caller must not leave earlier unsaved work pending that it wants to
// keep.
bool UnitConverterDB::rollbackTransaction() {
    const bool ok = db_.exec("ROLLBACK TRANSACTION;");
    db_.exec("BEGIN EXCLUSIVE TRANSACTION;");
    return ok;
}

// Prepares a statement on first use and hands out the same object afterwards, reset and ready for
// binding. Two uses of the same SQL must therefore not overlap: asking for it again restarts it
// under the first user. Statements sit behind unique_ptr, so a reference already handed out stays
// valid when the list grows.
SqliteStatement& UnitConverterDB::cached(const char* sql) {
    for (auto& [text, statement] : statements_) {
        if (text == sql) {
            statement->reset();
            return *statement;
        }
    }
    statements_.emplace_back(sql, std::make_unique<SqliteStatement>(db_.prepare(sql)));
    return *statements_.back().second;
}

// The reset comes before the commit because SQLite refuses to commit while a writing statement is
// still in progress. The result is that of the statement; an UPDATE or DELETE that matches no row
// is no error in SQLite, so true does not prove that a row changed.
bool UnitConverterDB::runUpdate(SqliteStatement& statement) {
    const bool ok = statement.run();
    statement.reset();
    commitTransaction();
    return ok;
}

// Reads columns by name, so the extra columns of the joined favourite and recent queries are
// passed over. The final reset ends the read, since the statement stays in the cache.
foundation::Array UnitConverterDB::categoryRows(SqliteStatement& st) {
    foundation::Array rows;
    while (st.step()) {
        foundation::Dictionary d;
        d.set("id", st.integer("id"));
        d.set("name", st.text("name"));
        d.set("baseunit", st.text("baseunit"));
        d.set("type", st.integer("type"));
        rows.append(d);
    }
    st.reset();
    return rows;
}

// Serves both units and currencies, whose columns agree. factor and offset stay text, just as
// stored, and the vals column is delivered under the key "values".
foundation::Array UnitConverterDB::unitRows(SqliteStatement& st) {
    foundation::Array rows;
    while (st.step()) {
        foundation::Dictionary d;
        d.set("id", st.integer("id"));
        d.set("name", st.text("name"));
        d.set("symbol", st.text("symbol"));
        d.set("factor", st.text("factor"));
        d.set("offset", st.text("offset"));
        d.set("values", st.text("vals"));
        d.set("cateid", st.integer("cateid"));
        rows.append(d);
    }
    st.reset();
    return rows;
}

// Expects a statement that selects MAX(idx). Over no rows SQLite still returns one row holding
// NULL, so the first index is 1; with a highest index of 7 the result is 8. Gaps left by removed
// entries are not filled.
std::int64_t UnitConverterDB::nextIndex(SqliteStatement& st) {
    std::int64_t next = 1;
    if (st.step() && !st.isNullAt(0)) next = st.integerAt(0) + 1;
    st.reset();
    return next;
}

// NOCASE folds ASCII letters alone, so accented letters still sort by their bytes.
foundation::Array UnitConverterDB::getCategories() {
    return categoryRows(cached("SELECT * FROM categories ORDER BY name COLLATE NOCASE ASC;"));
}

foundation::Array UnitConverterDB::getFavoriteCategories() {
    return categoryRows(cached(
        "SELECT * FROM categories INNER JOIN favcategories ON favcategories.cateid = categories.id "
        "ORDER BY favcategories.idx;"));
}

foundation::Array UnitConverterDB::getRecentCategories() {
    return categoryRows(cached(
        "SELECT * FROM categories INNER JOIN recentcategories ON recentcategories.cateid = categories.id "
        "ORDER BY recentcategories.idx;"));
}

// The parameter is written ?1 in both halves, so one bind serves both. Currencies turn up for
// category 0, the one updateCurrencyFromFilePath stores them under.
foundation::Array UnitConverterDB::getUnitsInCategoryHasID(std::int64_t categoryId) {
    auto& st = cached(
        "SELECT * FROM units WHERE units.cateid = ?1 UNION SELECT * FROM currency WHERE currency.cateid = ?1 "
        "ORDER BY name COLLATE NOCASE ASC;");
    st.bind(1, categoryId);
    return unitRows(st);
}

// favunits does not say whether an id belongs to units or to currency, so both tables are joined.
// This works as long as the two id ranges stay apart, which is why imported currencies get ids
// below kFirstUnitId.
foundation::Array UnitConverterDB::getFavoritesUnitInCategory(std::int64_t categoryId) {
    auto& st = cached(
        "SELECT * FROM currency INNER JOIN favunits ON favunits.unitid = currency.id WHERE favunits.cateid = ?1 "
        "UNION SELECT * FROM units INNER JOIN favunits ON favunits.unitid = units.id WHERE favunits.cateid = ?1 "
        "ORDER BY favunits.idx;");
    st.bind(1, categoryId);
    return unitRows(st);
}

foundation::Array UnitConverterDB::searchCategories(const std::string& text) {
    // One pass: the matching units and currencies counted per category, and
    // the categories they or the category's own name put in the result (a
    // category found by its name alone needs at least one unit, count 0).
    auto& st = cached(
        "SELECT c.id, c.name, c.type, c.baseunit, COALESCE(m.n, 0) AS numunitsfound FROM categories c "
        "LEFT JOIN (SELECT cateid, COUNT(*) AS n FROM ("
        "SELECT id, cateid FROM units WHERE name LIKE ?1 ESCAPE '\\' OR symbol LIKE ?1 ESCAPE '\\' "
        "UNION SELECT id, cateid FROM currency WHERE name LIKE ?1 ESCAPE '\\' OR symbol LIKE ?1 ESCAPE '\\'"
        ") GROUP BY cateid) m ON m.cateid = c.id "
        "WHERE m.n > 0 OR (c.name LIKE ?1 ESCAPE '\\' AND (EXISTS (SELECT 1 FROM units u WHERE u.cateid = c.id) "
        "OR EXISTS (SELECT 1 FROM currency k WHERE k.cateid = c.id)));");
    st.bind(1, containsPattern(text));
    foundation::Array categories;
    while (st.step()) {
        foundation::Dictionary d;
        d.set("id", st.integer("id"));
        d.set("name", st.text("name"));
        d.set("baseunit", st.text("baseunit"));
        d.set("type", st.integer("type"));
        // Handed out as text, unlike the integer id and type. A category matched by its name alone
        // gives "0".
        d.set("numunitsfound", std::to_string(st.integer("numunitsfound")));
        categories.append(d);
    }
    st.reset();
    return categories;
}

// The category is ?2 and the pattern ?1, the reverse of their order in the text, so binding goes
// by number. There is no ORDER BY, so callers cannot count on a particular order.
foundation::Array UnitConverterDB::searchUnits(const std::string& text, std::int64_t categoryId) {
    auto& st = cached(
        "SELECT DISTINCT * FROM units WHERE (units.cateid = ?2) AND (units.name LIKE ?1 ESCAPE '\\' "
        "OR units.symbol LIKE ?1 ESCAPE '\\') UNION SELECT DISTINCT * FROM currency WHERE (currency.cateid = ?2) "
        "AND (currency.name LIKE ?1 ESCAPE '\\' OR currency.symbol LIKE ?1 ESCAPE '\\');");
    st.bind(1, containsPattern(text));
    st.bind(2, categoryId);
    return unitRows(st);
}

// Builds its rows itself because this query does not select factor, offset and vals, which
// unitRows would read. UNION ALL keeps the rows of both tables without comparing them.
foundation::Array UnitConverterDB::getAllUnitNames() {
    auto& st = cached("SELECT id, name, symbol, cateid FROM units UNION ALL SELECT id, name, symbol, cateid FROM currency;");
    foundation::Array rows;
    while (st.step()) {
        foundation::Dictionary d;
        d.set("id", st.integer("id"));
        d.set("name", st.text("name"));
        d.set("symbol", st.text("symbol"));
        d.set("cateid", st.integer("cateid"));
        rows.append(d);
    }
    st.reset();
    return rows;
}

// No value means that no category has this id.
std::optional<std::string> UnitConverterDB::baseUnitForCategory(std::int64_t categoryId) {
    auto& st = cached("SELECT baseunit FROM categories WHERE id=?;");
    st.bind(1, categoryId);
    std::optional<std::string> base;
    if (st.step()) base = st.textAt(0);
    st.reset();
    return base;
}

bool UnitConverterDB::isFavoriteCategory(std::int64_t categoryId) {
    auto& st = cached("SELECT cateid FROM favcategories WHERE cateid = ? LIMIT 1;");
    st.bind(1, categoryId);
    const bool found = st.step();
    st.reset();
    return found;
}

// Both ids are needed, as favunits is keyed by the pair.
bool UnitConverterDB::isFavoriteUnit(std::int64_t unitId, std::int64_t categoryId) {
    auto& st = cached("SELECT * FROM favunits WHERE unitid = ? AND cateid=? LIMIT 1;");
    st.bind(1, unitId);
    st.bind(2, categoryId);
    const bool found = st.step();
    st.reset();
    return found;
}

// Returns one above the highest stored index, ready for a new entry, and not the highest itself;
// the two similar methods below do the same.
std::int64_t UnitConverterDB::maxFavoriteCategoryIndex() {
    return nextIndex(cached("SELECT MAX(idx) FROM favcategories;"));
}

std::int64_t UnitConverterDB::maxFavoriteUnitIndexInCategory(std::int64_t categoryId) {
    auto& st = cached("SELECT MAX(idx) FROM favunits WHERE cateid=?;");
    st.bind(1, categoryId);
    return nextIndex(st);
}

std::int64_t UnitConverterDB::maxRecentCategoryIndex() {
    return nextIndex(cached("SELECT MAX(idx) FROM recentcategories;"));
}

// The symbol is stored in the category's row, so a later replaceCategoriesAndUnits puts the new
// content's base unit in its place.
bool UnitConverterDB::setBaseunit(const std::string& symbol, std::int64_t categoryId) {
    auto& st = cached("UPDATE categories SET baseunit=? WHERE id=?;");
    st.bind(1, symbol);
    st.bind(2, categoryId);
    return runUpdate(st);
}

// The index is read first so that the new favourite lands at the end of the list. cateid is the
// primary key, so adding a category twice fails and returns false, leaving the first entry where
// it was.
bool UnitConverterDB::addFavoriteCategory(std::int64_t categoryId) {
    const std::int64_t index = maxFavoriteCategoryIndex();
    auto& st = cached("INSERT INTO favcategories(cateid, idx) VALUES (?, ?);");
    st.bind(1, categoryId);
    st.bind(2, index);
    return runUpdate(st);
}

bool UnitConverterDB::removeFavoriteCategory(std::int64_t categoryId) {
    auto& st = cached("DELETE FROM favcategories WHERE cateid=?;");
    st.bind(1, categoryId);
    return runUpdate(st);
}

bool UnitConverterDB::removeAllFavoriteCategories() { return runUpdate(cached("DELETE FROM favcategories;")); }

// Moves a single entry and commits at once. Swapping two favourites takes two calls, and between
// them both may hold the same index, which the table allows.
bool UnitConverterDB::setIndexForFavoriteCategory(std::int64_t index, std::int64_t categoryId) {
    auto& st = cached("UPDATE favcategories SET idx=? WHERE cateid=?;");
    st.bind(1, index);
    st.bind(2, categoryId);
    return runUpdate(st);
}

// The newest entry gets the highest index and getRecentCategories sorts upwards, so it comes last.
// A category already listed is refused by the primary key; to move it to the end it has to be
// removed first.
bool UnitConverterDB::addRecentCategory(std::int64_t categoryId) {
    const std::int64_t index = maxRecentCategoryIndex();
    auto& st = cached("INSERT INTO recentcategories(cateid, idx) VALUES (?, ?);");
    st.bind(1, categoryId);
    st.bind(2, index);
    return runUpdate(st);
}

bool UnitConverterDB::removeRecentCategory(std::int64_t categoryId) {
    auto& st = cached("DELETE FROM recentcategories WHERE cateid=?;");
    st.bind(1, categoryId);
    return runUpdate(st);
}

bool UnitConverterDB::removeAllRecentCategories() { return runUpdate(cached("DELETE FROM recentcategories;")); }

bool UnitConverterDB::setIndexForRecentCategory(std::int64_t index, std::int64_t categoryId) {
    auto& st = cached("UPDATE recentcategories SET idx=? WHERE cateid=?;");
    st.bind(1, index);
    st.bind(2, categoryId);
    return runUpdate(st);
}

// Positions are counted per category, so each category's favourites start at 1.
bool UnitConverterDB::addFavoriteUnit(std::int64_t unitId, std::int64_t categoryId) {
    const std::int64_t index = maxFavoriteUnitIndexInCategory(categoryId);
    auto& st = cached("INSERT INTO favunits(unitid, cateid, idx) VALUES (?, ?, ?);");
    st.bind(1, unitId);
    st.bind(2, categoryId);
    st.bind(3, index);
    return runUpdate(st);
}

// Pairs the two lists by position and refuses lists of different length before writing. A pair
// that is already a favourite makes the result false, but the others are still inserted and
// committed.
bool UnitConverterDB::addFavoriteUnits(const std::vector<std::int64_t>& unitIds,
                                       const std::vector<std::int64_t>& categoryIds) {
    if (unitIds.size() != categoryIds.size()) return false;
    bool ok = true;
    for (std::size_t i = 0; i < unitIds.size(); ++i) {
        // Asked again for each pair, since it sees the rows this loop has just inserted: three
        // units for a category without favourites get 1, 2 and 3.
        const std::int64_t index = maxFavoriteUnitIndexInCategory(categoryIds[i]);
        auto& st = cached("INSERT INTO favunits(unitid, cateid, idx) VALUES (?, ?, ?);");
        st.bind(1, unitIds[i]);
        st.bind(2, categoryIds[i]);
        st.bind(3, index);
        // run() stands to the left of && so that it is executed even after an earlier insert has
        // failed.
        ok = st.run() && ok;
        st.reset();
    }
    commitTransaction();
    return ok;
}

bool UnitConverterDB::removeFavoriteUnit(std::int64_t unitId, std::int64_t categoryId) {
    auto& st = cached("DELETE FROM favunits WHERE unitid=? AND cateid=?;");
    st.bind(1, unitId);
    st.bind(2, categoryId);
    return runUpdate(st);
}

bool UnitConverterDB::removeAllFavoriteUnitsInCategory(std::int64_t categoryId) {
    auto& st = cached("DELETE FROM favunits WHERE cateid=?;");
    st.bind(1, categoryId);
    return runUpdate(st);
}

bool UnitConverterDB::removeAllFavoriteUnits() { return runUpdate(cached("DELETE FROM favunits;")); }

// The SQL names the category before the unit, while the arguments come the other way round; the
// bind numbers follow the SQL.
bool UnitConverterDB::setIndexForFavoriteUnit(std::int64_t index, std::int64_t unitId, std::int64_t categoryId) {
    auto& st = cached("UPDATE favunits SET idx=? WHERE cateid=? AND unitid=?;");
    st.bind(1, index);
    st.bind(2, categoryId);
    st.bind(3, unitId);
    return runUpdate(st);
}

// The source is read and checked in full before the tables are touched, so a refused file changes
// nothing.
bool UnitConverterDB::updateCategoriesAndUnitsFromDatabase(const std::string& path) {
    auto content = ReadUnitDatabaseContent(path);
    return content && replaceCategoriesAndUnits(*content);
}

namespace {

// Favourites and recents refer to categories and units by id, and new
// content may number them differently. A category is found again by its
// name, else by its id (a renamed category); a unit by its symbol within
// that category. Favourite currencies keep their ids (their table stays).
const char* const kRememberIds[] = {
    "DROP TABLE IF EXISTS temp.old_categories;",
    "DROP TABLE IF EXISTS temp.old_units;",
    "CREATE TEMP TABLE old_categories AS SELECT id, name FROM categories;",
    "CREATE TEMP TABLE old_units AS SELECT id, symbol FROM units;",
};
// Runs once the new rows are in. If "Length" moves from id 4 to 9, category_map holds 4 to 9, and
// a favourite "m" takes the id of the "m" in category 9. Favourites whose old unit has no match
// are dropped; those without an old unit, such as currencies, are kept. Rows pass through
// temporary tables because renumbering in place could hit a key not yet moved, as when 1 and 2
// swap. OR IGNORE merges entries that end up on the same key.
const char* const kRenumber[] = {
    "DROP TABLE IF EXISTS temp.category_map;",
    "CREATE TEMP TABLE category_map AS SELECT oc.id AS old_id, "
    "COALESCE((SELECT c.id FROM categories c WHERE c.name = oc.name LIMIT 1), "
    "(SELECT c.id FROM categories c WHERE c.id = oc.id)) AS new_id FROM old_categories oc;",
    "DROP TABLE IF EXISTS temp.kept_favunits;",
    "CREATE TEMP TABLE kept_favunits AS SELECT COALESCE(nu.id, f.unitid) AS unitid, "
    "COALESCE(cm.new_id, f.cateid) AS cateid, f.idx AS idx FROM favunits f "
    "LEFT JOIN old_units ou ON ou.id = f.unitid LEFT JOIN category_map cm ON cm.old_id = f.cateid "
    "LEFT JOIN units nu ON nu.cateid = cm.new_id AND nu.symbol = ou.symbol "
    "WHERE ou.id IS NULL OR nu.id IS NOT NULL;",
    "DELETE FROM favunits;",
    "INSERT OR IGNORE INTO favunits(unitid, cateid, idx) SELECT unitid, cateid, idx FROM kept_favunits;",
    "DROP TABLE IF EXISTS temp.kept_categories;",
    "CREATE TEMP TABLE kept_categories AS SELECT COALESCE(cm.new_id, f.cateid) AS cateid, f.idx AS idx "
    "FROM favcategories f LEFT JOIN category_map cm ON cm.old_id = f.cateid;",
    "DELETE FROM favcategories;",
    "INSERT OR IGNORE INTO favcategories(cateid, idx) SELECT cateid, idx FROM kept_categories;",
    "DROP TABLE temp.kept_categories;",
    "CREATE TEMP TABLE kept_categories AS SELECT COALESCE(cm.new_id, r.cateid) AS cateid, r.idx AS idx "
    "FROM recentcategories r LEFT JOIN category_map cm ON cm.old_id = r.cateid;",
    "DELETE FROM recentcategories;",
    "INSERT OR IGNORE INTO recentcategories(cateid, idx) SELECT cateid, idx FROM kept_categories;",
    "DROP TABLE temp.kept_categories;",
    "DROP TABLE temp.kept_favunits;",
    "DROP TABLE temp.category_map;",
    "DROP TABLE temp.old_categories;",
    "DROP TABLE temp.old_units;",
};

}  // namespace

// Swaps the content in one transaction, with favourites and recents carried over. It does no
// checking of values itself, so content should have passed ReadUnitDatabaseContent. Once ok turns
// false the remaining steps are skipped and control falls through to the rollback.
bool UnitConverterDB::replaceCategoriesAndUnits(const UnitDatabaseContent& content) {
    if (!db_.isOpen()) return false;
    bool ok = true;
    for (const char* statement : kRememberIds) ok = ok && db_.exec(statement);
    // The old ids, names and symbols must be in the temporary tables by now; after these deletes
    // they could not be recovered for the renumbering.
    ok = ok && db_.exec("DELETE FROM categories;") && db_.exec("DELETE FROM units;");
    auto& category = cached("INSERT INTO categories(id, name, type, baseunit) VALUES (?, ?, ?, ?);");
    for (std::size_t i = 0; ok && i < content.categories.size(); ++i) {
        const auto& c = content.categories[i];
        // SQLite accepts new bindings only on a statement that has been reset, so this is needed
        // from the second row on.
        category.reset();
        category.bind(1, c.id);
        category.bind(2, c.name);
        category.bind(3, c.type);
        category.bind(4, c.baseunit);
        ok = category.run();
    }
    category.reset();
    auto& unit = cached("INSERT INTO units(id, name, symbol, factor, offset, vals, cateid) VALUES (?, ?, ?, ?, ?, ?, ?);");
    for (std::size_t i = 0; ok && i < content.units.size(); ++i) {
        const auto& u = content.units[i];
        unit.reset();
        unit.bind(1, u.id);
        unit.bind(2, u.name);
        unit.bind(3, u.symbol);
        unit.bind(4, u.factor);
        unit.bind(5, u.offset);
        unit.bind(6, u.vals);
        unit.bind(7, u.cateid);
        ok = unit.run();
    }
    unit.reset();
    for (const char* statement : kRenumber) ok = ok && db_.exec(statement);
    // Brings back the old rows and also undoes the temporary tables, as SQLite includes these in
    // the transaction.
    if (!ok) {
        rollbackTransaction();
        return false;
    }
    return commitTransaction();
}

// Makes the currency table match the file: known symbols keep their ids, new ones get a free id,
// and unlisted ones are deleted. Keeping ids is what lets favourite currencies survive an update.
// The file is read and its factors checked before the first write.
bool UnitConverterDB::updateCurrencyFromFilePath(const std::string& path) {
    if (!db_.isOpen() || !foundation::fileExists(path)) return false;
    CUnits reader;
    reader.SetPath(path);
    std::vector<UnitRecord> records;
    int count = 0;
    // An empty list is refused, as the clean-up below would otherwise delete the whole table.
    if (!reader.ReadUnits("Currency", records, count) || count == 0) return false;
    for (const auto& r : records)
        if (!std::isfinite(r.factor) || r.factor <= 0) return false;

    std::map<std::string, std::int64_t> idBySymbol;
    std::set<std::int64_t> usedIds;
    {
        // The inner block ends this read and releases its statement before the writing starts.
        auto st = db_.prepare("SELECT id, symbol FROM currency;");
        while (st.step()) {
            idBySymbol.emplace(st.text("symbol"), st.integer("id"));
            usedIds.insert(st.integer("id"));
        }
    }
    // Normally takes the highest id plus one: with 0, 1 and 5 in use that is 6. Once this would
    // reach kFirstUnitId it looks for the lowest gap instead, here 2. -1 means that no id is left
    // below the limit.
    auto nextFreeId = [&]() -> std::int64_t {
        std::int64_t candidate = usedIds.empty() ? 0 : *usedIds.rbegin() + 1;
        if (candidate >= UnitConverterDB::kFirstUnitId) {
            candidate = 0;
            while (usedIds.count(candidate)) ++candidate;
        }
        return candidate < UnitConverterDB::kFirstUnitId ? candidate : -1;
    };

    std::set<std::string> inFile;
    bool ok = true;
    for (const auto& r : records) {
        std::int64_t id;
        auto known = idBySymbol.find(r.symbol);
        if (known != idBySymbol.end()) {
            id = known->second;
        } else {
            id = nextFreeId();
            if (id < 0) {
                ok = false;
                break;
            }
            // Recorded at once, so the next new symbol gets another id, and a symbol that occurs
            // twice in the file finds the first one's id, its later row replacing the earlier.
            usedIds.insert(id);
            idBySymbol.emplace(r.symbol, id);
        }
        inFile.insert(r.symbol);
        // REPLACE removes the row with the same id and inserts a new one, so vals, which is not
        // listed, becomes NULL. The factor is stored as the file's text rather than as the parsed
        // number, which keeps its digits unchanged.
        auto& st = cached("INSERT OR REPLACE INTO currency(id, symbol, name, factor, offset, cateid) VALUES (?, ?, ?, ?, ?, ?);");
        st.bind(1, id);
        st.bind(2, r.symbol);
        st.bind(3, r.name);
        st.bind(4, r.factorText);
        st.bind(5, r.offsetText);
        st.bind(6, std::int64_t{0});
        ok = st.run();
        st.reset();
        if (!ok) break;
    }
    // Currencies the file no longer lists go; their ids are never handed out
    // again in this import, so no favourite silently points at another one.
    for (const auto& [symbol, id] : idBySymbol) {
        if (!ok) break;
        // idBySymbol holds the old symbols as well as those just added, so whatever is absent from
        // inFile was in the table before and has left the list.
        if (inFile.count(symbol)) continue;
        auto& st = cached("DELETE FROM currency WHERE id=?;");
        st.bind(1, id);
        ok = st.run();
        st.reset();
    }
    // Reached with false when ids run out or a write fails; the rollback then restores the
    // previous rates, ids and deleted rows together.
    if (!ok) {
        rollbackTransaction();
        return false;
    }
    return commitTransaction();
}

// Runs the caller's query on update.db through a separate read-only connection, outside the
// standing transaction. With table equal to 1 the rows are read as categories, with any other
// value as units, so the statement has to select the matching columns. The array is empty when the
// file cannot be opened.
foundation::Array UnitConverterDB::getUpdateCategoriesAndUnits(const std::string& statement, int table) {
    foundation::Array rows;
    SqliteDatabase dbUpdate;
    if (!dbUpdate.open(foundation::applicationDocumentsPath() + "/update.db", true, false)) return rows;
    auto st = dbUpdate.prepare(statement);
    while (st.step()) {
        foundation::Dictionary d;
        d.set("id", st.integer("id"));
        d.set("name", st.text("name"));
        if (table == 1) {
            d.set("type", st.integer("type"));
            d.set("baseunit", st.text("baseunit"));
        } else {
            d.set("symbol", st.text("symbol"));
            d.set("factor", st.text("factor"));
            d.set("offset", st.text("offset"));
            d.set("values", st.text("vals"));
            d.set("cateid", st.integer("cateid"));
        }
        rows.append(d);
    }
    return rows;
}
