// The world clock's conversions around every change of the clocks in
// 2020-2027, against data/zone_transitions.txt: the wall clocks of several
// zones at each instant, made with Python's zoneinfo over the system's time
// zone database (tools/zonecheck/make_zone_transitions.py). And every zone of
// the city table at every change from 1970 to 2200, as zoneinfo reads them
// at test time (tools/zonecheck/zone_changes.py).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "datecalc/date_timer_engine.h"
#include "foundation/calendar.h"
#include "source_tree.h"

using foundation::Date;
using foundation::TimeZone;

namespace {

struct Wall {
    std::string text;  // "2020-03-08T03:00:00"
    bool twice = false;
};

struct Row {
    double instant = 0;
    std::vector<Wall> walls;  // one per zone, in the file's order
};

struct Table {
    std::vector<std::string> zones;
    std::vector<Row> rows;
};

Table ReadTable() {
    Table table;
    std::ifstream in(testing_support::SourcePath(ZORVEX_DATECALC_TEST_DATA) +
                     "/zone_transitions.txt");
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        std::string first;
        fields >> first;
        if (first == "zones") {
            for (std::string zone; fields >> zone;) table.zones.push_back(zone);
            continue;
        }
        Row row;
        row.instant = std::stod(first);
        Wall w;
        int twice = 0;
        while (fields >> w.text >> twice) {
            w.twice = twice != 0;
            row.walls.push_back(w);
        }
        table.rows.push_back(row);
    }
    return table;
}

// A zone-shifted date read in GMT, in the file's form.
std::string GmtText(Date shifted) {
    const auto c = foundation::Calendar(TimeZone::gmt())
                       .components(foundation::CalendarUnit::Year | foundation::CalendarUnit::Month |
                                       foundation::CalendarUnit::Day | foundation::CalendarUnit::Hour |
                                       foundation::CalendarUnit::Minute | foundation::CalendarUnit::Second,
                                   shifted);
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d", static_cast<int>(*c.year),
                  static_cast<int>(*c.month), static_cast<int>(*c.day), static_cast<int>(*c.hour),
                  static_cast<int>(*c.minute), static_cast<int>(*c.second));
    return text;
}

TEST(ZoneConversions, EveryInstantAroundEachChangeReadsAsTheSystemDatabaseHasIt) {
    const Table table = ReadTable();
    ASSERT_EQ(table.zones.size(), 7u);
    ASSERT_GT(table.rows.size(), 500u);
    std::vector<TimeZone> zones;
    for (const auto& name : table.zones) {
        const auto zone = TimeZone::named(name);
        ASSERT_TRUE(zone) << name;
        zones.push_back(*zone);
    }
    int failures = 0;
    for (const Row& row : table.rows) {
        ASSERT_EQ(row.walls.size(), zones.size()) << row.instant;
        for (size_t to = 0; to < zones.size() && failures < 20; ++to) {
            // The instant as each clock shows it.
            const Date shifted = DateTimerEngine::convertDate(Date{row.instant}, TimeZone::gmt(), zones[to]);
            if (GmtText(shifted) != row.walls[to].text) {
                ++failures;
                ADD_FAILURE() << table.zones[to] << " at " << row.instant << ": " << GmtText(shifted) << ", expected "
                              << row.walls[to].text;
            }
            // One clock's reading converted into another's, through the
            // instant. A reading that occurs twice is taken as its later
            // instant, so only readings that occur once go back exactly.
            for (size_t from = 0; from < zones.size(); ++from) {
                if (row.walls[from].twice) continue;
                const Date fromShifted =
                    DateTimerEngine::convertDate(Date{row.instant}, TimeZone::gmt(), zones[from]);
                const Date converted = DateTimerEngine::convertDate(fromShifted, zones[from], zones[to]);
                if (GmtText(converted) != row.walls[to].text) {
                    ++failures;
                    ADD_FAILURE() << table.zones[from] << " -> " << table.zones[to] << " at " << row.instant << ": "
                                  << GmtText(converted) << ", expected " << row.walls[to].text;
                }
                const Date back = DateTimerEngine::instantOfShifted(fromShifted, zones[from]);
                if (back.secondsSince1970 != row.instant) {
                    ++failures;
                    ADD_FAILURE() << table.zones[from] << " instant of " << row.walls[from].text << ": "
                                  << back.secondsSince1970 << ", expected " << row.instant;
                }
            }
        }
    }
}

