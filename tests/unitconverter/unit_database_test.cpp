/*
 * Checks how the working unit database is created, kept and updated on disk. Opening it does much
 * of the work: it copies the bundle's database, reloads units when the recorded version is older,
 * and sets an unusable file aside. Many tests therefore close a connection by ending a scope,
 * change the file or the recorded version, and open again to see the outcome. An open connection
 * holds its transaction, so it has to be gone before the next one can use the file. Other tests
 * cover favourites, recents, search, currency import and reloading from another database, where a
 * digest of the tables shows that a refused source changed nothing.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <fstream>
#include <string>

#include "foundation/file_system.h"
#include "foundation/folders.h"
#include "foundation/user_defaults.h"
#include "foundation/user_file.h"
#include "unit_test_support.h"
#include "unitconverter/unit_converter_db.h"

namespace {

// A private home with the working database under AppData, opened against
// the generated bundle database.
class UnitDatabase : public ::testing::Test {
protected:
    // The database file lives in this folder, so it must exist before the first open. home_ and
    // useHome_ are already constructed here, so the path lies in the temporary home.
    void SetUp() override { foundation::createDirectories(foundation::appDataPath()); }

    std::string workingPath() const { return UnitConverterDB::workingPath(); }
    // The constructor does the copying, version check and repair, so calling open() again stands
    // for a new start of the program. The object returned before must be destroyed first, as it
    // keeps the file locked.
    std::unique_ptr<UnitConverterDB> open() {
        return std::make_unique<UnitConverterDB>(workingPath(), bundledUnitDatabase());
    }
    std::int64_t storedVersion() {
        return foundation::UserDefaults::standard().integer(UnitConverterDB::kVersionDefaultsKey);
    }
    // Finds a category's id by its name, which spares the tests from relying on the bundle's
    // numbering; -1 means there is no such name.
    static std::int64_t categoryId(UnitConverterDB& db, const std::string& name) {
        for (const auto& c : db.getCategories())
            if (c.asDictionary()->getString("name") == name) return c.asDictionary()->getInt("id");
        return -1;
    }

    // useHome_ takes its path from home_, so this order matters. Members are destroyed in reverse,
    // so the home root is given up before the folder is removed.
    foundation::TemporaryFolder home_;
    foundation::ScopedHomeRoot useHome_{home_.path()};
};

// The first copy records its content version: no later start reloads the
// bundle over the working content (an update installed meanwhile included).
TEST_F(UnitDatabase, TheFirstCopyRecordsItsVersionAndNoLaterStartReloads) {
    // Without the bundle's database there would be nothing to copy, and the checks below would
    // fail for an unrelated reason.
    ASSERT_TRUE(foundation::fileExists(bundledUnitDatabase()));
    {
        auto db = open();
        ASSERT_TRUE(db->isOpen());
        // More than 60 categories can only have come from the bundle, which tells a real copy from
        // a newly created empty database.
        EXPECT_GT(db->getCategories().size(), 60u);
        EXPECT_EQ(storedVersion(), UnitConverterDB::kContentVersion);
        // A change to the units that only a reload would undo.
        ASSERT_TRUE(db->db().exec("UPDATE units SET name='changed' WHERE id=1000;"));
        // The class's own update methods commit by themselves; SQL run directly through db() needs
        // this call before the connection closes.
        db->commitTransaction();
    }
    // The second round would catch a first start that kept the units but recorded a version that
    // makes the next start reload.
    for (int start = 0; start < 2; ++start) {
        auto db = open();
        EXPECT_EQ(storedVersion(), UnitConverterDB::kContentVersion);
        auto st = db->db().prepare("SELECT name FROM units WHERE id=1000;");
        ASSERT_TRUE(st.step());
        EXPECT_EQ(st.textAt(0), "changed");
    }
}

// Content newer than the bundle's (an update with a higher version than the
// bundle's version file) is not replaced by an older bundle.
TEST_F(UnitDatabase, AnOlderRecordedVersionKeepsContentNewerThanTheBundle) {
    { auto db = open(); }
    {
        auto db = open();
        ASSERT_TRUE(db->db().exec("UPDATE units SET name='from an update' WHERE id=1000;"));
        db->commitTransaction();
    }
    // 1000 is higher than the version that comes with the bundle, so the units in place count as
    // the newer ones.
    ASSERT_TRUE(foundation::writeFileAtomically(foundation::applicationDocumentsPath() + "/version.txt",
                                                std::string("1000\n")));
    // On its own, this old recorded version would make the next open reload the bundle. The
    // version file has to prevent that.
    foundation::UserDefaults::standard().setInteger(UnitConverterDB::kVersionDefaultsKey, 5);
    auto db = open();
    // The recorded version moves up although nothing was reloaded, so the question doesn't come up
    // again at the next start.
    EXPECT_EQ(storedVersion(), UnitConverterDB::kContentVersion);
    auto st = db->db().prepare("SELECT name FROM units WHERE id=1000;");
    ASSERT_TRUE(st.step());
    EXPECT_EQ(st.textAt(0), "from an update");
}

// A reload that numbers the units differently keeps each favourite on its
// unit (by category name and symbol), not on whatever now has its old id.
TEST_F(UnitDatabase, AReloadThatRenumbersUnitsKeepsFavouritesOnTheirUnits) {
    // Kept outside the block because the ids read from the first content are compared with those
    // after the reload.
    std::int64_t mass = -1, bundlePound = -1;
    {
        auto db = open();
        mass = categoryId(*db, "Mass");
        auto st = db->db().prepare("SELECT id FROM units WHERE symbol='lb' AND cateid=?;");
        st.bind(1, mass);
        ASSERT_TRUE(st.step());
        bundlePound = st.integer("id");
        // Older content: every unit of the category numbered 100000 higher.
        auto shift = db->db().prepare("UPDATE units SET id = id + 100000 WHERE cateid=?;");
        // With these higher ids the working content and the bundle have the same units under
        // different numbers, which is what a renumbering reload looks like.
        shift.bind(1, mass);
        ASSERT_TRUE(shift.run());
        db->commitTransaction();
        // The favourite is stored under the shifted id, which disappears with the reload. If the
        // row were left as it is, it would point to no unit.
        ASSERT_TRUE(db->addFavoriteUnit(bundlePound + 100000, mass));
        ASSERT_TRUE(db->addFavoriteCategory(mass));
    }
    foundation::UserDefaults::standard().setInteger(UnitConverterDB::kVersionDefaultsKey, 5);
    auto db = open();
    EXPECT_TRUE(db->isFavoriteUnit(bundlePound, mass));
    // The favourite must have moved, not been doubled: nothing may remain under the old id.
    EXPECT_FALSE(db->isFavoriteUnit(bundlePound + 100000, mass));
    EXPECT_TRUE(db->isFavoriteCategory(mass));
}

TEST_F(UnitDatabase, AnOlderVersionReloadsAndKeepsTheUsersRows) {
    { auto db = open(); }
    // The first open recorded the current version. Setting it back to 5 makes the next open treat
    // the content as outdated and reload it.
    foundation::UserDefaults::standard().setInteger(UnitConverterDB::kVersionDefaultsKey, 5);
    {
        auto db = open();
        db->addFavoriteCategory(3);
        db->addRecentCategory(4);
        db->addFavoriteUnit(1001, 1);
        // Two marks with opposite outcomes: the changed USD rate must survive the reload, while
        // the deleted units of category 1 must come back from the bundle.
        db->db().exec("UPDATE currency SET factor='2' WHERE symbol='USD';");
        db->db().exec("DELETE FROM units WHERE cateid=1;");
        db->commitTransaction();
    }
    foundation::UserDefaults::standard().setInteger(UnitConverterDB::kVersionDefaultsKey, 5);
    auto db = open();
    EXPECT_EQ(storedVersion(), UnitConverterDB::kContentVersion);
    EXPECT_TRUE(db->isFavoriteCategory(3));
    EXPECT_EQ(db->getRecentCategories().size(), 1u);
    EXPECT_TRUE(db->isFavoriteUnit(1001, 1));
    EXPECT_FALSE(db->getUnitsInCategoryHasID(1).empty());  // reloaded
    auto st = db->db().prepare("SELECT factor FROM currency WHERE symbol='USD';");
    ASSERT_TRUE(st.step());
    EXPECT_EQ(st.textAt(0), "2");  // currencies untouched
}

TEST_F(UnitDatabase, ADamagedFileIsSetAsideAndReplaced) {
    const std::string damagedBytes = "this is not a database, just some text that SQLite will refuse";
    ASSERT_TRUE(foundation::writeFileAtomically(workingPath(), damagedBytes));
    auto db = open();
    EXPECT_GT(db->getCategories().size(), 60u);
    // The old file is kept byte for byte under the added suffix, so its content can still be
    // recovered by hand.
    EXPECT_EQ(foundation::readFileText(workingPath() + ".damaged").value_or(""), damagedBytes);
}

// A database cut in half (or random, empty, a folder) loses the installed
// update with it: the user is told, and the installed version is forgotten,
// so that the next check fetches the update again instead of trusting a
// version file that no longer matches the units.
TEST_F(UnitDatabase, ADamagedFileIsToldAndItsInstalledUpdateFetchedAgain) {
    const std::string version = foundation::applicationDocumentsPath() + "/version.txt";
    // Each spoil function gets the path of a closed, sound database and ruins it in its own way.
    // The checks after the next open are the same for the four cases.
    struct Case {
        const char* name;
        std::function<void(const std::string&)> spoil;
    };
    const Case cases[] = {
        {"cut in half",
         [](const std::string& path) {
             // The first half still begins with a valid SQLite header, so a look at the start of
             // the file would not reveal this damage.
             auto bytes = *foundation::readFileBytes(path);
             bytes.resize(bytes.size() / 2);
             ASSERT_TRUE(foundation::writeFileAtomically(path, bytes));
         }},
        {"random bytes",
         [](const std::string& path) {
             ASSERT_TRUE(foundation::writeFileAtomically(path, std::string(5000, '\x5a')));
         }},
        {"empty",
         [](const std::string& path) {
             // SQLite accepts a file of zero bytes as a new, empty database, so opening it
             // succeeds and the loss shows only in the missing tables.
             ASSERT_TRUE(foundation::writeFileAtomically(path, std::string_view()));
         }},
        {"a folder",
         [](const std::string& path) {
             // The file has to go first, as a folder can't be created where a file of that name
             // stands.
             foundation::removeItem(path);
             ASSERT_TRUE(foundation::createDirectories(path));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        foundation::resetUserFilesForTesting();
        // A copy set aside by the case before would satisfy the check for ".damaged" below, so
        // both files are removed.
        foundation::removeItem(workingPath() + ".damaged");
        foundation::removeItem(workingPath());
        // The returned pointer is dropped at once, which closes the database before spoil touches
        // its file.
        open();  // a sound database holding the bundle's units
        // Stands for an installed update. Its content is lost with the spoilt database, so the
        // file has to be gone after the next open.
        ASSERT_TRUE(foundation::writeFileAtomically(version, std::string_view("2\n")));
        c.spoil(workingPath());
        std::vector<std::string> told;
        foundation::UserFileReporter reporter;
        // The lambda holds a reference to told, which lives only for this round. That is why the
        // empty reporter is set right after the open.
        reporter.fileReset = [&](const std::string& path, const std::string&) { told.push_back(path); };
        foundation::setUserFileReporter(reporter);
        auto db = open();
        foundation::setUserFileReporter({});
        EXPECT_GT(db->getCategories().size(), 60u);
        // What is set aside keeps its kind, so in the last case it is a folder and not a file.
        EXPECT_TRUE(foundation::fileExists(workingPath() + ".damaged") ||
                    foundation::directoryExists(workingPath() + ".damaged"));
        // Comparing whole lists asks for exactly one report, and for the path of the database
        // itself, not that of the copy set aside.
        EXPECT_EQ(told, std::vector<std::string>{workingPath()});
        EXPECT_FALSE(foundation::fileExists(version)) << "the update would never be fetched again";
    }
}

// Whatever stands in the database's place is kept, and the open never waits
// on it: a FIFO, a folder or a dangling link is set aside whole, beside the
// copies set aside before, and the bundle's copy takes its place (nothing
// is written through the link).
TEST_F(UnitDatabase, ASpecialFileInItsPlaceIsKeptAndNeverBlocks) {
    {
        ASSERT_EQ(::mkfifo(workingPath().c_str(), 0644), 0);
        auto db = open();  // a blocking open would wait here for a writer
        EXPECT_GT(db->getCategories().size(), 60u);
        struct stat st {};
        // lstat examines the directory entry without opening it; opening the FIFO to look at it
        // could block in the same way.
        ASSERT_EQ(::lstat((workingPath() + ".damaged").c_str(), &st), 0);
        EXPECT_TRUE(S_ISFIFO(st.st_mode));
    }
    // Both names are freed here, so that the folder in the next block is set aside under the plain
    // ".damaged" again.
    foundation::removeItem(workingPath());
    foundation::removeItem(workingPath() + ".damaged");
    {
        ASSERT_TRUE(foundation::createDirectories(workingPath()));
        // The file inside shows later that the folder was moved with its content and not replaced
        // by an empty one.
        ASSERT_TRUE(foundation::writeFileAtomically(workingPath() + "/mine.txt", std::string_view("kept")));
        auto db = open();
        EXPECT_GT(db->getCategories().size(), 60u);
        EXPECT_EQ(foundation::readFileText(workingPath() + ".damaged/mine.txt"), "kept");
    }
    {
        // An older copy that is a folder is never deleted to make room: the
        // FIFO goes beside it.
        foundation::removeItem(workingPath());
        // ".damaged" is still the folder from the block before, on purpose. The name is taken, so
        // the FIFO has to become ".damaged-2".
        ASSERT_EQ(::mkfifo(workingPath().c_str(), 0644), 0);
        auto db = open();
        EXPECT_GT(db->getCategories().size(), 60u);
        EXPECT_EQ(foundation::readFileText(workingPath() + ".damaged/mine.txt"), "kept");
        struct stat st {};
        ASSERT_EQ(::lstat((workingPath() + ".damaged-2").c_str(), &st), 0);
        EXPECT_TRUE(S_ISFIFO(st.st_mode));
    }
    foundation::removeItem(workingPath());
    {
        // Mended: a dangling link gave a converter with no categories and
        // no word.
        const std::string gone = workingPath() + ".gone";
        // The link's target doesn't exist. Opening a database through such a link could create the
        // target, which is why its absence is checked after the open.
        ASSERT_EQ(::symlink(gone.c_str(), workingPath().c_str()), 0);
        auto db = open();
        EXPECT_GT(db->getCategories().size(), 60u);
        EXPECT_FALSE(foundation::fileExists(gone));
        std::error_code ec;
        // ".damaged" and ".damaged-2" are in use by now, so the link gets the next number.
        // is_symlink asks about the entry itself, not what it points to.
        EXPECT_TRUE(std::filesystem::is_symlink(workingPath() + ".damaged-3", ec));
        // symlink_status doesn't follow links, so this holds only if the new database is a real
        // file in the link's place.
        EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(workingPath(), ec)));
    }
    foundation::removeItem(workingPath() + ".damaged-2");
    foundation::removeItem(workingPath() + ".damaged-3");
}

TEST_F(UnitDatabase, SeededCategoriesCarryTheirBase) {
    auto db = open();
    const auto currencyId = categoryId(*db, UnitConverterDB::kCurrencyCategoryName);
    EXPECT_EQ(currencyId, 0);
    EXPECT_EQ(db->baseUnitForCategory(0).value_or(""), "EUR");
    EXPECT_EQ(db->baseUnitForCategory(categoryId(*db, "Length")).value_or(""), "m");
    EXPECT_EQ(db->baseUnitForCategory(categoryId(*db, "Temperature")).value_or(""), "°C");
    // An unknown category gives no value at all, which callers can tell apart from a base unit
    // stored as an empty text.
    EXPECT_FALSE(db->baseUnitForCategory(99999).has_value());
}

TEST_F(UnitDatabase, FavouritesAndRecents) {
    auto db = open();
    // The answer is one more than the number of entries: 1 while there are none, and 3 further
    // down when category 1 has two favourites.
    EXPECT_EQ(db->maxFavoriteUnitIndexInCategory(5), 1);
    EXPECT_EQ(db->maxFavoriteCategoryIndex(), 1);
    EXPECT_TRUE(db->addRecentCategory(7));
    EXPECT_TRUE(db->addRecentCategory(3));
    EXPECT_FALSE(db->addRecentCategory(7));  // already there: keeps its place
    auto recents = db->getRecentCategories();
    ASSERT_EQ(recents.size(), 2u);
    EXPECT_EQ(recents.at(0).asDictionary()->getInt("id"), 7);
    EXPECT_EQ(recents.at(1).asDictionary()->getInt("id"), 3);
    // The index comes first and the id second. Category 3 gets 0 and category 7 gets 1, which
    // turns the order of insertion around.
    EXPECT_TRUE(db->setIndexForRecentCategory(0, 3));
    EXPECT_TRUE(db->setIndexForRecentCategory(1, 7));
    EXPECT_EQ(db->getRecentCategories().at(0).asDictionary()->getInt("id"), 3);
    EXPECT_TRUE(db->removeRecentCategory(3));
    EXPECT_TRUE(db->removeAllRecentCategories());
    EXPECT_TRUE(db->getRecentCategories().empty());

    EXPECT_TRUE(db->addFavoriteCategory(2));
    EXPECT_TRUE(db->addFavoriteCategory(1));
    EXPECT_EQ(db->getFavoriteCategories().at(1).asDictionary()->getInt("id"), 1);
    // Indexes need not be consecutive: 9 is simply greater than the index of category 1, so
    // category 2 moves to the end.
    EXPECT_TRUE(db->setIndexForFavoriteCategory(9, 2));
    EXPECT_EQ(db->getFavoriteCategories().at(1).asDictionary()->getInt("id"), 2);
    EXPECT_TRUE(db->removeFavoriteCategory(2));
    EXPECT_FALSE(db->isFavoriteCategory(2));
    EXPECT_TRUE(db->removeAllFavoriteCategories());

    // Units and categories are paired by position. With two units and one category the call is
    // refused before the first pair is stored.
    EXPECT_FALSE(db->addFavoriteUnits({1000, 1001}, {1}));  // mismatched arrays: nothing added
    EXPECT_TRUE(db->getFavoritesUnitInCategory(1).empty());
    // The pairs are 1002 and 1001 in category 1 and currency 0 in category 0. They keep the order
    // given, so 1002 comes first although its id is higher.
    EXPECT_TRUE(db->addFavoriteUnits({1002, 1001, 0}, {1, 1, 0}));
    auto favourites = db->getFavoritesUnitInCategory(1);
    ASSERT_EQ(favourites.size(), 2u);
    EXPECT_EQ(favourites.at(0).asDictionary()->getInt("id"), 1002);
    EXPECT_EQ(db->getFavoritesUnitInCategory(0).size(), 1u);  // a currency
    EXPECT_EQ(db->maxFavoriteUnitIndexInCategory(1), 3);
    // Index 7 puts 1002 behind 1001, so 1001 is now the first of the two.
    EXPECT_TRUE(db->setIndexForFavoriteUnit(7, 1002, 1));
    EXPECT_EQ(db->getFavoritesUnitInCategory(1).at(0).asDictionary()->getInt("id"), 1001);
    EXPECT_TRUE(db->removeFavoriteUnit(1001, 1));
    EXPECT_TRUE(db->removeAllFavoriteUnitsInCategory(1));
    EXPECT_TRUE(db->removeAllFavoriteUnits());
    EXPECT_TRUE(db->getFavoritesUnitInCategory(0).empty());
}

// Favourites survive closing: every update is committed when it returns.
TEST_F(UnitDatabase, UpdatesAreDurable) {
    { auto first = open(); }
    { auto reloaded = open(); }
    {
        // No commitTransaction here, unlike the tests that run their own SQL: closing right after
        // the two calls shows that they commit by themselves.
        auto db = open();
        db->addFavoriteCategory(4);
        db->setBaseunit("km", 1);
    }
    auto db = open();
    EXPECT_TRUE(db->isFavoriteCategory(4));
    EXPECT_EQ(db->baseUnitForCategory(1).value_or(""), "km");
}

// Adds a category 500 with five units to the bundle's content, so that a search can be checked
// against names known in full. In the SQL, two single quotes stand for one, and the doubled
// backslash is a single one in the stored name.
class UnitSearch : public UnitDatabase {
protected:
    void SetUp() override {
        // The base class creates the folder for the database, so it has to run before open().
        UnitDatabase::SetUp();
        db_ = open();
        // A small category of our own whose names hold the LIKE specials.
        ASSERT_TRUE(db_->db().exec(
            "INSERT INTO categories(id, name, type, baseunit) VALUES (500, 'Odd names', 1, NULL);"
            "INSERT INTO units(id, symbol, name, factor, offset, vals, cateid) VALUES "
            "(9000, 'q', 'Smith''s unit', '1', '0', NULL, 500),"
            "(9001, 'r', '50% unit', '2', '0', NULL, 500),"
            "(9002, 's', 'under_score', '3', '0', NULL, 500),"
            "(9003, 't', 'back\\slash', '4', '0', NULL, 500),"
            "(9004, 'u', 'plain', NULL, NULL, NULL, 500);"));
        db_->commitTransaction();
    }
    // A member of the derived class is destroyed before those of the base, so the database closes
    // while the temporary home still exists.
    std::unique_ptr<UnitConverterDB> db_;
};

TEST_F(UnitSearch, SpecialCharactersMatchLiterally) {
    // Taken as wildcards, % and _ would each match the five units of the category. Taken
    // literally, % finds only "50% unit", _ only "under_score", and %% nothing.
    struct Case {
        const char* text;
        std::int64_t unit;  // the one unit of category 500 it finds, or -1 for none
    } cases[] = {
        {"'", 9000}, {"Smith's", 9000}, {"%", 9001}, {"0%", 9001}, {"_", 9002}, {"r_s", 9002}, {"e_s", -1}, {"x", -1},
        {"\\", 9003}, {"k\\s", 9003}, {"%%", -1}, {"plain", 9004},
    };
    for (const auto& c : cases) {
        auto found = db_->searchUnits(c.text, 500);
        if (c.unit < 0) {
            EXPECT_TRUE(found.empty()) << c.text;
            continue;
        }
        ASSERT_EQ(found.size(), 1u) << c.text;
        EXPECT_EQ(found.at(0).asDictionary()->getInt("id"), c.unit) << c.text;
    }
}

TEST_F(UnitSearch, CategoriesWithUnitCounts) {
    // Picks one category out of the results, or gives an empty dictionary if it isn't among them.
    // The entry is returned as a copy because the result list ends with the loop.
    auto byName = [&](const std::string& text, std::int64_t id) -> foundation::Dictionary {
        for (const auto& c : db_->searchCategories(text))
            if (c.asDictionary()->getInt("id") == id) return *c.asDictionary();
        return {};
    };
    EXPECT_EQ(byName("'", 500).getString("numunitsfound"), "1");
    // The count covers units that match the text, not the units in the category: it has five, yet
    // "Odd" gives 0.
    EXPECT_EQ(byName("Odd", 500).getString("numunitsfound"), "0");  // found by its own name only
    EXPECT_EQ(byName("USD", 0).getString("numunitsfound"), "1");    // currencies count too
    EXPECT_EQ(byName("odd", 500).getString("baseunit"), "");         // NULL reads as ""
    EXPECT_TRUE(byName("zzzz-nothing", 500).empty());
}

TEST_F(UnitSearch, NullsReadAsEmptyTexts) {
    auto units = db_->getUnitsInCategoryHasID(500);
    ASSERT_EQ(units.size(), 5u);
    for (const auto& u : units) {
        const auto* unit = u.asDictionary();
        if (unit->getInt("id") != 9004) continue;
        // Unit 9004 was stored with NULL as factor, offset and vals; the last of these is
        // delivered under the key "values".
        EXPECT_EQ(unit->getString("factor"), "");
        EXPECT_EQ(unit->getString("values"), "");
        // An empty text from getString doesn't prove that a text is there. The type does: the NULL
        // was turned into a string value.
        EXPECT_EQ(unit->get("values").type(), foundation::Value::Type::String);
    }
}

class CurrencyImport : public UnitDatabase {
protected:
    // Maps symbols to ids, so that the numbering before and after an import can be compared
    // whatever order the rows come in.
    std::map<std::string, std::int64_t> idsBySymbol(UnitConverterDB& db) {
        std::map<std::string, std::int64_t> ids;
        for (const auto& u : db.getUnitsInCategoryHasID(0))
            ids[u.asDictionary()->getString("symbol")] = u.asDictionary()->getInt("id");
        return ids;
    }
    // Supplies the title line and the section around the given currency lines. The file has a
    // fixed name, so each call overwrites the one before.
    std::string rateFile(const std::string& body) {
        return writeTextFile(home_.path(), "updatedCurrency.data", "Rates 3 March 2025\n#Begin Currency\n" + body + "#End\n");
    }
};

TEST_F(CurrencyImport, AReorderedFileKeepsIdsAndNewSymbolsGetFreeOnes) {
    auto db = open();
    const auto before = idsBySymbol(*db);
    ASSERT_GT(before.size(), 50u);
    db->addFavoriteUnit(before.at("JPY"), 0);
    ASSERT_TRUE(db->updateCurrencyFromFilePath(rateFile("Yen JPY 0.0064 0 EUR\n"
                                                        "Euro EUR !\n"
                                                        "US_dollar USD 0.95 0 EUR\n"
                                                        "New_money NEW 0.5 0 EUR\n")));
    const auto after = idsBySymbol(*db);
    // The import replaces the list: of more than 50 currencies just the four in the file remain.
    ASSERT_EQ(after.size(), 4u);
    EXPECT_EQ(after.at("JPY"), before.at("JPY"));
    EXPECT_EQ(after.at("EUR"), before.at("EUR"));
    EXPECT_EQ(after.at("USD"), before.at("USD"));
    // Currencies and units share one range of favourites ids, so a new currency must stay below
    // the first unit id.
    EXPECT_LT(after.at("NEW"), UnitConverterDB::kFirstUnitId);
    // NEW may not take an id that a dropped currency had before, or a favourite stored for that
    // currency would now show NEW.
    for (const auto& [symbol, id] : before) EXPECT_NE(after.at("NEW"), id) << symbol;
    auto favourite = db->getFavoritesUnitInCategory(0);
    ASSERT_EQ(favourite.size(), 1u);
    EXPECT_EQ(favourite.at(0).asDictionary()->getString("symbol"), "JPY");
    // The favourite follows JPY to its new rate, although JPY is now the first row of the file.
    EXPECT_EQ(favourite.at(0).asDictionary()->getString("factor"), "0.0064");
}

TEST_F(CurrencyImport, ABadFileChangesNothing) {
    auto db = open();
    // Taken once before the loop. As each bad file must leave the digest as it was, the cases can
    // share one database without affecting each other.
    const std::string digest = allTablesDigest(*db);
    const char* bad[] = {
        "Euro EUR !\nUS_dollar USD 0 0 EUR\n",          // zero rate
        "Euro EUR !\nUS_dollar USD -1.2 0 EUR\n",       // negative
        "Euro EUR !\nUS_dollar USD inf 0 EUR\n",        // not finite
        "Euro EUR !\nUS_dollar USD nan 0 EUR\n",
        "Euro EUR !\nUS_dollar USD abc 0 EUR\n",        // not a number reads as 0
        "Euro EUR !\nUS_dollar USD 1.1\n",              // malformed line
        "",                                             // no currency at all
    };
    // The faulty row often follows a good EUR row, so an import that wrote while reading would
    // show up as a changed digest.
    for (const char* body : bad) {
        EXPECT_FALSE(db->updateCurrencyFromFilePath(rateFile(body))) << body;
        EXPECT_EQ(allTablesDigest(*db), digest) << body;
    }
    // The rows are valid one by one, and their symbols differ; what the import refuses is the
    // number of them, 701 with EUR.
    std::string tooMany = "Euro EUR !\n";
    for (int i = 0; i < 700; ++i) tooMany += "C" + std::to_string(i) + " X" + std::to_string(i) + " 1 0 EUR\n";
    EXPECT_FALSE(db->updateCurrencyFromFilePath(rateFile(tooMany)));
    EXPECT_EQ(allTablesDigest(*db), digest);
    EXPECT_FALSE(db->updateCurrencyFromFilePath((home_.path() / "missing").string()));
}

TEST_F(UnitDatabase, ReloadFromABadSourceChangesNothing) {
    auto db = open();
    const std::string digest = allTablesDigest(*db);
    const auto folder = home_.path();
    const std::string notADatabase = writeTextFile(folder, "junk.db", "random bytes \x01\x02\x03");
    // The columns are right but there are no rows. Accepting this source would leave the converter
    // without categories or units.
    std::string emptyTables = (folder / "empty.db").string();
    {
        // The inner scope closes this connection, so the file is complete and unlocked when the
        // reload reads it.
        SqliteDatabase e;
        ASSERT_TRUE(e.open(emptyTables));
        e.exec("CREATE TABLE categories (id INTEGER, name TEXT, type INTEGER, baseunit TEXT);"
               "CREATE TABLE units (id INTEGER, symbol TEXT, name TEXT, factor TEXT, offset TEXT, vals TEXT, cateid INTEGER);");
    }
    // Here the tables have rows, but columns such as type, baseunit and factor are missing.
    std::string wrongSchema = (folder / "wrong.db").string();
    {
        SqliteDatabase e;
        ASSERT_TRUE(e.open(wrongSchema));
        e.exec("CREATE TABLE categories (id INTEGER, name TEXT);"
               "CREATE TABLE units (id INTEGER, name TEXT);"
               "INSERT INTO categories VALUES (1, 'x'); INSERT INTO units VALUES (1, 'y');");
    }
    // The only unit belongs to category 2 while the only category is 1, so the unit could never be
    // reached through a category.
    std::string orphan = (folder / "orphan.db").string();
    {
        SqliteDatabase e;
        ASSERT_TRUE(e.open(orphan));
        e.exec("CREATE TABLE categories (id INTEGER, name TEXT, type INTEGER, baseunit TEXT);"
               "CREATE TABLE units (id INTEGER, symbol TEXT, name TEXT, factor TEXT, offset TEXT, vals TEXT, cateid INTEGER);"
               "INSERT INTO categories VALUES (1, 'x', 1, 'm'); INSERT INTO units VALUES (1, 'm', 'metre', '1', '0', '', 2);");
    }
    for (const std::string& source : {notADatabase, emptyTables, wrongSchema, orphan, folder.string(),
                                      (folder / "missing.db").string(), std::string()}) {
        EXPECT_FALSE(db->updateCategoriesAndUnitsFromDatabase(source)) << source;
        EXPECT_EQ(allTablesDigest(*db), digest) << source;
    }
}

TEST_F(UnitDatabase, ReloadReplacesCategoriesAndUnits) {
    auto db = open();
    // Category 2 exists in the small source as well, so this favourite still has a category to
    // point to after the reload.
    db->addFavoriteCategory(2);
    const std::string source = (home_.path() / "small.db").string();
    {
        SqliteDatabase e;
        ASSERT_TRUE(e.open(source));
        e.exec("CREATE TABLE categories (id INTEGER, name TEXT, type INTEGER, baseunit TEXT);"
               "CREATE TABLE units (id INTEGER, symbol TEXT, name TEXT, factor TEXT, offset TEXT, vals TEXT, cateid INTEGER);"
               "INSERT INTO categories VALUES (2, 'Only', 1, NULL);"
               "INSERT INTO units VALUES (1000, 'm', 'metre', '1', '0', NULL, 2);");
    }
    ASSERT_TRUE(db->updateCategoriesAndUnitsFromDatabase(source));
    auto categories = db->getCategories();
    // The source's single category is all that remains: the old categories are replaced, not
    // merged with the new.
    ASSERT_EQ(categories.size(), 1u);
    EXPECT_EQ(categories.at(0).asDictionary()->getString("baseunit"), "");
    EXPECT_EQ(db->getUnitsInCategoryHasID(2).size(), 1u);
    EXPECT_TRUE(db->isFavoriteCategory(2));
}

// The shared pointer doesn't own the database. Destroying the database has to reset it, or later
// callers would get a pointer to a dead object.
TEST_F(UnitDatabase, SharedDatabaseIsClearedWithItsOwner) {
    auto db = open();
    setSharedUnitDatabase(db.get());
    EXPECT_EQ(sharedUnitDatabase(), db.get());
    db.reset();
    EXPECT_EQ(sharedUnitDatabase(), nullptr);
}

}  // namespace

namespace {

// Has a temporary home like UnitDatabase but no SetUp, so the test creates the data folder itself.
class UnitDatabaseLocked : public ::testing::Test {
protected:
    foundation::TemporaryFolder home_;
    foundation::ScopedHomeRoot useHome_{home_.path()};
};

// A sound file that another connection holds is no damaged file.
TEST_F(UnitDatabaseLocked, ALockedFileIsLeftInPlace) {
    foundation::createDirectories(foundation::appDataPath());
    auto first = std::make_unique<UnitConverterDB>(UnitConverterDB::workingPath(), bundledUnitDatabase());
    first->addFavoriteCategory(2);
    // Held: the first connection keeps its exclusive transaction open.
    UnitConverterDB second(UnitConverterDB::workingPath(), bundledUnitDatabase());
    // The second open finds the file busy, not broken. Moving it aside here would take the user's
    // data away from the connection that is using it.
    EXPECT_FALSE(foundation::fileExists(UnitConverterDB::workingPath() + ".damaged"));
    // Ends the lock. The third open then works normally, and the favourite shows that it reads the
    // same file and not a new copy of the bundle.
    first.reset();
    UnitConverterDB third(UnitConverterDB::workingPath(), bundledUnitDatabase());
    EXPECT_TRUE(third.isFavoriteCategory(2));
}

}  // namespace
