#include "datecalc/city_table.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <map>

#include "foundation/calendar.h"
#include "foundation/folders.h"
#include "foundation/property_list.h"
#include "foundation/user_file.h"
#include "shell/settings_store.h"

std::vector<std::string> WorldClockCityKeys;

namespace {

std::vector<std::string> SplitKey(const std::string& key) {
    std::vector<std::string> parts;
    std::string::size_type start = 0;
    for (;;) {
        const auto at = key.find(" - ", start);
        parts.push_back(key.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos) break;
        start = at + 3;
    }
    return parts;
}

std::string Lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

std::string BundleFolder() { return ResourcePath.empty() ? foundation::resourcePath() : ResourcePath; }

}  // namespace

ZoneFacts ZoneFactsForYear(const foundation::TimeZone& zone, int year) {
    // Noon of every day of the year: daylight saving periods last weeks, and
    // the offset outside them is the standard one. A zone keeps daylight
    // saving time that year only if its clocks change in it: the database
    // marks some periods as daylight time behind their neighbours (negative
    // daylight saving, as Namibia had until 2017), which can leave a zone
    // that no longer changes its clocks reading as on daylight time all year.
    const foundation::Calendar gmt(foundation::TimeZone::gmt());
    foundation::DateComponents c;
    c.year = year, c.month = 1, c.day = 1, c.hour = 12;
    const foundation::Date start = gmt.dateFromComponents(c).value_or(foundation::Date{0});
    ZoneFacts facts;
    bool haveStandard = false, changes = false;
    const int first = zone.offsetFromGMT(start);
    for (int day = 0; day < 366; ++day) {
        const foundation::Date d{start.secondsSince1970 + day * 86400.0};
        changes = changes || zone.offsetFromGMT(d) != first;
        if (zone.isDaylightSavingTime(d)) {
            facts.observesDaylightSaving = true;
        } else if (!haveStandard) {
            facts.standardOffset = zone.offsetFromGMT(d);
            haveStandard = true;
        }
    }
    if (!changes) return ZoneFacts{first, false};
    if (!haveStandard) facts.standardOffset = first;
    return facts;
}

bool CityKeyLess(const std::string& a, const std::string& b) { return SplitKey(a) < SplitKey(b); }

std::string CityNameOfKey(const std::string& key) {
    // The parts are joined by " - "; a hyphen inside a name such as
    // "Port-au-Prince" belongs to the name.
    const auto joint = key.rfind(" - ");
    return joint == std::string::npos ? key : key.substr(joint + 2);
}

const std::map<std::string, std::string>& CityNamesIn(const std::string& language) {
    // Read once per bundle folder and language.
    static std::map<std::string, std::map<std::string, std::string>> cache;
    const std::filesystem::path path =
        std::filesystem::path(BundleFolder()) / ("timeZoneCities_" + language + ".txt");
    auto [slot, fresh] = cache.try_emplace(path.string());
    if (!fresh) return slot->second;
    std::ifstream file(path);
    std::string line;
    while (std::getline(file, line)) {
        if (line.empty() || line.front() == '#') continue;
        const auto tab = line.find('\t');
        if (tab == std::string::npos || tab == 0 || tab + 1 == line.size()) continue;
        slot->second.emplace(line.substr(0, tab), line.substr(tab + 1));
    }
    return slot->second;
}

std::string ShownCityKey(const CityEntry& entry, const foundation::Locale& words) {
    const std::string& id = words.identifier();
    if (id.empty() || id.starts_with("en")) return entry.city;
    std::string shown = entry.city;
    const size_t joint = entry.city.find(" - ");
    const std::string country = entry.city.substr(0, joint);
    // The table's English names are mostly ICU's; the few it spells
    // otherwise ("U.S.A.", "Czech Republic") are found by the city's zone.
    std::string code = foundation::RegionCodeNamed(country);
    if (code.empty()) code = foundation::RegionOfZone(entry.timeZone);
    const std::string name = code.empty() ? std::string() : words.regionName(code);
    if (!name.empty()) shown = joint == std::string::npos ? name : name + entry.city.substr(joint);
    const auto& cities = CityNamesIn(id.substr(0, id.find_first_of("_-")));
    // A key of three parts names the city's region: by its own name in that
    // language too, where it has one ("Russia - Moscow" -> "Moskau").
    const size_t second = joint == std::string::npos ? std::string::npos : entry.city.find(" - ", joint + 3);
    if (second != std::string::npos)
        if (const auto region = cities.find(entry.city.substr(0, second)); region != cities.end()) {
            const size_t from = shown.find(" - ") + 3;
            shown = shown.substr(0, from) + region->second + shown.substr(shown.find(" - ", from));
        }
    // The city by its own name in that language, where it has one.
    if (const auto local = cities.find(entry.city); local != cities.end()) {
        const auto last = shown.rfind(" - ");
        shown = (last == std::string::npos ? std::string() : shown.substr(0, last + 3)) + local->second;
    }
    return shown;
}

