/*
 * Checks that property lists in XML and binary form survive a trip through the writer and reader,
 * and that damaged input comes back as absent instead of as a wrong value. Most round trips run
 * once for each format through a shared fixture, which writes a value to a fresh folder and reads
 * it back without naming the format. Tests of one format's details work on bytes in memory, some
 * built by hand with a small binary list builder and some taken from stored corpus files. A final
 * group swaps the rename step of atomic writes for a failing one, a global setting that must be
 * put back after each test.
 */
#include "foundation/property_list.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "foundation/file_system.h"
#include "source_tree.h"

using namespace foundation;

namespace foundation {
// gtest finds this by argument-dependent lookup, so it has to sit in the same namespace as
// PlistFormat; inside the unnamed namespace below it would not be considered.
void PrintTo(PlistFormat format, std::ostream* os) { *os << (format == PlistFormat::Xml ? "XML" : "binary"); }
}  // namespace foundation

namespace {

// 2013-05-17 10:20:30 UTC, and the same with a fraction.
constexpr double kWholeDate = 1368786030.0;
// A quarter is exact in binary floating point, so equality checks on this date are not upset by
// rounding of the constant itself.
constexpr double kFractionalDate = 1368786030.25;

// The sample holds awkward members on purpose: text with XML's special characters and a non-ASCII
// letter, an empty string, an integer too large for 32 bits, bytes 0 and 255, and empty containers
// inside an array. The date is a whole second because XML output drops fractions, and the
// round-trip test compares for exact equality.
Dictionary everyKind() {
    Dictionary d;
    d.set("string", "héllo <&> \"world\"");
    d.set("empty", "");
    d.set("integer", 42);
    d.set("negative", -17);
    d.set("large", std::int64_t{9'000'000'000'000});
    d.set("real", 3.25);
    d.set("yes", true);
    d.set("no", false);
    d.set("date", Date{kWholeDate});
    d.set("data", Data{0, 1, 2, 254, 255});
    d.set("array", Array{1, "two", Array{}, Dictionary{}});
    d.set("dict", Dictionary{{"nested", Dictionary{{"deep", 1.5}}}});
    return d;
}

// Each test run gets its own fixture object, and with it a new folder, so the XML and binary runs
// of one test never see each other's file.
class PropertyListFormatTest : public ::testing::TestWithParam<PlistFormat> {
protected:
    TemporaryFolder folder;
    // The extension names neither format, so a read has to go by the content.
    std::string path() const { return folder.str() + "/file.dat"; }
};

// The format is handed to the writer alone; readDictionary gets just the path and must recognise
// what it finds.
TEST_P(PropertyListFormatTest, EveryKindRoundTrips) {
    Dictionary original = everyKind();
    ASSERT_TRUE(writePropertyList(path(), original, GetParam()));
    auto back = readDictionary(path());
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, original);
    // Kinds survive exactly, not only by value.
    EXPECT_TRUE(back->get("integer").asInt());
    // The as... calls tell the stored kinds apart, so an integer that came back as a real, or a
    // flag that came back as 1, would fail here.
    EXPECT_TRUE(back->get("real").asReal());
    EXPECT_TRUE(back->get("yes").asBool());
}

// The keys are in neither ascending nor descending order, so a writer or reader that sorted them
// would be noticed. Keys and values are the same text, which also lets a binary writer store each
// once without upsetting the order.
TEST_P(PropertyListFormatTest, DictionaryOrderIsKept) {
    Dictionary d;
    for (const char* key : {"zeta", "alpha", "mu", "beta"}) d.set(key, key);
    ASSERT_TRUE(writePropertyList(path(), d, GetParam()));
    EXPECT_EQ(readDictionary(path())->keys(), (std::vector<std::string>{"zeta", "alpha", "mu", "beta"}));
}

