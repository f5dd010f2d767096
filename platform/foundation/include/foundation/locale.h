// The device locale's conventions that the program reads: number grouping,
// the short time style and the AM/PM symbols.
//
//   auto here = foundation::Locale::current();
//   std::string sep = here.groupingSeparator();        // "," in en_US
//   std::string pattern = here.shortTimePattern();     // "h:mm a" in en_US
//
// current() follows the environment (LANG, LC_ALL...) unless a test injects a
// locale with ScopedCurrentLocale. A Locale is an immutable value.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace foundation {

class Locale {
public:
    // A locale by identifier: "en_US", "de_DE", "fr_FR", "vi_VN"...
    explicit Locale(std::string_view identifier);
    static Locale current();

    const std::string& identifier() const { return id_; }
    std::string groupingSeparator() const;
    std::string decimalSeparator() const;
    std::string amSymbol() const;
    std::string pmSymbol() const;
    // The pattern of the short time style ("h:mm a" in en_US, "HH:mm" in de_DE).
    std::string shortTimePattern() const;
    // A country or region ("DE") named in the locale's language, from
    // ICU's display names (CLDR): "Deutschland" in de; empty when unknown.
    std::string regionName(std::string_view regionCode) const;
    // Whether `a` comes before `b` in the alphabetical order of the
    // locale's language (ICU's collation: umlauts beside their base letters
    // in German), case ignored.
    bool alphabeticallyBefore(const std::string& a, const std::string& b) const;

private:
    std::string id_;
};

// The ISO 3166 code of the country or region whose English name (as ICU
// writes it: "Germany", "Antigua & Barbuda") is `englishName`; empty when
// none is.
std::string RegionCodeNamed(std::string_view englishName);
// The ISO 3166 code of the country a time zone id belongs to ("DE" for
// Europe/Berlin), from ICU's zone data; empty when it has none.
std::string RegionOfZone(std::string_view zoneId);

// Makes Locale::current() answer `locale` while this object lives.
class ScopedCurrentLocale {
public:
    explicit ScopedCurrentLocale(const Locale& locale);
    ~ScopedCurrentLocale();
    ScopedCurrentLocale(const ScopedCurrentLocale&) = delete;
    ScopedCurrentLocale& operator=(const ScopedCurrentLocale&) = delete;

private:
    std::optional<Locale> previous_;
};

}  // namespace foundation
