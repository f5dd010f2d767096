// Time zones: by IANA name, as a fixed offset from GMT, or the device's zone.
//
//   auto paris = foundation::TimeZone::named("Europe/Paris");     // optional
//   auto india = foundation::TimeZone::fixedOffset(19800);        // GMT+05:30
//   int s = paris->offsetFromGMT(date);                           // 3600 or 7200
//
// Named zones follow the rules of the system's time zone database
// (/usr/share/zoneinfo, updated with the distribution's tzdata), which
// change every year somewhere; calendars and formatters use the same rules.
// The device zone comes from the system (TZ, /etc/localtime) unless a test
// injects one with ScopedSystemTimeZone. A TimeZone is an immutable value.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "foundation/value.h"

namespace foundation {

class TimeZone {
public:
    // The zone of that IANA name ("Asia/Tokyo", "GMT", "UTC"), or nullopt.
    static std::optional<TimeZone> named(std::string_view name);
    // A zone always `seconds` ahead of GMT (negative: behind), no daylight saving.
    static TimeZone fixedOffset(int seconds);
    static TimeZone gmt();
    // The device's zone, or the injected one.
    static TimeZone system();

    // "Europe/Paris", or "GMT+05:30" for a fixed offset.
    std::string name() const;
    // Seconds ahead of GMT at `date`, daylight saving included.
    int offsetFromGMT(Date date) const;
    bool isDaylightSavingTime(Date date) const;
    bool operator==(const TimeZone& other) const;

    struct Impl;  // the ICU zone; see src/icu_support.h
    const Impl& impl() const { return *impl_; }

private:
    explicit TimeZone(std::shared_ptr<const Impl> impl) : impl_(std::move(impl)) {}
    std::shared_ptr<const Impl> impl_;
};

// Makes TimeZone::system() answer `zone` while this object lives.
class ScopedSystemTimeZone {
public:
    explicit ScopedSystemTimeZone(const TimeZone& zone);
    ~ScopedSystemTimeZone();
    ScopedSystemTimeZone(const ScopedSystemTimeZone&) = delete;
    ScopedSystemTimeZone& operator=(const ScopedSystemTimeZone&) = delete;

private:
    std::optional<TimeZone> previous_;
};

}  // namespace foundation
