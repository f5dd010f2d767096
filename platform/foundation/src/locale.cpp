#include "foundation/locale.h"

#include <unicode/datefmt.h>
#include <unicode/dcfmtsym.h>
#include <unicode/dtfmtsym.h>
#include <unicode/smpdtfmt.h>

#include <memory>
#include <mutex>

#include "icu_support.h"

namespace foundation {

namespace {
std::mutex currentMutex;
std::optional<Locale> injectedLocale;
}  // namespace

Locale::Locale(std::string_view identifier) : id_(identifier) {}

Locale Locale::current() {
    {
        std::lock_guard lock(currentMutex);
        if (injectedLocale) return *injectedLocale;
    }
    // ICU derives its default from LC_ALL / LC_* / LANG.
    return Locale(icu::Locale::getDefault().getName());
}

std::string Locale::groupingSeparator() const {
    UErrorCode status = U_ZERO_ERROR;
    icu::DecimalFormatSymbols symbols(toIcuLocale(*this), status);
    if (U_FAILURE(status)) return ",";
    return toUtf8(symbols.getSymbol(icu::DecimalFormatSymbols::kGroupingSeparatorSymbol));
}

std::string Locale::decimalSeparator() const {
    UErrorCode status = U_ZERO_ERROR;
    icu::DecimalFormatSymbols symbols(toIcuLocale(*this), status);
    if (U_FAILURE(status)) return ".";
    return toUtf8(symbols.getSymbol(icu::DecimalFormatSymbols::kDecimalSeparatorSymbol));
}

static std::string amPm(const Locale& locale, int which) {
    UErrorCode status = U_ZERO_ERROR;
    icu::DateFormatSymbols symbols(toIcuLocale(locale), status);
    if (U_FAILURE(status)) return which == 0 ? "AM" : "PM";
    int32_t count = 0;
    const icu::UnicodeString* strings = symbols.getAmPmStrings(count);
    return which < count ? toUtf8(strings[which]) : std::string();
}

std::string Locale::amSymbol() const { return amPm(*this, 0); }
std::string Locale::pmSymbol() const { return amPm(*this, 1); }

std::string Locale::shortTimePattern() const {
    std::unique_ptr<icu::DateFormat> format(
        icu::DateFormat::createTimeInstance(icu::DateFormat::kShort, toIcuLocale(*this)));
    auto* simple = dynamic_cast<icu::SimpleDateFormat*>(format.get());
    if (!simple) return "HH:mm";
    icu::UnicodeString pattern;
    simple->toPattern(pattern);
    return toUtf8(pattern);
}

ScopedCurrentLocale::ScopedCurrentLocale(const Locale& locale) {
    std::lock_guard lock(currentMutex);
    previous_ = injectedLocale;
    injectedLocale = locale;
}

ScopedCurrentLocale::~ScopedCurrentLocale() {
    std::lock_guard lock(currentMutex);
    injectedLocale = previous_;
}

}  // namespace foundation
