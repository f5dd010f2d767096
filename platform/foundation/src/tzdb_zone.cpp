#include "tzdb_zone.h"

#include <date/tz.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include <unicode/calendar.h>

#include "icu_support.h"

namespace foundation {

namespace {

using Seconds = std::chrono::seconds;
using SysSeconds = date::sys_time<Seconds>;
using LocalSeconds = date::local_time<Seconds>;

// The database files list explicit transitions up to 2037 and leave later
// years to a rule the reader here does not interpret. A zone still changing
// its clocks in that last year keeps the same calendar rule afterwards, so a
// later instant reads the rules of a year a whole number of 28-year cycles
// earlier: within 1901-2099 such a year has the same dates on the same
// weekdays.
constexpr std::int64_t kCycleSeconds = std::int64_t{10227} * 86400;  // 28 years
constexpr std::int64_t kLastListedYearStart = 2114380800;            // 2037-01-01 00:00 GMT
// Far beyond any calendar in use; keeps the arithmetic below within 64 bits.
constexpr double kLimitSeconds = 1e14;

std::int64_t WholeSeconds(UDate millis) {
    const double s = std::floor(millis / kMillisPerSecond);
    return static_cast<std::int64_t>(std::clamp(s, -kLimitSeconds, kLimitSeconds));
}

class SystemDatabaseZone final : public icu::TimeZone {
public:
    SystemDatabaseZone(const date::time_zone* zone, const icu::UnicodeString& id)
        : icu::TimeZone(id), zone_(zone) {
        const date::sys_info last = zone_->get_info(SysSeconds::max() - Seconds{1});
        recurringFrom_ = last.begin.time_since_epoch().count() >= kLastListedYearStart
                             ? last.begin.time_since_epoch().count()
                             : INT64_MAX;
    }

    void getOffset(UDate date, UBool local, int32_t& rawOffset, int32_t& dstOffset,
                   UErrorCode& ec) const override {
        if (U_FAILURE(ec)) return;
        const std::int64_t seconds = WholeSeconds(date);
        const std::int64_t shift = cycleShift(seconds);
        date::sys_info info;
        if (local) {
            const date::local_info found = zone_->get_info(LocalSeconds{Seconds{seconds - shift}});
            // A wall time that occurs twice is the later instant; one that
            // is skipped reads with the offset before the change, so it lands
            // after it. This is what ICU's own zones do by default.
            info = found.result == date::local_info::ambiguous ? found.second : found.first;
        } else {
            info = zone_->get_info(SysSeconds{Seconds{seconds - shift}});
        }
        split(info, rawOffset, dstOffset);
    }

    int32_t getOffset(uint8_t era, int32_t year, int32_t month, int32_t day, uint8_t /*dayOfWeek*/,
                      int32_t millis, UErrorCode& status) const override {
        if (U_FAILURE(status)) return 0;
        const int y = era == 0 ? 1 - year : year;  // era 0: before Christ
        const date::sys_days days{date::year{y} / date::month{static_cast<unsigned>(month + 1)} /
                                  date::day{static_cast<unsigned>(day)}};
        const UDate local = static_cast<double>(days.time_since_epoch().count()) * 86400000.0 + millis;
        int32_t raw = 0, dst = 0;
        getOffset(local, true, raw, dst, status);
        return raw + dst;
    }

    int32_t getOffset(uint8_t era, int32_t year, int32_t month, int32_t day, uint8_t dayOfWeek,
                      int32_t millis, int32_t /*monthLength*/, UErrorCode& status) const override {
        return getOffset(era, year, month, day, dayOfWeek, millis, status);
    }

    void setRawOffset(int32_t) override {}  // the rules are the database's

    int32_t getRawOffset() const override {
        int32_t raw = 0, dst = 0;
        UErrorCode status = U_ZERO_ERROR;
        getOffset(icu::Calendar::getNow(), false, raw, dst, status);
        return raw;
    }

    UBool useDaylightTime() const override {
        // Daylight saving time at any point of the coming year.
        const std::int64_t now = WholeSeconds(icu::Calendar::getNow());
        for (int week = 0; week < 53; ++week) {
            int32_t raw = 0, dst = 0;
            UErrorCode status = U_ZERO_ERROR;
            getOffset((static_cast<double>(now) + week * 7 * 86400.0) * kMillisPerSecond, false, raw, dst,
                      status);
            if (dst != 0) return true;
        }
        return false;
    }

    UBool inDaylightTime(UDate date, UErrorCode& status) const override {
        int32_t raw = 0, dst = 0;
        getOffset(date, false, raw, dst, status);
        return dst != 0;
    }

    UBool hasSameRules(const icu::TimeZone& other) const override {
        const auto* same = dynamic_cast<const SystemDatabaseZone*>(&other);
        return same && same->zone_ == zone_;
    }

    icu::TimeZone* clone() const override { return new SystemDatabaseZone(*this); }

    UClassID getDynamicClassID() const override { return getStaticClassID(); }
    static UClassID getStaticClassID() {
        static char classId = 0;
        return &classId;
    }

private:
    std::int64_t cycleShift(std::int64_t seconds) const {
        if (seconds < recurringFrom_) return 0;
        return ((seconds - recurringFrom_) / kCycleSeconds + 1) * kCycleSeconds;
    }

    // The database marks daylight saving time per period; the standard
    // offset of a daylight period is that of its neighbour outside one. A
    // "daylight" period behind its neighbour (Dublin's winter) counts as
    // standard time, the summer one as daylight time, as people read them.
    void split(const date::sys_info& info, int32_t& rawOffset, int32_t& dstOffset) const {
        const int total = static_cast<int>(info.offset.count());
        const bool marked = info.save != std::chrono::minutes{0};
        const auto neighbour = [&](bool wantMarked) -> std::optional<int> {
            std::vector<SysSeconds> around;
            if (info.begin > SysSeconds::min() + Seconds{1}) around.push_back(info.begin - Seconds{1});
            if (info.end < SysSeconds::max()) around.push_back(info.end);
            for (const SysSeconds at : around) {
                const date::sys_info other = zone_->get_info(at);
                if ((other.save != std::chrono::minutes{0}) == wantMarked) return static_cast<int>(other.offset.count());
            }
            return std::nullopt;
        };
        int standard = total;
        if (marked) {
            if (auto s = neighbour(false); s && *s < total) standard = *s;
        } else if (auto d = neighbour(true); d && *d < total) {
            standard = *d;
        }
        rawOffset = standard * 1000;
        dstOffset = (total - standard) * 1000;
    }

    const date::time_zone* zone_;
    std::int64_t recurringFrom_ = INT64_MAX;
};

}  // namespace

std::unique_ptr<icu::TimeZone> makeSystemDatabaseZone(std::string_view name) {
    try {
        const date::time_zone* zone = date::locate_zone(name);
        return std::make_unique<SystemDatabaseZone>(zone, toUnicode(name));
    } catch (...) {
        // Unknown name, or no readable database on this machine.
        return nullptr;
    }
}

}  // namespace foundation
