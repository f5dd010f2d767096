// Seeding a unit database from the text tables, and the checks that keep a
// faulty table out of it: every fault is reported with its file and line.
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>

#include "unitconverter/unit_converter_db.h"
#include "unitconverter/unit_tables.h"

namespace {

// The message for a group with too many systems spells out the number 8, so change both together.
constexpr int kMaxClothingSystems = 8;

// Compares byte by byte. The casts matter because std::tolower is undefined for negative values,
// and a byte of a UTF-8 character such as "°" can be a negative char.
bool seedEqualsIgnoringCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// A whole word that is a finite decimal number.
bool parseFinite(const std::string& text, double& value) {
    // std::strtod reads nothing from an empty word and leaves end on the terminating zero, so
    // without this test "" would pass as the number 0.
    if (text.empty()) return false;
    errno = 0;
    char* end = nullptr;
    value = std::strtod(text.c_str(), &end);
    // The end test refuses trailing text: "1,5" stops at the comma. isfinite refuses "inf", "nan"
    // and words that overflow, such as "1e999".
    return end && *end == '\0' && std::isfinite(value);
}

// Holds the folder and the place for the error text while a database is filled. The steps that can
// fail return false after fail() has written the message, so createDatabase can chain them with &&
// and stop at the first fault.
class Seeder {
public:
    Seeder(std::string folder, std::string* error) : folder_(std::move(folder)), error_(error) {}

    bool fail(const std::string& file, int line, const std::string& what) {
        if (error_) *error_ = folder_ + "/" + file + (line > 0 ? ":" + std::to_string(line) : "") + ": " + what;
        return false;
    }

    std::string path(const std::string& file) const { return folder_ + "/" + file; }

    // Lines longer than the reader's buffer would silently read as two.
    bool checkLineLengths(const std::string& file, std::size_t limit) {
        std::error_code ec;
        // The overload with an error code doesn't throw: a missing file simply gives false and is
        // reported here.
        if (!std::filesystem::is_regular_file(path(file), ec)) return fail(file, 0, "is not a file");
        std::ifstream in(path(file), std::ios::binary);
        if (!in) return fail(file, 0, "cannot be read");
        std::string line;
        int number = 0;
        while (std::getline(in, line)) {
            ++number;
            // The newline isn't counted in the size, but a carriage return before it is, because
            // the file is opened in binary mode.
            if (line.size() > limit) return fail(file, number, "line longer than " + std::to_string(limit) + " bytes");
        }
        return true;
    }

    // Reads one section of units and checks it; `base` receives its "!" symbol.
    bool readUnitSection(const std::string& file, const std::string& section, int sectionLine,
                         std::vector<UnitRecord>& units, std::string& base) {
        CUnits reader;
        reader.SetPath(path(file));
        int count = 0;
        if (!reader.ReadUnits(section, units, count)) {
            // ReadUnits checks the capacity before it parses a data line, so a full count together
            // with a line number tells an overlong section from a malformed line.
            if (reader.errorLine > 0 && count >= CUnits::kSectionCapacity)
                return fail(file, reader.errorLine, "section \"" + section + "\" has more than " +
                                                        std::to_string(CUnits::kSectionCapacity) + " units");
            return fail(file, reader.errorLine, "malformed line");
        }
        int bases = 0;
        for (const auto& u : units) {
            // parseUnitLine sets no base word for a "!" line, so an empty numerators list is the
            // mark of the base unit.
            if (u.numerators.empty()) {
                ++bases;
                base = u.symbol;
                if (bases > 1) return fail(file, u.line, "second \"!\" line in section \"" + section + "\"");
            }
        }
        // A second base has already returned above, so what arrives here is a section with none.
        // That includes an empty section and one that isn't in the file at all, since ReadUnits
        // succeeds with no records for both.
        if (bases != 1) return fail(file, sectionLine, "section \"" + section + "\" has no \"!\" line");
        // The symbols are gathered before the checks start, so that a name can be compared with
        // the symbols of units further down the section as well.
        std::set<std::string> symbols;
        for (const auto& u : units) symbols.insert(u.symbol);
        std::set<std::string> seen;
        for (const auto& u : units) {
            if (!seen.insert(u.symbol).second) return fail(file, u.line, "duplicate symbol \"" + u.symbol + "\"");
            // A unit may use its own symbol as its name, but not the symbol of another: a unit
            // named "m" with symbol "mt" is refused if some other unit has the symbol "m".
            if (u.name != u.symbol && symbols.count(u.name))
                return fail(file, u.line, "name \"" + u.name + "\" is another unit's symbol");
            // The base line has no base word, and its factor and offset were set to 1 and 0 by the
            // parser, so the checks below don't apply to it.
            if (u.numerators.empty()) continue;
            // Both sides had '_' turned into blanks by the table reader, so they compare in the
            // same form.
            if (u.numerators[0] != base)
                return fail(file, u.line, "base word \"" + u.numerators[0] + "\" is not the \"!\" symbol \"" + base + "\"");
            // Case matters between the other symbols, but not against the base: with the base "m",
            // a unit "M" is refused.
            if (seedEqualsIgnoringCase(u.symbol, base))
                return fail(file, u.line, "symbol \"" + u.symbol + "\" would read as the base \"" + base + "\"");
            double factor = 0, offset = 0;
            // The text is checked, not the record's parsed number, because the text is what
            // insertUnits stores and the parser turns an unreadable word into 0 without complaint.
            if (!parseFinite(u.factorText, factor) || factor == 0)
                return fail(file, u.line, "factor \"" + u.factorText + "\" is zero or not a finite number");
            if (!parseFinite(u.offsetText, offset))
                return fail(file, u.line, "offset \"" + u.offsetText + "\" is not a finite number");
        }
        return true;
    }

