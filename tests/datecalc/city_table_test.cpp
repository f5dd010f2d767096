// The world clock's city table: the bundled timeZone.plist against the
// system's time zone database, and the reading rules for damaged tables and
// unknown zones.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>

#include "datecalc/city_table.h"
#include "foundation/file_system.h"
#include "foundation/folders.h"

using foundation::TimeZone;

namespace {

// Reads the file anew at each call, straight from the resource folder, so these tests need no
// fixture and share no table.
CityTable Bundled() { return CityTable::read(std::filesystem::path(foundation::resourcePath()) / kCityTableFile); }

TEST(CityTableFile, HoldsEnoughUniqueSortedCitiesWithBothDefaults) {
    const CityTable table = Bundled();
    EXPECT_GE(table.size(), 200);
    EXPECT_LE(table.size(), 400);
    std::set<std::string> keys;
    for (int i = 0; i < table.size(); ++i) {
        // insert() reports false for a key already seen. Cities are looked up by key with
        // indexOf(), which two equal keys would make ambiguous.
        EXPECT_TRUE(keys.insert(table.at(i).city).second) << table.at(i).city;
        if (i > 0) {
            // Comparing neighbours is enough to show that the whole list is sorted. The first city
            // has no predecessor and is skipped.
            EXPECT_TRUE(CityKeyLess(table.at(i - 1).city, table.at(i).city)) << table.at(i).city;
        }
    }
    // Offsets are seconds east of GMT: 7 * 3600 = 25200 for Hanoi, -5 * 3600 = -18000 for
    // Washington. Washington's is the standard offset, although the flag is set.
    const struct {
        const char* city;
        const char* zone;
        int offset;
        bool daylight;
    } defaults[] = {{"Vietnam - Hanoi", "Asia/Ho_Chi_Minh", 25200, false},
                    {"U.S.A. - District of Columbia - Washington DC", "America/New_York", -18000, true}};
    for (const auto& d : defaults) {
        const int i = table.indexOf(d.city);
        // A missing key gives a negative index, so the test has to stop here before at() is called
        // with it.
        ASSERT_GE(i, 0) << d.city;
        EXPECT_EQ(table.at(i).timeZone, d.zone);
        EXPECT_EQ(table.at(i).offset.toInt(), d.offset);
        EXPECT_EQ(table.at(i).daylight, d.daylight);
    }
}

TEST(CityTableFile, EveryZoneIsKnownAndAgreesWithTheSystemDatabase) {
    const CityTable table = Bundled();
    for (int i = 0; i < table.size(); ++i) {
        const CityEntry& e = table.at(i);
        const auto zone = TimeZone::named(e.timeZone);
        // Stops at an unknown name, because the zone is dereferenced in the next step.
        ASSERT_TRUE(zone) << e.city << ": " << e.timeZone;
        const ZoneFacts facts = ZoneFactsForYear(*zone, kCityTableReferenceYear);
        // An offset that is not stored as an integer is replaced by -1, one second west of GMT,
        // which matches no zone's standard offset. Such an entry therefore fails here instead of
        // being converted quietly.
        EXPECT_EQ(e.offset.asInt() ? *e.offset.asInt() : -1, facts.standardOffset) << e.city;
        EXPECT_EQ(e.daylight, facts.observesDaylightSaving) << e.city;
    }
}

// Cities whose rules changed after 2022. Expected values: Python's zoneinfo
// over Debian's tzdata 2025b, standard offset and daylight saving time at
// noon GMT of each day of 2026.
TEST(CityTableFile, CitiesWhoseRulesChangedLatelyHaveTodaysRules) {
    const CityTable table = Bundled();
    const struct {
        const char* city;
        int offset;
        bool daylight;
    } cases[] = {
        {"Mexico - Mexico City - Mexico City", -21600, false},
        {"Mexico - Jalisco - Guadalajara", -21600, false},
        {"Mexico - Nuevo Leon - Monterrey", -21600, false},
        {"Mexico - Sinaloa - Mazatlan", -25200, false},
        {"Mexico - Yucatan - Merida", -21600, false},
        {"Mexico - Chihuahua - Chihuahua", -21600, false},
        {"Kazakhstan - Almaty", 18000, false},
        {"Kazakhstan - Astana", 18000, false},
        {"Egypt - Cairo", 7200, true},
        {"Greenland - Nuuk", -7200, true},
        {"Paraguay - Asuncion", -10800, false},
        {"Fiji - Suva", 43200, false},
    };
    // Only the stored values are compared, with literals and not with the system's database.
    // Cairo, for example, must hold 2 * 3600 = 7200 and the flag, Almaty 5 * 3600 = 18000 without
    // it.
    for (const auto& c : cases) {
        const int i = table.indexOf(c.city);
        ASSERT_GE(i, 0) << c.city;
        EXPECT_EQ(table.at(i).offset.toInt(), c.offset) << c.city;
        EXPECT_EQ(table.at(i).daylight, c.daylight) << c.city;
    }
}

// Every city's flag and standard offset against Python's zoneinfo: a zone
// keeps daylight saving time in the table's year when its offset at noon GMT
// differs between days of that year; its standard offset is then the smaller
// one (daylight saving time puts the clocks ahead). Namibia (Windhoek) has
// kept UTC+2 all year since 2017.
TEST(CityTableFile, EveryCitysFlagAndOffsetAgreeWithZoneinfoForTheTablesYear) {
    // Prints one line per distinct zone: name, smallest offset, flag. The days run from noon on 1
    // January to the last noon of the year: in a common year the difference to the next midnight
    // of 1 January is 364.5 days, so 364 + 1 = 365 samples, and 366 in a leap year.
    const std::string script =
        "import datetime as dt, plistlib, sys, zoneinfo\n"
        "year = int(sys.argv[2])\n"
        "for name in sorted({c['timeZone'] for c in plistlib.load(open(sys.argv[1], 'rb'))}):\n"
        "    z = zoneinfo.ZoneInfo(name)\n"
        "    start = dt.datetime(year, 1, 1, 12, tzinfo=dt.timezone.utc)\n"
        "    days = (dt.datetime(year + 1, 1, 1, tzinfo=dt.timezone.utc) - start).days + 1\n"
        "    seen = {int((start + dt.timedelta(days=d)).astimezone(z).utcoffset().total_seconds()) for d in range(days)}\n"
        "    print(name, min(seen), 1 if len(seen) > 1 else 0)\n";
    const std::filesystem::path file = std::filesystem::path(foundation::resourcePath()) / kCityTableFile;
    // The shell gets the script in double quotes, so the script itself must use single quotes only
    // and contain no dollar sign or backtick. The path and the year follow as its two arguments.
    const std::string command = "/usr/bin/python3 -c \"" + script + "\" '" + file.string() + "' " +
                                std::to_string(kCityTableReferenceYear);
    // The deleter closes the pipe if an assertion leaves the test early.
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    ASSERT_TRUE(pipe);
    std::map<std::string, std::pair<int, bool>> expected;
    char line[256];
    while (std::fgets(line, sizeof line, pipe.get())) {
        std::istringstream fields(line);
        std::string name;
        int offset = 0, daylight = 0;
        // A line without all three fields is left out. Its zone is then missing from the map, and
        // the cities that use it fail below.
        if (fields >> name >> offset >> daylight) expected[name] = {offset, daylight != 0};
    }
    // release() takes the pipe from the pointer so that it is closed once only and the exit status
    // can be read. An interpreter that is missing or a script that raised ends the test here, not
    // in a row of misleading differences.
    ASSERT_EQ(pclose(pipe.release()), 0);
    const CityTable table = Bundled();
    // Counts distinct zones, not cities. It keeps a short output from passing as a full one.
    ASSERT_GT(expected.size(), 200u);
    for (int i = 0; i < table.size(); ++i) {
        const CityEntry& e = table.at(i);
        // Must come before the lookups: operator[] on a missing name would insert offset 0 without
        // daylight saving and compare the city with that.
        ASSERT_TRUE(expected.count(e.timeZone)) << e.timeZone;
        EXPECT_EQ(e.offset.toInt(), expected[e.timeZone].first) << e.city;
        EXPECT_EQ(e.daylight, expected[e.timeZone].second) << e.city;
    }
    const int windhoek = table.indexOf("Namibia - Windhoek");
    ASSERT_GE(windhoek, 0);
    EXPECT_FALSE(table.at(windhoek).daylight);
}

// The clocks follow the zone's rules of the day, whatever the table says:
// Mexico City in July 2026 (no daylight saving time since October 2022) and
// New York in July 2026 (daylight saving time), by hand from those rules.
TEST(CityTableZones, ClocksFollowTheLiveRulesNotTheStoredFlags) {
    // Both flags are deliberately the reverse of the zones' rules. Working from the stored values
    // would give -21600 + 3600 = -18000 for Mexico City and a plain -18000 for New York, so
    // neither expected offset below could come out of them.
    const CityTable table({
        {"Mexico - Mexico City", "America/Mexico_City", foundation::Value(-21600), true},
        {"U.S.A. - New York", "America/New_York", foundation::Value(-18000), false},
    });
    const foundation::Date july2026{1783080000};  // 2026-07-03 12:00 GMT
    EXPECT_EQ(table.zoneAt(0).zone.offsetFromGMT(july2026), -21600);
    EXPECT_EQ(table.zoneAt(1).zone.offsetFromGMT(july2026), -14400);
    EXPECT_TRUE(table.zoneAt(1).byName);
}

TEST(CityTableFacts, StandardOffsetAndDaylightSavingOfAYear) {
    const struct {
        const char* zone;
        int offset;
        bool daylight;
    } cases[] = {
        {"Europe/Berlin", 3600, true},
        {"Australia/Sydney", 36000, true},  // summer across the new year
        {"Asia/Kolkata", 19800, false},
        {"America/Phoenix", -25200, false},
        {"America/St_Johns", -12600, true},
    };
    for (const auto& c : cases) {
        // Sydney shows why the offset of 1 January will not do: daylight saving time is in force
        // there at both ends of the year, with 39600 instead of the standard 36000. Kolkata and St
        // John's cover half hours: 5.5 * 3600 = 19800 and -3.5 * 3600 = -12600.
        const ZoneFacts facts = ZoneFactsForYear(*TimeZone::named(c.zone), 2024);
        EXPECT_EQ(facts.standardOffset, c.offset) << c.zone;
        EXPECT_EQ(facts.observesDaylightSaving, c.daylight) << c.zone;
    }
}

TEST(CityTableRead, DamagedOrMissingTablesGiveNoCities) {
    foundation::TemporaryFolder folder{"zorvex-city-table"};
    const struct {
        const char* name;
        const char* contents;  // null: no file
        int size;
    } cases[] = {
        {"missing", nullptr, 0},
        {"empty file", "", 0},
        {"garbage", "<plist><array><dict><key>city</key>", 0},
        {"a dictionary", "<plist><dict/></plist>", 0},
        {"entries without a city text",
         "<plist><array><string>x</string><dict><key>city</key><integer>3</integer></dict>"
         "<dict><key>city</key><string>A - B</string></dict></array></plist>",
         1},
    };
    for (const auto& c : cases) {
        const auto path = folder.path() / (std::string(c.name) + ".plist");
        // A null pointer leaves the file out altogether, while an empty string writes a file of no
        // bytes. The two cases are different inputs to the reader.
        if (c.contents) {
            ASSERT_TRUE(foundation::writeFileAtomically(path, std::string(c.contents)));
        }
        const CityTable table = CityTable::read(path);
        // In the last case the bare string and the entry with a number as its city are dropped. "A
        // - B" stays, although it has neither zone nor offset, so a text under "city" is all an
        // entry needs to be kept.
        EXPECT_EQ(table.size(), c.size) << c.name;
    }
}

TEST(CityTableZones, KnownZonesByNameUnknownOnesByTheOffsetThenGmtAndEmptyTablesByTheDevice) {
    // The rows match the cases below by index. Row 1 has its offset as text, which still counts as
    // 3600; "east" is no number and ends at GMT. Row 3 has a wrong offset and flag on a known
    // zone, and both must be ignored.
    const CityTable table({
        {"A - By name", "Asia/Tokyo", foundation::Value(32400), true},
        {"A - Unknown name", "Mars/Olympus", foundation::Value("3600"), true},
        {"A - Unknown name, no offset", "Mars/Olympus", foundation::Value("east"), true},
        {"A - Flagged without daylight saving", "Asia/Tokyo", foundation::Value("19800"), false},
    });
    const struct {
        int index;
        TimeZone zone;
        foundation::Value name;
        bool byName;
    } cases[] = {
        {0, *TimeZone::named("Asia/Tokyo"), "Asia/Tokyo", true},
        {1, TimeZone::fixedOffset(3600), 3600, false},
        {2, TimeZone::fixedOffset(0), 0, false},
        {3, *TimeZone::named("Asia/Tokyo"), "Asia/Tokyo", true},
    };
    for (const auto& c : cases) {
        const CityZone z = table.zoneAt(c.index);
        EXPECT_EQ(z.zone, c.zone) << c.index;
        // The name is the zone's text when it was found by name, and the number of seconds when a
        // fixed offset had to stand in.
        EXPECT_EQ(z.name, c.name) << c.index;
        EXPECT_EQ(z.byName, c.byName) << c.index;
    }
    // Makes Berlin the device's zone until the end of the test, so that the fallback can be told
    // from GMT and from the zones in the table.
    foundation::ScopedSystemTimeZone berlin(*TimeZone::named("Europe/Berlin"));
    // The nearest indices on either side of the valid 0 to 3.
    for (int outside : {-1, 4}) {
        EXPECT_EQ(table.zoneAt(outside).zone, *TimeZone::named("Europe/Berlin"));
        EXPECT_TRUE(table.zoneAt(outside).byName);
    }
    EXPECT_EQ(CityTable().zoneAt(0).zone, *TimeZone::named("Europe/Berlin"));
}

TEST(CityTableNames, TheCityIsThePartAfterTheLastJoint) {
    const struct {
        const char* key;
        const char* name;
    } cases[] = {
        {"Vietnam - Hanoi", " Hanoi"},
        {"U.S.A. - District of Columbia - Washington DC", " Washington DC"},
        {"Haiti - Port-au-Prince", " Port-au-Prince"},  // a hyphen inside the name stays
        {"Guinea-Bissau - Bissau", " Bissau"},
        {"Atlantis", "Atlantis"},
    };
    // The key is divided at " - " with its spaces, and the space after the hyphen stays with the
    // name: "Vietnam - Hanoi" gives " Hanoi". A key without such a joint comes back whole and has
    // no leading space.
    for (const auto& c : cases) EXPECT_EQ(CityNameOfKey(c.key), c.name);
}

TEST(CityTableSearch, MatchesAnyCaseAnywhereInFileOrder) {
    const CityTable table = Bundled();
    // The whole key is searched, not just the city's name. Calgary and Edmonton are found through
    // "Alberta", Canberra and Monrovia through letters in the middle of a word.
    EXPECT_EQ(table.search("BeR"), (std::vector<std::string>{"Australia - Australian Capital Territory - Canberra",
                                                              "Canada - Alberta - Calgary", "Canada - Alberta - Edmonton",
                                                              "Germany - Berlin", "Liberia - Monrovia",
                                                              "Switzerland - Bern"}));
    EXPECT_TRUE(table.search("qqq").empty());
    // An empty search text matches every city instead of none.
    EXPECT_EQ(static_cast<int>(table.search("").size()), table.size());
}

}  // namespace