// The times lie on both sides of 1970 and, with the last one, just before 2001, the moment from
// which binary lists count their seconds.
TEST_P(PropertyListFormatTest, DatesKeepAtLeastTheSecond) {
    for (double t : {kWholeDate, kFractionalDate, 0.0, -1e9 + 0.5, 978307200.0 - 0.5}) {
        ASSERT_TRUE(writePropertyList(path(), Array{Date{t}}, GetParam()));
        auto back = readArray(path());
        ASSERT_TRUE(back);
        const double got = back->at(0).asDate()->secondsSince1970;
        // Of the five times just 978307200 - 0.5 = 978307199.5 falls in this range. It gets half a
        // second of slack, so either neighbouring whole second passes, while the other binary
        // dates must match to a millionth.
        const bool lastSecondBefore2001 = t > 978307199.0 && t < 978307200.0;
        if (GetParam() == PlistFormat::Binary) {
            EXPECT_NEAR(got, t, lastSecondBefore2001 ? 0.5 : 1e-6) << t;
        } else {
            // XML dates are written in whole seconds, so 1368786030.25 comes back as 1368786030, a
            // quarter of a second off.
            EXPECT_NEAR(got, t, 1.0) << t;
        }
    }
}

// Null has no form in a written list. Inside a container it is dropped and later entries move up,
// so three array entries become two and "gone" vanishes with its key; as the root there is nothing
// left to write, and the write reports failure.
TEST_P(PropertyListFormatTest, ArrayRootAndNullEntriesLeftOut) {
    Array a{1, Value(), Dictionary{{"gone", Value()}, {"kept", 2}}};
    ASSERT_TRUE(writePropertyList(path(), a, GetParam()));
    EXPECT_EQ(*readArray(path()), (Array{1, Dictionary{{"kept", 2}}}));
    EXPECT_FALSE(writePropertyList(path(), Value(), GetParam()));
}

// Every proper prefix is tried, from no bytes up to one short of the whole. A prefix may still
// parse to something, but before the tail it must not equal the full dictionary.
TEST_P(PropertyListFormatTest, EveryTruncationReadsAsAbsent) {
    auto bytes = serializePropertyList(everyKind(), GetParam());
    ASSERT_TRUE(bytes);
    // The reader forgives missing closing tags at the very end of an XML
    // file; a cut anywhere before them must never pass for the whole.
    const std::string text(bytes->begin(), bytes->end());
    // The last "</dict>" closes the root, so all content lies before it. A cut at or after this
    // offset loses closing tags alone and may read as the whole. Binary has no such forgiving end,
    // so there the check covers every prefix.
    const std::size_t tail = GetParam() == PlistFormat::Xml ? text.rfind("</dict>") : bytes->size();
    for (std::size_t n = 0; n < bytes->size(); ++n) {
        std::span<const std::uint8_t> part(bytes->data(), n);
        auto value = parsePropertyList(part);
        if (value && n < tail) {
            EXPECT_NE(*value, Value(everyKind())) << n;
        }
    }
}

// The exclusive or flips four bits, so the chosen byte always changes. The result is ignored
// because some damage still leaves a readable list, such as another letter within a string; the
// test is that parsing returns at all.
TEST_P(PropertyListFormatTest, CorruptedBytesNeverCrash) {
    auto bytes = serializePropertyList(everyKind(), GetParam());
    ASSERT_TRUE(bytes);
    for (std::size_t i = 0; i < bytes->size(); i += 3) {
        auto damaged = *bytes;
        damaged[i] ^= 0xA5;
        (void)parsePropertyList(damaged);
    }
}

// This one instantiation covers every TEST_P of the fixture, including those further down, since
// gtest pairs tests with parameters when it registers them at start-up.
INSTANTIATE_TEST_SUITE_P(Formats, PropertyListFormatTest,
                         ::testing::Values(PlistFormat::Xml, PlistFormat::Binary),
                         [](const auto& info) {
                             // The returned text ends the test's name, as in
                             // EveryKindRoundTrips/Xml, which makes a single format easy to select
                             // with a filter.
                             return info.param == PlistFormat::Xml ? "Xml" : "Binary";
                         });

TEST(PropertyListTest, FormatIsDetectedFromContentNotExtension) {
    TemporaryFolder folder;
    const std::string path = folder.str() + "/settings.txt";
    ASSERT_TRUE(writePropertyList(path, Dictionary{{"k", 1}}, PlistFormat::Binary));
    EXPECT_EQ(readDictionary(path)->getInt("k"), 1);
}

