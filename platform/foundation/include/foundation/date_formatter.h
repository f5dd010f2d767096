// Dates as text, by fixed pattern or by the locale's styles.
//
//   foundation::DateFormatter f("hh:mm:ss a");       // device locale and zone
//   f.setAMSymbol("AM"); f.setPMSymbol("PM");
//   std::string t = f.format(date);                  // "12:00:00 PM"
//   auto medium = foundation::DateFormatter::withStyles(
//       foundation::DateStyle::Medium, foundation::DateStyle::None);
//
// Patterns use the usual letters (yyyy MM dd HH hh mm ss a EE EEEE e ...).
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "foundation/locale.h"
#include "foundation/time_zone.h"
#include "foundation/value.h"

namespace foundation {

enum class DateStyle { None, Short, Medium, Long, Full };

class DateFormatter {
public:
    explicit DateFormatter(std::string_view pattern, Locale locale = Locale::current(),
                           TimeZone zone = TimeZone::system());
    static DateFormatter withStyles(DateStyle dateStyle, DateStyle timeStyle,
                                    Locale locale = Locale::current(),
                                    TimeZone zone = TimeZone::system());
    ~DateFormatter();
    DateFormatter(DateFormatter&&) noexcept;
    DateFormatter& operator=(DateFormatter&&) noexcept;

    std::string format(Date date) const;
    // The instant the text names, or nullopt when it does not match the pattern.
    std::optional<Date> parse(std::string_view text) const;

    void setTimeZone(const TimeZone& zone);
    void setAMSymbol(std::string_view symbol);
    void setPMSymbol(std::string_view symbol);
    std::string amSymbol() const;
    std::string pmSymbol() const;
    std::string pattern() const;

private:
    struct Impl;
    explicit DateFormatter(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace foundation