TEST(ZoneConversions, AReadingThatOccursTwiceIsItsLaterInstantAndASkippedOneLandsAfterTheChange) {
    const TimeZone newYork = *TimeZone::named("America/New_York");
    const struct {
        const char* what;
        double shifted;  // the wall time, read in GMT
        double instant;  // worked out by hand from the 2020 changes
    } cases[] = {
        // 1 Nov 2020 01:30 occurs at 05:30 GMT (EDT) and 06:30 GMT (EST).
        {"twice", 1604194200, 1604212200},
        // 8 Mar 2020 02:30 does not exist; read with EST it is 07:30 GMT, 03:30 EDT.
        {"skipped", 1583634600, 1583652600},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DateTimerEngine::instantOfShifted(Date{c.shifted}, newYork).secondsSince1970, c.instant) << c.what;
    }
}

// The city table's zones at every change of their clocks from 1970 to 2200,
// against Python's zoneinfo reading the same system database: past 2037 the
// files leave the changes to a rule in their footer, which both must follow.
TEST(ZoneConversions, EveryCityZoneAtEveryChangeFrom1970To2200ReadsAsZoneinfoHasIt) {
    const std::string command =
        std::string("/usr/bin/python3 ") + testing_support::SourceRoot().string() +
        "/tools/zonecheck/zone_changes.py " + testing_support::SourceRoot().string() +
        "/resources/timeZone.plist";
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    ASSERT_TRUE(pipe) << command;
    std::string output;
    char buffer[1 << 16];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe.get())) > 0;) output.append(buffer, n);
    ASSERT_EQ(pclose(pipe.release()), 0) << command;

    std::istringstream lines(output);
    std::string line, name;
    std::optional<TimeZone> zone;
    double since = 0;     // the last change seen of the zone (or 1970)
    int current = 0;      // its offset from then on
    int zones = 0, changes = 0, failures = 0, after2037 = 0;
    // Between two changes the offset holds: checked in the middle.
    const auto holds = [&](double until) {
        const double middle = std::floor((since + until) / 2);
        if (zone && zone->offsetFromGMT(Date{middle}) != current && ++failures <= 20)
            ADD_FAILURE() << name << " at " << middle << ": " << zone->offsetFromGMT(Date{middle}) << ", expected "
                          << current;
    };
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::string first;
        fields >> first;
        if (first == "zone" || first == "end") {
            double end = 0;
            if (first == "end") fields >> end;
            if (zone) holds(first == "end" ? end : since + 1);
            if (first == "end") break;
            fields >> name >> current;
            zone = TimeZone::named(name);
            EXPECT_TRUE(zone) << name;
            since = 0;
            ++zones;
            if (zone && zone->offsetFromGMT(Date{0}) != current && ++failures <= 20)
                ADD_FAILURE() << name << " in 1970: " << zone->offsetFromGMT(Date{0}) << ", expected " << current;
            continue;
        }
        if (!zone) continue;
        const double t = std::stod(first);
        int before = 0, after = 0;
        fields >> before >> after;
        holds(t);
        ++changes;
        if (t >= 2145916800) ++after2037;  // 2038-01-01
        if (zone->offsetFromGMT(Date{t - 1}) != before && ++failures <= 20)
            ADD_FAILURE() << name << " before the change at " << t << ": " << zone->offsetFromGMT(Date{t - 1})
                          << ", expected " << before;
        if (zone->offsetFromGMT(Date{t}) != after && ++failures <= 20)
            ADD_FAILURE() << name << " at the change at " << t << ": " << zone->offsetFromGMT(Date{t})
                          << ", expected " << after;
        // Wall readings around the change, read back as instants.
        for (double wall, instant; fields >> wall >> instant;) {
            const double got = DateTimerEngine::instantOfShifted(Date{wall}, *zone).secondsSince1970;
            if (got != instant && ++failures <= 20)
                ADD_FAILURE() << name << " reading " << GmtText(Date{wall}) << " near the change at " << t << ": "
                              << got << ", expected " << instant;
        }
        since = t;
        current = after;
    }
    EXPECT_EQ(failures, 0);
    // The whole table was read: hundreds of zones, tens of thousands of
    // changes, many of them after 2037.
    EXPECT_GT(zones, 200);
    EXPECT_GT(changes, 20000);
    EXPECT_GT(after2037, 10000);
}

}  // namespace