// The empty and garbage files do exist and can be opened, so their absence comes from the content,
// unlike that of the missing file and the folder.
TEST(PropertyListTest, MissingEmptyAndGarbageFilesReadAsAbsent) {
    TemporaryFolder folder;
    const std::string missing = folder.str() + "/missing.plist";
    const std::string empty = folder.str() + "/empty.plist";
    const std::string garbage = folder.str() + "/garbage.plist";
    ASSERT_TRUE(writeFileAtomically(empty, std::string_view()));
    ASSERT_TRUE(writeFileAtomically(garbage, std::string_view("\x01\x02not a plist")));
    EXPECT_FALSE(readPropertyList(missing));
    EXPECT_FALSE(readPropertyList(empty));
    EXPECT_FALSE(readPropertyList(garbage));
    EXPECT_FALSE(readPropertyList(folder.path()));  // a folder is not a file
}

// Mended: a list followed by other bytes (twenty megabytes of them) read as
// the list, and a save of what was read dropped the rest without a word. A
// list ends its file; blanks after it are fine.
TEST(PropertyListTest, AListFollowedByOtherBytesIsNoList) {
    // The first check is the control: it shows that the list itself is readable, so the refusals
    // after it are due to what follows. A second complete list counts as foreign bytes too, and so
    // does a long run of 65,536 characters.
    const auto xml = serializePropertyList(Value(Array{1, "two"}), PlistFormat::Xml);
    ASSERT_TRUE(xml);
    const std::string text(xml->begin(), xml->end());
    EXPECT_TRUE(parsePropertyList(text + "\n\n  \t\r\n"));
    EXPECT_FALSE(parsePropertyList(text + "\xff\xff\xff"));
    EXPECT_FALSE(parsePropertyList(text + "<plist><array/></plist>x"));
    EXPECT_FALSE(parsePropertyList(text + std::string(1 << 16, 'x')));
}

// The file is a valid list with an array as its root. The dictionary reader reports absent instead
// of an empty dictionary, so callers can tell a wrong kind from an empty one.
TEST(PropertyListTest, WrongRootKindReadsAsAbsentForTypedReaders) {
    TemporaryFolder folder;
    const std::string path = folder.str() + "/list.plist";
    ASSERT_TRUE(writePropertyList(path, Array{1}));
    EXPECT_FALSE(readDictionary(path));
    EXPECT_TRUE(readArray(path));
}

TEST(PropertyListTest, LenientReadOfIntegerStoredAsText) {
    auto value = parsePropertyList(std::string_view(
        "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict>"
        "<key>ImgBgrCountDown</key><string>2</string></dict></plist>"));
    ASSERT_TRUE(value);
    EXPECT_EQ(value->asDictionary()->getInt("ImgBgrCountDown"), 2);
}

// The tags are balanced and the list is otherwise well formed, which leaves depth as the reason
// for refusal. A limit is needed because a parser that recurses for each level could run out of
// stack.
TEST(PropertyListTest, AbsurdNestingIsRejectedNotRecursedForever) {
    std::string text = "<?xml version=\"1.0\"?><plist version=\"1.0\">";
    for (int i = 0; i < 2000; ++i) text += "<array>";
    for (int i = 0; i < 2000; ++i) text += "</array>";
    text += "</plist>";
    EXPECT_FALSE(parsePropertyList(text));
}

// Dates far from 2001, which the format library's own date calls cannot hold.
struct FarDate {
    const char* iso;
    double secondsSince1970;
};
// Other tests rely on this order and length: one takes entry 2, the 1925 date, as a birthday, and
// another expects its own extra dates at positions 5 to 7, straight after these five.
constexpr FarDate kFarDates[] = {
    {"1650-03-04T05:06:07Z", -10092797633.0},
    {"1920-01-01T00:00:00Z", -1577923200.0},
    {"1925-06-15T12:00:00Z", -1405771200.0},
    {"2080-02-29T23:59:59Z", 3476476799.0},
    {"2999-12-31T23:59:59Z", 32503679999.0},
};

