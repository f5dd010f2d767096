// The world clock's city table (the bundle's "timeZone.plist") and the list
// of cities on the world clock ("worldClock.plist" in AppData).
//
// The table is an array of dictionaries in list order, each with a "city"
// key ("Vietnam - Hanoi"), its "timeZone" id, the zone's standard
// "offsetFromGMT" in seconds and "daylight" ("YES" when the city keeps
// daylight saving time). A city's position in the file is its index for the
// chooser and the clocks alike.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "foundation/locale.h"
#include "foundation/time_zone.h"
#include "foundation/value.h"

inline constexpr const char* kCityTableFile = "timeZone.plist";
inline constexpr const char* kWorldClockFile = "worldClock.plist";
inline constexpr const char* kCityKey = "city";
inline constexpr const char* kCityZoneKey = "timeZone";
inline constexpr const char* kCityOffsetKey = "offsetFromGMT";
inline constexpr const char* kCityDaylightKey = "daylight";
// The year whose rules the table's offsets and daylight flags describe (the
// clocks themselves follow each zone's rules of the day).
inline constexpr int kCityTableReferenceYear = 2026;
// The world clock's cities on first start.
inline constexpr const char* kDefaultWorldClockCities[] = {"Vietnam - Hanoi",
                                                          "U.S.A. - District of Columbia - Washington DC"};

struct CityEntry {
    std::string city;
    std::string timeZone;
    foundation::Value offset;  // string or number; its integer value counts
    bool daylight = false;
};

// What the table records of a zone for one year.
struct ZoneFacts {
    int standardOffset = 0;  // seconds ahead of GMT outside daylight saving time
    bool observesDaylightSaving = false;
};
ZoneFacts ZoneFactsForYear(const foundation::TimeZone& zone, int year);

// Orders city keys by country, then region, then city.
bool CityKeyLess(const std::string& a, const std::string& b);
// The city part of a key, after its last " - ", leading space kept: " Hanoi".
std::string CityNameOfKey(const std::string& key);

// The key as the chooser shows it: its country named in the language of
// `words`, from ICU's display names (CLDR): "Deutschland - Hamburg" in
// German. English, and a country ICU does not know, keep the key.
std::string ShownCityKey(const CityEntry& entry, const foundation::Locale& words);
// The cities whose name differs in that language ("de"): key -> the city's
// own name there ("Germany - Munich" -> "München"), and the regions of keys
// of three parts ("Russia - Moscow" -> "Moskau"), from the bundle's
// timeZoneCities_<language>.txt (made by tools/citytable from CLDR). Empty
// for a language without the file.
const std::map<std::string, std::string>& CityNamesIn(const std::string& language);

// How a clock's zone was made, for the picker: by id or by offset.
struct CityZone {
    foundation::TimeZone zone;
    foundation::Value name;  // the zone id, or the offset in seconds
    bool byName = false;
};

class CityTable {
public:
    // The entries of a table file; none when it is missing or damaged.
    // Entries without a "city" text are left out.
    static CityTable read(const std::filesystem::path& path);
    // The bundle's table, read once per bundle folder and file version.
    static std::shared_ptr<const CityTable> bundled();

    CityTable() = default;
    explicit CityTable(std::vector<CityEntry> entries) : entries_(std::move(entries)) {}

    int size() const { return static_cast<int>(entries_.size()); }
    bool empty() const { return entries_.empty(); }
    bool contains(int index) const { return index >= 0 && index < size(); }
    const CityEntry& at(int index) const { return entries_.at(static_cast<size_t>(index)); }
    // The position of that city key; -1 when it is not in the table.
    int indexOf(const std::string& city) const;
    // Every city key in file order.
    std::vector<std::string> cities() const;
    // The keys that contain `text` in any case, in file order.
    std::vector<std::string> search(const std::string& text) const;

    // Entry `index`'s zone: by id when the id is known, else its fixed
    // offset (GMT when that is no number). Out of
    // the table (an empty table above all): the device's zone.
    CityZone zoneAt(int index) const;

private:
    std::vector<CityEntry> entries_;
};

// The city keys of the world clock's clocks, in list order: the contents of
// "worldClock.plist", shared by the world clock page, its clocks and the
// city chooser. Main thread only.
extern std::vector<std::string> WorldClockCityKeys;
std::filesystem::path WorldClockFilePath();
// Fills WorldClockCityKeys from the file; false (and the list untouched)
// when it cannot be read as an array.
bool ReadWorldClockCityKeys();
// Writes WorldClockCityKeys to the file, atomically.
bool WriteWorldClockCityKeys();
