// What the program downloads, against a server on 127.0.0.1 that serves each
// kind of bad content: cut short, random bytes, empty, values out of range,
// values of the wrong type, all as a newer version. After each bad offer what
// is installed is the old data, each value as the page uses it is sane, and
// the version stays where it was; a good update offered afterwards is fetched
// and installed. Expected values are by hand: 1 km is 1000 m, the bundle's
// German pack says "Einstellungen" where the served one says
// "Neunundneunzig", the served quote page gives 20 for 2 USD.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <functional>
#include <map>
#include <mutex>
#include <random>
#include <string>
#include <vector>

#include "app_test_support.h"
#include "file_damage.h"
#include "foundation/run_loop.h"
#include "foundation/worker.h"
#include "hang_limit.h"
#include "loopback_server.h"
#include "shell/language_manager.h"
#include "shell/language_pack_update.h"
#include "shell/module_catalogue.h"
#include "shell/server_config.h"
#include "shell/user_files.h"
#include "unitconverter/sqlite_db.h"
#include "unitconverter/unit_converter_controller.h"
#include "unitconverter/unit_converter_db.h"
#include "unitconverter/unit_converter_view.h"
#include "unitconverter/unit_database_update.h"

namespace {

using Bytes = std::string;

// The kinds of bad content, each made from the good bytes.
enum class Bad {
    Cut,
    Random,
    Empty,
    OutOfRange,
    WrongType,
    OffsetOnALength,
    SubnormalFactor,
    MovedFixedPoint,
    HugeFactor
};

struct BadCase {
    Bad bad;
    const char* name;
};

const BadCase kBadContents[] = {
    {Bad::Cut, "Cut"}, {Bad::Random, "Random"}, {Bad::Empty, "Empty"},
    {Bad::OutOfRange, "OutOfRange"}, {Bad::WrongType, "WrongType"},
};

// Unit databases that read well but hold values no unit can have.
const BadCase kBadUnitValues[] = {
    {Bad::OffsetOnALength, "OffsetOnALength"},
    {Bad::SubnormalFactor, "SubnormalFactor"},
    {Bad::MovedFixedPoint, "MovedFixedPoint"},
    {Bad::HugeFactor, "HugeFactor"},
};

Bytes randomBytes(std::size_t size) {
    std::mt19937 random(77);
    Bytes bytes(std::max<std::size_t>(size, 64), '\0');
    for (char& c : bytes) c = static_cast<char>(random());
    bytes.front() = '\xFF';  // no digit, no property list, no SQLite header
    return bytes;
}

// Serves whatever the test last put under a path; every request is counted.
class ContentServer {
public:
    void put(const std::string& path, Bytes body) {
        std::lock_guard lock(mutex_);
        bodies_[path] = std::move(body);
        if (!served_.contains(path)) {
            served_[path] = 0;
            server_.server().Get(path, [this, path](const httplib::Request&, httplib::Response& res) {
                std::lock_guard lock(mutex_);
                ++served_[path];
                res.set_content(bodies_[path], "application/octet-stream");
            });
        }
    }
    void start() { server_.start(); }
    std::string url(const std::string& path) const { return server_.url(path); }
    int requests(const std::string& path) {
        std::lock_guard lock(mutex_);
        return served_[path];
    }

private:
    LoopbackServer server_;
    std::mutex mutex_;
    std::map<std::string, Bytes> bodies_;
    std::map<std::string, int> served_;
};

class DownloadAppTest : public file_damage::EveryModuleAppTest {
protected:
    void SetUp() override {
        EveryModuleAppTest::SetUp();
        resetUnitDatabaseUpdateStateForTesting();
    }
    void TearDown() override {
        if (host) quitApp();
        foundation::joinBackgroundThreads();
        foundation::RunLoop::main().clear();
        resetUnitDatabaseUpdateStateForTesting();
        EveryModuleAppTest::TearDown();
    }
    // The servers' addresses, as a server file gives them.
    void configure() {
        ServerConfig servers;
        servers.unitDatabaseBaseURL = server.url("/units/");
        servers.languagePackBaseURL = server.url("/languages");
        servers.currencyRateServerURL = server.url("");
        ServerConfig::setCurrent(servers);
    }
    // Opens a category of the converter's list as a finger does.
    void openCategory(const std::string& name) {
        ZRUnitConverterController& page = *pager().unitConverterController();
        if (page.mode() != ZRUnitConverterController::kModeAll) {
            ASSERT_TRUE(tapLabelled("Cate"));
            host->finishAnimations();
        }
        int row = -1;
        for (std::size_t r = 0; r < page.tableDataArray().size(); ++r)
            if (page.tableDataArray().at(r).asDictionary()->getString("name") == name) row = static_cast<int>(r);
        ASSERT_GE(row, 0) << name;
        page.tableView()->scrollToRowAtIndexPath(ui::IndexPath::forRow(row, 0), ui::TableViewScrollPosition::Middle, false);
        host->advance(0.1);
        tapTableRow(*page.tableView(), row);
        host->finishAnimations();
        host->advance(0.2);
    }
    static bool waitFor(const std::function<bool()>& done,
                        double seconds = testing_support::kHangSeconds) {
        return foundation::RunLoop::main().runUntilDone(done, seconds);
    }
    ContentServer server;
};

// ---------------------------------------------------------------- units

std::string documents() { return foundation::applicationDocumentsPath(); }

Bytes bundledDatabaseWith(const std::string& sql) {
    foundation::TemporaryFolder folder("zorvex-update");
    const std::string path = folder.str() + "/update.db";
    EXPECT_TRUE(foundation::writeFileAtomically(path, *foundation::readFileBytes(UnitConverterDB::bundlePath())));
    {
        SqliteDatabase db;
        EXPECT_TRUE(db.open(path));
        EXPECT_TRUE(db.exec(sql));
    }
    const auto bytes = foundation::readFileBytes(path).value_or(std::vector<std::uint8_t>());
    return Bytes(bytes.begin(), bytes.end());
}

// A bad update database of the kind, from the bundle's.
Bytes badDatabase(Bad bad) {
    const Bytes good = bundledDatabaseWith("SELECT 1;");
    switch (bad) {
        case Bad::Cut: return good.substr(0, good.size() / 2);
        case Bad::Random: return randomBytes(good.size());
        case Bad::Empty: return {};
        // Every conversion to and from the kilometre would change sign.
        case Bad::OutOfRange:
            return bundledDatabaseWith("UPDATE units SET factor='-1000' WHERE symbol='km' AND cateid="
                                       "(SELECT id FROM categories WHERE name='Length');");
        case Bad::WrongType:
            return bundledDatabaseWith("UPDATE units SET factor='metre' WHERE symbol='km' AND cateid="
                                       "(SELECT id FROM categories WHERE name='Length');");
        // 1 km = 1,005 m: it converts back and keeps its order, but a
        // length has no offset.
        case Bad::OffsetOnALength:
            return bundledDatabaseWith("UPDATE units SET offset='5' WHERE symbol='km' AND cateid="
                                       "(SELECT id FROM categories WHERE name='Length');");
        // Below the smallest normal double: 1 km would show 9.99989e-321 m.
        case Bad::SubnormalFactor:
            return bundledDatabaseWith("UPDATE units SET factor='1e-320' WHERE symbol='km' AND cateid="
                                       "(SELECT id FROM categories WHERE name='Length');");
        // 32 °F at 0.78 °C: a scale that still converts both ways.
        case Bad::MovedFixedPoint:
            return bundledDatabaseWith("UPDATE units SET offset='-17' WHERE symbol='\u00B0F' AND cateid="
                                       "(SELECT id FROM categories WHERE name='Temperature');");
        // A kilometre of 1e308 metres: a double still, but 2 km in metres
        // overflows, and so does the kilometre over the length's range
        // (down to the femtometre and below).
        case Bad::HugeFactor:
            return bundledDatabaseWith("UPDATE units SET factor='1e308' WHERE symbol='km' AND cateid="
                                       "(SELECT id FROM categories WHERE name='Length');");
    }
    return {};
}

class UnitDatabaseDownloadAppTest : public DownloadAppTest, public ::testing::WithParamInterface<BadCase> {
protected:
    // A user of Length with the kilometre and the metre as favourites and
    // the update of version 2 installed.
    void converterUser() {
        foundation::createDirectories(foundation::appDataPath());
        foundation::createDirectories(documents());
        {
            UnitConverterDB db(UnitConverterDB::workingPath(), UnitConverterDB::bundlePath());
            ASSERT_TRUE(db.isOpen());
            auto rows = db.db().prepare(
                "SELECT u.id AS id, u.cateid AS cateid FROM units u JOIN categories c ON c.id = u.cateid "
                "WHERE c.name = 'Length' AND u.symbol IN ('km', 'm') ORDER BY u.symbol DESC;");
            int added = 0;
            while (rows.step()) added += db.addFavoriteUnit(rows.integer("id"), rows.integer("cateid")) ? 1 : 0;
            ASSERT_EQ(added, 2);
            db.commitTransaction();
        }
        ASSERT_TRUE(foundation::writeFileAtomically(documents() + "/version.txt", std::string_view("2\n")));
    }
    // The converter opened on Length as a finger opens it, the offered
    // update run to its end, and the program closed.
    void runConverter() {
        writeOrder({{kModuleUnitConverter, true}});
        launch();
        showModule(kModuleUnitConverter);
        ASSERT_TRUE(waitFor([] { return !unitDatabaseCheckRunning; }));
        openLength();
        ASSERT_TRUE(waitFor([] { return !unitDatabaseCheckRunning && !unitDatabaseUpdateRunning(); }));
        host->advance(0.5);
        quitApp();
        resetUnitDatabaseUpdateStateForTesting();
    }
    void openLength() { openCategory("Length"); }
    // Metres to the kilometre as the page shows them: 1 typed into the
    // first of the two favourites, the other's value read, in a fresh
    // start with no server.
    double metresPerKilometre() {
        ServerConfig::setCurrent(ServerConfig{});
        writeOrder({{kModuleUnitConverter, true}});
        launch();
        showModule(kModuleUnitConverter);
        openLength();
        UnitConverterView* view = pager().unitConverterController()->converterView();
        std::map<std::string, double> shown;
        if (view) {
            EXPECT_EQ(view->categoryInfo().getString("name"), "Length");
            host->typeText("1");
            host->advance(0.2);
            for (const auto& unit : view->tableDataArray())
                shown[unit->symbol] = std::strtod(unit->resultvalue.c_str(), nullptr);
        }
        quitApp();
        configure();
        return shown["km"] != 0 ? shown["m"] / shown["km"] : 0;
    }
    std::string installedVersion() { return foundation::readFileText(documents() + "/version.txt").value_or("<none>"); }
    bool newContentInstalled() {
        auto content = ReadUnitDatabaseContent(UnitConverterDB::workingPath());
        if (!content) return false;
        for (const auto& c : content->categories)
            if (c.name == "Area (new)") return true;
        return false;
    }
};

TEST_P(UnitDatabaseDownloadAppTest, ABadUpdateLeavesTheOldUnitsAndAGoodOneLaterIsInstalled) {
    converterUser();
    server.put("/units/version.txt", "3\n");
    server.put("/units/update.db", badDatabase(GetParam().bad));
    server.start();
    configure();
    runConverter();
    EXPECT_EQ(server.requests("/units/update.db"), 1) << "the offered update was not fetched";
    EXPECT_EQ(installedVersion(), "2\n");
    EXPECT_FALSE(newContentInstalled());
    EXPECT_DOUBLE_EQ(metresPerKilometre(), 1000);
    EXPECT_FALSE(foundation::fileExists(documents() + "/update.db"));

    // A good update offered later is fetched and installed.
    server.put("/units/version.txt", "4\n");
    server.put("/units/update.db", bundledDatabaseWith("UPDATE categories SET name='Area (new)' WHERE name='Area';"));
    runConverter();
    EXPECT_EQ(installedVersion(), "4\n");
    EXPECT_TRUE(newContentInstalled());
    EXPECT_DOUBLE_EQ(metresPerKilometre(), 1000);
}

INSTANTIATE_TEST_SUITE_P(Bad, UnitDatabaseDownloadAppTest, ::testing::ValuesIn(kBadContents),
                         [](const auto& info) { return std::string(info.param.name); });
INSTANTIATE_TEST_SUITE_P(BadValues, UnitDatabaseDownloadAppTest, ::testing::ValuesIn(kBadUnitValues),
                         [](const auto& info) { return std::string(info.param.name); });

// A version file that is not a number offers nothing, and asks for no update.
TEST_F(UnitDatabaseDownloadAppTest, AVersionThatIsNoNumberOffersNothing) {
    converterUser();
    server.put("/units/update.db", bundledDatabaseWith("UPDATE categories SET name='Area (new)' WHERE name='Area';"));
    server.start();
    configure();
    for (const Bytes& version : {Bytes("three\n"), randomBytes(16), Bytes(), Bytes("-5\n")}) {
        server.put("/units/version.txt", version);
        runConverter();
        EXPECT_EQ(installedVersion(), "2\n");
    }
    EXPECT_EQ(server.requests("/units/update.db"), 0);
    EXPECT_FALSE(newContentInstalled());
}

// ---------------------------------------------------------------- languages

std::string cacheFolder() { return LanguagePackFolder(); }
// The bundle's own file (read before any start has named the bundle to the
// shell).
std::string bundleText(const std::string& name) {
    return foundation::readFileText(foundation::resourcePath() + "/languages/" + name).value_or("");
}

const char* const kPlistHead = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">";

// The bundle's pack set's version, and the one a server offers as newer:
// read from the bundle, so that a new version of the packs leaves the test
// as it was.
long long bundledSetVersion() { return LanguageConfigVersion(foundation::resourcePath() + "/languages"); }
long long newerSetVersion() { return bundledSetVersion() + 1; }

Bytes configOfVersion(long long version) {
    return std::string(kPlistHead) + "<dict><key>version</key><integer>" + std::to_string(version) +
           "</integer></dict></plist>\n";
}
Bytes listWithGerman(int version) {
    return std::string(kPlistHead) +
           "<array><dict><key>name</key><string>English</string><key>version</key><integer>4</integer></dict>"
           "<dict><key>name</key><string>German</string><key>version</key><integer>" +
           std::to_string(version) + "</integer></dict></array></plist>\n";
}
// The bundle's German pack with a word of its own for "Einstellungen".
Bytes servedGerman() {
    std::string german = bundleText("German.plist");
    for (std::size_t at; (at = german.find("Einstellungen")) != std::string::npos;) german.replace(at, 13, "Neunundneunzig");
    return german;
}

// Which file of the set is bad.
enum class LanguageFile { Config, List, Pack };

struct LanguageBadCase {
    LanguageFile file;
    Bad bad;
    std::string name;
};

std::vector<LanguageBadCase> languageBadCases() {
    std::vector<LanguageBadCase> cases;
    const std::pair<LanguageFile, const char*> files[] = {
        {LanguageFile::Config, "Config"}, {LanguageFile::List, "List"}, {LanguageFile::Pack, "Pack"}};
    for (const auto& [file, fileName] : files)
        for (const BadCase& bad : kBadContents) cases.push_back({file, bad.bad, std::string(fileName) + bad.name});
    return cases;
}

Bytes badLanguageFile(LanguageFile file, Bad bad) {
    const Bytes good = file == LanguageFile::Config ? configOfVersion(newerSetVersion())
                       : file == LanguageFile::List ? listWithGerman(99)
                                                    : servedGerman();
    switch (bad) {
        case Bad::Cut: return good.substr(0, good.size() / 2);
        case Bad::Random: return randomBytes(good.size());
        case Bad::Empty: return {};
        case Bad::OutOfRange:
            // A version below the installed one; a list naming a pack that
            // would leave the folder; a pack with no module's words.
            return file == LanguageFile::Config ? configOfVersion(-newerSetVersion())
                   : file == LanguageFile::List
                       ? std::string(kPlistHead) +
                             "<array><dict><key>name</key><string>../German</string><key>version</key>"
                             "<integer>99</integer></dict></array></plist>\n"
                       : std::string(kPlistHead) + "<dict/></plist>\n";
        case Bad::WrongType:
            // An array where a dictionary belongs, and the other way round.
            return file == LanguageFile::List ? configOfVersion(newerSetVersion())
                                              : std::string(kPlistHead) + "<array><string>German</string></array></plist>\n";
        case Bad::OffsetOnALength:
        case Bad::SubnormalFactor:
        case Bad::MovedFixedPoint:
        case Bad::HugeFactor:
            break;  // unit databases only
    }
    return {};
}

class LanguageDownloadAppTest : public DownloadAppTest, public ::testing::WithParamInterface<LanguageBadCase> {
protected:
    void serveGoodSet() {
        server.put("/languages/languages_config.plist", configOfVersion(newerSetVersion()));
        server.put("/languages/languages.plist", listWithGerman(99));
        server.put("/languages/German.plist", servedGerman());
        server.put("/languages/English.plist", bundleText("English.plist"));
    }
    // A German user's start: the update of the first activation run to its
    // end, then the program closed.
    void startInGerman() {
        chooseLanguageBeforeLaunch("German");
        launch();
        ASSERT_TRUE(waitFor([] { return !IsLanguagePackUpdateRunning(); }));
        host->advance(0.5);
        quitApp();
    }
    // What the start-up reminder says in a fresh start with no server.
    std::string shownWords() {
        ServerConfig::setCurrent(ServerConfig{});
        chooseLanguageBeforeLaunch("German");
        alerts->clear();
        launch({}, /*dismissReminder=*/false);
        std::string shown = dumpText();
        for (const AlertRequest& alert : alerts->shown()) shown += alert.title + "\n" + alert.message + "\n";
        quitApp();
        configure();
        return shown;
    }
    static long long listedGermanVersion() {
        for (const auto& entry : foundation::readArray(cacheFolder() + "/" + kLanguagesListFile).value_or(foundation::Array()))
            if (const auto* d = entry.asDictionary(); d && d->getString("name") == "German") return d->getInt("version");
        return -1;
    }
    void expectBundledGerman() {
        const std::string shown = shownWords();
        EXPECT_NE(shown.find("Einstellungen"), std::string::npos) << shown;
        EXPECT_EQ(shown.find("Neunundneunzig"), std::string::npos);
        EXPECT_EQ(listedGermanVersion(), 4);
        EXPECT_EQ(LanguageConfigVersion(cacheFolder()), bundledSetVersion());
    }
    void expectServedGerman() {
        const std::string shown = shownWords();
        EXPECT_NE(shown.find("Neunundneunzig"), std::string::npos) << shown;
        EXPECT_EQ(shown.find("Einstellungen"), std::string::npos);
        EXPECT_EQ(listedGermanVersion(), 99);
        EXPECT_EQ(LanguageConfigVersion(cacheFolder()), newerSetVersion());
    }
};

TEST_P(LanguageDownloadAppTest, ABadFileLeavesTheOldPacksAndAGoodSetLaterIsInstalled) {
    serveGoodSet();
    const char* const paths[] = {"/languages/languages_config.plist", "/languages/languages.plist",
                                 "/languages/German.plist"};
    server.put(paths[static_cast<int>(GetParam().file)], badLanguageFile(GetParam().file, GetParam().bad));
    server.start();
    configure();
    startInGerman();
    expectBundledGerman();
    for (const std::string& name : foundation::listDirectory(cacheFolder()))
        EXPECT_FALSE(name.ends_with(".part") || name == kLanguagesConfigServerFile || name == kLanguagesListServerFile)
            << name << " left behind";

    serveGoodSet();
    startInGerman();
    expectServedGerman();
}

INSTANTIATE_TEST_SUITE_P(Bad, LanguageDownloadAppTest, ::testing::ValuesIn(languageBadCases()),
                         [](const auto& info) { return info.param.name; });

// A downloaded pack found damaged at a start is set aside and the bundle's
// pack takes its place: its version goes with it, so the next start with
// the server fetches that pack again.
TEST_F(LanguageDownloadAppTest, ADamagedDownloadedPackIsFetchedAgain) {
    serveGoodSet();
    server.start();
    configure();
    startInGerman();
    expectServedGerman();
    const std::string pack = cacheFolder() + "/German.plist";
    ASSERT_TRUE(foundation::writeFileAtomically(pack, randomBytes(4096)));

    expectBundledGerman();  // a start without the server sets it aside
    EXPECT_TRUE(foundation::fileExists(pack + kDamagedFileSuffix));
    const int before = server.requests("/languages/German.plist");
    startInGerman();
    EXPECT_EQ(server.requests("/languages/German.plist"), before + 1);
    expectServedGerman();
}

// A link the user put at a pack's place, to a sound pack elsewhere, is read
// at the start and stays through an update, which writes through it.
TEST_F(LanguageDownloadAppTest, ALinkAtAPacksPlaceIsReadAndWrittenThrough) {
    foundation::createDirectories(cacheFolder());
    const std::string elsewhere = home.str() + "/elsewhere/German.plist";
    foundation::createDirectories(home.str() + "/elsewhere");
    ASSERT_TRUE(foundation::writeFileAtomically(elsewhere, bundleText("German.plist")));
    const std::string pack = cacheFolder() + "/German.plist";
    ASSERT_EQ(::symlink(elsewhere.c_str(), pack.c_str()), 0);
    expectBundledGerman();
    EXPECT_EQ(file_damage::typeOf(pack), S_IFLNK);
    EXPECT_FALSE(foundation::fileExists(pack + kDamagedFileSuffix));

    serveGoodSet();
    server.start();
    configure();
    startInGerman();
    expectServedGerman();
    EXPECT_EQ(file_damage::typeOf(pack), S_IFLNK);
    EXPECT_NE(foundation::readFileText(elsewhere).value_or("").find("Neunundneunzig"), std::string::npos);
}

// ---------------------------------------------------------------- leftovers

// A download cut short by a kill leaves its landing file; the next start
// removes what is ours, and leaves a folder of that name alone.
TEST_F(DownloadAppTest, LandingFilesOfDownloadsCutShortAreRemovedAtStart) {
    foundation::createDirectories(documents());
    foundation::createDirectories(cacheFolder());
    const std::string files[] = {
        documents() + "/updatedCurrency.data.new", documents() + "/versionNew.txt", documents() + "/update.db",
        cacheFolder() + "/German.plist.part",      cacheFolder() + "/" + kLanguagesConfigServerFile,
        cacheFolder() + "/" + kLanguagesListServerFile,
    };
    for (const std::string& file : files) ASSERT_TRUE(foundation::writeFileAtomically(file, std::string_view("half")));
    const std::string usersFolder = documents() + "/versionNew.txt.d";
    ASSERT_TRUE(foundation::createDirectories(usersFolder));
    launch();
    for (const std::string& file : files) EXPECT_FALSE(foundation::fileExists(file)) << file;
    EXPECT_TRUE(foundation::directoryExists(usersFolder));
}

TEST_F(DownloadAppTest, AFolderOfALandingFilesNameIsTheUsersAndStays) {
    foundation::createDirectories(documents());
    const std::string folder = documents() + "/updatedCurrency.data.new";
    ASSERT_TRUE(foundation::createDirectories(folder));
    ASSERT_TRUE(foundation::writeFileAtomically(folder + "/inside", std::string_view("kept")));
    launch();
    EXPECT_EQ(foundation::readFileText(folder + "/inside"), "kept");
}

// ---------------------------------------------------------------- quotes

// A quote page of the kind. The good page answers 2 USD with 20 in the
// asked currency (the service's page holds the amount in its first
// "div/span").
const char* const kGoodQuotePage = "<html><body><div><span>20.000000 EUR</span></div></body></html>";

Bytes badQuotePage(Bad bad) {
    const std::string good = kGoodQuotePage;
    switch (bad) {
        case Bad::Cut: return good.substr(0, good.find("<span>") + 3);  // cut before the amount
        case Bad::Random: return randomBytes(256);
        case Bad::Empty: return {};
        case Bad::OutOfRange: return "<html><body><div><span>-20.000000 EUR</span></div></body></html>";
        case Bad::WrongType: return "<html><body><div><span>twenty EUR</span></div></body></html>";
        // Faults of a unit database only: a quote page has no units.
        case Bad::OffsetOnALength:
        case Bad::SubnormalFactor:
        case Bad::MovedFixedPoint:
        case Bad::HugeFactor: break;
    }
    return {};
}

class QuoteDownloadAppTest : public DownloadAppTest, public ::testing::WithParamInterface<BadCase> {
protected:
    // A user of the online currency with USD, EUR and JPY listed.
    void quoteUser() {
        foundation::createDirectories(foundation::appDataPath());
        foundation::createDirectories(documents());
        UnitConverterDB db(UnitConverterDB::workingPath(), UnitConverterDB::bundlePath());
        ASSERT_TRUE(db.isOpen());
        int added = 0;
        for (const char* symbol : {"USD", "EUR", "JPY"}) {
            auto rows = db.db().prepare(
                std::string("SELECT u.id AS id, u.cateid AS cateid FROM units u JOIN categories c ON c.id = u.cateid "
                            "WHERE c.name = 'Currency Converter - Online A' AND u.symbol = '") + symbol + "';");
            while (rows.step()) added += db.addFavoriteUnit(rows.integer("id"), rows.integer("cateid")) ? 1 : 0;
        }
        ASSERT_EQ(added, 3);
        db.commitTransaction();
    }
    // The value text the row of a symbol shows.
    std::string shown(const std::string& symbol) {
        UnitConverterView* view = pager().unitConverterController()->converterView();
        if (!view) return "<no converter>";
        ui::View* row = findShownView(*view->tableView(), [&](ui::View& v) {
            return dynamic_cast<ui::TableViewCell*>(&v) && v.accessibilityLabel().starts_with(symbol + " ");
        });
        return row ? row->accessibilityValue() : "<no row>";
    }
    // "=" typed, and the quotes waited for.
    void typeEquals() {
        host->typeText("=");
        UnitConverterView* view = pager().unitConverterController()->converterView();
        ASSERT_NE(view, nullptr);
        ASSERT_TRUE(waitFor([view] { return !view->isQuoteRunning(); }));
        host->advance(0.2);
    }
};

TEST_P(QuoteDownloadAppTest, ABadQuotePageShowsNoValueAndAGoodOneLaterIsShown) {
    quoteUser();
    server.put("/a", badQuotePage(GetParam().bad));
    server.start();
    ServerConfig servers;
    servers.currencyQuoteOnlineAURL = server.url("/a?from=$from$&to=$to$&value=$value$");
    ServerConfig::setCurrent(servers);
    writeOrder({{kModuleUnitConverter, true}});
    launch();
    showModule(kModuleUnitConverter);
    openCategory("Currency Converter - Online A");
    host->typeText("2");
    host->advance(0.1);
    alerts->clear();
    typeEquals();
    EXPECT_EQ(server.requests("/a"), 2);
    EXPECT_EQ(shown("USD"), "2.0000");
    EXPECT_EQ(shown("EUR"), "");
    EXPECT_EQ(shown("JPY"), "");
    ASSERT_EQ(alerts->shown().size(), 1u);
    EXPECT_EQ(alerts->shown()[0].message, "The quotes could not be fetched. Please check your network and try again.");

    // The service answers well again: the next "=" shows its quotes.
    server.put("/a", kGoodQuotePage);
    alerts->clear();
    typeEquals();
    EXPECT_EQ(shown("EUR"), "20.0");
    EXPECT_EQ(shown("JPY"), "20.0");
    EXPECT_TRUE(alerts->shown().empty());
}

INSTANTIATE_TEST_SUITE_P(Bad, QuoteDownloadAppTest, ::testing::ValuesIn(kBadContents),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