// All of these are whole seconds, so exact equality holds for XML as well as binary. The date
// inside a dictionary checks that nested dates take the same path as those directly in the array.
TEST_P(PropertyListFormatTest, DatesOfAnyYearRoundTrip) {
    Array dates;
    for (const FarDate& d : kFarDates) dates.append(Date{d.secondsSince1970});
    dates.append(Dictionary{{"birthday", Date{kFarDates[2].secondsSince1970}}});
    ASSERT_TRUE(writePropertyList(path(), dates, GetParam()));
    auto back = readArray(path());
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, dates);
}

// Quarters and halves are exact in a double, and they remain exact once shifted to 2001:
// 978307199.5 becomes -0.5. So plain equality can be asked for here, with no tolerance.
TEST(PropertyListTest, BinaryDatesKeepTheirFraction) {
    const Array dates{Date{-10092797633.25}, Date{978307199.5}, Date{32503679999.75}};
    auto back = parsePropertyList(*serializePropertyList(dates, PlistFormat::Binary));
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, Value(dates));
}

// The added 0.75 must be rounded down, also before 1970. For 1650, -10092797633 + 0.75 =
// -10092797632.25; rounding down gives :07 as in the table, while cutting toward zero would give
// :08.
TEST(PropertyListTest, XmlDatesAreIsoTextOfTheirOwnYear) {
    for (const FarDate& d : kFarDates) {
        auto bytes = serializePropertyList(Array{Date{d.secondsSince1970 + 0.75}}, PlistFormat::Xml);
        ASSERT_TRUE(bytes);
        const std::string text(bytes->begin(), bytes->end());
        EXPECT_NE(text.find(std::string("<date>") + d.iso + "</date>"), std::string::npos) << text;
    }
}

TEST(PropertyListTest, HandWrittenXmlDatesOfAnyYearAreRead) {
    // Dates before 1970 once broke the format library's own XML reader.
    std::string text = "<?xml version=\"1.0\"?><plist version=\"1.0\"><array>";
    for (const FarDate& d : kFarDates) text += std::string("<date>") + d.iso + "</date>";
    // Three looser spellings: blanks around the text, a day without a time, and a fraction of a
    // second.
    text += "<date> 2013-05-17T10:20:30Z </date><date>2013-05-17</date><date>2013-05-17T10:20:30.5Z</date>";
    text += "</array></plist>";
    auto value = parsePropertyList(text);
    ASSERT_TRUE(value);
    const Array& a = *value->asArray();
    ASSERT_EQ(a.size(), std::size(kFarDates) + 3);
    for (std::size_t i = 0; i < std::size(kFarDates); ++i)
        EXPECT_EQ(a.at(i).asDate()->secondsSince1970, kFarDates[i].secondsSince1970) << kFarDates[i].iso;
    EXPECT_EQ(a.at(5).asDate()->secondsSince1970, kWholeDate);
    // A day alone means midnight UTC: 10:20:30 is 37,230 seconds, and 1368786030 - 37230 =
    // 1368748800.
    EXPECT_EQ(a.at(6).asDate()->secondsSince1970, 1368748800.0);
    EXPECT_EQ(a.at(7).asDate()->secondsSince1970, kWholeDate + 0.5);
}

// Date tags inside a comment, a CDATA section or escaped text are not elements. A search of the
// raw text for "<date>" would trip over the comment, whose content is no date, and refuse the
// whole list or alter the strings.
TEST(PropertyListTest, DateLikeTextOutsideDateElementsIsLeftAlone) {
    const std::string text =
        "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict>"
        "<!-- <date>not a date</date> -->"
        "<key>date</key><string><![CDATA[<date>1650-01-01T00:00:00Z</date>]]></string>"
        "<key>escaped</key><string>&lt;date&gt;x&lt;/date&gt;</string>"
        "<key>when</key><date>1920-01-01T00:00:00Z</date>"
        "</dict></plist>";
    auto value = parsePropertyList(text);
    ASSERT_TRUE(value);
    const Dictionary& d = *value->asDictionary();
    EXPECT_EQ(d.getString("date"), "<date>1650-01-01T00:00:00Z</date>");
    EXPECT_EQ(d.getString("escaped"), "<date>x</date>");
    EXPECT_EQ(d.get("when").asDate()->secondsSince1970, -1577923200.0);
    // The same texts written by us come back unchanged.
    Dictionary strings{{"a", "<date>2001-01-01T00:00:01Z</date>"}, {"b", Date{-1577923200.0}}};
    EXPECT_EQ(*parsePropertyList(*serializePropertyList(strings, PlistFormat::Xml)), Value(strings));
}