    // Writes the units under consecutive ids from firstId, in file order: with firstId 100, three
    // units get 100, 101 and 102. The table name is joined into the SQL because SQLite can't bind
    // one as a parameter; the callers pass fixed names.
    bool insertUnits(SqliteDatabase& db, const std::vector<UnitRecord>& units, std::int64_t firstId,
                     std::int64_t categoryId, const char* table) {
        auto st = db.prepare(std::string("INSERT INTO ") + table +
                             "(id, symbol, name, factor, offset, cateid) VALUES (?, ?, ?, ?, ?, ?);");
        for (std::size_t j = 0; j < units.size(); ++j) {
            // SQLite doesn't accept new bindings on a statement that has been stepped until it is
            // reset, so the reset must come before the first bind of each row.
            st.reset();
            st.bind(1, firstId + static_cast<std::int64_t>(j));
            st.bind(2, units[j].symbol);
            st.bind(3, units[j].name);
            st.bind(4, units[j].factorText);
            st.bind(5, units[j].offsetText);
            st.bind(6, categoryId);
            if (!st.run()) return fail(table, 0, "insert failed: " + db.lastError());
        }
        return true;
    }

    // A null base stores NULL as the base unit. Clothing groups use this, as their size lists have
    // no unit to convert through.
    bool insertCategory(SqliteDatabase& db, std::int64_t id, const std::string& name, int type,
                        const std::string* base) {
        auto st = db.prepare("INSERT INTO categories(id, name, type, baseunit) VALUES (?, ?, ?, ?);");
        st.bind(1, id);
        st.bind(2, name);
        st.bind(3, type);
        if (base) st.bind(4, *base);
        else st.bindNull(4);
        if (!st.run()) return fail("categories", 0, "insert failed: " + db.lastError());
        return true;
    }

    // Groups and the sections of their table must name each other.
    bool matchGroupsAndSections(const std::string& groupFile, const std::vector<UnitGroupRecord>& groups,
                                const std::string& tableFile) {
        CUnits reader;
        reader.SetPath(path(tableFile));
        std::vector<UnitSectionInfo> sections;
        if (!reader.ListSections(sections)) return fail(tableFile, reader.errorLine, "cannot be read");
        std::set<std::string> sectionNames, groupNames;
        for (const auto& s : sections) {
            // A repeated section must be refused here, because the readers would treat it
            // differently: ReadUnits adds the second block to the first, while ReadClothingSizes
            // stops at the end of the first.
            if (!sectionNames.insert(s.name).second) return fail(tableFile, s.line, "duplicate section \"" + s.name + "\"");
        }
        for (const auto& g : groups) {
            if (!groupNames.insert(g.name).second) return fail(groupFile, g.line, "duplicate group \"" + g.name + "\"");
            // A group without a section would otherwise show up later as an empty read instead of
            // as a missing name.
            if (!sectionNames.count(g.name)) return fail(groupFile, g.line, "group \"" + g.name + "\" has no section in " + tableFile);
        }
        // The seeding walks the groups, so a section without one would be left out of the database
        // unnoticed. Groups that ReadGroups skips or the caller has filtered out count as missing
        // here.
        for (const auto& s : sections)
            if (!groupNames.count(s.name)) return fail(tableFile, s.line, "section \"" + s.name + "\" has no group in " + groupFile);
        return true;
    }

    bool readGroups(const std::string& file, std::vector<UnitGroupRecord>& groups) {
        CUnits reader;
        int count = 0;
        if (!reader.ReadGroups(groups, count, path(file))) return fail(file, reader.errorLine, "malformed group line");
        return true;
    }

private:
    std::string folder_;
    // May be null when the caller wants no text. The string belongs to the caller and must outlive
    // the Seeder.
    std::string* error_;
};

}  // namespace

