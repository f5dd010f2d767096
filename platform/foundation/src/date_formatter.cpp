/*
 * Turns dates into text and back through the one ICU SimpleDateFormat that Impl holds. A formatter
 * starts from a pattern or from a pair of styles, and either way gets a Gregorian calendar first
 * and its time zone second. That order is needed: in ICU the zone belongs to the calendar, so
 * adopting a calendar after setTimeZone would drop the zone. Later setters change the same ICU
 * object, so they affect every following format and parse.
 */
#include "foundation/date_formatter.h"

#include <unicode/datefmt.h>
#include <unicode/dtfmtsym.h>
#include <unicode/gregocal.h>
#include <unicode/smpdtfmt.h>

#include <cmath>

#include "icu_support.h"

namespace foundation {

struct DateFormatter::Impl {
    std::unique_ptr<icu::SimpleDateFormat> format;
};

namespace {

icu::DateFormat::EStyle toIcuStyle(DateStyle style) {
    switch (style) {
        case DateStyle::None: return icu::DateFormat::kNone;
        case DateStyle::Short: return icu::DateFormat::kShort;
        case DateStyle::Medium: return icu::DateFormat::kMedium;
        case DateStyle::Long: return icu::DateFormat::kLong;
        case DateStyle::Full: return icu::DateFormat::kFull;
    }
    // Reached only by a value cast from outside the enum; it is treated as None.
    return icu::DateFormat::kNone;
}

// Dates are always written in the Gregorian calendar, whatever calendar the
// locale would choose.
void useGregorian(icu::SimpleDateFormat& format, const Locale& locale) {
    UErrorCode status = U_ZERO_ERROR;
    auto cal = makeGregorianCalendar(toIcuLocale(locale), status);
    // The format takes ownership of the calendar. On failure it keeps the one its locale chose.
    if (U_SUCCESS(status)) format.adoptCalendar(cal.release());
}

// A formatter that always works: the pattern as given, or (should ICU refuse
// it) a plain ISO-like pattern.
std::unique_ptr<icu::SimpleDateFormat> makeFormat(std::string_view pattern, const Locale& locale) {
    UErrorCode status = U_ZERO_ERROR;
    auto format = std::make_unique<icu::SimpleDateFormat>(toUnicode(pattern), toIcuLocale(locale), status);
    if (U_FAILURE(status)) {
        // ICU calls return at once when handed a status that already holds an error, so it must be
        // cleared before the second try.
        status = U_ZERO_ERROR;
        format = std::make_unique<icu::SimpleDateFormat>(toUnicode("yyyy-MM-dd HH:mm:ss"),
                                                         toIcuLocale(locale), status);
    }
    useGregorian(*format, locale);
    return format;
}

// `which` is 0 for AM and 1 for PM. The format exposes its symbols as const, so a copy is changed
// and handed back.
void setAmPm(icu::SimpleDateFormat& format, int which, std::string_view symbol) {
    auto symbols = std::make_unique<icu::DateFormatSymbols>(*format.getDateFormatSymbols());
    int32_t count = 0;
    const icu::UnicodeString* current = symbols->getAmPmStrings(count);
    // Both strings are copied out first, because `current` points into the array that
    // setAmPmStrings replaces.
    icu::UnicodeString strings[2] = {count > 0 ? current[0] : icu::UnicodeString("AM"),
                                     count > 1 ? current[1] : icu::UnicodeString("PM")};
    strings[which] = toUnicode(symbol);
    symbols->setAmPmStrings(strings, 2);
    format.adoptDateFormatSymbols(symbols.release());
}

std::string amPm(const icu::SimpleDateFormat& format, int which) {
    int32_t count = 0;
    const icu::UnicodeString* strings = format.getDateFormatSymbols()->getAmPmStrings(count);
    return which < count ? toUtf8(strings[which]) : std::string();
}

}  // namespace

DateFormatter::DateFormatter(std::string_view pattern, Locale locale, TimeZone zone)
    : impl_(std::make_unique<Impl>()) {
    impl_->format = makeFormat(pattern, locale);
    setTimeZone(zone);
}

DateFormatter::DateFormatter(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

DateFormatter DateFormatter::withStyles(DateStyle dateStyle, DateStyle timeStyle, Locale locale,
                                        TimeZone zone) {
    std::unique_ptr<icu::DateFormat> styled(icu::DateFormat::createDateTimeInstance(
        toIcuStyle(dateStyle), toIcuStyle(timeStyle), toIcuLocale(locale)));
    auto impl = std::make_unique<Impl>();
    // A null result from ICU fails this cast too and so ends in the fallback pattern.
    if (auto* simple = dynamic_cast<icu::SimpleDateFormat*>(styled.get())) {
        styled.release();
        impl->format.reset(simple);
        useGregorian(*impl->format, locale);
    } else {
        impl->format = makeFormat("yyyy-MM-dd HH:mm:ss", locale);
    }
    DateFormatter formatter(std::move(impl));
    formatter.setTimeZone(zone);
    return formatter;
}

// Defined here because unique_ptr needs the complete Impl to delete it.
DateFormatter::~DateFormatter() = default;
DateFormatter::DateFormatter(DateFormatter&&) noexcept = default;
DateFormatter& DateFormatter::operator=(DateFormatter&&) noexcept = default;

std::string DateFormatter::format(Date date) const {
    // NaN and infinity name no moment, so they give an empty string.
    if (!std::isfinite(date.secondsSince1970)) return {};
    icu::UnicodeString out;
    impl_->format->format(date.secondsSince1970 * kMillisPerSecond, out);
    return toUtf8(out);
}

std::optional<Date> DateFormatter::parse(std::string_view text) const {
    UErrorCode status = U_ZERO_ERROR;
    // ICU need not use up the whole text, and its calendar is lenient by default: with yyyy-MM-dd,
    // "2023-02-30" is read as 2 March 2023.
    const UDate millis = impl_->format->parse(toUnicode(text), status);
    if (U_FAILURE(status)) return std::nullopt;
    return Date{millis / kMillisPerSecond};
}

void DateFormatter::setTimeZone(const TimeZone& zone) {
    impl_->format->setTimeZone(*zone.impl().zone);
}

void DateFormatter::setAMSymbol(std::string_view symbol) { setAmPm(*impl_->format, 0, symbol); }
void DateFormatter::setPMSymbol(std::string_view symbol) { setAmPm(*impl_->format, 1, symbol); }
std::string DateFormatter::amSymbol() const { return amPm(*impl_->format, 0); }
std::string DateFormatter::pmSymbol() const { return amPm(*impl_->format, 1); }

// With styles this is the pattern ICU chose for the locale; after a fallback it is the ISO-like
// one, not the pattern asked for.
std::string DateFormatter::pattern() const {
    icu::UnicodeString out;
    impl_->format->toPattern(out);
    return toUtf8(out);
}

}  // namespace foundation