// One bad date makes the whole list absent; it is not dropped or replaced. The cases are a word,
// 29 February in a common year, hour 24, an empty element, an element left unclosed before the
// array's end tag, and year 0.
TEST(PropertyListTest, UnreadableDateTextMakesTheFileDamaged) {
    for (const char* date : {"<date>yesterday</date>", "<date>2013-02-29T00:00:00Z</date>",
                             "<date>2013-05-17T24:00:00Z</date>", "<date/>", "<date>2013-05-17",
                             "<date>0000-01-01T00:00:00Z</date>"}) {
        const std::string text = std::string("<?xml version=\"1.0\"?><plist version=\"1.0\"><array>") +
                                 date + "</array></plist>";
        EXPECT_FALSE(parsePropertyList(text)) << date;
    }
}

// A trillion seconds either way lies far outside the years 1 to 9999. The expected values are the
// last second of 9999 and the first second of year 1.
TEST(PropertyListTest, XmlDatesBeyondFourDigitYearsAreWrittenAsTheNearestEnd) {
    auto back = parsePropertyList(*serializePropertyList(Array{Date{1e12}, Date{-1e12}}, PlistFormat::Xml));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->asArray()->at(0).asDate()->secondsSince1970, 253402300799.0);
    EXPECT_EQ(back->asArray()->at(1).asDate()->secondsSince1970, -62135596800.0);
}

// Binary lists written by hand: `objects` in order, then the offset table
// and the trailer, with one-byte offsets and references.
std::vector<std::uint8_t> binaryList(const std::vector<std::vector<std::uint8_t>>& objects,
                                     std::uint8_t top = 0) {
    std::vector<std::uint8_t> out{'b', 'p', 'l', 'i', 's', 't', '0', '0'};
    std::vector<std::uint8_t> offsets;
    for (const auto& object : objects) {
        // The offset is taken before the object is appended, so it points at the object's first
        // byte. With one object the first offset is 8, just past the header. Offsets and the
        // table's own position are cut to one byte, so the table must start no later than byte
        // 255.
        offsets.push_back(static_cast<std::uint8_t>(out.size()));
        out.insert(out.end(), object.begin(), object.end());
    }
    const auto table = static_cast<std::uint8_t>(out.size());
    out.insert(out.end(), offsets.begin(), offsets.end());
    // After the unused bytes come the two widths, then three big-endian 8-byte numbers: object
    // count, index of the root object and position of the offset table. One byte of each is enough
    // for lists this small.
    const std::uint8_t trailer[32] = {0, 0, 0, 0, 0, 0, 1, 1,
                                      0, 0, 0, 0, 0, 0, 0, static_cast<std::uint8_t>(objects.size()),
                                      0, 0, 0, 0, 0, 0, 0, top,
                                      0, 0, 0, 0, 0, 0, 0, table};
    out.insert(out.end(), std::begin(trailer), std::end(trailer));
    return out;
}

std::string sourceFile(const std::string& relative) {
    return testing_support::SourcePath(relative);
}

struct DamagedList {
    const char* what;
    std::vector<std::uint8_t> bytes;
};

// Without this gtest would print a failing case's raw bytes; the label says more.
void PrintTo(const DamagedList& c, std::ostream* os) { *os << c.what; }

class DamagedBinaryListTest : public ::testing::TestWithParam<DamagedList> {};

TEST_P(DamagedBinaryListTest, ReadsAsAbsent) { EXPECT_FALSE(parsePropertyList(GetParam().bytes)); }

