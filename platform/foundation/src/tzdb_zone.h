// A zone whose rules come from the system's time zone database
// (/usr/share/zoneinfo, kept current by the distribution's tzdata package),
// wrapped as an ICU zone so calendars and formatters follow the same rules.
// ICU's own copy of the database ages with the ICU release; governments
// change their rules every year.
#pragma once

#include <unicode/timezone.h>

#include <memory>
#include <string_view>

namespace foundation {

// The zone of that name in the system database, or null when the database
// lacks it (or is missing altogether).
std::unique_ptr<icu::TimeZone> makeSystemDatabaseZone(std::string_view name);

}  // namespace foundation
