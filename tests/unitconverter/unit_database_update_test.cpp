// The content update over real HTTP on loopback: the check, the download,
// the checks of the downloaded file and the reload, and every way a server
// can fail.
#include "unitconverter/unit_database_update.h"

#include <gtest/gtest.h>

#include <random>
#include <thread>

#include "foundation/file_system.h"
#include "foundation/folders.h"
#include "foundation/notification_center.h"
#include "foundation/run_loop.h"
#include "foundation/url_loader.h"
#include "foundation/worker.h"
#include "hang_limit.h"
#include "loopback_server.h"
#include "shell/server_config.h"
#include "unit_test_support.h"
#include "unitconverter/unit_converter_db.h"

namespace {

// Runs `sql` at a fresh temporary path and returns the bytes of the resulting file. The inner
// block destroys `db` before the file is read, so the copy is taken from a finished database.
std::vector<std::uint8_t> databaseBytes(const std::string& sql) {
    foundation::TemporaryFolder folder;
    const std::string path = (folder.path() / "other.db").string();
    {
        SqliteDatabase db;
        db.open(path);
        db.exec(sql);
    }
    return *foundation::readFileBytes(path);
}

// An unreadable file gives "<missing>", so a comparison fails with that word in its message
// instead of dereferencing an empty optional.
std::string fileText(const std::string& path) { return foundation::readFileText(path).value_or("<missing>"); }

// Plays the converter screen against a loopback server. Each test gets its own home folder with
// version 9 installed, calls serve() to say what the server offers, then checkAndWait() to drive
// the main loop. The three observers count what was announced and how it ended, and the tests
// compare those counts with the files and tables left behind.
class UnitDatabaseUpdate : public ::testing::Test {
protected:
    void SetUp() override {
        foundation::RunLoop::main();
        // The running flags are globals and a failed version is remembered for the whole run, so
        // without this a test would inherit the outcome of the one before it.
        resetUnitDatabaseUpdateStateForTesting();
        setUnitDatabaseRequestTimeoutForTesting(2);  // room for a busy machine, short of the server's 3 s hold
        foundation::createDirectories(foundation::appDataPath());
        documents_ = foundation::applicationDocumentsPath();
        // The line break is part of the fixture: the failure tests expect exactly "9\n" back, so
        // even a rewrite with the same number but other text would show.
        foundation::writeFileAtomically(documents_ + "/version.txt", std::string("9\n"));
        db_ = std::make_shared<UnitConverterDB>(UnitConverterDB::workingPath(), bundledUnitDatabase());
        // The user's own rows, which an update must keep.
        db_->addFavoriteCategory(3);
        db_->addRecentCategory(5);
        db_->addFavoriteUnit(1001, 1);
        // Changes the rate in the working copy only. goodUpdate() starts from the bundled file, so
        // an installation that took over its currency table would undo this and alter the digest.
        db_->db().exec("UPDATE currency SET factor='0.9' WHERE symbol='USD';");
        db_->commitTransaction();

        auto& centre = foundation::NotificationCenter::defaultCenter();
        // What the converter screen does: an announced update starts at the
        // next refresh of its category, which the announcement triggers.
        showObserver_ = centre.addObserver(this, kNotifyShowButtonUpdate, [this](const foundation::Notification&) {
            ++shown_;
            // Runs after the version check has answered and before the download begins, which lets
            // a test change the server between the two.
            if (beforeUpdateStarts_) beforeUpdateStarts_();
            startUnitDatabaseUpdate(db_);
        });
        completeObserver_ = centre.addObserver(this, kNotifyCompleteUpdate, [this](const auto&) { ++completed_; });
        failObserver_ = centre.addObserver(this, kNotifyUpdateFail, [this](const auto&) { ++failed_; });
    }

    // The order matters: background threads are joined before the loop is cleared, so nothing they
    // queue can arrive after the clearing and run inside the next test.
    void TearDown() override {
        server_.stop();
        foundation::joinBackgroundThreads();
        foundation::RunLoop::main().clear();
        ServerConfig::reset();
        setUnitDatabaseRequestTimeoutForTesting(0);
        resetUnitDatabaseUpdateStateForTesting();
    }