std::vector<std::uint8_t> doublingArrays(int levels) {
    // Each array holds the next one twice: 2^levels leaves from a few bytes.
    std::vector<std::vector<std::uint8_t>> objects;
    // Object i is an array whose two references both lead to object i + 1, and the last object is
    // true. Forty levels take 121 bytes of objects but would expand to 2^40 leaves, so a reader
    // has to bound what it expands, not just the file's size. Up to 82 levels fit the one-byte
    // offsets.
    for (int i = 0; i < levels; ++i) {
        const auto next = static_cast<std::uint8_t>(i + 1);
        objects.push_back({0xA2, next, next});
    }
    objects.push_back({0x09});
    return binaryList(objects);
}

// An empty byte vector also reads as absent, so the table case below would pass without testing
// anything if the fixture could not be loaded. This test makes that visible.
TEST(DamagedBinaryList, TheStoredFixtureIsRead) {
    const std::string fixture = sourceFile("fuzz/plist/corpus/nul-key.bplist");
    EXPECT_TRUE(readFileBytes(fixture)) << "cannot read " << fixture;
}

// The list is evaluated while tests are being registered, before any test body runs, so a file
// that cannot be read is not reported from here. Cases that loop back to themselves must end in
// refusal, not in endless descent.
INSTANTIATE_TEST_SUITE_P(
    Table, DamagedBinaryListTest,
    ::testing::Values(
        // A dictionary key "\u00e4\0b" in UTF-16: the library's reader aborts on it.
        // Unreadable: an empty case here, and the fixture's own test below
        // fails clearly.
        DamagedList{"key holding NUL", readFileBytes(sourceFile("fuzz/plist/corpus/nul-key.bplist"))
                                           .value_or(std::vector<std::uint8_t>{})},
        DamagedList{"ASCII key holding NUL",
                    binaryList({{0xD1, 1, 2}, {0x53, 'a', 0, 'b'}, {0x09}})},
        DamagedList{"integer key", binaryList({{0xD1, 1, 1}, {0x10, 5}})},
        DamagedList{"array holding itself", binaryList({{0xA1, 0}})},
        DamagedList{"dictionary holding itself", binaryList({{0xD1, 1, 0}, {0x51, 'k'}})},
        DamagedList{"doubling shared references", doublingArrays(40)},
        DamagedList{"reference past the table", binaryList({{0xA1, 7}})},
        DamagedList{"data longer than the file",
                    binaryList({{0x4F, 0x13, 0x7F, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}})},
        DamagedList{"string count cut short", binaryList({{0x5F, 0x13}})},
        DamagedList{"real of no known width", binaryList({{0x21, 0, 0}})},
        DamagedList{"null value", binaryList({{0xA1, 1}, {0x00}})},
        DamagedList{"another version",
                    [] {
                        // Byte 7 is the last digit of the header, so "bplist00" turns into
                        // "bplist01" while the rest stays a valid list holding true.
                        auto b = binaryList({{0x09}});
                        b[7] = '1';
                        return b;
                    }()},
        DamagedList{"header only", {'b', 'p', 'l', 'i', 's', 't', '0', '0'}}),
    [](const auto& info) {
        // gtest test names may not hold spaces or punctuation, so "integer key" becomes
        // "integer_key". Labels must still differ after this, since gtest requires unique names.
        std::string name = info.param.what;
        for (char& c : name)
            if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
        return name;
    });

// The same bytes as in the table, but read through a file and the typed reader, the way a settings
// file is loaded.
TEST(BinaryListTest, AFileThatAbortedTheOldReaderReadsAsAbsent) {
    TemporaryFolder folder;
    const std::string path = folder.str() + "/settings.dat";
    ASSERT_TRUE(copyItem(sourceFile("fuzz/plist/corpus/nul-key.bplist"), path));
    EXPECT_FALSE(readDictionary(path));
}

// The counterpart of the forty-level case: sharing as such is allowed, and the limit must leave
// room for 1,024 leaves. Following the second reference ten times ends at the last object, true.
TEST(BinaryListTest, DoublingReferencesWithinReasonAreExpanded) {
    // 2^10 leaves from 33 bytes of objects: a plausible sharing writer.
    auto value = parsePropertyList(doublingArrays(10));
    ASSERT_TRUE(value);
    const Value* v = &*value;
    for (int i = 0; i < 10; ++i) v = &v->asArray()->at(1);
    EXPECT_EQ(*v, Value(true));
}