// Fills the database in three stages: currencies, unit groups, clothing groups. Line lengths, the
// currency table and the match of groups with sections are checked before the first insert. Faults
// found after that clear ok, which skips the remaining work and leads to the rollback at the end.
bool UnitConverterDB::createDatabase(const std::string& dataFolder, std::string* error, SeedSummary* summary) {
    Seeder seed(dataFolder, error);
    if (!db_.isOpen()) return seed.fail("", 0, "the database is not open");
    // This has to precede the table readers, which split an overlong line without noticing. The
    // limit is one less than the buffer because fgets keeps a byte for the terminating zero.
    for (const char* file : {"units.dat", "groupunits.dat", "currency.dat", "groupclothing.dat"})
        if (!seed.checkLineLengths(file, CUnits::kLineBytes - 1)) return false;
    if (!seed.checkLineLengths("clothingutf8.dat", CUnits::kClothingLineBytes - 1)) return false;

    SeedSummary counts;
    // Currencies: category 0, ids from 0 in file order.
    std::vector<UnitRecord> currencies;
    std::string currencyBase;
    if (!seed.readUnitSection("currency.dat", "Currency", 0, currencies, currencyBase)) return false;

    std::vector<UnitGroupRecord> unitGroups, clothingGroups;
    if (!seed.readGroups("groupunits.dat", unitGroups) || !seed.readGroups("groupclothing.dat", clothingGroups))
        return false;
    // Type 2 marks clothing: it is dropped from the unit groups and is the one type kept from the
    // clothing groups. The filter must run before the match below, which reports a section whose
    // group was dropped.
    std::erase_if(unitGroups, [](const UnitGroupRecord& g) { return g.isType2 != 0; });
    std::erase_if(clothingGroups, [](const UnitGroupRecord& g) { return g.isType2 == 0; });
    if (!seed.matchGroupsAndSections("groupunits.dat", unitGroups, "units.dat") ||
        !seed.matchGroupsAndSections("groupclothing.dat", clothingGroups, "clothingutf8.dat"))
        return false;

    bool ok = seed.insertCategory(db_, 0, kCurrencyCategoryName, 0, &currencyBase) &&
              seed.insertUnits(db_, currencies, 0, 0, "currency");
    counts.currencies = static_cast<int>(currencies.size());

    // Both counters run on from the unit groups into the clothing groups, because those share the
    // categories and units tables. After groups of 3 and 5 units, the first clothing system gets
    // kFirstUnitId + 8.
    std::int64_t categoryId = 1, unitId = kFirstUnitId;
    for (std::size_t g = 0; ok && g < unitGroups.size(); ++g) {
        const auto& group = unitGroups[g];
        std::vector<UnitRecord> units;
        std::string base;
        // The section is read and checked in full before its category row is written, and the
        // category row comes before the units that refer to its id.
        ok = seed.readUnitSection("units.dat", group.name, group.line, units, base) &&
             seed.insertCategory(db_, categoryId, group.name, group.type, &base) &&
             seed.insertUnits(db_, units, unitId, categoryId, "units");
        // The counters also move on after a failure. That does no harm, since ok ends the loop and
        // the counts are handed out on success alone.
        unitId += static_cast<std::int64_t>(units.size());
        counts.units += static_cast<int>(units.size());
        ++counts.categories;
        ++categoryId;
    }

    for (std::size_t g = 0; ok && g < clothingGroups.size(); ++g) {
        const auto& group = clothingGroups[g];
        CUnits reader;
        reader.SetPath(seed.path("clothingutf8.dat"));
        std::vector<UnitRecord> systems;
        int count = 0;
        if (!reader.ReadClothingSizes(group.name, systems, count)) {
            ok = seed.fail("clothingutf8.dat", reader.errorLine, "malformed line in \"" + group.name + "\"");
            break;
        }
        if (count > kMaxClothingSystems) {
            // With more than 8 systems, index 8 is the ninth, so the message points at the first
            // line over the limit.
            ok = seed.fail("clothingutf8.dat", systems[kMaxClothingSystems].line,
                           "\"" + group.name + "\" has more than 8 size systems");
            break;
        }
        for (const auto& s : systems) {
            // The lists of a group must have the same length, so that a position in one list
            // exists in the others too. The first system sets the length, and a group without
            // systems never enters the loop.
            if (s.numerators.size() != systems.front().numerators.size()) {
                ok = seed.fail("clothingutf8.dat", s.line, "size list of \"" + s.name + "\" differs in length from \"" +
                                                               systems.front().name + "\"");
                // Leaves just the inner loop; ok is false now, which skips the inserts below and
                // ends the outer loop.
                break;
            }
        }
        ok = ok && seed.insertCategory(db_, categoryId, group.name, group.type, nullptr);
        auto st = db_.prepare("INSERT INTO units(id, symbol, name, vals, cateid) VALUES (?, ?, ?, ?, ?);");
        for (std::size_t k = 0; ok && k < systems.size(); ++k) {
            std::string values;
            // Joins the sizes with single blanks: "36", "38" and "40" become "36 38 40". The
            // reader split them at blanks, so a size can't contain one, and an underscore in it is
            // stored unchanged.
            for (const auto& v : systems[k].numerators) values += (values.empty() ? "" : " ") + v;
            st.reset();
            st.bind(1, unitId + static_cast<std::int64_t>(k));
            // A size system has no symbol of its own, so its name fills both columns.
            st.bind(2, systems[k].name);
            st.bind(3, systems[k].name);
            st.bind(4, values);
            st.bind(5, categoryId);
            ok = st.run() || seed.fail("units", 0, "insert failed");
        }
        unitId += static_cast<std::int64_t>(systems.size());
        ++counts.clothingCategories;
        ++categoryId;
    }
    if (!ok) {
        rollbackTransaction();
        return false;
    }
    if (summary) *summary = counts;
    return commitTransaction();
}

