#include "tzdb_zone.h"

#include <absl/time/civil_time.h>
#include <absl/time/time.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>

#include <unicode/calendar.h>

#include "icu_support.h"

namespace foundation {

namespace {

// Far beyond any calendar in use; keeps the arithmetic below within 64 bits.
constexpr double kLimitSeconds = 1e14;

std::int64_t WholeSeconds(UDate millis) {
    const double s = std::floor(millis / kMillisPerSecond);
    return static_cast<std::int64_t>(std::clamp(s, -kLimitSeconds, kLimitSeconds));
}

const absl::CivilSecond kCivilEpoch(1970, 1, 1, 0, 0, 0);

// Abseil's time-zone library reads the compiled files of the system database
// (/usr/share/zoneinfo) completely: the listed transitions and, for the years
// after the last of them (2037 in Debian's files), the rule in each file's
// footer, so far-future dates follow the rules in force today.
class SystemDatabaseZone final : public icu::TimeZone {
public:
    SystemDatabaseZone(const absl::TimeZone& zone, const icu::UnicodeString& id) : icu::TimeZone(id), zone_(zone) {}

    void getOffset(UDate date, UBool local, int32_t& rawOffset, int32_t& dstOffset,
                   UErrorCode& ec) const override {
        if (U_FAILURE(ec)) return;
        const std::int64_t seconds = WholeSeconds(date);
        absl::Time at;
        if (local) {
            const absl::TimeZone::TimeInfo found = zone_.At(kCivilEpoch + seconds);
            switch (found.kind) {
                case absl::TimeZone::TimeInfo::SKIPPED:
                    // A skipped wall time reads with the offset before the
                    // change, so it lands after it. This is what ICU's own
                    // zones do by default.
                    at = found.trans - absl::Seconds(1);
                    break;
                case absl::TimeZone::TimeInfo::REPEATED:
                    at = found.post;  // a wall time that occurs twice is the later instant
                    break;
                default:
                    at = found.pre;
                    break;
            }
        } else {
            at = absl::FromUnixSeconds(seconds);
        }
        split(at, rawOffset, dstOffset);
    }

    int32_t getOffset(uint8_t era, int32_t year, int32_t month, int32_t day, uint8_t /*dayOfWeek*/,
                      int32_t millis, UErrorCode& status) const override {
        if (U_FAILURE(status)) return 0;
        const std::int64_t y = era == 0 ? 1 - year : year;  // era 0: before Christ
        const absl::CivilDay civil(y, month + 1, day);
        const double days = static_cast<double>(civil - absl::CivilDay(1970, 1, 1));
        const UDate local = days * 86400000.0 + millis;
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
    // The instant of a change the library reports by its wall times.
    absl::Time instantOf(const absl::TimeZone::CivilTransition& change) const { return zone_.At(change.to).trans; }

    // The database marks daylight saving time per period; the standard
    // offset of a daylight period is that of its neighbour outside one. A
    // "daylight" period behind its neighbour (Dublin's winter) counts as
    // standard time, the summer one as daylight time, as people read them.
    void split(absl::Time at, int32_t& rawOffset, int32_t& dstOffset) const {
        const absl::TimeZone::CivilInfo info = zone_.At(at);
        const int total = info.offset;
        const auto neighbour = [&](bool wantDaylight) -> std::optional<int> {
            absl::TimeZone::CivilTransition change;
            // The period's first instant is the last change at or before `at`.
            if (zone_.PrevTransition(at + absl::Seconds(1), &change)) {
                const absl::TimeZone::CivilInfo before = zone_.At(instantOf(change) - absl::Seconds(1));
                if (before.is_dst == wantDaylight) return before.offset;
            }
            if (zone_.NextTransition(at, &change)) {
                const absl::TimeZone::CivilInfo after = zone_.At(instantOf(change));
                if (after.is_dst == wantDaylight) return after.offset;
            }
            return std::nullopt;
        };
        int standard = total;
        if (info.is_dst) {
            if (auto s = neighbour(false); s && *s < total) standard = *s;
        } else if (auto d = neighbour(true); d && *d < total) {
            standard = *d;
        }
        rawOffset = standard * 1000;
        dstOffset = (total - standard) * 1000;
    }

    absl::TimeZone zone_;
};

}  // namespace

std::unique_ptr<icu::TimeZone> makeSystemDatabaseZone(std::string_view name) {
    // Names of the database only: no paths out of it, no host-specific
    // "localtime" (the device zone is found by its name elsewhere).
    if (name.empty() || name.front() == '/' || name.find("..") != std::string_view::npos || name == "localtime")
        return nullptr;
    absl::TimeZone zone;
    // False for an unknown name, or when the machine has no readable database.
    if (!absl::LoadTimeZone(std::string(name), &zone)) return nullptr;
    return std::make_unique<SystemDatabaseZone>(zone, toUnicode(name));
}

}  // namespace foundation