TEST(BinaryListTest, WrittenListsRoundTripAtEveryWidthAndShareTheirTexts) {
    Array integers;
    // The values sit on either side of the largest unsigned number that fits one, two and four
    // bytes, with the signed 64-bit extremes and -1 added, so a wrong choice of width would change
    // a value.
    for (std::int64_t v : {std::int64_t{0}, std::int64_t{255}, std::int64_t{256}, std::int64_t{65535},
                           std::int64_t{65536}, std::int64_t{0xFFFFFFFF}, std::int64_t{1} << 32,
                           std::numeric_limits<std::int64_t>::max(), std::int64_t{-1},
                           std::numeric_limits<std::int64_t>::min()})
        integers.append(v);
    Array texts;
    // A marker byte has room for counts up to 14; from 15 on the count is stored separately. Hence
    // texts of 14, 15 and 16 characters. The accented and emoji texts need UTF-16, the emoji as a
    // surrogate pair.
    for (const char* t : {"", "fourteen chars", "fifteen chars..", "sixteen chars...", "é", "😀 and ∑",
                          "a longer text with ü in it"})
        texts.append(t);
    // Over 65,536 objects need four-byte references; the repeated text and
    // key are one object each.
    Array many;
    // Every third entry is a dictionary, 23,334 in all. If each stored its own key and text, that
    // would add over 46,000 objects, far beyond the bound checked below.
    for (int i = 0; i < 70000; ++i) many.append(i % 3 ? Value(i) : Value(Dictionary{{"same key", "same text"}}));
    Dictionary original{{"integers", integers}, {"texts", texts}, {"many", many},
                        {"data", Data(40, 7)}, {"dates", Array{Date{0.0}, Date{kFractionalDate}}}};
    const auto bytes = serializePropertyList(original, PlistFormat::Binary);
    ASSERT_TRUE(bytes);
    auto back = parsePropertyList(*bytes);
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, Value(original));
    std::uint64_t objects = 0;
    // The trailer is the last 32 bytes and its object count starts 8 bytes in, at size - 24, with
    // the highest byte first.
    for (std::size_t i = bytes->size() - 24; i < bytes->size() - 16; ++i) objects = objects << 8 | (*bytes)[i];
    EXPECT_LT(objects, 70000u + 100u);
    EXPECT_EQ((*bytes)[bytes->size() - 25], 4);  // the reference width
}

TEST(BinaryListTest, TextsAndKeysEndAtTheirFirstNulAndNullsAreLeftOut) {
    Dictionary d;
    d.set("a", 1);
    // The explicit length keeps the NUL in the string; built from the literal alone it would stop
    // at "a". The two keys differ in memory and become one on writing, so the writer has to merge
    // them.
    d.set(std::string("a\0b", 3), 2);  // the same key once cut: the later value wins
    d.set("text", std::string("cut\0here", 8));
    d.set("gone", Value());
    auto back = parsePropertyList(*serializePropertyList(d, PlistFormat::Binary));
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, Value(Dictionary{{"a", 2}, {"text", "cut"}}));
    EXPECT_FALSE(serializePropertyList(Value(), PlistFormat::Binary));
}

TEST(BinaryListTest, ListsOfAnotherWriterReadWithEveryKind) {
    // Written by Python's plistlib: its integer widths, UTF-16 text and
    // dates beyond what our writer can store.
    auto value = readDictionary(sourceFile("fuzz/plist/corpus/kinds.bplist"));
    ASSERT_TRUE(value);
    const Dictionary& d = *value;
    EXPECT_EQ(d.get("int8"), Value(7));
    EXPECT_EQ(d.get("int16"), Value(300));
    EXPECT_EQ(d.get("int32"), Value(70000));
    EXPECT_EQ(d.get("int64"), Value(std::int64_t{1} << 40));
    EXPECT_EQ(d.get("negative"), Value(-5));
    EXPECT_EQ(d.get("big"), Value(-1));  // 2^64 - 1, as two's complement
    EXPECT_EQ(d.get("real"), Value(0.1));
    EXPECT_EQ(d.get("unicode"), Value("Grüße ∑ 😀"));
    EXPECT_EQ(d.get("data"), Value(Data{0, 1, 0xFE, 0xFF}));
    EXPECT_EQ(d.get("date"), Value(Date{1709209815.0}));   // 2024-02-29 12:30:15
    EXPECT_EQ(d.get("old"), Value(Date{-2208988800.0}));   // 1900-01-01
    EXPECT_EQ(d.get("far"), Value(Date{7271164800.0}));    // 2200-06-01
    // [[1, [2, [3, {deep: [true, false]}]]]]
    const Value& three = d.get("nested").asArray()->at(0).asArray()->at(1).asArray()->at(1);
    // Here three is [3, {deep: ...}], so its second entry is the innermost dictionary.
    EXPECT_EQ(three.asArray()->at(1).asDictionary()->get("deep"), Value(Array{true, false}));
}

