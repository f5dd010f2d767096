/*
 * Answers locale questions, such as separators, day-period marks, the short time pattern, region
 * names and string order, by passing a stored identifier to ICU and turning the result into UTF-8.
 * The current locale is the one held in a mutex-guarded global while a ScopedCurrentLocale is
 * alive, and otherwise ICU's default. Where ICU reports an error, a fixed plain answer stands in
 * for its text. Two free functions work in the other direction, from an English country name or a
 * time zone to a region code.
 */
#include "foundation/locale.h"

#include <unicode/coll.h>
#include <unicode/datefmt.h>
#include <unicode/dcfmtsym.h>
#include <unicode/dtfmtsym.h>
#include <unicode/smpdtfmt.h>

#include <map>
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

// The strings belong to symbols, so the chosen one is converted before that object goes out of
// scope. An index past ICU's count gives an empty string.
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
    // A null format casts to null too, so a failed creation and a formatter without a pattern both
    // end in the 24-hour fallback.
    auto* simple = dynamic_cast<icu::SimpleDateFormat*>(format.get());
    if (!simple) return "HH:mm";
    icu::UnicodeString pattern;
    simple->toPattern(pattern);
    return toUtf8(pattern);
}

std::string Locale::regionName(std::string_view regionCode) const {
    if (regionCode.empty()) return {};
    icu::UnicodeString name;
    // A locale with an empty language and only a region lets ICU name that region in this locale's
    // language. The string copy supplies the terminating NUL that a string_view need not have.
    icu::Locale("", std::string(regionCode).c_str()).getDisplayCountry(toIcuLocale(*this), name);
    return toUtf8(name);
}

bool Locale::alphabeticallyBefore(const std::string& a, const std::string& b) const {
    // One collator per locale for the life of the process: a list sorts with
    // thousands of comparisons.
    static std::mutex mutex;
    static std::map<std::string, std::unique_ptr<icu::Collator>> collators;
    const icu::UnicodeString left = toUnicode(a), right = toUnicode(b);
    std::lock_guard lock(mutex);
    // A new identifier gets an empty slot here. If creation fails the slot stays empty, so this
    // call compares case-folded text and the next call tries again.
    auto& collator = collators[id_];
    if (!collator) {
        UErrorCode status = U_ZERO_ERROR;
        collator.reset(icu::Collator::createInstance(toIcuLocale(*this), status));
        // Secondary strength weighs letters and accents but not case: "Anna" and "anna" compare
        // equal, so neither comes before the other.
        if (U_FAILURE(status))
            collator.reset();
        else
            collator->setStrength(icu::Collator::SECONDARY);
    }
    if (!collator) return left.caseCompare(right, U_FOLD_CASE_DEFAULT) < 0;
    UErrorCode status = U_ZERO_ERROR;
    return collator->compare(left, right, status) == UCOL_LESS;
}

std::string RegionCodeNamed(std::string_view englishName) {
    // Built once, on the first call. The lookup is exact: "France" gives "FR", while "france"
    // gives an empty string.
    static const std::map<std::string, std::string> codes = [] {
        std::map<std::string, std::string> out;
        const icu::Locale english("en");
        for (const char* const* code = icu::Locale::getISOCountries(); *code; ++code) {
            icu::UnicodeString name;
            icu::Locale("", *code).getDisplayCountry(english, name);
            out[toUtf8(name)] = *code;
        }
        return out;
    }();
    const auto found = codes.find(std::string(englishName));
    return found == codes.end() ? std::string() : found->second;
}

std::string RegionOfZone(std::string_view zoneId) {
    UErrorCode status = U_ZERO_ERROR;
    char region[8] = {};
    icu::TimeZone::getRegion(toUnicode(zoneId), region, sizeof region, status);
    // "001" stands for the whole world, which ICU reports for zones tied to no single country,
    // such as Etc/UTC.
    if (U_FAILURE(status) || std::string_view(region) == "001") return {};
    return region;
}

ScopedCurrentLocale::ScopedCurrentLocale(const Locale& locale) {
    std::lock_guard lock(currentMutex);
    // Scopes nest by each one remembering what it replaced, so they must end in reverse order. If
    // the outer scope ended first, the inner one would later put the outer locale back for good.
    previous_ = injectedLocale;
    injectedLocale = locale;
}

ScopedCurrentLocale::~ScopedCurrentLocale() {
    std::lock_guard lock(currentMutex);
    injectedLocale = previous_;
}

}  // namespace foundation
