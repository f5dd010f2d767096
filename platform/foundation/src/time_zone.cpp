#include "foundation/time_zone.h"

#include <unicode/simpletz.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <mutex>

#include "icu_support.h"
#include "tzdb_zone.h"

namespace foundation {

namespace {

std::mutex systemMutex;
std::optional<TimeZone> injectedSystemZone;

std::string offsetName(int seconds) {
    const int magnitude = std::abs(seconds);
    char buf[32];
    if (magnitude % 60 == 0) {
        std::snprintf(buf, sizeof buf, "GMT%c%02d:%02d", seconds < 0 ? '-' : '+', magnitude / 3600,
                      magnitude / 60 % 60);
    } else {
        std::snprintf(buf, sizeof buf, "GMT%c%02d:%02d:%02d", seconds < 0 ? '-' : '+',
                      magnitude / 3600, magnitude / 60 % 60, magnitude % 60);
    }
    return buf;
}

}  // namespace

std::optional<TimeZone> TimeZone::named(std::string_view name) {
    if (name.empty()) return std::nullopt;
    auto impl = std::make_shared<Impl>();
    // The system's database first: it follows the latest rule changes. ICU
    // answers what it lacks, such as custom ids ("GMT+05:30").
    impl->zone = makeSystemDatabaseZone(name);
    if (impl->zone) return TimeZone(std::move(impl));
    impl->zone.reset(icu::TimeZone::createTimeZone(toUnicode(name)));
    if (!impl->zone || *impl->zone == icu::TimeZone::getUnknown()) return std::nullopt;
    return TimeZone(std::move(impl));
}

TimeZone TimeZone::fixedOffset(int seconds) {
    // Real zones stay within a day of GMT; anything beyond is clamped there.
    constexpr int kLimit = 24 * 3600 - 1;
    seconds = std::max(-kLimit, std::min(kLimit, seconds));
    auto impl = std::make_shared<Impl>();
    impl->zone = std::make_unique<icu::SimpleTimeZone>(seconds * 1000, toUnicode(offsetName(seconds)));
    return TimeZone(std::move(impl));
}

TimeZone TimeZone::gmt() { return fixedOffset(0); }

TimeZone TimeZone::system() {
    {
        std::lock_guard lock(systemMutex);
        if (injectedSystemZone) return *injectedSystemZone;
    }
    static const TimeZone host = [] {
        auto impl = std::make_shared<Impl>();
        // ICU finds the host's zone id (TZ, /etc/localtime); the rules come
        // from the system's database like every named zone's.
        impl->zone.reset(icu::TimeZone::detectHostTimeZone());
        if (impl->zone && *impl->zone != icu::TimeZone::getUnknown()) {
            icu::UnicodeString id;
            impl->zone->getID(id);
            if (auto current = makeSystemDatabaseZone(toUtf8(id))) impl->zone = std::move(current);
        }
        if (!impl->zone || *impl->zone == icu::TimeZone::getUnknown())
            impl->zone.reset(icu::TimeZone::getGMT()->clone());
        return TimeZone(std::move(impl));
    }();
    return host;
}

std::string TimeZone::name() const {
    icu::UnicodeString id;
    impl_->zone->getID(id);
    return toUtf8(id);
}

int TimeZone::offsetFromGMT(Date date) const {
    UErrorCode status = U_ZERO_ERROR;
    int32_t raw = 0, dst = 0;
    impl_->zone->getOffset(date.secondsSince1970 * kMillisPerSecond, false, raw, dst, status);
    if (U_FAILURE(status)) return 0;
    return (raw + dst) / 1000;
}

bool TimeZone::isDaylightSavingTime(Date date) const {
    UErrorCode status = U_ZERO_ERROR;
    int32_t raw = 0, dst = 0;
    impl_->zone->getOffset(date.secondsSince1970 * kMillisPerSecond, false, raw, dst, status);
    return U_SUCCESS(status) && dst != 0;
}

bool TimeZone::operator==(const TimeZone& other) const {
    return impl_ == other.impl_ || *impl_->zone == *other.impl_->zone;
}

ScopedSystemTimeZone::ScopedSystemTimeZone(const TimeZone& zone) {
    std::lock_guard lock(systemMutex);
    previous_ = injectedSystemZone;
    injectedSystemZone = zone;
}

ScopedSystemTimeZone::~ScopedSystemTimeZone() {
    std::lock_guard lock(systemMutex);
    injectedSystemZone = previous_;
}

}  // namespace foundation
