#include "plist_dates.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace foundation::plist_dates {

namespace {

struct DateMallocDeleter {
    void operator()(void* p) const { std::free(p); }
};

// A binary list of one date object: header, the object (marker 0x33 and a
// big-endian real), a one-entry offset table and the 32-byte trailer.
constexpr std::size_t kHeader = 8;
constexpr std::size_t kObject = 9;
// 8 + 9 + 1 + 32 = 50 bytes; the 1 is the offset table with its single one-byte entry.
constexpr std::size_t kOneDateList = kHeader + kObject + 1 + 32;

// The first and last second that four-digit ISO years can write.
constexpr double kFirstIsoSecond = -62135596800.0;  // 0001-01-01T00:00:00Z
constexpr double kLastIsoSecond = 253402300799.0;   // 9999-12-31T23:59:59Z

// Days from 1970-01-01 in the Gregorian calendar. Years are taken to begin in March, so a leap day
// comes last and month lengths follow one formula; 400-year eras have 146097 days each. For
// 2001-01-01 the shifted year is 2000, era 5, day 306 of that year: 5 * 146097 + 306 - 719468 =
// 11323.
std::int64_t daysFromCivil(std::int64_t y, unsigned m, unsigned d) {
    y -= m <= 2;
    // Division truncates toward zero, so negative years are shifted by 399 first to make the era
    // round down.
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const auto yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

struct Civil {
    std::int64_t year;
    unsigned month, day;
};

// The inverse of daysFromCivil. 11323 becomes 730791, which is era 5 and day 306; that gives mp
// 10, day 1 and month 1. January and February belong to the March-based year before, so one is
// added back: 2001.
Civil civilFromDays(std::int64_t z) {
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const auto doe = static_cast<unsigned>(z - era * 146097);
    // Takes out the leap days already passed before dividing by 365. The last day of an era,
    // 146096, becomes 145999 and gives year 399; undivided by this correction it would give 400, a
    // year outside the era.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    return {static_cast<std::int64_t>(yoe) + era * 400 + (m <= 2), m, d};
}

bool isLeap(std::int64_t y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

// The month indexes the table and must be 1 to 12. parseIsoText tests the month before calling
// this.
unsigned daysInMonth(std::int64_t y, unsigned m) {
    static constexpr std::array<unsigned, 12> kDays{31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && isLeap(y) ? 29 : kDays[m - 1];
}

// Reads exactly `width` digits at `pos`.
bool digits(std::string_view s, std::size_t& pos, std::size_t width, unsigned& out) {
    // On failure pos stays where it was, but out may already hold some leading digits, so it
    // counts only after a true result.
    if (pos + width > s.size()) return false;
    out = 0;
    for (std::size_t i = 0; i < width; ++i) {
        const char c = s[pos + i];
        if (c < '0' || c > '9') return false;
        out = out * 10 + static_cast<unsigned>(c - '0');
    }
    pos += width;
    return true;
}

// pos must not exceed the text's length, or substr throws. At exactly the end the piece is empty
// and matches no non-empty prefix.
bool startsWith(std::string_view s, std::size_t pos, std::string_view prefix) {
    return s.substr(pos, prefix.size()) == prefix;
}

std::string_view trimmed(std::string_view s) {
    constexpr std::string_view kSpace = " \t\r\n";
    const std::size_t first = s.find_first_not_of(kSpace);
    if (first == std::string_view::npos) return {};
    return s.substr(first, s.find_last_not_of(kSpace) - first + 1);
}

}  // namespace

plist_t newDateNode(double since2001) {
    if (!std::isfinite(since2001)) return nullptr;
    std::array<unsigned char, kOneDateList> list{};
    std::memcpy(list.data(), "bplist00", kHeader);
    list[kHeader] = 0x33;
    std::uint64_t bits = 0;
    std::memcpy(&bits, &since2001, sizeof bits);
    // Shifting from the top byte down gives big-endian order on any host. The value 1.0 is written
    // as 3F F0 followed by six zero bytes.
    for (int i = 0; i < 8; ++i) list[kHeader + 1 + i] = static_cast<unsigned char>(bits >> (56 - 8 * i));
    list[kHeader + kObject] = kHeader;  // the object's offset
    unsigned char* trailer = list.data() + kHeader + kObject + 1;
    // The counts in the trailer are big-endian 8-byte numbers, so a small value goes in the last
    // byte of its field: 15 for the object count, 31 for the table's position, which is 17. The
    // root object's index, bytes 16 to 23, stays zero and names the only object.
    trailer[6] = 1;                      // offset size
    trailer[7] = 1;                      // object reference size
    trailer[15] = 1;                     // number of objects
    trailer[31] = kHeader + kObject;     // where the offset table starts
    plist_t node = nullptr;
    plist_from_bin(reinterpret_cast<const char*>(list.data()), kOneDateList, &node);
    // Callers rely on getting either a date node or null, so a node of another type is freed here.
    if (node && plist_get_node_type(node) != PLIST_DATE) {
        plist_free(node);
        return nullptr;
    }
    return node;
}

std::optional<double> dateNodeValue(plist_t node) {
    if (!node || plist_get_node_type(node) != PLIST_DATE) return std::nullopt;
    // Written alone, the node comes back as the one-date list built above;
    // the copy keeps the writer from touching the caller's tree.
    std::unique_ptr<void, decltype(&plist_free)> copy(plist_copy(node), &plist_free);
    char* raw = nullptr;
    std::uint32_t length = 0;
    plist_to_bin(copy.get(), &raw, &length);
    // The library allocates this buffer with malloc; owning it here frees it on each return below.
    std::unique_ptr<char, DateMallocDeleter> bytes(raw);
    const auto* b = reinterpret_cast<const unsigned char*>(raw);
    // raw stays null when nothing was written. The length test covers the 17 bytes up to the end
    // of the real, which the loop below reads.
    if (!b || length < kHeader + kObject || b[kHeader] != 0x33) return std::nullopt;
    std::uint64_t bits = 0;
    for (int i = 0; i < 8; ++i) bits = (bits << 8) | b[kHeader + 1 + i];
    double value = 0;
    std::memcpy(&value, &bits, sizeof value);
    if (!std::isfinite(value)) return std::nullopt;
    return value;
}

std::string isoText(double secondsSince1970) {
    // Rounds down rather than toward zero, and replaces a value that is not finite by the start of
    // 2001. The clamp has to come before the cast, because converting a double outside the
    // integer's range is undefined.
    double t = std::isfinite(secondsSince1970) ? std::floor(secondsSince1970) : kEpochOffset;
    t = std::min(std::max(t, kFirstIsoSecond), kLastIsoSecond);
    const auto whole = static_cast<std::int64_t>(t);
    std::int64_t days = whole / 86400;
    std::int64_t rest = whole % 86400;
    // The remainder of a negative count is negative, so one day is borrowed. For -0.5 the floor is
    // -1: rest becomes 86399 and days -1, which reads 1969-12-31T23:59:59Z.
    if (rest < 0) {
        rest += 86400;
        --days;
    }
    const Civil c = civilFromDays(days);
    // The clamp above keeps the text to its 20 characters; the buffer has
    // room for any value of the fields' types all the same, so no text is
    // ever cut short, whatever the compiler can prove of their ranges.
    char text[64];
    std::snprintf(text, sizeof text, "%04lld-%02u-%02uT%02lld:%02lld:%02lldZ",
                  static_cast<long long>(c.year), c.month, c.day, static_cast<long long>(rest / 3600),
                  static_cast<long long>(rest / 60 % 60), static_cast<long long>(rest % 60));
    return text;
}

std::optional<double> parseIsoText(std::string_view s) {
    std::size_t pos = 0;
    unsigned year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    // Each ++pos steps over the separator that startsWith has just matched, so pos cannot pass the
    // end of the text.
    if (!digits(s, pos, 4, year) || !startsWith(s, pos, "-") || !digits(s, ++pos, 2, month) ||
        !startsWith(s, pos, "-") || !digits(s, ++pos, 2, day))
        return std::nullopt;
    double fraction = 0;
    if (startsWith(s, pos, "T")) {
        if (!digits(s, ++pos, 2, hour) || !startsWith(s, pos, ":") || !digits(s, ++pos, 2, minute))
            return std::nullopt;
        if (startsWith(s, pos, ":")) {
            if (!digits(s, ++pos, 2, second)) return std::nullopt;
            if (startsWith(s, pos, ".")) {
                // Each digit adds a tenth of the weight of the one before: ".25" adds 2 * 0.1 and
                // 5 * 0.01. A point with no digit after it is refused.
                double scale = 0.1;
                const std::size_t first = ++pos;
                for (; pos < s.size() && s[pos] >= '0' && s[pos] <= '9'; ++pos, scale /= 10)
                    fraction += (s[pos] - '0') * scale;
                if (pos == first) return std::nullopt;
            }
        }
    }
    if (startsWith(s, pos, "Z")) ++pos;
    // Anything left over, such as a numeric zone offset, makes the text invalid rather than being
    // ignored.
    if (pos != s.size()) return std::nullopt;
    // The month is checked before daysInMonth uses it as an index. A leap second written as 60 is
    // refused.
    if (year < 1 || month < 1 || month > 12 || day < 1 || day > daysInMonth(year, month) ||
        hour > 23 || minute > 59 || second > 59)
        return std::nullopt;
    const std::int64_t days = daysFromCivil(year, month, day);
    return static_cast<double>(days * 86400 + hour * 3600 + minute * 60 + second) + fraction;
}

std::optional<std::string> substituteXmlDates(std::string_view xml, std::vector<double>& dates) {
    std::string out;
    out.reserve(xml.size());
    std::size_t pos = 0;
    // At the top of each round everything before pos has been copied or replaced, and nothing
    // after it has been touched.
    while (pos < xml.size()) {
        const std::size_t lt = xml.find('<', pos);
        if (lt == std::string_view::npos) break;
        // Comments and CDATA may hold any text, <date> included: copy them whole.
        std::string_view close;
        if (startsWith(xml, lt, "<!--")) close = "-->";
        if (startsWith(xml, lt, "<![CDATA[")) close = "]]>";
        if (!close.empty()) {
            // An unclosed comment or CDATA section runs to the end of the text and is copied as it
            // stands.
            const std::size_t end = xml.find(close, lt);
            const std::size_t next = end == std::string_view::npos ? xml.size() : end + close.size();
            out.append(xml.substr(pos, next - pos));
            pos = next;
            continue;
        }
        // The character after the name must end it, so that a longer tag such as <dates> is copied
        // like any other.
        const bool dateTag = startsWith(xml, lt, "<date") && lt + 5 < xml.size() &&
                             std::strchr(">/ \t\r\n", xml[lt + 5]) != nullptr;
        if (!dateTag) {
            // Copies up to and including the '<' only, so the search goes on just behind it.
            out.append(xml.substr(pos, lt + 1 - pos));
            pos = lt + 1;
            continue;
        }
        const std::size_t gt = xml.find('>', lt);
        // A self-closing <date/> holds no text to read, so it fails the whole document, as an
        // unclosed tag does.
        if (gt == std::string_view::npos || xml[gt - 1] == '/') return std::nullopt;
        const std::size_t end = xml.find("</date>", gt);
        if (end == std::string_view::npos) return std::nullopt;
        auto value = parseIsoText(trimmed(xml.substr(gt + 1, end - gt - 1)));
        if (!value) return std::nullopt;
        dates.push_back(*value);
        out.append(xml.substr(pos, lt - pos));
        out += "<date>";
        // The value was added above, so the first date has size 1 and is written as
        // 2001-01-01T00:00:01Z. Attributes of the original tag are not carried over.
        out += isoText(kEpochOffset + static_cast<double>(dates.size()));
        out += "</date>";
        pos = end + 7;
    }
    out.append(xml.substr(std::min(pos, xml.size())));
    return out;
}

std::optional<double> realDate(double standIn, const std::vector<double>& dates) {
    // Phrased as a negated range so that NaN fails too. With three dates, 1, 2 and 3 are accepted,
    // while 0, 4 and 1.5 are not.
    if (!(standIn >= 1 && standIn <= static_cast<double>(dates.size())) || standIn != std::floor(standIn))
        return std::nullopt;
    return dates[static_cast<std::size_t>(standIn) - 1] - kEpochOffset;
}

plist_t newStandInNode(double secondsSince1970, std::vector<double>& dates) {
    // The date is added before the size is read, so numbering starts at 1, as realDate expects.
    dates.push_back(secondsSince1970);
    return newDateNode(static_cast<double>(dates.size()));
}

std::string restoreXmlDates(std::string_view xml, const std::vector<double>& dates) {
    constexpr std::string_view kOpen = "<date>", kClose = "</date>";
    std::string out;
    out.reserve(xml.size());
    std::size_t pos = 0;
    for (;;) {
        const std::size_t open = xml.find(kOpen, pos);
        const std::size_t close = open == std::string_view::npos ? open : xml.find(kClose, open);
        if (close == std::string_view::npos) break;
        const std::size_t textAt = open + kOpen.size();
        out.append(xml.substr(pos, textAt - pos));
        auto standIn = parseIsoText(xml.substr(textAt, close - textAt));
        auto real = standIn ? realDate(*standIn - kEpochOffset, dates) : std::nullopt;
        out += real ? isoText(*real + kEpochOffset) : std::string(xml.substr(textAt, close - textAt));
        // The closing tag is not skipped: the next round, or the final append, copies it with the
        // text that follows.
        pos = close;
    }
    out.append(xml.substr(pos));
    return out;
}

}  // namespace foundation::plist_dates
