// Dates in property lists, whatever the year.
//
// libplist 2.2 hands dates through its interface as 32-bit seconds from 2001,
// which holds only 1932-12-13 … 2069-01-19, and its XML reader mishandles
// dates before 1970. Inside, it keeps a date as a 64-bit real, which is also
// what the binary format stores. So dates travel around that interface:
// - binary: nodes are made from, and read back as, the format's own 8-byte
//   real (a one-object binary list), to the microsecond and beyond;
// - XML: the text we hand the library carries stand-in dates (2001-01-01 plus
//   a small index), and the real values are ISO-8601 text that we write and
//   parse ourselves, to the second.
#pragma once

#include <plist/plist.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "binary_property_list.h"

namespace foundation::plist_dates {

inline constexpr double kEpochOffset = kPlistEpochOffset;

// A new date node holding exactly `since2001` (finite), or nullptr.
plist_t newDateNode(double since2001);
// The value of a date node, in seconds since 2001.
std::optional<double> dateNodeValue(plist_t node);

// "YYYY-MM-DDTHH:MM:SSZ", whole seconds rounded down, years kept to 0001–9999.
std::string isoText(double secondsSince1970);
// Parses "YYYY-MM-DD", optionally followed by "THH:MM", ":SS", ".fraction"
// and "Z" (UTC either way). nullopt for anything else or an impossible day.
std::optional<double> parseIsoText(std::string_view text);

// XML reading: replaces each <date> element's text by a stand-in and collects
// the real values (seconds since 1970) in `dates`; the stand-in for dates[i]
// is i + 1 seconds after 2001. Comments and CDATA sections are left alone.
// nullopt when a date's text cannot be read (the file is damaged).
std::optional<std::string> substituteXmlDates(std::string_view xml, std::vector<double>& dates);
// The real value behind a stand-in read back from a node (seconds since 2001).
std::optional<double> realDate(double standIn, const std::vector<double>& dates);

// XML writing: the stand-in node for the next date (index dates.size()).
plist_t newStandInNode(double secondsSince1970, std::vector<double>& dates);
// Puts each date's ISO text where the library wrote its stand-in.
std::string restoreXmlDates(std::string_view xml, const std::vector<double>& dates);

}  // namespace foundation::plist_dates