    // Offers `version` and an update under /units/, then points the configuration there. The base
    // URL ends in a slash and covers both paths. Each request for update.db is counted before its
    // handler runs, so a download that fails counts too.
    void serve(std::string version, std::function<void(const httplib::Request&, httplib::Response&)> updateHandler) {
        // Captured by value, because the handler runs long after serve() has returned and its
        // parameters are gone.
        server_.server().Get("/units/version.txt", [version](const httplib::Request&, httplib::Response& res) {
            res.set_content(version, "text/plain");
        });
        server_.server().Get("/units/update.db", [this, updateHandler](const httplib::Request& req, httplib::Response& res) {
            ++updateRequests_;
            updateHandler(req, res);
        });
        server_.start();
        ServerConfig config;
        config.unitDatabaseBaseURL = server_.url("/units/");
        ServerConfig::setCurrent(config);
    }

    // Runs the main loop until the check, and any update it started, reported.
    void checkAndWait() {
        // A failed ASSERT leaves only this helper; the calling test carries on and its own
        // expectations then fail as well.
        ASSERT_TRUE(checkUpdateDatabase(db_));
        auto& loop = foundation::RunLoop::main();
        ASSERT_TRUE(loop.runUntilDone(
            [] { return !unitDatabaseCheckRunning && !unitDatabaseUpdateRunning(); },
            testing_support::kHangSeconds));
    }

    // An update database: the bundle's content with one category renamed.
    static std::vector<std::uint8_t> goodUpdate() {
        foundation::TemporaryFolder folder;
        const std::string path = (folder.path() / "update.db").string();
        foundation::writeFileAtomically(path, *foundation::readFileBytes(bundledUnitDatabase()));
        {
            SqliteDatabase db;
            db.open(path);
            db.exec("UPDATE categories SET name='Length (new)' WHERE name='Length';");
        }
        return *foundation::readFileBytes(path);
    }

    // The string is built from a pair of iterators, so its length comes from the vector and the
    // zero bytes of a database file do not cut it short.
    static void sendBytes(httplib::Response& res, const std::vector<std::uint8_t>& bytes) {
        res.set_content(std::string(bytes.begin(), bytes.end()), "application/octet-stream");
    }