namespace {

struct TemperatureRow {
    // Factor and offset are kept as text and bound as text. The factor applies first, then the
    // offset: 212 °F gives 212 × 0.5555… − 17.777… = 100 °C.
    const char *symbol, *name, *factor, *offset;
};

// The temperature scales as the converter has always listed them, °C first
// as the base. Factors and offsets turn a value into °C.
constexpr TemperatureRow kTemperatureRows[] = {
    {"K", "Kelvin", "1", "-273.15"},
    {"°C", "Celsius", "1", "0"},
    {"°F", "Fahrenheit", "0.55555555555555556", "-17.777777777777778"},
    {"°R", "Rankine", "0.55555555555555556", "-273.15"},
    {"°De", "Delisle", "-0.66666666666666667", "100"},
    {"°N", "Newton", "3.0303030303030303", "0"},
    {"°Ré", "Réaumur", "1.25", "0"},
    {"°Rø", "Rømer", "1.9047619047619048", "-14.285714285714286"},
};

}  // namespace

// Brings the Temperature category to the rows above: it sets the base unit, then updates each unit
// found by its symbol or adds it. Found units keep their ids, a second run leads to the same rows,
// and other units in the category stay untouched. Without a Temperature category nothing is
// written and the result is false.
bool UnitConverterDB::updateDatabase() {
    if (!db_.isOpen()) return false;
    // Category ids start at 0, the currencies, so -1 is free to mean "not found".
    std::int64_t categoryId = -1;
    {
        auto st = db_.prepare("SELECT id FROM categories WHERE name = 'Temperature' LIMIT 1;");
        if (st.step()) categoryId = st.integerAt(0);
    }
    if (categoryId < 0) return false;
    bool ok = true;
    {
        auto st = db_.prepare("UPDATE categories SET baseunit=? WHERE id=?;");
        st.bind(1, "°C");
        st.bind(2, categoryId);
        ok = st.run();
    }
    for (const auto& row : kTemperatureRows) {
        if (!ok) break;
        std::int64_t id = -1;
        {
            auto find = db_.prepare("SELECT id FROM units WHERE cateid=? AND symbol=? LIMIT 1;");
            find.bind(1, categoryId);
            find.bind(2, row.symbol);
            if (find.step()) id = find.integerAt(0);
        }
        if (id >= 0) {
            auto st = db_.prepare("UPDATE units SET symbol=?, name=?, factor=?, offset=? WHERE cateid=? AND id=?;");
            st.bind(1, row.symbol);
            st.bind(2, row.name);
            st.bind(3, row.factor);
            st.bind(4, row.offset);
            st.bind(5, categoryId);
            st.bind(6, id);
            ok = st.run();
        } else {
            // The highest id is asked for across the whole table, because ids run on through the
            // categories, and anew for each insert, because the previous one raised it: after 57
            // come 58 and then 59.
            std::int64_t maxId = 0;
            {
                auto st = db_.prepare("SELECT MAX(id) FROM units;");
                if (st.step()) maxId = st.integerAt(0);
            }
            auto st = db_.prepare("INSERT INTO units(id, symbol, name, factor, offset, cateid) VALUES (?, ?, ?, ?, ?, ?);");
            st.bind(1, maxId + 1);
            st.bind(2, row.symbol);
            st.bind(3, row.name);
            st.bind(4, row.factor);
            st.bind(5, row.offset);
            st.bind(6, categoryId);
            ok = st.run();
        }
    }
    if (!ok) {
        rollbackTransaction();
        return false;
    }
    return commitTransaction();
}
