// Writes the world clock's city table from the hand-written city list.
//   citytable <cities.txt> <timeZone.plist>
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "datecalc/city_table.h"
#include "foundation/file_system.h"
#include "foundation/property_list.h"
#include "foundation/time_zone.h"

namespace {

// This text goes in front of the <plist> element, so it has to stay a complete XML comment:
// nothing between its opening and closing marks may hold two hyphens in a row. The year in it is
// plain text and does not follow kCityTableReferenceYear.
const char* const kHeader =
    "<!--\n"
    "  The world clock's cities, written by tools/citytable from tools/citytable/cities.txt.\n"
    "  Sources: zone ids from the IANA time zone database as shipped by Debian's tzdata\n"
    "  (zone.tab, zone1970.tab, iso3166.tab); capitals, regions and cities from public\n"
    "  atlases. offsetFromGMT (standard offset, seconds) and daylight (daylight saving\n"
    "  time kept in 2026) from the system's time zone database (/usr/share/zoneinfo,\n"
    "  Debian's tzdata).\n"
    "-->\n";

struct Source {
    std::string key, zone;
};

// Appends to out and stops at the first bad line, so after a false return out may hold the entries
// before it. Empty lines and lines starting with "#" are skipped but still counted, which keeps
// the reported number equal to the one an editor shows.
bool ReadSources(const char* path, std::vector<Source>& out) {
    std::ifstream in(path);
    if (!in) return false;
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        if (line.empty() || line[0] == '#') continue;
        const auto tab = line.find('\t');
        if (tab == std::string::npos) {
            std::fprintf(stderr, "%s:%d: no tab between key and zone\n", path, number);
            return false;
        }
        // The first tab splits the line; whatever follows it, further tabs and trailing blanks
        // included, becomes the zone name.
        out.push_back({line.substr(0, tab), line.substr(tab + 1)});
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: citytable <cities.txt> <timeZone.plist>\n");
        return 2;
    }
    std::vector<Source> sources;
    if (!ReadSources(argv[1], sources)) {
        std::fprintf(stderr, "citytable: cannot read %s\n", argv[1]);
        return 1;
    }
    // File order is the chooser's list order.
    std::stable_sort(sources.begin(), sources.end(),
                     [](const Source& a, const Source& b) { return CityKeyLess(a.key, b.key); });
    foundation::Array table;
    for (const auto& s : sources) {
        // An unknown zone ends the run before the output is touched, so an existing table stays as
        // it was.
        const auto zone = foundation::TimeZone::named(s.zone);
        if (!zone) {
            std::fprintf(stderr, "citytable: unknown zone %s for %s\n", s.zone.c_str(), s.key.c_str());
            return 1;
        }
        const ZoneFacts facts = ZoneFactsForYear(*zone, kCityTableReferenceYear);
        // The daylight entry is the text YES or NO, not a boolean, while the offset is stored as
        // facts gives it.
        table.append(foundation::Dictionary{{kCityKey, s.key},
                                            {kCityZoneKey, s.zone},
                                            {kCityOffsetKey, facts.standardOffset},
                                            {kCityDaylightKey, facts.observesDaylightSaving ? "YES" : "NO"}});
    }
    const auto bytes = foundation::serializePropertyList(table, foundation::PlistFormat::Xml);
    std::string text = bytes ? std::string(bytes->begin(), bytes->end()) : std::string();
    const auto body = text.find("<plist");
    // A failed serialization leaves text empty, so the search fails and ends here too. The
    // position is tested first because insert throws when given npos.
    if (body == std::string::npos || !foundation::writeFileAtomically(argv[2], text.insert(body, kHeader))) {
        std::fprintf(stderr, "citytable: cannot write %s\n", argv[2]);
        return 1;
    }
    std::printf("citytable: %zu cities\n", table.size());
    return 0;
}