    // Declaration order matters: useHome_ is built from home_.path(), and members are destroyed in
    // reverse, so the observers, db_ and the server are gone before the home folder is.
    foundation::TemporaryFolder home_;
    foundation::ScopedHomeRoot useHome_{home_.path()};
    LoopbackServer server_;
    std::string documents_;
    std::shared_ptr<UnitConverterDB> db_;
    foundation::ObserverToken showObserver_, completeObserver_, failObserver_;
    std::function<void()> beforeUpdateStarts_;
    int shown_ = 0, completed_ = 0, failed_ = 0;
    // Atomic because the server's handler threads increment it while the test's thread reads it.
    std::atomic<int> updateRequests_{0};
};

// Follows the whole path: the version page announces, the observer starts the download, and the
// new content shows through the same `db_` without the test reopening it.
TEST_F(UnitDatabaseUpdate, ANewerVersionInstallsAndKeepsTheUsersRows) {
    const auto update = goodUpdate();
    serve("12\n", [update](const httplib::Request&, httplib::Response& res) { sendBytes(res, update); });
    const std::string currencies = tableDigest(*db_, "currency");
    checkAndWait();  // 12 > 9 as numbers, though "12" < "9" as texts

    EXPECT_EQ(shown_, 1);
    EXPECT_EQ(completed_, 1);
    EXPECT_EQ(failed_, 0);
    EXPECT_FALSE(unitDatabaseUpdateAvailable);
    // The text is kept as the server sent it, line break included, not rewritten from the parsed
    // number.
    EXPECT_EQ(fileText(documents_ + "/version.txt"), "12\n");
    // No leftovers once the update is in.
    EXPECT_FALSE(foundation::fileExists(documents_ + "/versionNew.txt"));
    EXPECT_FALSE(foundation::fileExists(documents_ + "/update.db"));
    bool renamed = false;
    for (const auto& c : db_->getCategories()) renamed = renamed || c.asDictionary()->getString("name") == "Length (new)";
    EXPECT_TRUE(renamed);
    EXPECT_TRUE(db_->isFavoriteCategory(3));
    EXPECT_EQ(db_->getRecentCategories().size(), 1u);
    EXPECT_TRUE(db_->isFavoriteUnit(1001, 1));
    EXPECT_EQ(tableDigest(*db_, "currency"), currencies);

    // Installed now: the next check finds nothing to do.
    checkAndWait();
    // The second check reads only version.txt: 12 against an installed 12 announces nothing, so
    // both counts stay at 1.
    EXPECT_EQ(completed_, 1);
    EXPECT_EQ(updateRequests_, 1);
}

// The installed update survives restarts: the start after it neither
// reloads the bundle's content over it nor fetches it again.
TEST_F(UnitDatabaseUpdate, AnInstalledUpdateIsStillThereAfterARestart) {
    const auto update = goodUpdate();
    serve("12\n", [update](const httplib::Request&, httplib::Response& res) { sendBytes(res, update); });
    checkAndWait();
    ASSERT_EQ(completed_, 1);
    auto hasRenamedLength = [](UnitConverterDB& db) {
        for (const auto& c : db.getCategories())
            if (c.asDictionary()->getString("name") == "Length (new)") return true;
        return false;
    };
    // Two starts, because the first could itself leave something behind that makes the second go
    // back to the bundled content.
    for (int start = 0; start < 2; ++start) {
        SCOPED_TRACE(start);
        // Released first: assigning the new object directly would construct it while the old one
        // still had the same file open.
        db_.reset();
        // Stands in for the new process, which would begin without the state held in memory; what
        // is on disk stays.
        resetUnitDatabaseUpdateStateForTesting();
        db_ = std::make_shared<UnitConverterDB>(UnitConverterDB::workingPath(), bundledUnitDatabase());
        EXPECT_TRUE(hasRenamedLength(*db_));
        EXPECT_TRUE(db_->isFavoriteUnit(1001, 1));
        checkAndWait();
    }
    EXPECT_EQ(updateRequests_, 1);
    EXPECT_EQ(fileText(documents_ + "/version.txt"), "12\n");
}

// A failed update keeps the old content, through a restart as well.
TEST_F(UnitDatabaseUpdate, AFailedUpdateKeepsTheOldContentThroughARestart) {
    serve("12\n", [](const httplib::Request&, httplib::Response& res) {
        sendBytes(res, databaseBytes("CREATE TABLE categories (id INTEGER);"));
    });
    // The digests of both tables are joined into one text, so a change in either of them breaks
    // the comparison.
    const std::string before = tableDigest(*db_, "categories") + tableDigest(*db_, "units");
    checkAndWait();
    EXPECT_EQ(failed_, 1);
    EXPECT_EQ(tableDigest(*db_, "categories") + tableDigest(*db_, "units"), before);
    db_.reset();
    db_ = std::make_shared<UnitConverterDB>(UnitConverterDB::workingPath(), bundledUnitDatabase());
    EXPECT_EQ(tableDigest(*db_, "categories") + tableDigest(*db_, "units"), before);
    EXPECT_TRUE(db_->isFavoriteUnit(1001, 1));
    // The installed number must not move on a failure: with 12 written here, a later run would see
    // equal versions and never fetch the update.
    EXPECT_EQ(fileText(documents_ + "/version.txt"), "9\n");
}

// Larger than the default ceiling of a request: update.db asks for more.
TEST_F(UnitDatabaseUpdate, AnUpdateLargerThanTheDefaultCeilingInstalls) {
    auto update = goodUpdate();
    {
        foundation::TemporaryFolder folder;
        const std::string path = (folder.path() / "big.db").string();
        foundation::writeFileAtomically(path, update);
        SqliteDatabase db;
        db.open(path);
        // The blob alone adds 6,000,000 bytes to the file. The extra table also shows that tables
        // the converter does not know do not make the checks refuse an update.
        db.exec("CREATE TABLE padding (data BLOB); INSERT INTO padding VALUES (zeroblob(6000000));");
        // Closed by hand, since `db` is still in scope when the file is read on the next line.
        db.close();
        update = *foundation::readFileBytes(path);
    }
    // Guards the test itself: if the default ceiling grew past this file, the installation would
    // succeed without proving anything about the larger limit.
    ASSERT_GT(update.size(), foundation::kDefaultMaxBodySize);
    setUnitDatabaseRequestTimeoutForTesting(20);  // 6 MB on a busy machine
    serve("12", [update](const httplib::Request&, httplib::Response& res) { sendBytes(res, update); });
    checkAndWait();
    EXPECT_EQ(completed_, 1);
    EXPECT_EQ(failed_, 0);
}

// The server would hand out a good update if asked, so a wrong comparison shows up in the request
// count as well as in the announcement.
TEST_F(UnitDatabaseUpdate, EqualVersionsLeaveNoNewVersionFile) {
    foundation::writeFileAtomically(documents_ + "/version.txt", std::string("12"));
    serve("12", [](const httplib::Request&, httplib::Response& res) { sendBytes(res, goodUpdate()); });
    checkAndWait();
    EXPECT_EQ(shown_, 0);
    EXPECT_FALSE(unitDatabaseUpdateAvailable);
    EXPECT_FALSE(foundation::fileExists(documents_ + "/versionNew.txt"));
    EXPECT_EQ(updateRequests_, 0);
}

// The check reports by its return value that it never began, so there is nothing to wait for and
// the main loop is not run.
TEST_F(UnitDatabaseUpdate, NoServerMeansNoCheck) {
    ServerConfig::setCurrent(ServerConfig{});
    EXPECT_FALSE(checkUpdateDatabase(db_));
    EXPECT_FALSE(unitDatabaseCheckRunning);
    EXPECT_FALSE(unitDatabaseUpdateAvailable);
}

// The page arrives with a success status, so only its text can give it away. Were the 404 in it
// taken for a version number, it would beat the installed 9 and start an update.
TEST_F(UnitDatabaseUpdate, AVersionPageReading404IsNoUpdate) {
    serve("<html>404 Not Found</html>", [](const httplib::Request&, httplib::Response& res) { sendBytes(res, goodUpdate()); });
    checkAndWait();
    EXPECT_EQ(shown_, 0);
    EXPECT_FALSE(foundation::fileExists(documents_ + "/versionNew.txt"));
}

// One way for the download to go wrong. `answer` runs on a server thread in place of a good reply.
// `name` becomes part of the test's name, so it must be unique in its suite and hold only letters,
// digits and underscores. With `refused` set, the download is sent where nothing answers and
// `answer` is not called.
struct Fault {
    const char* name;
    std::function<void(httplib::Response&, LoopbackServer&)> answer;
    bool refused = false;
};

// WithParamInterface rather than TestWithParam, because the fixture already derives from
// ::testing::Test and a second Test base would clash with it.
class UnitDatabaseUpdateFault : public UnitDatabaseUpdate, public ::testing::WithParamInterface<Fault> {};

// Runs in two halves. First the announced update fails and must leave tables, version and folder
// as they were. Then the configuration points to the loopback server again, and version 12 must
// still not be tried a second time.
TEST_P(UnitDatabaseUpdateFault, ChangesNothingAndFailsOnce) {
    const Fault& fault = GetParam();
    serve("12", [&](const httplib::Request&, httplib::Response& res) { fault.answer(res, server_); });
    if (fault.refused) {
        // The version check has to succeed or no update would start, so the address changes only
        // in the hook between check and download.
        beforeUpdateStarts_ = [] {
            ServerConfig config;
            config.unitDatabaseBaseURL = "http://127.0.0.1:1/";
            ServerConfig::setCurrent(config);
        };
    }
    const std::string digest = allTablesDigest(*db_);
    checkAndWait();

    EXPECT_EQ(shown_, 1);
    EXPECT_EQ(failed_, 1);
    EXPECT_EQ(completed_, 0);
    EXPECT_FALSE(unitDatabaseUpdateAvailable);
    EXPECT_EQ(allTablesDigest(*db_), digest);
    EXPECT_EQ(fileText(documents_ + "/version.txt"), "9\n");
    EXPECT_FALSE(foundation::fileExists(documents_ + "/update.db"));

    // The failed version is not tried again in this run, whatever triggers it.
    beforeUpdateStarts_ = nullptr;
    ServerConfig config;
    config.unitDatabaseBaseURL = server_.url("/units/");
    ServerConfig::setCurrent(config);
    // Lets go of the handler that the TimeOut case still holds in waitForRelease(), before further
    // requests reach the server.
    server_.release();
    checkAndWait();
    // A direct start is refused too, so the memory of the failure sits in the update itself and
    // not just in the check that announces it.
    EXPECT_FALSE(startUnitDatabaseUpdate(db_));
    checkAndWait();
    EXPECT_EQ(failed_, 1);
    // The refused case never reached the handler, hence 0; every other fault was asked for once,
    // in the first half.
    EXPECT_EQ(updateRequests_, fault.refused ? 0 : 1);
    // The next check asks the server again: nothing is left behind.
    EXPECT_FALSE(foundation::fileExists(documents_ + "/versionNew.txt"));
}

// The fixed seed gives the same 20,000 bytes on every run, so a failure can be repeated. The cast
// keeps the low eight bits of each draw.
std::vector<std::uint8_t> randomBytes() {
    std::mt19937 random(23);
    std::vector<std::uint8_t> bytes(20000);
    for (auto& b : bytes) b = static_cast<std::uint8_t>(random());
    return bytes;
}

// The bundle's database, whose layout passes every check, with one value
// spoilt by `sql`.
std::vector<std::uint8_t> bundleWith(const char* sql) {
    foundation::TemporaryFolder folder;
    const std::string path = (folder.path() / "update.db").string();
    foundation::writeFileAtomically(path, *foundation::readFileBytes(bundledUnitDatabase()));
    {
        SqliteDatabase db;
        db.open(path);
        // Catches a statement that SQLite rejects. An UPDATE that matches no row still succeeds;
        // the unspoilt file would then install and the test fails at its counts.
        EXPECT_TRUE(db.exec(sql)) << sql;
    }
    return *foundation::readFileBytes(path);
}

// Keeps only the pointer to `sql`, so callers must pass text that lives as long as the program,
// such as a literal. The database is built when the download is requested, so listing the cases
// does no file work.
Fault spoilt(const char* name, const char* sql) {
    return Fault{name, [sql](httplib::Response& res, LoopbackServer&) {
                     auto bytes = bundleWith(sql);
                     res.set_content(std::string(bytes.begin(), bytes.end()), "application/octet-stream");
                 }};
}

// A macro, so that the compiler can join it to the literals beside it. It begins with AND and
// needs a WHERE before it; it confines the change to Length, whatever other categories use the
// same symbol.
#define IN_LENGTH " AND cateid=(SELECT id FROM categories WHERE name='Length')"

// Each file here opens as a database with the right columns, so only a look at the values can
// refuse it. 1e999, for example, is written as a proper number but lies beyond the largest double,
// about 1.8e308.
INSTANTIATE_TEST_SUITE_P(
    BadValues, UnitDatabaseUpdateFault,
    ::testing::Values(spoilt("FactorNotANumber", "UPDATE units SET factor='abc' WHERE symbol='Ym'" IN_LENGTH),
                      spoilt("FactorZero", "UPDATE units SET factor='0' WHERE symbol='Zm'" IN_LENGTH),
                      spoilt("FactorBeyondDouble", "UPDATE units SET factor='1e999' WHERE symbol='km'" IN_LENGTH),
                      spoilt("FactorEmpty", "UPDATE units SET factor='' WHERE symbol='m'" IN_LENGTH),
                      spoilt("OffsetNotANumber", "UPDATE units SET offset='warm' WHERE symbol='km'" IN_LENGTH),
                      // Each unit as the page converts with it: 1 km would show -1000 m; a
                      // reciprocal unit's sign flipped; a temperature scale whose values
                      // collapse onto one (no way back) or leave the doubles' range.
                      spoilt("FactorNegative", "UPDATE units SET factor='-1000' WHERE symbol='km'" IN_LENGTH),
                      spoilt("ReciprocalFactorNegative", "UPDATE units SET factor='-100000' WHERE symbol='m/L'"),
                      spoilt("OffsetScaleCollapsed", "UPDATE units SET factor='1e-300' WHERE symbol='°F'"),
                      spoilt("OffsetScaleBeyondDouble", "UPDATE units SET factor='1e306' WHERE symbol='°F'"),
                      // A kilometre of 1e308 metres: 2 km in metres overflows.
                      spoilt("FactorTimesRangeOverflows", "UPDATE units SET factor='1e308' WHERE symbol='km'" IN_LENGTH),
                      spoilt("CategoryWithoutName", "UPDATE categories SET name='' WHERE name='Area'"),
                      spoilt("UnitWithoutName", "UPDATE units SET name=' ' WHERE symbol='km'" IN_LENGTH),
                      spoilt("TwoCategoriesOneName", "UPDATE categories SET name='Length' WHERE name='Area'"),
                      // A table made without the key that keeps ids apart.
                      spoilt("TwoUnitsOneId",
                             "CREATE TABLE loose AS SELECT * FROM units; DROP TABLE units;"
                             "ALTER TABLE loose RENAME TO units;"
                             "UPDATE units SET id=(SELECT MIN(id) FROM units) WHERE symbol='km'" IN_LENGTH),
                      spoilt("TwoUnitsOneName",
                             "UPDATE units SET name=(SELECT name FROM units WHERE symbol='m'" IN_LENGTH
                             ") WHERE symbol='km'" IN_LENGTH)),
    [](const ::testing::TestParamInfo<Fault>& info) { return std::string(info.param.name); });

// Here the reply itself is at fault, from no answer in time to a database without rows, so the
// cases stop the update at different stages between request and installation.
INSTANTIATE_TEST_SUITE_P(
    Faults, UnitDatabaseUpdateFault,
    ::testing::Values(
        Fault{"TimeOut",
              [](httplib::Response& res, LoopbackServer& server) {
                  // Holds the reply beyond the 2 s request limit set in SetUp, so "late" is
                  // written after the client has given up.
                  server.waitForRelease();
                  res.set_content("late", "text/plain");
              }},
        Fault{"ServerError", [](httplib::Response& res, LoopbackServer&) { res.status = 500; }},
        Fault{"NotFoundPage",
              [](httplib::Response& res, LoopbackServer&) { res.set_content("<h1>404 Not Found</h1>", "text/html"); }},
        Fault{"TruncatedBody",
              [](httplib::Response& res, LoopbackServer&) {
                  // Announces 100,000 bytes, sends 1,000 and returns false, which makes httplib
                  // break off. The client must notice the shortfall and not take the part for the
                  // whole.
                  res.set_content_provider(100000, "application/octet-stream",
                                           [](std::size_t, std::size_t, httplib::DataSink& sink) {
                                               sink.write(std::string(1000, 'x').data(), 1000);
                                               return false;
                                           });
              }},
        Fault{"RandomBytes",
              [](httplib::Response& res, LoopbackServer&) {
                  auto bytes = randomBytes();
                  res.set_content(std::string(bytes.begin(), bytes.end()), "application/octet-stream");
              }},
        Fault{"WrongSchema",
              [](httplib::Response& res, LoopbackServer&) {
                  // A valid database with a table of the expected name, but `title` where `name`
                  // belongs and no units table at all; finding `categories` is not enough.
                  auto bytes = databaseBytes("CREATE TABLE categories (id INTEGER, title TEXT);"
                                             "CREATE TABLE things (id INTEGER);"
                                             "INSERT INTO categories VALUES (1, 'x');");
                  res.set_content(std::string(bytes.begin(), bytes.end()), "application/octet-stream");
              }},
        Fault{"EmptyTables",
              [](httplib::Response& res, LoopbackServer&) {
                  // The columns are there but no rows, so a check of the layout alone would pass
                  // it and the converter would be left without categories or units.
                  auto bytes = databaseBytes(
                      "CREATE TABLE categories (id INTEGER, name TEXT, type INTEGER, baseunit TEXT);"
                      "CREATE TABLE units (id INTEGER, symbol TEXT, name TEXT, factor TEXT, offset TEXT, vals TEXT, cateid INTEGER);");
                  res.set_content(std::string(bytes.begin(), bytes.end()), "application/octet-stream");
              }},
        Fault{"ConnectionRefused", [](httplib::Response&, LoopbackServer&) {}, true}),
    [](const ::testing::TestParamInfo<Fault>& info) { return std::string(info.param.name); });

}  // namespace

namespace {

// Pins the limit as inclusive: a body of 5,000 bytes is refused at 4,999 and accepted at 5,000.
// The refused download must not leave a partial file under the name that the accepted one then
// uses.
TEST(UnitDatabaseDownload, ABodyBeyondItsLimitIsNoDownload) {
    foundation::TemporaryFolder folder;
    LoopbackServer server;
    server.server().Get("/big", [](const httplib::Request&, httplib::Response& res) {
        res.set_content(std::string(5000, 'x'), "application/octet-stream");
    });
    server.start();
    EXPECT_FALSE(downloadContentFromURL(server.url("/big"), 4999));
    EXPECT_FALSE(downLoadFileFromURL(server.url("/big"), folder.str(), "", 4999));
    EXPECT_FALSE(foundation::fileExists(folder.path() / "big"));
    ASSERT_TRUE(downLoadFileFromURL(server.url("/big"), folder.str(), "", 5000));  // the URL's last part names it
    EXPECT_EQ(foundation::readFileBytes(folder.path() / "big")->size(), 5000u);
}

}  // namespace