// Each bad byte gets its own replacement character: two for 0xC0 0x80, one for 0xFF. The literal
// is split after \xFF because a hex escape would otherwise take in the following b as another
// digit. The trip through binary then shows that the mended key is whole, not cut at a NUL.
TEST(PropertyListTest, MalformedUtf8InXmlBecomesReplacementCharacters) {
    // 0xC0 0x80 is an overlong NUL: the binary writer would store it as a
    // real NUL, and a key holding one would make the written file damaged.
    const std::string xml =
        "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict>"
        "<key>k\xC0\x80u</key><string>a\xFF" "b</string></dict></plist>";
    auto value = parsePropertyList(xml);
    ASSERT_TRUE(value);
    const Dictionary expected{{"k\uFFFD\uFFFDu", "a\uFFFDb"}};
    EXPECT_EQ(*value, Value(expected));
    auto binary = serializePropertyList(*value, PlistFormat::Binary);
    ASSERT_TRUE(binary);
    EXPECT_EQ(parsePropertyList(*binary), Value(expected));
}

TEST(BinaryListTest, LoneSurrogatesAndHighAsciiBytesBecomeValidText) {
    // Three UTF-16 units: D83D, 0041, DE00. The halves of a surrogate pair are parted by an A, so
    // neither has its partner and each becomes a replacement character, while the A stays.
    auto utf16 = parsePropertyList(binaryList({{0x63, 0xD8, 0x3D, 0x00, 0x41, 0xDE, 0x00}}));
    ASSERT_TRUE(utf16);
    EXPECT_EQ(*utf16->asString(), "\uFFFDA\uFFFD");
    // A byte above 127 in a one-byte text is taken as Latin-1, so E9 becomes é, two bytes in
    // UTF-8.
    auto latin1 = parsePropertyList(binaryList({{0x52, 'a', 0xE9}}));
    ASSERT_TRUE(latin1);
    EXPECT_EQ(*latin1->asString(), "aé");
}

class AtomicWriteTest : public ::testing::Test {
protected:
    // The replaced rename outlives the test that set it. Resetting it here also covers a test that
    // leaves early through a failed ASSERT, which would otherwise make later writes fail.
    void TearDown() override { setAtomicRenameForTesting(nullptr); }
    TemporaryFolder folder;
};

TEST_F(AtomicWriteTest, FailedRenameLeavesTheOldFileIntactAndNoTemporary) {
    const std::string path = folder.str() + "/settings.dat";
    ASSERT_TRUE(writePropertyList(path, Dictionary{{"version", 1}}));
    setAtomicRenameForTesting([](const char*, const char*) {
        errno = EIO;
        return -1;
    });
    EXPECT_FALSE(writePropertyList(path, Dictionary{{"version", 2}}));
    setAtomicRenameForTesting(nullptr);
    EXPECT_EQ(readDictionary(path)->getInt("version"), 1);
    // The new content goes to a temporary file before the rename, so a failed rename has to clean
    // it up; the folder must list the old file and nothing else.
    EXPECT_EQ(listDirectory(folder.path()), std::vector<std::string>{"settings.dat"});
}

// An empty dictionary is a valid list, so the failure comes from the folder: the writer does not
// create missing parents.
TEST_F(AtomicWriteTest, WriteIntoMissingFolderFails) {
    EXPECT_FALSE(writePropertyList(folder.str() + "/no/such/folder/x.plist", Dictionary{}));
}

}  // namespace