CityTable CityTable::read(const std::filesystem::path& path) {
    std::vector<CityEntry> entries;
    if (auto table = foundation::readArray(path)) {
        for (const auto& item : *table) {
            const foundation::Dictionary* d = item.asDictionary();
            if (!d || !d->get(kCityKey).asString()) continue;
            entries.push_back({d->get(kCityKey).toString(), d->get(kCityZoneKey).toString(), d->get(kCityOffsetKey),
                               d->get(kCityDaylightKey).toString() == "YES"});
        }
    }
    return CityTable(std::move(entries));
}

std::shared_ptr<const CityTable> CityTable::bundled() {
    // Every clock and the chooser read the table; it is read once per file.
    static std::map<std::string, std::pair<std::filesystem::file_time_type, std::shared_ptr<const CityTable>>> cache;
    const std::filesystem::path path = std::filesystem::path(BundleFolder()) / kCityTableFile;
    std::error_code error;
    const auto stamp = std::filesystem::last_write_time(path, error);
    auto& slot = cache[path.string()];
    if (!slot.second || slot.first != stamp) slot = {stamp, std::make_shared<const CityTable>(read(path))};
    return slot.second;
}

int CityTable::indexOf(const std::string& city) const {
    for (int i = 0; i < size(); ++i)
        if (entries_[static_cast<size_t>(i)].city == city) return i;
    return -1;
}

std::vector<std::string> CityTable::cities() const {
    std::vector<std::string> all;
    all.reserve(entries_.size());
    for (const auto& e : entries_) all.push_back(e.city);
    return all;
}

std::vector<std::string> CityTable::search(const std::string& text) const {
    const std::string wanted = Lower(text);
    std::vector<std::string> found;
    for (const auto& e : entries_)
        if (Lower(e.city).find(wanted) != std::string::npos) found.push_back(e.city);
    return found;
}

CityZone CityTable::zoneAt(int index) const {
    if (!contains(index)) {
        const foundation::TimeZone device = foundation::TimeZone::system();
        return {device, device.name(), true};
    }
    const CityEntry& e = at(index);
    // The zone's live rules, whatever the table's flag says: governments
    // start and stop daylight saving time, and the flag is a year's snapshot.
    if (auto named = foundation::TimeZone::named(e.timeZone)) return {*named, e.timeZone, true};
    const int offset = static_cast<int>(e.offset.toInt(0));
    return {foundation::TimeZone::fixedOffset(offset), offset, false};
}

std::filesystem::path WorldClockFilePath() { return std::filesystem::path(foundation::appDataPath()) / kWorldClockFile; }

bool ReadWorldClockCityKeys() {
    // The cities by their keys: a list holding anything else cannot be used
    // whole, and is kept aside and told rather than shown short.
    using Shape = foundation::PlistShape;
    auto stored = foundation::readUserArray(WorldClockFilePath(), Shape::arrayOf(Shape::text()));
    if (!stored) return false;
    WorldClockCityKeys.clear();
    for (const auto& item : *stored) WorldClockCityKeys.push_back(*item.asString());
    return true;
}

bool WriteWorldClockCityKeys() {
    foundation::Array keys;
    for (const auto& key : WorldClockCityKeys) keys.append(key);
    std::error_code ignored;
    std::filesystem::create_directories(WorldClockFilePath().parent_path(), ignored);
    return foundation::writeUserPropertyList(WorldClockFilePath(), keys);
}
