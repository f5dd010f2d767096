// Private glue between the date classes and ICU.
#pragma once

#include <unicode/gregocal.h>
#include <unicode/locid.h>
#include <unicode/timezone.h>
#include <unicode/unistr.h>

#include <limits>
#include <memory>
#include <string>
#include <string_view>

#include "foundation/locale.h"
#include "foundation/time_zone.h"

namespace foundation {

struct TimeZone::Impl {
    std::unique_ptr<icu::TimeZone> zone;
};

inline icu::UnicodeString toUnicode(std::string_view text) {
    return icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
}

inline std::string toUtf8(const icu::UnicodeString& text) {
    std::string out;
    text.toUTF8String(out);
    return out;
}

inline icu::Locale toIcuLocale(const Locale& locale) {
    return icu::Locale::createCanonical(locale.identifier().c_str());
}

// The Gregorian calendar for every date, before 15 October 1582 too, as the
// date picker counts days: ICU's own turns Julian before that day, so a date
// picked in 1500 would show as another and sums across 1582 would lose ten days.
inline std::unique_ptr<icu::GregorianCalendar> makeGregorianCalendar(const icu::Locale& locale, UErrorCode& status) {
    auto cal = std::make_unique<icu::GregorianCalendar>(locale, status);
    if (U_SUCCESS(status)) cal->setGregorianChange(-std::numeric_limits<double>::max(), status);
    return cal;
}

// ICU counts milliseconds; our dates count seconds.
constexpr double kMillisPerSecond = 1000.0;

}  // namespace foundation
